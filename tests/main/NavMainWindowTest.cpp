// The day page's navigation, entry commands, balance panel and
// reconciliation, driven through the main window.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/BalanceGraphs.h"

namespace {

// Opens the main window on a test book, calls its handlers directly with made-up presses, held
// keys and scripted answers, and reads the outcome from labels, lists and the database. Much of
// the state is global: App holds the chosen step, the focus code and the balance options, and
// DateModule holds the page date. A test therefore sets what it depends on before calling a
// handler. The usual order is to write entries, open the window and show a page, because the lists
// are filled from the book at that point.
class NavWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        // A new in-memory clipboard for each test keeps cut and paste off the desktop's clipboard
        // and starts every test with nothing left from the one before.
        Platform::setClipboardService(std::make_unique<Platform::MemoryClipboard>());
    }
    void TearDown() override
    {
        Platform::setClipboardService(nullptr);
        // The answers are a global queue; one left unused would answer a question in a later test.
        Platform::scriptedQuestionAnswers().clear();
        MainWindowTest::TearDown();
    }
    // Takes the date as digits, such as 20240515, and binds it as a number, the form Hiduke is
    // stored in.
    static qint64 entriesOn(const QString &date)
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Hiduke = ?"), {date.toLongLong()})
            .toLongLong();
    }
};

TEST_F(NavWindow, MonthStepsKeepTheDiaryAndShowTheNewDate)
{
    MainWindow &w = openMain();
    showPage(w, DateValue(2023, 1, 31));
    App.SelInterval = 3;
    w.NikkiField->setPlainText(QStringLiteral("月末の日記"));
    w._MNiniNext_Action();
    // Step 3 is a month. There is no 31 February, and the date runs over instead of stopping at
    // the month's end: February 2023 has 28 days, so 31 - 28 gives 3 March.
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2023, 3, 3));
    // The typed text was never saved by hand. Leaving the page stores it, under the date of the
    // page left and not the new one.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20230131")).toString(),
              QStringLiteral("月末の日記"));
    EXPECT_EQ(w.DateFieldTuki->text(), QStringLiteral("3"));
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("3"));
    // The plain previous command always steps one day.
    w._MPrev_Action();
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2023, 3, 2));
    w._MNow_Action();
    // The fixture's today is 15 May 2024, whatever the real date is.
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2024, 5, 15));
    EXPECT_EQ(w.CenterBtn->text(), QStringLiteral("-"));
}

TEST_F(NavWindow, ArrowsShiftClickAndMenus)
{
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 2, 29));
    App.SelInterval = 4;
    {
        // Shift counts as held only inside this block. If it lasted longer, the plain press on the
        // left arrow below would step back a year instead of a day.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.ArrowBtn_MouseDown(w.RightArrowBtn, Kit::Press{});
    }
    // Step 4 is a year, and 29 February 2025 does not exist, so the page runs over to 1 March. The
    // plain press after it ignores SelInterval and moves one day.
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2025, 3, 1));
    w.ArrowBtn_MouseDown(w.LeftArrowBtn, Kit::Press{});
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2025, 2, 28));

    // A contextual press moves nothing; the menu's item does.
    Kit::Press right;
    right.contextual = true;
    w.ArrowBtn_MouseDown(w.LeftArrowBtn, right);
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2025, 2, 28));
    QMenu menu;
    ASSERT_TRUE(w.ArrowBtn_ConstructContextualMenu(w.LeftArrowBtn, menu));
    QStringList captions;
    for (QAction *a : menu.actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, QStringList({"前の記帳", "-", "一週間前", "一ヶ月前", "一年前"}));
    // The separator counts as an action, so index 3 is 一ヶ月前 and the page goes from 28 February to
    // 28 January.
    w.ArrowBtn_ContextualMenuAction(w.LeftArrowBtn, menu.actions()[3]);
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2025, 1, 28));

    w.ArrowBtn_MouseEnter(w.RightArrowBtn);
    EXPECT_EQ(w.HelpStaticText->text(),
              QStringLiteral("翌日のページ（シフトキー押しながらクリックで一年後のページ）を開きます。"));
    App.OnHelp = false;
    w.ArrowBtn_MouseExit(w.RightArrowBtn);
    EXPECT_FALSE(w.HelpStaticText->text().isEmpty());
}

