// The import window driven as the user does: choosing a file, ticking rows,
// editing one cell of each kind, committing, and the failures on the way.
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QStringEncoder>

#include <QFileInfo>
#include <QRegularExpression>

#include "CsvWindowFixture.h"
#include "support/ImmutableFolder.h"
#include "io/csv/CsvText.h"
#include "storage/AppearanceModule.h"
#include "support/DrawnText.h"

namespace {

// A heading and three rows, each with its date written another way. The window reads all three
// rows, while the older importer takes only the eight-digit date. The heading has no date and
// stays as a defective row 0. The rows total 1200 - 800 + 300 = 700, as income counts negative.
const QByteArray kHousehold =
    QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                   "2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                   "20240515,資産,○○銀行,800,収益,給料,800,給料日\n"
                   "2024年5月14日,費用,日用品費,300,負債,○○カード,300,洗剤\n")
        .toUtf8();

// Follows one import from file to book. Cells 0 to 8 of a row hold the raw values that are stored,
// and the cells from 9 on hold the check box and the shown texts, so an edit has to change both
// sets.
TEST_F(CsvWindowTest, HouseholdReadEditAndCommit)
{
    // The main window is kept because the last check reads its day page.
    MainWindow &main = openMain();
    const QString path = writeFile(QStringLiteral("kakei.csv"), kHousehold);
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("読み込み：家計データCSV"));
    // The window has not been shown, so isVisibleTo asks whether the box would appear with it. The
    // encoding choice belongs to the card mode.
    EXPECT_FALSE(w->CBShiftJIS->isVisibleTo(w));
    EXPECT_FALSE(w->PBYomikomi->isEnabled());

    // The file dialog is modal and is answered from the script, so the answer must be queued
    // before the click.
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    Kit::ListBox *lb = w->LBMeisai;
    ASSERT_EQ(lb->ListCount(), 4);
    EXPECT_TRUE(w->LblFileName->text().endsWith(QStringLiteral("kakei.csv")));
    EXPECT_EQ(lb->Cell(0, 10), QStringLiteral("取得不可"));
    // The defective row is pale, except while selected.
    EXPECT_EQ(DrawnText::colour(*lb, 0, 10, false), AppearanceModule::TxtColorUsui);
    EXPECT_EQ(DrawnText::colour(*lb, 0, 10, true), DrawnText::highlighted(*lb));
    EXPECT_EQ(lb->Cell(1, 0), QStringLiteral("20240515"));
    EXPECT_EQ(lb->Cell(1, 10), QStringLiteral("2024.5.15"));
    // The longest date fits its column, with the cell's margins.
    EXPECT_LE(QFontMetrics(lb->font()).horizontalAdvance(QStringLiteral("2024.12.31")) + 8, lb->ColumnWidthActual(10));
    EXPECT_EQ(lb->Cell(1, 11), QStringLiteral("食費"));
    EXPECT_EQ(lb->Cell(1, 12), QStringLiteral("1,200"));
    // The memo joins a prefix, the time of the read as 20240515103000 and the file name. The later
    // count finds the imported rows by it.
    EXPECT_TRUE(lb->Cell(1, 8).startsWith(QStringLiteral("家計CSV読込20240515103000kakei.csv")));
    EXPECT_EQ(w->CBCheckAll->checkState(), Qt::Checked);
    // Once a list is loaded no second file can be chosen over it; PBClear has to empty the list
    // first.
    EXPECT_FALSE(w->PBSentaku->isEnabled());
    EXPECT_TRUE(w->PBYomikomi->isEnabled());
    // The income row counts negative in the totals.
    EXPECT_EQ(w->LblKingaku->text(),
              QStringLiteral(
                  "選択中：3件 700円 ／ 読み込み可能：3件 700円\n不　備：1件（日付：1　勘定：0　科目：0　金額：0）"));

    // Unticking one row: the box goes mixed and the total follows.
    lb->setCellCheck(3, 9, false);
    // The test calls the handler itself in place of the user's click. Without row 3 the chosen
    // total is 1200 - 800 = 400, and two of three ticks make the box mixed.
    lb->onCellAction(3, 9);
    EXPECT_EQ(w->CBCheckAll->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(w->LblKingaku->text().startsWith(QStringLiteral("選択中：2件 400円")));

    // One edit of each kind.
    Kit::Script::push(fill({{"dateEF0", "2024"}, {"dateEF1", "5"}, {"dateEF2", "13"}}, QStringLiteral("OKBtn")));
    editCell(w, 1, 10);
    EXPECT_EQ(lb->Cell(1, 0), QStringLiteral("20240513"));
    EXPECT_EQ(lb->Cell(1, 10), QStringLiteral("2024.5.13"));
    // The comma in the new text must stay part of the description, in the raw cell, in the shown
    // cell and later in the book.
    Kit::Script::push(fill({{"AnswerEditField", "食パン, 牛乳"}}, QStringLiteral("OKButton")));
    editCell(w, 1, 15);
    EXPECT_EQ(lb->Cell(1, 7), QStringLiteral("食パン, 牛乳"));
    EXPECT_EQ(lb->Cell(1, 15), QStringLiteral("食パン, 牛乳"));
    Kit::Script::push(chooseName(QStringLiteral("○○銀行")));
    editCell(w, 1, 13);
    // Choosing an account writes its kind to cell 4 and its ID to cell 5. The commit stores these,
    // and the name in cell 13 is only what the user sees.
    EXPECT_EQ(lb->Cell(1, 4), QStringLiteral("1"));
    EXPECT_EQ(lb->Cell(1, 5), QStringLiteral("2"));
    EXPECT_EQ(lb->Cell(1, 13), QStringLiteral("○○銀行"));
    Kit::Script::push(fill({{"GakuEditField", "2500"}}, QStringLiteral("OKButton")));
    // The edit is made on the credit amount, yet the debit amount follows, since both sides of an
    // entry have to be equal. Cells 3 and 6 both become 2500, and the shown debit gets its
    // thousands comma.
    editCell(w, 1, 14);
    EXPECT_EQ(lb->Cell(1, 3), QStringLiteral("2500"));
    EXPECT_EQ(lb->Cell(1, 6), QStringLiteral("2500"));
    EXPECT_EQ(lb->Cell(1, 12), QStringLiteral("2,500"));
    // A defective row refuses every edit and shows its line.
    editCell(w, 0, 10);
    EXPECT_EQ(Platform::recordedMessages().last().message, QStringLiteral("この行は読み込めません。"));
    EXPECT_TRUE(Platform::recordedMessages().last().explanation.startsWith(QStringLiteral("日付,")));
    Platform::recordedMessages().clear();

    // Answer 1 accepts the question that the import button asks.
    Platform::scriptedQuestionAnswers() << 1;
    w->PBYomikomi->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSVYomiWindow::current(), nullptr) << "the window closes after the commit";
    // The heading line the import could not read and the row left unticked.
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("2件のデータを読み込みました。\r2件のデータを読み込みませんでした。")});
    // With no % in the pattern, LIKE has to match the whole memo, so nothing may follow the file
    // name.
    EXPECT_EQ(count(QStringLiteral(" WHERE Memo2 LIKE '家計CSV読込20240515103000kakei.csv'")), 2);
    // One row must carry all four edits together: date, credit account, amount and description.
    EXPECT_EQ(count(QStringLiteral(" WHERE Hiduke = 20240513 AND KasikataKamokuID = 2 AND KarikataKingaku = 2500 "
                                   "AND Naiyo = '食パン, 牛乳'")),
              1);
    // The day page shows the entry of its date at once.
    EXPECT_TRUE(column(main.BrauzListBox, 4).contains(QStringLiteral("給料日")));
}

