// A bulk replacement on a book that can no longer be written, with a diary
// typed on the day page: the diary's store fails on the way and says so, and
// the replacement, refused for the same reason, still says that it did not
// happen.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "main/MainWindowFixture.h"
#include "support/UnwritableBook.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanRequest.h"
#include "ui/search/TikanRun.h"

namespace {

class TikanCommandFailedTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        delete w;
        FindModule::ResetTikanProperties();
        MainWindowTest::TearDown();
    }
    FindResultWindow *w = nullptr;
};

TEST_F(TikanCommandFailedTest, AReplacementTheBookRefusesIsSaidAfterTheDiarysFailure)
{
    QList<qint64> ids;
    for (int i = 1; i <= 3; ++i) {
        addEntry(QStringLiteral("2024051%1").arg(i), 4, 1, 100 * i, 1, 1, QStringLiteral("元"));
        ids << bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }
    MainWindow &main = openMain();
    FindModule::ResetTikanProperties();
    w = new FindResultWindow();
    w->BoolTikanBtnHyoji = true;
    w->FRSyusiLB->setColumnCount(19);
    FindRows::Names names;
    for (const qint64 id : ids) {
        TikanRun::Stored s;
        ASSERT_EQ(TikanRun::readStored(id, s), TikanRun::Read::Found);
        w->FRSyusiLB->AddRow(TikanRun::syusiCells(s, names));
    }
    w->FRSyusiLB->AddRow(QStringLiteral("-1"));
    w->SaisyugyoTyosei(true);
    w->FRSyusiLB->show();

    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    main.NikkiField->setPlainText(QStringLiteral("特売日"));
    shownThisTurn();
    FindModule::BoolTikanNaiyo = true;
    FindModule::strTikanNaiyo = QStringLiteral("新");
    w->DoTikanSyusi();

    const QString readOnly =
        QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）");
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("日記を保存できませんでした。") + readOnly)) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("置換できませんでした。") + readOnly);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("置換結果：収入・支出（3件中0件置換）"));
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Naiyo = '元' AND IFNULL(Memo2, '') = ''"))
                  .toLongLong(),
              3);
}

} // namespace
