// The per-item detail on a book whose items have no hidden flag (NULL, as a
// book of an older build or another tool leaves them): its item moves and its
// item menu take each such item as a shown one.
#include <QDateTime>
#include <memory>

#include "platform/Clock.h"
#include "storage/FindModuleGlobals.h"
#include "support/BookFixture.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

class KamokuTukiNullFlagTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 10), QTime(9, 0, 0))));
        App.SimeTuki = 12;
        App.SimeBi = 0;
    }
    void TearDown() override
    {
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }
};

TEST_F(KamokuTukiNullFlagTest, TheDetailsItemsTakeAnItemWithoutAHiddenFlagAsAShownOne)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    const auto items = [] {
        KamokuTukiWindow w;
        w.KTKanjo = 4;
        w.KTKamoku = 1;
        w.KTNen = 2024;
        w.KTTuki = 5;
        EXPECT_TRUE(w.MakeKakusiKoumoku(4, false));
        QStringList out;
        for (int r = 0; r < w.LBKakusiKoumoku->ListCount(); ++r)
            out << w.LBKakusiKoumoku->Cell(r, 0);
        for (const KamokuTukiWindow::MenuEntry &e : w.itemMenu())
            out << QString::number(e.id);
        return out.join(u',');
    };
    const QString shown = items();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1,3,4,"))) << shown.toStdString();
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = NULL WHERE HiyoID <> 2"));
    EXPECT_EQ(items(), shown);
}

} // namespace
