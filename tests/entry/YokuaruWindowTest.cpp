/*
 * Tests the window of stored entry templates: how it lists, books, copies and deletes them, and
 * how it takes over the old template file. Tests store templates first, then open the window,
 * which splits them into an upper list of income and expenses and a lower one of transfers.
 * Commands act on the selected rows, and App.whfocus tells them which list has the focus, so tests
 * set it by hand. The import is steered by App.YokuaruIkou: 0 lets it run, 1 marks it done and 2
 * marks that there was nothing to import.
 */
#include <QDir>
#include <QFile>
#include <QLabel>

#include "RecurringFixture.h"
#include "io/BinaryReader.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/ReadSweep.h"
#include "ui/entry/TeikiRules.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/Menus.h"

namespace {

// Opening also loads the lists, so templates must be stored beforehand or LoadYokuaru called
// afterwards. The result of current() is not checked for null.
YokuaruWindow &openTemplates()
{
    YokuaruWindow::Open();
    return *YokuaruWindow::current();
}

// Takes debit class and id, credit class and id, then one amount that is stored on both sides.
// Classes are 1 asset, 2 liability, 3 income and 4 expense: store(4, 1, 1, 1, 1500) is food paid
// from the wallet.
bool store(qint64 d, qint64 dID, qint64 c, qint64 cID, qint64 amount, const QString &naiyo = QString())
{
    return YokuaruWindow::TourokuYokuaru(d, dID, amount, c, cID, amount, naiyo, 0);
}

} // namespace

TEST_F(RecurringTest, TemplatesAreOrderedAfterEveryOther)
{
    ASSERT_TRUE(store(4, 1, 1, 1, 1500));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Junban FROM Yokuaru")).toLongLong(), 1);
    // The next order number is the highest one plus 1, not the number of rows: after 7 comes 8,
    // whereas a count would give 2.
    execBook(QStringLiteral("UPDATE Yokuaru SET Junban = 7"));
    ASSERT_TRUE(store(1, 2, 1, 1, 300));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT MAX(Junban) FROM Yokuaru")).toLongLong(), 8);
    // Ids of 0 and below name no template; both calls must leave the two rows alone.
    YokuaruWindow::DoDelete(0);
    YokuaruWindow::DoDelete(-1);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 2);
}

TEST_F(RecurringTest, TemplateRowsShowEachPairInItsColumns)
{
    // The eight income and expense pairs, in registration order.
    store(1, 2, 3, 1, 2000, QStringLiteral("給料日")); // income into ○○銀行
    store(2, 1, 3, 2, 100);                            // income into ○○カード
    store(4, 1, 1, 1, 1500);                           // expense 食費 from 財布
    store(4, 2, 2, 1, 700);                            // expense from ○○カード
    store(1, 1, 4, 3, 500);                            // expense on the credit side
    store(2, 2, 4, 4, 600);
    store(3, 1, 1, 2, 2000); // income on the debit side
    store(3, 2, 2, 2, 50);
    // Transfers: from ○○カード to 財布, and one with an unknown class.
    store(1, 1, 2, 1, 30000, QStringLiteral("見えない"));
    // Class 5 belongs to no known kind. The row is still listed, among the transfers, but with
    // empty cells.
    store(1, 1, 5, 1, 10);

    YokuaruWindow &w = openTemplates();
    Kit::ListBox *s = w.LBYokuaruSyusi;
    ASSERT_EQ(s->ListCount(), 8);
    // From column 1: debit class, credit class, description, item, income amount, expense amount,
    // account. An item on its unusual side is a reversal and shows a minus: expense 3 on the
    // credit side with 500 reads -500 in the expense column.
    const QStringList expected{
        QStringLiteral("1|3|給料日|給料|2,000||○○銀行"), QStringLiteral("2|3||年金|100||○○カード"),
        QStringLiteral("4|1||食費||1,500|財布"),         QStringLiteral("4|2||水道光熱費||700|○○カード"),
        QStringLiteral("1|4||日用品費||-500|財布"),      QStringLiteral("2|4||通信費||-600|△△ローン"),
        QStringLiteral("3|1||給料|-2,000||○○銀行"),      QStringLiteral("3|2||年金|-50||△△ローン"),
    };
    // Reads each row from column 1 on; column 0 is only checked for not being empty.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(cells(s, r, 1), expected[r]) << r;
    EXPECT_FALSE(s->Cell(0, 0).isEmpty());

    Kit::ListBox *i = w.LBYokuaruIdou;
    ASSERT_EQ(i->ListCount(), 2);
    // Column 1 the paying side's class, column 2 the receiving side's; the
    // description is never shown.
    EXPECT_EQ(cells(i, 0, 1), QStringLiteral("2|1||○○カード|財布|30,000"));
    EXPECT_EQ(cells(i, 1, 1), QStringLiteral("|||||"));
    EXPECT_EQ(s->Heading(3), QStringLiteral("内容"));
    EXPECT_EQ(i->Heading(6), QStringLiteral("金額"));

    // The split of the height: 8 of 10 rows is kept at 65 percent.
    const TeikiRules::Split sp = TeikiRules::yokuaruSplit(w.height(), 8, 2);
    EXPECT_EQ(s->geometry().top(), 42);
    EXPECT_EQ(s->height(), sp.height1);
    EXPECT_EQ(i->geometry().top(), sp.top2);
    EXPECT_TRUE(w.lblMitouroku->isHidden());

    // With the sub-unit mode a stored 150000 reads 1,500.00.
    App.Gaika = true;
    // Amounts are formatted while loading, so the lists must be loaded again after the mode
    // changes. Row 2 is the food template stored as 1500, which reads 15.00 in hundredths.
    w.LoadYokuaru();
    EXPECT_EQ(s->Cell(2, 6), QStringLiteral("15.00"));
    // App outlives the window, so the mode is put back for whatever runs next.
    App.Gaika = false;
}