TEST_F(NavWindow, DateMenusCarryTheirDates)
{
    MainWindow &w = openMain();
    showPage(w, DateValue(2021, 3, 31));
    QMenu menu;
    ASSERT_TRUE(w.DateField_ConstructContextualMenu(w.DateFieldTuki, menu));
    // Twelve months before the page, the page's own month at index 12, and twelve after it.
    ASSERT_EQ(menu.actions().size(), 25);
    // The marked entry does nothing, not even store the diary.
    w.NikkiField->setPlainText(QStringLiteral("x"));
    w.DateField_ContextualMenuAction(menu.actions()[12]);
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2021, 3, 31));
    EXPECT_FALSE(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20210331")).isValid());
    // Index 11 is the month before. 31 February 2021 runs over to 3 March, so the page stays in
    // March although February was picked.
    w.DateField_ContextualMenuAction(menu.actions()[11]);
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2021, 3, 3));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20210331")).toString(),
              QStringLiteral("x"));
    // "月" has no menu; Shift-presses on the labels choose the step.
    QMenu none;
    EXPECT_FALSE(w.DateField_ConstructContextualMenu(w.lblGatu, none));
    App.SelInterval = 2;
    Platform::HeldKeys shift(Qt::ShiftModifier);
    // The first Shift-press on the year label picks step 4, and a second one switches to 5. The
    // held key lasts to the end of this test, so the press on the 月 label counts as shifted too.
    w.DateField_MouseDown(w.DateFieldNen, Kit::Press{});
    EXPECT_EQ(App.SelInterval, 4);
    w.DateField_MouseDown(w.DateFieldNen, Kit::Press{});
    EXPECT_EQ(App.SelInterval, 5);
    w.DateField_MouseDown(w.lblGatu, Kit::Press{});
    EXPECT_EQ(App.SelInterval, 3);
    // The 月 label chooses the month step, but the underline goes on the month number beside it.
    EXPECT_TRUE(w.DateFieldTuki->font().underline());
}

TEST_F(NavWindow, TheChosenStepUnderlinesOneLabel)
{
    MainWindow &w = openMain();
    // The order matters: the label at index i belongs to step i + 1, so day, weekday, month and
    // year are steps 1 to 4. Step 5 has no label here, and the loop below then expects all four
    // without underline.
    const QList<Kit::LabelButton *> labels{w.DateFieldNiti, w.DateFieldYoubi, w.DateFieldTuki, w.DateFieldNen};
    for (qint64 code = 1; code <= 5; ++code) {
        w.SetSelInterval(code);
        EXPECT_EQ(App.SelInterval, code);
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i]->font().underline(), i == code - 1) << code << " " << i;
    }
    // A damaged value clears the marks and stays as it was.
    w.SetSelInterval(3);
    // Written past SetSelInterval, as a bad stored setting would arrive. The call before it has
    // underlined the month, so there is a mark to be cleared.
    App.SelInterval = 9;
    w.SetSelInterval(App.SelInterval);
    EXPECT_EQ(App.SelInterval, 9);
    for (Kit::LabelButton *l : labels)
        EXPECT_FALSE(l->font().underline());
}