// The sign of a row in the totals depends on whether its credit side is income, so changing that
// account must recompute the totals although no amount changed.
TEST_F(CsvWindowTest, ACreditEditIntoOrOutOfIncomeRefreshesTheTotals)
{
    openMain();
    const QString path = writeFile(QStringLiteral("kakei.csv"), kHousehold);
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    ASSERT_NE(w, nullptr);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    Kit::ListBox *lb = w->LBMeisai;
    ASSERT_EQ(lb->ListCount(), 4);
    ASSERT_EQ(lb->Cell(2, 13), QStringLiteral("給料"));
    // Takes the first line of the label only; the second counts the defective rows and is not part
    // of this test.
    const auto totals = [w] { return w->LblKingaku->text().section(u'\n', 0, 0); };
    // 1,200 spent, 800 earned, 300 on the card.
    EXPECT_EQ(totals(), QStringLiteral("選択中：3件 700円 ／ 読み込み可能：3件 700円"));

    // One answer to the account dialog, with the credit name and the totals expected after it.
    struct Step {
        Kit::ModalStep answer;
        QString credit;
        QString totals;
    };
    // The steps build on each other and must keep their order. Moving the salary to the wallet
    // gives 1200 + 800 + 300 = 2300, the dismissed dialog must leave that as it is, and moving it
    // back gives 700 again.
    const Step steps[] = {
        // Out of income: the 800 now counts as paid out.
        {chooseName(QStringLiteral("財布")), QStringLiteral("財布"),
         QStringLiteral("選択中：3件 2,300円 ／ 読み込み可能：3件 2,300円")},
        // Dismissed: nothing changes.
        {Kit::Script::press(QStringLiteral("PBCancel")), QStringLiteral("財布"),
         QStringLiteral("選択中：3件 2,300円 ／ 読み込み可能：3件 2,300円")},
        // Back into income.
        {chooseName(QStringLiteral("給料")), QStringLiteral("給料"),
         QStringLiteral("選択中：3件 700円 ／ 読み込み可能：3件 700円")},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.totals.toStdString());
        Kit::Script::push(s.answer);
        editCell(w, 2, 13);
        EXPECT_EQ(lb->Cell(2, 13), s.credit);
        EXPECT_EQ(totals(), s.totals);
    }

    // Unticked, the row leaves the chosen total but stays among the readable.
    lb->setCellCheck(2, 9, false);
    lb->onCellAction(2, 9);
    Kit::Script::push(chooseName(QStringLiteral("財布")));
    editCell(w, 2, 13);
    // The edit still counts for the readable total, 2300, while the chosen total covers the two
    // ticked rows, 1200 + 300 = 1500.
    EXPECT_EQ(totals(), QStringLiteral("選択中：2件 1,500円 ／ 読み込み可能：3件 2,300円"));
}