TEST_F(RecurringTest, AnEmptyBookShowsTheMessageInsteadOfTheLists)
{
    YokuaruWindow &w = openTemplates();
    // A fixed size makes the label's place computable: it starts a fifth of the way across (80 of
    // 400) and is three fifths wide (240).
    w.resize(400, 380);
    EXPECT_TRUE(w.LBYokuaruSyusi->isHidden());
    EXPECT_TRUE(w.LBYokuaruIdou->isHidden());
    EXPECT_FALSE(w.lblMitouroku->isHidden());
    EXPECT_EQ(w.lblMitouroku->geometry(), QRect(80, 63, 240, 253));
    // The three lines are separated by carriage returns, not line feeds.
    const QStringList lines = w.lblMitouroku->property("storedText").toString().split(QChar(13));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("　データが登録されていません。"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("「vavir」")));
    EXPECT_EQ(lines[2], QStringLiteral("「いつもの記帳に登録」メニューから登録してください。"));
    // With nothing selected the booking button shows a dash; it turns into the arrow once rows are
    // selected.
    EXPECT_EQ(w.PaseteButton->text(), QStringLiteral("-"));

    // Only transfers: their list alone, from 42.
    store(1, 1, 1, 2, 100);
    w.LoadYokuaru();
    EXPECT_TRUE(w.LBYokuaruSyusi->isHidden());
    EXPECT_EQ(w.LBYokuaruIdou->geometry().top(), 42);
    // The single list takes the full height less 62: 42 above it and 20 below.
    EXPECT_EQ(w.LBYokuaruIdou->height(), 380 - 62);
}