TEST_F(NavWindow, EntryPresetsLockTheAccountByItsClassAndID)
{
    MainWindow &w = openMain();
    // One call of OpenInput and what the input window must then show. A -1 leaves that argument
    // unset.
    struct Case {
        const char *name;
        qint64 kind, kanjo, kamoku, spare, amount;
        bool close;
        QString account; // the ID the account popup shows; empty: not preset
        bool closes;
    };
    // An account is locked only when both class and ID are given; a class alone leaves the popup
    // free. The window closes after booking if either the close flag is set or the spare value is
    // 0, as the last case shows with the flag false.
    const Case cases[] = {
        {"booking a difference onto an asset", 3, 1, 2, -1, 2500, true, "2", true},
        {"an account preset closes after one booking", 4, 2, 1, -1, 1000, false, "1", true},
        {"a class without ID presets no account", -1, 1, -1, -1, -1, false, "", false},
        {"the spare value only closes", -1, -1, -1, 0, -1, false, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.BoolSyuseiSyusi = false;
        w.OpenInput(c.kind, c.kanjo, c.kamoku, c.spare, c.amount, c.close);
        InputWindow *in = InputWindow::current();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->BoolNyuryokugoClose, c.closes);
        EXPECT_EQ(in->PMenuKouza->isEnabled(), c.account.isEmpty());
        if (!c.account.isEmpty()) {
            // The visible popup lists the accounts and a hidden one holds their IDs at the same
            // row numbers, so the row selected in the first looks up the ID in the second.
            const int row = in->PMenuKouza->ListIndex();
            ASSERT_GE(row, 0);
            EXPECT_EQ(in->PMenuKakusiKouza->List(row), c.account);
            // An asset and a class 2 account can share an ID, so the ID alone does not prove the
            // right one was chosen. Rows beyond NumsOfSisan belong to class 2.
            EXPECT_EQ(row > in->NumsOfSisan, c.kanjo == 2);
        }
        EXPECT_EQ(in->RBtnSyuuSi[0]->isEnabled(), c.kind < 0);
        // A preset kind is checked and locked: kind 3 is button 0 and kind 4 is button 1.
        if (c.kind > 0)
            EXPECT_TRUE(in->RBtnSyuuSi[c.kind == 3 ? 0 : 1]->isChecked());
        EXPECT_EQ(in->KingakuEditField->isEnabled(), c.amount < 0);
        if (c.amount >= 0)
            EXPECT_EQ(in->KingakuEditField->text(), QString::number(c.amount));
        // Qt destroys a window marked for later deletion only when that event is delivered, and no
        // event loop runs between the cases. Sending it here lets the next case start with a new
        // input window.
        in->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NavWindow, DeleteCutAndPasteThroughTheDayLists)
{
    addEntry("20240515", 4, 1, 1200, 1, 1, "お昼");
    addEntry("20240515", 4, 2, 800, 1, 1, "電気");
    // Both sides are assets, so this is a transfer. It is shown in IdouListBox and not among the
    // three rows counted below.
    addEntry("20240515", 1, 2, 3000, 1, 1, "預け入れ");
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    ASSERT_EQ(w.BrauzListBox->ListCount(), 3); // two entries and the total row

    // Rows selected while the focus is elsewhere: the delete button does
    // nothing, and Cancel deletes nothing either.
    w.BrauzHyojiListBox->setSelected(0, true);
    App.whfocus = 2;
    // whfocus says which list the commands work on: 1 is the income and expense list, 5 the
    // transfer list. With 2, the selected row is not taken as the target.
    w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
    App.whfocus = 1;
    // Scripted answers are button numbers: 1 is OK, 2 is Cancel.
    Platform::scriptedQuestionAnswers() = {2};
    w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
    EXPECT_EQ(entriesOn("20240515"), 3);

    // Cut of both entries and the total row: two lines and a lone CR.
    w.BrauzHyojiListBox->setListIndex(-1);
    for (int r = 0; r < 3; ++r)
        w.BrauzHyojiListBox->setSelected(r, true);
    App.whfocus = 1;
    // Cut writes the selected rows to the clipboard and then deletes them. The transfer was not
    // selected and is the one entry left, and with no entries to add up the total row goes as
    // well.
    EXPECT_TRUE(w._EditCut_Action());
    EXPECT_EQ(
        Platform::clipboardText(),
        QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r費用\t水道光熱費\t800\t資産\t財布\t800\t電気\r\r"));
    EXPECT_EQ(entriesOn("20240515"), 1);
    EXPECT_EQ(w.BrauzListBox->ListCount(), 0);

    // Paste on another day books both, and skips a line that could not be
    // booked with a message.
    showPage(w, DateValue(2024, 5, 20));
    // The added line has 5 on one side and 6 on the other, so it reads as an entry that cannot be
    // booked. The lone CR left by the total row is passed over and not counted in the message.
    Platform::setClipboardText(Platform::clipboardText() + QStringLiteral("費用\t食費\t5\t資産\t財布\t6\t\r"));
    App.whfocus = 5;
    // The focus code is that of the transfer list, yet the lines land in the income and expense
    // list: where a pasted entry appears depends on its accounts, not on the focus.
    w._EditPaste_Action();
    EXPECT_EQ(entriesOn("20240520"), 2);
    EXPECT_EQ(w.BrauzListBox->ListCount(), 3);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("1行は記帳できない")));

    // Delete of the transfer after OK.
    showPage(w, DateValue(2024, 5, 15));
    w.IdouListBox->setSelected(0, true);
    App.whfocus = 5;
    Platform::scriptedQuestionAnswers() = {1};
    w.DeleteButton_MouseDown(w.DeleteYobaraiButton, Kit::Press{});
    EXPECT_EQ(entriesOn("20240515"), 0);
    EXPECT_EQ(Platform::recordedQuestions().last().message,
              QStringLiteral("選択されている口座入出金の行を削除します。"));
}

