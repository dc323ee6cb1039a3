// The monthly report counts the entries without a description (an empty
// text, or NULL as books of older builds and other tools hold them) in one
// row, 「（空欄）」; its double click lists every entry the row counts.
#include "InstalledAppFixture.h"

#include <QSqlQuery>

#include "core/DateModule.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/search/FindResultWindow.h"

namespace {

class EmptyDescriptionDrillTest : public StartedAppTest {
protected:
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainWindow::current() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StartedAppTest::TearDown();
    }
    template <class W> static W *shownOf()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
};

TEST_F(EmptyDescriptionDrillTest, TheEmptyDescriptionsRowListsTheEntriesWithoutOneNullIncluded)
{
    const DateValue day = DateModule::NowPagedate;
    for (const qint64 amount : {100, 200, 400})
        ASSERT_TRUE(App.NyuryokuVededData(day, 4, 1, amount, 1, 1, amount, QString(), 0, QString(), QString()));
    ASSERT_TRUE(App.NyuryokuVededData(day, 4, 1, 800, 1, 1, 800, QStringLiteral("外食"), 0, QString(), QString()));
    // Two entries without a description as an older build stored them.
    ASSERT_TRUE(QSqlQuery(operationDB::VededDB)
                    .exec(QStringLiteral("UPDATE VededData SET Naiyo = NULL WHERE KarikataKingaku IN (100, 400)")));

    Kit::windows().bringToFront(MainWindow::current());
    Kit::menus().choose(QStringLiteral("MTuki"));
    QCoreApplication::processEvents();
    GekkeiWindow *g = shownOf<GekkeiWindow>();
    ASSERT_TRUE(g);
    Kit::ListBox *contents = g->ContentsListBox;
    int blank = -1;
    for (int r = 0; r < contents->ListCount(); ++r)
        if (contents->Cell(r, 4).isEmpty())
            blank = r;
    ASSERT_GE(blank, 0);
    contents->setListIndex(blank);
    contents->onDoubleClick();
    QCoreApplication::processEvents();
    FindResultWindow *found = shownOf<FindResultWindow>();
    ASSERT_TRUE(found);
    // The entries listed (their amounts), the total row left out.
    QStringList amounts;
    for (const Kit::ListBox *lb : found->findChildren<Kit::ListBox *>())
        for (int r = 0; lb->ColumnCount() > 16 && r < lb->ListCount(); ++r)
            if (lb->Cell(r, 0) != QStringLiteral("-1"))
                amounts << lb->Cell(r, 16);
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("400")}));
    EXPECT_EQ(contents->Cell(blank, 8), QStringLiteral("700"));
}

} // namespace