TEST_F(RecurringTest, BookingTemplatesOnThePageDate)
{
    store(4, 1, 1, 1, 1500, QStringLiteral("昼食")); // row 0 of the upper list
    store(1, 2, 3, 1, 2000);                         // row 1
    store(1, 1, 1, 2, 3000);                         // transfer, lower list
    // Makes the two sides of the transfer differ, to show which one is booked: the row below comes
    // out with 3000, the debit side's amount.
    execBook(QStringLiteral("UPDATE Yokuaru SET KasikataKingaku = 9 WHERE KarikataKingaku = 3000"));
    YokuaruWindow &w = openTemplates();
    // The page date carries a time of day, which must not reach the booked date 20240307.
    DateModule::NowPagedate = DateValue(2024, 3, 7, 15, 30, 0);

    // "▼" books the upper list's selection first, then the lower one's.
    w.LBYokuaruSyusi->setSelected(1, true);
    w.LBYokuaruIdou->setSelected(0, true);
    EXPECT_EQ(w.PaseteButton->text(), QStringLiteral("▼"));
    App.whfocus = 59;
    w.PaseteButton_MouseEnter();
    // The number in the help text is the sum over both lists, here 1 + 1.
    EXPECT_EQ(w.HelpStaticText->text(),
              QStringLiteral("いつもの収入・支出と口座入出金リストで選択されている計 2 行をvavirに転記します。"));
    main->calls.clear();
    w.PaseteButton_MouseDown();
    EXPECT_EQ(vededRows(), (QStringList{QStringLiteral("20240307|1|2|3|1|2000||0|||"),
                                        QStringLiteral("20240307|1|1|1|2|3000||0|||")}));
    // However many templates are booked, the main window is saved and reloaded once.
    EXPECT_EQ(main->calls,
              (QStringList{QStringLiteral("SaveDiary"), QStringLiteral("LoadDayFile"), QStringLiteral("OpenBrauz")}));
    EXPECT_TRUE(w.HelpStaticText->text().isEmpty());

    // Return books only its own list's selection.
    execBook(QStringLiteral("DELETE FROM VededData"));
    // Row 1 is still selected from the first booking, so the upper list now has two rows to book.
    // The transfer selected below it must stay out.
    w.LBYokuaruSyusi->setSelected(0, true);
    w.LBYokuaruIdou->setSelected(0, true);
    w.LBYokuaruSyusi_KeyDown(QStringLiteral("\r"));
    EXPECT_EQ(vededRows(), (QStringList{QStringLiteral("20240307|4|1|1|1|1500|昼食|0|||"),
                                        QStringLiteral("20240307|1|2|3|1|2000||0|||")}));

    // A double click books the one selected row; outside both lists "▼"
    // books nothing but still reloads the day.
    execBook(QStringLiteral("DELETE FROM VededData"));
    // Choosing a row by index leaves it as the only selected one, as a real double click would.
    w.LBYokuaruIdou->setListIndex(0);
    w.LBYokuaruIdou_DoubleClick();
    EXPECT_EQ(vededRows().size(), 1);
    App.whfocus = -1;
    main->calls.clear();
    w.PaseteButton_MouseDown();
    EXPECT_EQ(vededRows().size(), 1);
    EXPECT_EQ(main->calls.size(), 3);
}

TEST_F(RecurringTest, ArrowKeysAndPlainClicksCrossBetweenTheLists)
{
    store(4, 1, 1, 1, 100);
    store(4, 2, 1, 1, 200);
    store(1, 1, 1, 2, 300);
    YokuaruWindow &w = openTemplates();
    w.LBYokuaruSyusi->setListIndex(1);
    // Character 31 is the Down arrow and 30 the Up arrow. True means the window has dealt with the
    // key: from the last upper row the selection moves to the first lower row, and Up from there
    // returns to the last upper one.
    EXPECT_TRUE(w.LBYokuaruSyusi_KeyDown(QString(QChar(31))));
    EXPECT_EQ(w.LBYokuaruSyusi->SelCount(), 0);
    EXPECT_TRUE(w.LBYokuaruIdou->Selected(0));
    EXPECT_TRUE(w.LBYokuaruIdou_KeyDown(QString(QChar(30))));
    EXPECT_TRUE(w.LBYokuaruSyusi->Selected(1));
    EXPECT_EQ(w.LBYokuaruIdou->SelCount(), 0);
    // A Down arrow that is not on the last row is the list's own.
    w.LBYokuaruSyusi->setListIndex(0);
    // False leaves the key to the list, which then moves its own selection.
    EXPECT_FALSE(w.LBYokuaruSyusi_KeyDown(QString(QChar(31))));
    // With Shift the selection grows across both lists.
    {
        // The modifier is held for as long as this object lives, so the braces end the Shift
        // before the next step.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.LBYokuaruSyusi->setListIndex(1);
        EXPECT_TRUE(w.LBYokuaruSyusi_KeyDown(QString(QChar(31))));
        EXPECT_TRUE(w.LBYokuaruSyusi->Selected(1));
        EXPECT_TRUE(w.LBYokuaruIdou->Selected(0));
    }
    // A plain click clears the other list; a Command-click keeps it.
    {
        // Qt reports the Command key on the Mac as ControlModifier. The upper row selected in the
        // Shift step is still there, which is the 1 counted below.
        Platform::HeldKeys command(Qt::ControlModifier);
        w.LBYokuaruIdou_MouseDown();
        EXPECT_EQ(w.LBYokuaruSyusi->SelCount(), 1);
    }
    // No key is held any more, so the same call now empties the upper list's selection.
    w.LBYokuaruIdou_MouseDown();
    EXPECT_EQ(w.LBYokuaruSyusi->SelCount(), 0);
}