TEST_F(NavWindow, RegisteredTemplatesShowSelectedInTheTemplateWindow)
{
    addEntry("20240515", 4, 1, 1200, 1, 1, "お昼");
    addEntry("20240515", 4, 2, 800, 1, 1, "電気");
    addEntry("20240515", 1, 2, 3000, 1, 1, "預け入れ");
    App.YokuaruIkou = 2;
    // One template already stored, so that the test can tell the new rows from an old one.
    YokuaruWindow::TourokuYokuaru(4, 3, 10, 1, 1, 10, QStringLiteral("前から"), 0);
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    for (int r = 0; r < 2; ++r)
        w.BrauzHyojiListBox->setSelected(r, true);
    App.whfocus = 1;
    EXPECT_TRUE(w._MTourokuYokuaru_Action());
    YokuaruWindow *y = YokuaruWindow::current();
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->isVisible());
    // One old template and two new ones. New ones are placed last, so rows 1 and 2 are selected
    // and row 0 is not.
    ASSERT_EQ(y->LBYokuaruSyusi->ListCount(), 3);
    EXPECT_FALSE(y->LBYokuaruSyusi->Selected(0));
    EXPECT_TRUE(y->LBYokuaruSyusi->Selected(1));
    EXPECT_TRUE(y->LBYokuaruSyusi->Selected(2));

    // A booked template lands on the page date and shows on the day page.
    App.whfocus = 57;
    y->PaseteButton_MouseDown();
    // Pasting books the two templates still selected from registering, so three entries become
    // five. The list also counts 5, but as four entries and the total row, since the transfer is
    // shown elsewhere.
    EXPECT_EQ(entriesOn("20240515"), 5);
    EXPECT_EQ(w.BrauzListBox->ListCount(), 5);
    y->close();
}

TEST_F(NavWindow, BalancePanelFollowsThePageAndTheChoice)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    addEntry("20240510", 4, 1, 1200, 1, 1, "お昼");
    addEntry("20240512", 4, 1, 3000, 2, 1, "カード");
    QList<BalanceGraphs::Request> graphs;
    // Takes the place of the graph window and only records the request, so the values passed can
    // be checked without drawing anything.
    MainOpeners::openers().openBalanceGraph = [&graphs](const BalanceGraphs::Request &r) { graphs.append(r); };
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 11));
    EXPECT_EQ(w.LblZandaka->text(), QStringLiteral("口座残高（2024年5月11日 現在）"));
    // 10,000 at the start less 1,200 on the 10th is 8,800. The card purchase of the 12th is still
    // ahead of this page and does not count yet.
    EXPECT_EQ(column(w.ZanListBox, 3), QStringList({"8,800", "-", "-", "-", "8,800"}));
    w._MNext_Action();
    // On the 12th the card row shows 3,000 owed, and the last row takes it off: 8,800 - 3,000 =
    // 5,800.
    EXPECT_EQ(column(w.ZanListBox, 3), QStringList({"8,800", "-", "3,000", "-", "5,800"}));

    // Selecting the card row chooses it; the trend button draws it over the
    // stored number of months, starting from a copy of the page date.
    App.ZandakaOresenGraphKankaku = 3;
    // The interval setting is the index into the table of counts, so the 24 must be stored at
    // index 3 to be used.
    App.ZanGraphKaisu[3] = 24;
    w.ZanListBox->setListIndex(2);
    EXPECT_EQ(w.selKanjo1, 2);
    EXPECT_EQ(w.selKamoku1, 1);
    w.PBtnZandakaSuiiGraph_Action();
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_EQ(graphs[0].kind, BalanceGraphs::Request::Kind::Trend);
    // The 24 months include the page's own, so the start lies 23 months before 12 May 2024.
    EXPECT_EQ(graphs[0].start, DateValue(2022, 6, 12));
    EXPECT_EQ(graphs[0].code1, 2);
    EXPECT_EQ(graphs[0].code2, -4);
    w._MNext_Action();
    EXPECT_EQ(graphs[0].start, DateValue(2022, 6, 12));

    // The heading switches to today's balances and back.
    w.LblZandaka_MouseDown();
    // The page is on the 13th by now, so the 15th in the heading can only come from today's date.
    EXPECT_EQ(w.LblZandaka->text(), QStringLiteral("口座残高（2024年5月15日 現在）"));
    w.LblZandaka_MouseDown();
    EXPECT_EQ(App.intGenzaidakaHyoji, 0);

    // The check-box list keeps its ticks over a page move.
    App.BoolMainZandakaRadioBtn = true;
    // The option takes effect only when the panel is filled again, which CalkZandaka does.
    w.CalkZandaka();
    EXPECT_TRUE(w.ZanListBox->isHidden());
    ASSERT_EQ(w.ZanRBListBox->ListCount(), 7);
    w.ZanRBListBox->setCellCheck(0, 2, true);
    w.ZanRBListBox->setCellCheck(6, 2, true);
    // setCellCheck only sets the ticks. This handler turns them into the selKanjo and selKamoku
    // pairs, and with these two rows ticked the history button is switched off.
    w.ZanRBListBox_CellAction();
    EXPECT_EQ(w.selKanjo2, -3);
    EXPECT_FALSE(w.PBtnZandakaRireki->isEnabled());
    // Moving the page fills the list again, so the ticks and both choices have to be carried over
    // from the old rows.
    w._MPrev_Action();
    EXPECT_TRUE(w.ZanRBListBox->CellCheck(0, 2));
    EXPECT_TRUE(w.ZanRBListBox->CellCheck(6, 2));
    EXPECT_EQ(w.selKanjo1, 1);
    EXPECT_EQ(w.selKanjo2, -3);
}