// Row 0 is the heading and cannot be imported, so the loops start at row 1 and the box for all
// rows must pass it over.
TEST_F(CsvWindowTest, CheckAllAndClear)
{
    const QString path = writeFile(QStringLiteral("k.csv"), kHousehold);
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    // A click on the checked box unticks every row.
    w->CBCheckAll->click();
    EXPECT_EQ(w->CBCheckAll->checkState(), Qt::Unchecked);
    for (int r = 1; r < 4; ++r)
        EXPECT_FALSE(w->LBMeisai->CellCheck(r, 9));
    EXPECT_FALSE(w->PBYomikomi->isEnabled());
    // From unchecked the next click passes mixed and ends checked.
    w->CBCheckAll->click();
    EXPECT_EQ(w->CBCheckAll->checkState(), Qt::Checked);
    for (int r = 1; r < 4; ++r)
        EXPECT_TRUE(w->LBMeisai->CellCheck(r, 9));
    // Ticking all rows must not give the defective row a check box, or it could be chosen for the
    // import.
    EXPECT_NE(w->LBMeisai->CellTypeAt(0, 9), Kit::ListBox::CellType::CheckBox);

    // Answer 2 cancels the clearing and 1 confirms it, so the same click is tried both ways.
    Platform::scriptedQuestionAnswers() << 2;
    w->PBClear->click();
    EXPECT_EQ(w->LBMeisai->ListCount(), 4) << "cancelled";
    Platform::scriptedQuestionAnswers() << 1;
    w->PBClear->click();
    EXPECT_EQ(w->LBMeisai->ListCount(), 0);
    EXPECT_TRUE(w->PBSentaku->isEnabled());
    EXPECT_FALSE(w->CBCheckAll->isEnabled());
    // The path has to go along with the rows, so that the window is back to having no file chosen.
    EXPECT_TRUE(w->selCSVFile.isEmpty());
}