TEST_F(RecurringTest, DeletingCopyingAndSelectingTemplates)
{
    store(4, 1, 1, 1, 1500, QStringLiteral("昼食"));
    store(1, 2, 3, 1, 2000, QStringLiteral("給料"));
    store(1, 1, 1, 2, 3000);
    YokuaruWindow &w = openTemplates();

    // Copy: the selected income and expense rows, CR between lines.
    w.LBYokuaruSyusi->SelectAllRows();
    w.DoCopy();
    EXPECT_EQ(Platform::clipboardText(), QStringLiteral("昼食,,1,500,") + QChar(13) + QStringLiteral("給料,,,"));

    // "×" with the focus in neither list only reloads.
    App.whfocus = -1;
    // The reload drops the selection, and no question is asked because nothing is going to be
    // deleted.
    w.DeleteButton_MouseDown();
    EXPECT_EQ(w.LBYokuaruSyusi->SelCount(), 0);
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());

    // Both lists' selections go on OK, whichever list has the focus.
    w.LBYokuaruSyusi->setSelected(0, true);
    w.LBYokuaruIdou->setSelected(0, true);
    App.whfocus = 59;
    // Answer 2 cancels and 1 confirms. The answers are queued before the click because the
    // question is asked while it is being handled.
    Platform::scriptedQuestionAnswers() << 2;
    w.DeleteButton_MouseDown();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions()[0].message, QStringLiteral("選択されている以下の行を削除します。") +
                                                            QChar(13) + QStringLiteral("　収入・支出：1行") +
                                                            QChar(13) + QStringLiteral("　口座入出金：1行"));
    // Cancelling must also keep both selections: the second click deletes one row from each list
    // without selecting them again, which takes the count from 3 to 1.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 3);
    Platform::scriptedQuestionAnswers() << 1;
    w.DeleteButton_MouseDown();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 1);
    EXPECT_EQ(w.LBYokuaruSyusi->ListCount(), 1);

    // Clear deletes the focused list's selection only.
    w.LBYokuaruSyusi->setSelected(0, true);
    // 57 stands for the upper list having the focus; Clear, unlike the × button, looks at that
    // list alone and asks with a plain row count.
    App.whfocus = 57;
    Platform::scriptedQuestionAnswers() << 1;
    w._EditClear_Action();
    EXPECT_EQ(Platform::recordedQuestions().last().message, QStringLiteral("選択されている1行を削除します。"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 0);
}

// The window cuts and pastes no templates: with a row selected and text on
// the clipboard, カット and ペースト stay off while コピー and クリア serve.
TEST_F(RecurringTest, TheTemplatesWindowOffersNoCutOrPaste)
{
    Kit::MenuModel &menus = Kit::menus();
    menus.clear();
    menus.addMenu(QStringLiteral("MenuEdit"), QStringLiteral("編集"));
    for (const char *name : {"EditCut", "EditPaste", "EditSpecialCopy", "EditClear", "EditSelAll", "MClose"})
        menus.addItem(QStringLiteral("MenuEdit"), QString::fromLatin1(name), QString::fromLatin1(name), QString(),
                      false);
    store(4, 1, 1, 1, 1500, QStringLiteral("昼食"));
    YokuaruWindow &w = openTemplates();
    Platform::setClipboardText(QStringLiteral("昼食,,1,500,"));
    w.LBYokuaruSyusi->setSelected(0, true);
    App.whfocus = 57;
    // Switches the items on first, so a disabled Cut or Paste afterwards can only be the window's
    // doing and not the starting state.
    for (const char *name : {"EditCut", "EditPaste", "EditSpecialCopy", "EditClear"})
        menus.item(QString::fromLatin1(name))->setEnabled(true);
    w.Event_EnableMenuItems();
    const auto enabled = [&menus](const char *name) { return menus.item(QString::fromLatin1(name))->enabled(); };
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditPaste"));
    EXPECT_TRUE(enabled("EditSpecialCopy"));
    EXPECT_TRUE(enabled("EditClear"));
    // The window must also not claim these commands as its own, in addition to showing them
    // disabled.
    EXPECT_FALSE(Kit::menus().windowHandles(&w, QStringLiteral("EditCut")));
    EXPECT_FALSE(Kit::menus().windowHandles(&w, QStringLiteral("EditPaste")));
    menus.clear();
}