TEST_F(NavWindow, ForcingFromADoubleClickOnABalance)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    addEntry("20240510", 1, 1, 15000, 3, 1, "給料");
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    ASSERT_EQ(w.ZanListBox->Cell(0, 3), QStringLiteral("25,000"));
    w.ZanListBox->setListIndex(0);
    // A double click carries no cell of its own; it works on the one last clicked, so this call
    // must come first.
    w.ZanListBox_CellClick(0, 3);
    QString preset;
    // The dialog holds up the double click until it is closed, so its script has to be waiting
    // beforehand. It reads the amount offered, types the real one and presses OK.
    Kit::Script::push([&preset](QDialog &d) {
        preset = static_cast<AllPurposeKingakuWindow &>(d).GakuEditField->text();
        Kit::Script::typeText(d, 0, QStringLiteral("24000"));
        Kit::Script::pressButton(d, QStringLiteral("OK"));
        return d.result();
    });
    {
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.ZanListBox_DoubleClick();
    }
    EXPECT_EQ(preset, QStringLiteral("25000"));
    // No entry is booked for the difference. The opening balance takes it: 25,000 - 24,000 = 1,000
    // less, so 10,000 becomes 9,000 and the entries still add up to the balance typed.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toLongLong(), 9000);
    EXPECT_EQ(w.ZanListBox->Cell(0, 3), QStringLiteral("24,000"));
    EXPECT_EQ(w.ZanListBox->ListIndex(), 0);

    // A double click off the balance column opens the account settings.
    int settings = 0;
    // Adds 10 for a call with accountsOnly and 1 for one without, so the final 11 means exactly
    // one of each.
    MainOpeners::openers().openAccountSettings = [&settings](bool, bool accountsOnly, qint64, bool, qint64, qint64,
                                                             bool) { settings += accountsOnly ? 10 : 1; };
    w.ZanListBox_CellClick(0, 2);
    w.ZanListBox_DoubleClick();
    w.ZanListBox->setListIndex(4);
    w.ZanListBox_CellClick(4, 3);
    w.ZanListBox_DoubleClick();
    EXPECT_EQ(settings, 11);
}

// A balance the book cannot form (entries booked since the panel was
// filled) is not offered for reconciling: the user is told once and no
// amount is asked.
TEST_F(NavWindow, ReconcilingABalanceBeyondTheRangeAsksNothing)
{
    addEntry("20240510", 1, 1, 15000, 3, 1, "給料");
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    ASSERT_EQ(w.ZanListBox->Cell(0, 3), QStringLiteral("15,000"));
    // Written straight to the book, so the panel goes on showing 15,000 while the real sum is
    // already out of range.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {TomekariApp::MaxKingaku});
    // Each amount is within the limit and only their sum is not. Taking the paste limit of
    // 999999999999999, 9223 rows come to about 9.223e18, just under the 64-bit maximum of about
    // 9.2234e18, and the opening balance then carries the sum past it.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9223) "
                            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "SELECT 20240501, 1, 1, ?, 3, 1, ?, '', 1 FROM n"),
             {TomekariApp::MaxKingaku, TomekariApp::MaxKingaku});
    // Work still waiting from opening the window is finished and its messages dropped, so that a
    // box counted below comes from the double click.
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    w.ZanListBox->setListIndex(0);
    w.ZanListBox_CellClick(0, 3);
    {
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.ZanListBox_DoubleClick();
    }
    // A dialog opened without a script would be listed here, so an empty list shows that no amount
    // was asked for.
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
    // The opening balance is what reconciling changes, so finding it as set above shows that
    // nothing was written.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toLongLong(),
              TomekariApp::MaxKingaku);
}

} // namespace