TEST_F(CsvWindowTest, UnreadableFileLeavesReady)
{
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    // This file is never written, so the read fails on opening it.
    Kit::Script::push(Kit::Script::file(QDir(root()).filePath(QStringLiteral("missing.csv"))));
    w->PBSentaku->click();
    EXPECT_EQ(w->LBMeisai->ListCount(), 0);
    // The choose button stays usable after the failure, so the user can pick another file without
    // clearing first.
    EXPECT_TRUE(w->PBSentaku->isEnabled());
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_TRUE(
        Platform::recordedMessages().first().message.startsWith(QStringLiteral("ファイルを読み込めませんでした。\r")));
}

// A file that cannot be read says why in words, the system's text after
// them in （…）, in both importers: a file gone since it was chosen and a
// folder.
TEST_F(CsvWindowTest, AFileThatCannotBeReadSaysWhyInWords)
{
    const QString folder = QDir(root()).filePath(QStringLiteral("a folder.csv"));
    // A folder with a .csv name exists at its path but cannot be read as a file, which gives a
    // different reason from a missing one.
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path, reason;
    } cases[] = {
        {QDir(root()).filePath(QStringLiteral("gone.csv")), QStringLiteral("ファイルまたはフォルダが見つかりません")},
        {folder, QStringLiteral("ファイルの場所にフォルダがあります")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Only the beginning is compared, because the system's own text follows and differs
        // between platforms.
        const QString said = QStringLiteral("ファイルを読み込めませんでした。\r") + c.reason;
        CSVYomiWindow *w = CSVYomiWindow::Open(1);
        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::file(c.path));
        w->PBSentaku->click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(said)) << messages().first().toStdString();
        w->close();

        // The same path goes through the older importer, which needs its question answered as
        // well. Clearing the messages first keeps the two importers' boxes apart.
        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::file(c.path));
        Platform::scriptedQuestionAnswers() << 1;
        MainOpeners::openers().loadCSVFile();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(said)) << messages().first().toStdString();
        EXPECT_EQ(count(), 0);
    }
}

// An import into a book whose folder cannot be changed posts nothing and
// says so once, in words, the database's text after them in （…）, in both
// importers; the list read stays in the window.
TEST_F(CsvWindowTest, AnImportIntoABookThatCannotBeChangedSaysWhyInWords)
{
    const QString path = writeFile(QStringLiteral("kakei.csv"), kHousehold);
    // The folder is frozen and not just the book, because SQLite creates its journal files beside
    // the database.
    const QString folder = QFileInfo(operationDB::VededDB.databaseName()).absolutePath();
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    ASSERT_EQ(w->LBMeisai->ListCount(), 4);
    {
        // The CSV file is written and previewed before this point, so the freeze meets only the
        // commit. The block ends before the last count, which reads the book with the guard gone.
        ImmutableFolder frozen(folder);
        if (!frozen.ok())
            GTEST_SKIP() << "this file system has no immutable folders";
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() << 1;
        w->PBYomikomi->click();
        QCoreApplication::processEvents();
        // Copied, because the recorded messages are cleared before the older importer runs and
        // both texts are checked together below.
        const QStringList first = messages();
        ASSERT_EQ(first.size(), 1) << first.join(u'|').toStdString();
        EXPECT_TRUE(first[0].startsWith(QStringLiteral("家計データを登録できませんでした。")))
            << first[0].toStdString();
        // The refused commit must leave the rows in place, so the user can try again without
        // reading the file anew.
        EXPECT_EQ(w->LBMeisai->ListCount(), 4);

        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::file(path));
        Platform::scriptedQuestionAnswers() << 1;
        MainOpeners::openers().loadCSVFile();
        QCoreApplication::processEvents();
        const QStringList older = messages();
        ASSERT_EQ(older.size(), 1) << older.join(u'|').toStdString();
        for (const QString &m : {first[0], older[0]}) {
            // Japanese words first; any text of the database only in （…）.
            const QString outside = QString(m).remove(QRegularExpression(QStringLiteral("（[^）]*）")));
            EXPECT_FALSE(outside.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << m.toStdString();
        }
    }
    EXPECT_EQ(count(), 0);
}