namespace {
// Builds one record of the old file: description, item name, a signed 32-bit amount, account name,
// the strings with a length in front. Expenses are negative: -1500 for food turns into a template
// of 1,500 in the expense column.
QByteArray record(const QString &naiyo, const QString &item, qint32 amount, const QString &account)
{
    QByteArray out;
    IoFiles::appendPString(out, naiyo);
    IoFiles::appendPString(out, item);
    IoFiles::appendI32(out, amount);
    IoFiles::appendPString(out, account);
    return out;
}

// Replaces any file written earlier in the same test. The file is closed when the function
// returns, so its bytes are on disk before the import reads them. A failed ASSERT here leaves only
// this function, not the test that called it.
void writeOldTemplates(const QByteArray &data)
{
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

TEST_F(RecurringTest, ImportsThePreviousVersionsTemplatesOnce)
{
    writeOldTemplates(record(QStringLiteral("昼食"), QStringLiteral("食費"), -1500, QStringLiteral("財布")) +
                      record(QStringLiteral("謎"), QStringLiteral("ない費目"), 100, QStringLiteral("財布")) +
                      record(QStringLiteral("給料日"), QStringLiteral("給料"), 200000, QStringLiteral("○○カード")));
    App.YokuaruIkou = 0;
    YokuaruWindow &w = openTemplates();
    // Opening the window runs the import. The middle record names an item the book doesn't have,
    // so it is counted as failed while the other two still go in.
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("2件移行しました。") + QChar(13) + QStringLiteral("1件移行に失敗しました。")});
    EXPECT_EQ(App.YokuaruIkou, 1);
    ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
    EXPECT_EQ(cells(w.LBYokuaruSyusi, 0, 1), QStringLiteral("4|1|昼食|食費||1,500|財布"));
    // Income into a card becomes debit class 2 and credit class 3, and its positive amount stands
    // in the income column.
    EXPECT_EQ(cells(w.LBYokuaruSyusi, 1, 1), QStringLiteral("2|3|給料日|給料|200,000||○○カード"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru WHERE TukaID = 0")).toLongLong(), 2);

    // Settled: an emptied table is not filled again.
    Platform::recordedMessages().clear();
    execBook(QStringLiteral("DELETE FROM Yokuaru"));
    // The state of 1 stops the import from running again even though the old file is still there;
    // otherwise templates the user deleted would return.
    w.LoadYokuaru();
    EXPECT_EQ(w.LBYokuaruSyusi->ListCount(), 0);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(RecurringTest, TemplateImportWithoutAFileOrWithATruncatedOne)
{
    // No folder of the book's name.
    App.YokuaruIkou = 0;
    YokuaruWindow::ConvYokuaruFromTextToDB();
    // Nothing to import also settles the matter, but as 2 and without a message.
    EXPECT_EQ(App.YokuaruIkou, 2);
    // A name that would leave the old data folder names none.
    for (const QString &name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("x\ny")})
        EXPECT_TRUE(TomekariApp::GetPrefFolder(name).isEmpty()) << name.toStdString();
    EXPECT_TRUE(TomekariApp::GetPrefFolder(QString()).isEmpty());
    EXPECT_TRUE(
        TomekariApp::GetPrefFolder(QStringLiteral("テスト家計簿")).endsWith(QStringLiteral("/テスト家計簿/prefs")));

    // An empty file.
    writeOldTemplates(QByteArray());
    App.YokuaruIkou = 0;
    YokuaruWindow::ConvYokuaruFromTextToDB();
    EXPECT_EQ(App.YokuaruIkou, 2);
    EXPECT_TRUE(shownMessages().isEmpty());

    // A file that ends inside its second record.
    const QByteArray second = record(QStringLiteral("b"), QStringLiteral("食費"), 5, QStringLiteral("財布"));
    // Dropping three bytes cuts into the account name at the end of the second record. The
    // complete first record is kept and the cut one counts as a failure.
    writeOldTemplates(record(QStringLiteral("a"), QStringLiteral("給料"), 700, QStringLiteral("財布")) +
                      second.left(second.size() - 3));
    App.YokuaruIkou = 0;
    YokuaruWindow::ConvYokuaruFromTextToDB();
    EXPECT_EQ(App.YokuaruIkou, 1);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("1件移行しました。") + QChar(13) + QStringLiteral("1件移行に失敗しました。")});
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM Yokuaru")).toLongLong(), 700);
    Platform::recordedMessages().clear();
}

// The expense items lie on a damaged page: a record whose item cannot be
// looked up is no failed record. Nothing is imported, the import stays to be
// tried again, and it is said once.
TEST_F(RecurringTest, TemplateImportWithAnUnreadableChartImportsNothingAndTriesAgain)
{
    writeOldTemplates(record(QStringLiteral("昼食"), QStringLiteral("食費"), -1500, QStringLiteral("財布")) +
                      record(QStringLiteral("給料日"), QStringLiteral("給料"), 200000, QStringLiteral("財布")));
    // 600 more expense items spread the table over many pages, so the damaged middle one is hit
    // when the item names are searched.
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    App.YokuaruIkou = 0;
    Platform::recordedMessages().clear();
    YokuaruWindow::ConvYokuaruFromTextToDB();
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shown[0].message, QStringLiteral("以前のバージョンのいつもの記帳を移行できませんでした。"));
    // Staying at 0 is what lets the import be tried again later; with 1 the old templates would be
    // given up for good.
    EXPECT_EQ(App.YokuaruIkou, 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 0);
    Platform::recordedMessages().clear();
}

TEST_F(RecurringTest, TemplateImportWithEachReadFailingImportsAllOrNothing)
{
    writeOldTemplates(record(QStringLiteral("昼食"), QStringLiteral("食費"), -1500, QStringLiteral("財布")) +
                      record(QStringLiteral("給料日"), QStringLiteral("給料"), 200000, QStringLiteral("○○カード")) +
                      record(QStringLiteral("謎"), QStringLiteral("ない費目"), 100, QStringLiteral("財布")));
    // The sweep repeats the import with reads made to fail. setUp returns the state to 0 before a
    // run, since a finished import would otherwise be skipped, and result describes the outcome as
    // text that can be compared.
    ReadSweep::Command c;
    c.setUp = [] { App.YokuaruIkou = 0; };
    c.run = [] { YokuaruWindow::ConvYokuaruFromTextToDB(); };
    c.result = [] {
        // The state goes into the text beside the rows, so an import marked done without its
        // templates, or the reverse, shows up as a difference.
        QStringList rows{QStringLiteral("done %1").arg(App.YokuaruIkou)};
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                              "KasikataKamokuID, Naiyo, Junban FROM Yokuaru ORDER BY YokuaruID"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << q.value(i).toString();
            rows << cells.join(u'|');
        }
        return rows.join(u'\n');
    };
    // A run that fails must say so with these words.
    c.failureWords = QStringLiteral("移行できませんでした");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    // Guards against an empty success: if no run had failed, the sweep would have proved nothing.
    EXPECT_GT(s.failedRuns, 0);
    // The undisturbed run ends as done with the food record first: -1500 became 1500 debited to
    // item (4, 1) and credited to the wallet (1, 1). The final line feed shows that another
    // template follows it.
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("done 1\n4|1|1500|1|1|昼食|1\n")))
        << s.intactResult.toStdString();
    // Leaves the import settled, so nothing that loads templates afterwards starts it again on the
    // old file.
    App.YokuaruIkou = 2;
}