// The four lines are a purchase, a refund on an income item, a line without an item and a transfer
// to a bank account. Each is previewed in its own way, and all four end up in the book.
TEST_F(CsvWindowTest, CardReadEditsAndCommit)
{
    openMain();
    // With Gaika set, amounts have two decimals and the raw cells hold them as whole sub-units:
    // 12.34 is kept as 1234.
    App.Gaika = true;
    App.intCardCSVHusai = 1;
    App.intCardCSVHiyo = 5;
    const QString path = writeFile(QStringLiteral("card.csv"), QStringLiteral("2024/5/10,レストラン,12.34,食費\n"
                                                                              "2024/5/11,返品,-5.00,利子\n"
                                                                              "2024/5/12,謎の店,7,\n"
                                                                              "2024/5/13,振替,10,○○銀行\n")
                                                                   .toUtf8());
    CSVYomiWindow *w = CSVYomiWindow::Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("読み込み：カード明細CSV"));
    EXPECT_EQ(w->PMenuKouza->Text(), QStringLiteral("○○カード"));
    EXPECT_EQ(w->PMenuHimokuHiyo->Text(), QStringLiteral("娯楽費"));
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    Kit::ListBox *lb = w->LBMeisai;
    ASSERT_EQ(lb->ListCount(), 4);
    EXPECT_FALSE(w->PMenuKouza->isEnabled());
    EXPECT_EQ(lb->Cell(0, 3), QStringLiteral("1234"));
    EXPECT_EQ(lb->Cell(0, 13), QStringLiteral("12.34"));
    // A refund on an income item is marked as income. Its raw amount is positive, 500, while the
    // shown payment is -5.00.
    EXPECT_EQ(lb->Cell(1, 12), QStringLiteral("利子(収入)"));
    EXPECT_EQ(lb->Cell(1, 13), QStringLiteral("-5.00"));
    // The file names no item here, which sets the mark 1 in cell 16. The row can still be
    // imported, as the closing count of four shows.
    EXPECT_EQ(lb->Cell(2, 16), QStringLiteral("1"));
    // A line naming an account is a transfer and shows a fixed text as its description. The file's
    // own text stays in raw cell 7, from which the later edit brings it back.
    EXPECT_EQ(lb->Cell(3, 11), QStringLiteral("（口座入出金）"));
    EXPECT_EQ(lb->Cell(3, 7), QStringLiteral("振替"));

    // A negative sub-unit amount is offered as it is and stays on OK.
    Kit::Script::push(Kit::Script::press(QStringLiteral("OKButton")));
    editCell(w, 1, 13);
    EXPECT_EQ(lb->Cell(1, 3), QStringLiteral("500"));
    EXPECT_EQ(lb->Cell(1, 13), QStringLiteral("-5.00"));
    // The refund booked on an expense item: the card moves to the credit
    // side and the amounts turn negative, the shown payment stays.
    Kit::Script::push(chooseName(QStringLiteral("食費")));
    editCell(w, 1, 12);
    EXPECT_EQ(lb->Cell(1, 1), QStringLiteral("4"));
    EXPECT_EQ(lb->Cell(1, 4), QStringLiteral("2"));
    EXPECT_EQ(lb->Cell(1, 5), QStringLiteral("1"));
    // Both raw sides change from 500 to -500, because the expense item now stands on the debit
    // side and the card on the credit side.
    EXPECT_EQ(lb->Cell(1, 3), QStringLiteral("-500"));
    EXPECT_EQ(lb->Cell(1, 6), QStringLiteral("-500"));
    EXPECT_EQ(lb->Cell(1, 13), QStringLiteral("-5.00"));
    // The transfer turned into a purchase gets its description back; the
    // card itself is not offered.
    QStringList offered;
    // Notes the names the dialog lists and then hands over to chooseName for the choice itself. If
    // the list is not found, offered stays empty and the check for the loan below fails instead of
    // crashing.
    Kit::Script::push([&offered](QDialog &d) {
        auto *list = d.findChild<Kit::ListBox *>(QStringLiteral("LBHanyo"));
        for (int r = 0; list && r < list->ListCount(); ++r)
            offered << list->Cell(r, 3);
        return chooseName(QStringLiteral("交通費"))(d);
    });
    editCell(w, 3, 12);
    EXPECT_TRUE(offered.contains(QStringLiteral("△△ローン")));
    EXPECT_FALSE(offered.contains(QStringLiteral("○○カード")));
    EXPECT_EQ(lb->Cell(3, 11), QStringLiteral("振替"));
    EXPECT_EQ(lb->Cell(3, 12), QStringLiteral("交通費"));
    // The mark reads 3 once the item has been chosen by hand.
    EXPECT_EQ(lb->Cell(3, 16), QStringLiteral("3"));
    // The card itself is never editable.
    editCell(w, 0, 14);
    // The card was chosen for the whole statement before the read, so a single row cannot move to
    // another one.
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("利用した負債口座")));

    Platform::scriptedQuestionAnswers() << 1;
    w->PBYomikomi->click();
    ASSERT_FALSE(Platform::recordedQuestions().isEmpty());
    // The total follows the shown payments, with the refund taken off: 12.34 - 5.00 + 7 + 10 =
    // 24.34.
    EXPECT_TRUE(Platform::recordedQuestions().last().message.contains(
        QStringLiteral("\r　負債口座：○○カード\r　合計金額：24.34")))
        << Platform::recordedQuestions().last().message.toStdString();
    // No second sentence about lines not read appears when every row was imported.
    EXPECT_EQ(messages().last(), QStringLiteral("4件のデータを読み込みました。"));
    EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = '返品' AND KarikataKanjo = 4 AND KarikataKingaku = -500")), 1);
    // The % stands for the time stamp between the prefix and the file name.
    EXPECT_EQ(count(QStringLiteral(" WHERE Memo2 LIKE 'カードCSV読込%card.csv'")), 4);
    EXPECT_GE(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toLongLong(), 1)
        << "a card purchase gets its payment row";
}

// The menus write each choice to App at once, and the Shift-JIS box reads the chosen file again
// without another dialog.
TEST_F(CsvWindowTest, CardChoiceAndShiftJisReread)
{
    CSVYomiWindow *w = CSVYomiWindow::Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(App.intCardCSVHusai, 1) << "the preselected first card is remembered";
    // Menu positions count from 0 and the remembered values from 1, so position 1 gives 2 here and
    // position 4 gives 5 below.
    w->PMenuKouza->setListIndex(1);
    EXPECT_EQ(App.intCardCSVHusai, 2);
    w->PMenuHimokuHiyo->setListIndex(4);
    EXPECT_EQ(App.intCardCSVHiyo, 5);
    // Toggling the box with no file chosen reads nothing.
    w->CBShiftJIS->setChecked(true);
    w->CBShiftJIS->setChecked(false);
    EXPECT_EQ(w->LBMeisai->ListCount(), 0);

    // The Windows variant of Shift-JIS is needed because ① is not in the plain standard.
    QStringEncoder enc("windows-31j");
    const QString path =
        writeFile(QStringLiteral("sjis.csv"), enc.encode(QStringLiteral("2024/5/10,ｶﾌｪ①,100,食費\r\n")));
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    // Commas, digits and slashes are the same bytes in both encodings, so the wrong one still
    // gives one row and only the Japanese texts are lost.
    ASSERT_EQ(w->LBMeisai->ListCount(), 1);
    EXPECT_EQ(w->LBMeisai->Cell(0, 16), QStringLiteral("1")) << "read as UTF-8 the item name is lost";
    EXPECT_EQ(w->LBMeisai->Cell(0, 14), QStringLiteral("△△ローン"));
    // Setting the box alone must replace the list. The row count stays 1, so the second read is
    // not appended to the first.
    w->CBShiftJIS->setChecked(true);
    ASSERT_EQ(w->LBMeisai->ListCount(), 1);
    EXPECT_EQ(w->LBMeisai->Cell(0, 11), QStringLiteral("ｶﾌｪ①"));
    EXPECT_EQ(w->LBMeisai->Cell(0, 12), QStringLiteral("食費"));
    EXPECT_TRUE(w->LBMeisai->Cell(0, 16).isEmpty());
}

// The import is all or nothing: one row that the database refuses must keep the other two out as
// well.
TEST_F(CsvWindowTest, RefusedInsertKeepsBookAndWindow)
{
    // The trigger refuses only the last row of the file and puts the word "refused" into the
    // error, which the message must pass on.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VededData WHEN NEW.Naiyo = '洗剤' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString path = writeFile(QStringLiteral("k.csv"), kHousehold);
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    Platform::scriptedQuestionAnswers() << 1;
    w->PBYomikomi->click();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(CSVYomiWindow::current(), w) << "the window stays open with its rows";
    EXPECT_EQ(w->LBMeisai->ListCount(), 4);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("refused")));
}

TEST_F(CsvWindowTest, CardModeRefusedWithoutCards)
{
    // Marks every card as deleted without removing a row; the card mode must then treat the book
    // as having none.
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1"));
    EXPECT_EQ(CSVYomiWindow::Open(2), nullptr);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("負債口座の設定がないため、カード明細CSV読み込みが実行できません。まずは設定を"
                                         "行ってください。")});
}

// The older importer takes a file, asks once and posts without a preview. It reads eight-digit
// dates only, so one line of this file is imported and three are not.
TEST_F(CsvWindowTest, OlderImporterThroughTheSlot)
{
    const QString path = writeFile(QStringLiteral("old.csv"), kHousehold);
    // Esc at the question: nothing happens.
    Kit::Script::push(Kit::Script::file(path));
    // The answer -1 stands for closing the question without a choice.
    Platform::scriptedQuestionAnswers() << -1;
    MainOpeners::openers().loadCSVFile();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(messages().isEmpty());

    Kit::Script::push(Kit::Script::file(path));
    Platform::scriptedQuestionAnswers() << 1;
    MainOpeners::openers().loadCSVFile();
    // This memo starts with CSV読込, without the 家計 that the window's import puts before it.
    EXPECT_EQ(count(QStringLiteral(" WHERE Memo2 = 'CSV読込20240515103000old.csv'")), 1)
        << "only the eight-digit date line";
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("1件のデータを読み込みました。\r3件のデータを読み込みませんでした。")});
}

// The totals of a list whose amounts leave the 64-bit range read 計算不能,
// said once, where they used to hold at the largest value.
TEST_F(CsvWindowTest, TotalsBeyondTheRangeReadKeisanHunoOnce)
{
    openMain();
    // Each row adds 999,999,999,999,999. A signed 64-bit total ends at 9,223,372,036,854,775,807,
    // so 9,300 rows, about 9.3 quintillion, pass it, while 100 rows stay far below and show their
    // exact sum.
    const struct {
        int n;
        QString total;
        int boxes;
    } cases[] = {
        {9300, QStringLiteral("計算不能"), 1},
        {100, QStringLiteral("99,999,999,999,999,900円"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        QByteArray text;
        for (int i = 0; i < c.n; ++i)
            text += QStringLiteral("2024/5/15,費用,食費,999999999999999,資産,財布,999999999999999,x\n").toUtf8();
        const QString path = writeFile(QStringLiteral("limit%1.csv").arg(c.n), text);
        CSVYomiWindow *w = CSVYomiWindow::Open(1);
        ASSERT_NE(w, nullptr);
        Kit::Script::push(Kit::Script::file(path));
        w->PBSentaku->click();
        ASSERT_EQ(w->LBMeisai->ListCount(), c.n);
        // Lets a box put off by the read itself appear before the messages are cleared, so that
        // only the recomputation below is counted.
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        // Recomputes the totals once. The chosen and the readable total are both out of range in
        // the first case, yet only one box may appear.
        w->CheckHenkouEnable();
        EXPECT_EQ(w->LblKingaku->text().section(u'\n', 0, 0),
                  QStringLiteral("選択中：%1件 %2 ／ 読み込み可能：%1件 %2").arg(c.n).arg(c.total));
        // A box that waits for the event loop would be missed if the messages were counted
        // straight away.
        QCoreApplication::processEvents();
        EXPECT_EQ(messages().size(), c.boxes);
        if (c.boxes > 0)
            EXPECT_EQ(messages().first(), HanyoMessageModule::TotalOutOfRangeMessage());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
