// The accounts tab of the chart-of-accounts window: lists, selection, order,
// showing and hiding, purge, the account editor and the bulk payments.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include "SettingsWindowFixture.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "support/DrawnText.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/settings/KamokuListData.h"
#include "support/TriggerRefusal.h"

namespace {

// Runs the list's own cell-text handler against a scratch painter and reads back the pen it
// leaves, so a row's colour can be checked without showing the window. A handler that set no pen
// would give the painter's default black.
QColor textColourOf(Kit::ListBox *list, int row, int column)
{
    // The painter needs a real paint device to hold its pen, though nothing drawn here is looked
    // at. The image is declared before the painter so that it is destroyed after it.
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter g(&img);
    Kit::CellPaint p{g, row, column};
    list->onCellTextPaint(p);
    return g.pen().color();
}

} // namespace

// Each case pairs a closing day s and a payment day k with the text expected. Day 32 stands for
// the month's end, and a k above 100 adds a month to day k - 100. A payment day not after the
// closing day moves on one month more: 20 and 115 give day 15, late by one month, and 15 <= 20
// adds another, hence 翌々月15日.
TEST(PaymentRuleText, ClosingAndPaymentDays)
{
    const struct {
        qint64 s, k;
        const char *text;
    } cases[] = {
        {15, 10, "15日締め 翌月10日払い ○○銀行"},    {15, 15, "15日締め 翌月15日払い ○○銀行"},
        {10, 25, "10日締め 25日払い ○○銀行"},        {10, 125, "10日締め 翌月25日払い ○○銀行"},
        {20, 115, "20日締め 翌々月15日払い ○○銀行"}, {32, 27, "末締め 翌月27日払い ○○銀行"},
        {20, 32, "20日締め 末払い ○○銀行"},          {32, 32, "末締め 翌月末払い ○○銀行"},
        {32, 132, "末締め 翌々月末払い ○○銀行"},     {10, 100, "10日締め 末払い ○○銀行"}, // 100 is not late
    };
    for (const auto &c : cases)
        EXPECT_EQ(KamokuListData::PaymentRuleText(c.s, c.k, QStringLiteral("○○銀行")), QString::fromUtf8(c.text))
            << c.s << "/" << c.k;
    // Without an account name the rule still ends in the separating space, so text built from it
    // must allow for a trailing blank.
    EXPECT_EQ(KamokuListData::PaymentRuleText(15, 10, QString()), QStringLiteral("15日締め 翌月10日払い "));
}

// The rows are written before the window opens, so that its first load already reads them. Each
// row carries a different edge: a three-digit order, a zero balance, a hidden flag, a positive
// liability and a liability without a paying account.
TEST_F(SettingsWindowTest, AccountListsShowTheBookInDisplayOrder)
{
    // Orders 12, 7 and 105 tell numeric sorting from text sorting, which would put 105 between 07
    // and 12. The 7 also shows the padding to two digits.
    execBook(QStringLiteral("UPDATE Sisan SET Junban = 12, KaisiZandaka = 50000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET Junban = 7 WHERE SisanID = 2"));
    execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) VALUES (3, '古い口座', 0, 1, 0, 0, 105, 1)"));
    // Liabilities are stored negative and listed with the sign turned, so -50000 shows as 50,000.
    // Closing day 15 with payment 110 means day 10 a month late, and 10 <= 15 adds a second month.
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -50000, KessaiKouzaID = 2, HyojunSimeBi = 15, "
                            "HyojunKessaiBi = 110 WHERE HusaiID = 1"));
    // The closing and payment days are filled in here too, but with paying account 0 the list
    // shows "-" in place of a rule.
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = 2000, KessaiKouzaID = 0, HyojunSimeBi = 15, "
                            "HyojunKessaiBi = 10 WHERE HusaiID = 2"));
    // The arguments after the date are kind and ID of the debit side, kind and ID of the credit
    // side, and the amount. Account 1 is also in the 1 April entry below, yet its date column is
    // expected to show 5 March.
    addVeded(QStringLiteral("20240305"), 4, 1, 1, 1, 500); // 財布 on the credit side only
    addVeded(QStringLiteral("20240401"), 1, 1, 3, 1, 900);

    SettingKanjoKamokuWindow &w = openAll();
    Kit::ListBox *s = w.LBSisan;
    // Columns 0 to 5 have no width but still carry values, among them the order in column 1 and
    // the currency in column 4. Other code addresses cells by these numbers, so inserting a column
    // shifts every index used below.
    EXPECT_EQ(s->ColumnWidths(), QStringLiteral("0,0,0,0,0,0,68,*,78,72"));
    EXPECT_EQ(column(s, 1), (QStringList{"07", "12", "105"})) << "105 after 12: the order is a number";
    EXPECT_EQ(column(s, 7), (QStringList{"○○銀行", "財布", "古い口座"}));
    EXPECT_EQ(column(s, 8), (QStringList{"-", "2024/03/05", "-"}));
    // A zero opening balance is left blank rather than shown as 0.
    EXPECT_EQ(column(s, 9), (QStringList{"", "50,000", ""}));
    EXPECT_EQ(column(s, 4), (QStringList{"円", "円", "円"}));
    EXPECT_TRUE(s->CellCheck(0, 6));
    EXPECT_FALSE(s->CellCheck(2, 6));
    EXPECT_EQ(textColourOf(s, 2, 7), AppearanceModule::TxtColorUsui) << "a hidden row is pale";
    EXPECT_EQ(textColourOf(s, 0, 7), AppearanceModule::NenIriMojiColor);

    Kit::ListBox *h = w.LBHusai;
    EXPECT_EQ(column(h, 8), (QStringList{"○○カード", "△△ローン"}));
    EXPECT_EQ(column(h, 10), (QStringList{"50,000", "-2,000"})) << "a debt shows as a positive amount";
    EXPECT_EQ(column(h, 11), (QStringList{"15日締め 翌々月10日払い ○○銀行", "-"}));
    EXPECT_EQ(h->CellAlignment(1, 11), Kit::ListBox::Align::Left);

    // A heading click keeps the display order.
    EXPECT_TRUE(s->onSortColumn(7));
    EXPECT_EQ(column(s, 7), (QStringList{"○○銀行", "財布", "古い口座"}));

    // Without hidden rows, the hidden account is not listed.
    w.SakujoAri = false;
    // Loading twice in a row proves that a load replaces the rows. If it appended, the two names
    // would come back as four.
    w.LoadSisanKouza();
    w.LoadSisanKouza();
    EXPECT_EQ(column(s, 7), (QStringList{"○○銀行", "財布"}));
    EXPECT_TRUE(messages().isEmpty());
}

// Three accounts with the middle one hidden give a first, a middle and a last row. Only
// setListIndex is called, so the buttons must follow from the selection change itself.
TEST_F(SettingsWindowTest, AccountButtonsFollowTheSelection)
{
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) VALUES (3, '封筒', 0, 1, 0, 0, 9, 0)"));
    SettingKanjoKamokuWindow &w = openAll();
    ASSERT_EQ(w.LBSisan->ListCount(), 3);
    // The up and down columns depend on position, while show and hide depend on the stored flag
    // and are the checked state of two buttons. Those two are enabled for whichever row is
    // selected, hidden or not, and a hidden row can still be modified.
    const struct {
        int row;
        bool up, down, modify, show, hide;
    } cases[] = {
        {-1, false, false, false, false, false},
        {0, false, true, true, true, false},
        {1, true, true, true, false, true}, // hidden
        {2, true, false, true, true, false},
    };
    for (const auto &c : cases) {
        w.LBSisan->setListIndex(c.row);
        EXPECT_EQ(w.BtnSisanUp->isEnabled(), c.up) << c.row;
        EXPECT_EQ(w.BtnSisanDown->isEnabled(), c.down) << c.row;
        EXPECT_EQ(w.BtnSisanSyusei->isEnabled(), c.modify) << c.row;
        EXPECT_EQ(w.BtnSisanHyouji->isEnabled(), c.row >= 0) << c.row;
        EXPECT_EQ(w.BtnSisanHihyouji->isEnabled(), c.row >= 0) << c.row;
        EXPECT_EQ(w.BtnSisanHyouji->isChecked(), c.show) << c.row;
        EXPECT_EQ(w.BtnSisanHihyouji->isChecked(), c.hide) << c.row;
    }
    // The only row of a list: neither arrow.
    w.SakujoAri = false;
    // With hidden rows off, hiding liability 2 leaves a single row that is both first and last, so
    // both arrows must be disabled.
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1 WHERE HusaiID = 2"));
    w.LoadHusaiKouza();
    w.LBHusai->setListIndex(0);
    EXPECT_FALSE(w.BtnHusaiUp->isEnabled());
    EXPECT_FALSE(w.BtnHusaiDown->isEnabled());
    EXPECT_TRUE(w.BtnHusaiSyusei->isEnabled());
    // The asset list was not reloaded and still has its last row selected from the loop, so its up
    // button must stay enabled while the liability buttons change.
    EXPECT_TRUE(w.BtnSisanUp->isEnabled()) << "each list drives its own buttons only";
}

// A selected row must use the highlight's text colour even where the list sets its own colour for
// the cell. The swatch is the exception, since its colour is the information it carries.
TEST_F(SettingsWindowTest, SelectedRowsKeepTheHighlightedTextColour)
{
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    SettingKanjoKamokuWindow &w = openAll();
    w.show();
    // Row 1 is a hidden row in the asset and expense lists; column 10 of the
    // expense list is the graph-colour swatch.
    const struct {
        // The name column differs from list to list. hiddenText is what row 1 should use when not
        // selected; in the two lists where row 1 is not hidden it repeats the normal colour.
        Kit::ListBox *list;
        int name;
        QColor text, hiddenText;
    } lists[] = {
        {w.LBSisan, 7, AppearanceModule::NenIriMojiColor, AppearanceModule::TxtColorUsui},
        {w.LBHusai, 8, AppearanceModule::NenDeMojiColor, AppearanceModule::NenDeMojiColor},
        {w.LBSyueki, 5, AppearanceModule::NenIriMojiColor, AppearanceModule::NenIriMojiColor},
        {w.LBHiyo, 6, AppearanceModule::NenDeMojiColor, AppearanceModule::TxtColorUsui},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        ASSERT_GE(l.list->ListCount(), 2);
        // The pen each cell's text is drawn with, as the list paints it.
        for (int selected : {0, 1}) {
            // Selecting row 0 and then row 1 checks both rows in both states. The index 1 -
            // selected is the row left unselected, and it must go back to its own colour once the
            // selection moves away.
            SCOPED_TRACE(selected);
            l.list->setListIndex(selected);
            const int other = 1 - selected;
            EXPECT_EQ(DrawnText::colour(*l.list, selected, l.name, true), DrawnText::highlighted(*l.list));
            EXPECT_EQ(DrawnText::colour(*l.list, other, l.name, false), other == 1 ? l.hiddenText : l.text);
        }
    }
    // A selected expense keeps its swatch in its graph colour.
    w.LBHiyo->setListIndex(2);
    ASSERT_EQ(w.LBHiyo->Cell(2, 10), QStringLiteral("■"));
    // Column 9 of the expense list holds the index into BarColor, so the expected colour comes
    // from the row's own data and not from a fixed value.
    EXPECT_EQ(DrawnText::colour(*w.LBHiyo, 2, 10, true),
              GraphColorModule::BarColor[size_t(w.LBHiyo->Cell(2, 9).toLongLong())]);
}

// Orders 3 and 7 are deliberately not neighbours: a move has to exchange the two stored values,
// and code that merely added or subtracted 1 would give 4 or 6.
TEST_F(SettingsWindowTest, MovesExchangeTheOrderInOneTransaction)
{
    execBook(QStringLiteral("UPDATE Sisan SET Junban = 3 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET Junban = 7 WHERE SisanID = 2"));
    // Reads the order from the book each time, so the checks don't depend on what the list
    // displays.
    const auto junban = [](int id) {
        return bookValue(QStringLiteral("SELECT Junban FROM Sisan WHERE SisanID = ?"), {id}).toLongLong();
    };
    SettingKanjoKamokuWindow &w = openAll();

    // The ends do nothing at all.
    w.LBSisan->setListIndex(0);
    // The actions are called directly because a disabled button would swallow a click. The guards
    // for first row, last row and no selection must therefore be in the actions themselves.
    w.BtnSisanUp_Action();
    w.LBSisan->setListIndex(1);
    w.BtnSisanDown_Action();
    w.LBSisan->setListIndex(-1);
    w.BtnSisanDown_Action();
    EXPECT_EQ(main->calk, 0);
    EXPECT_EQ(junban(1), 3);

    w.LBSisan->setListIndex(0);
    // Account 1 goes from 3 to 7 and account 2 from 7 to 3, which puts 財布 in row 1 after the
    // reload. The selection has to be set again by account, since row 0 now holds the other one.
    w.BtnSisanDown->click();
    EXPECT_EQ(junban(1), 7);
    EXPECT_EQ(junban(2), 3);
    EXPECT_EQ(w.LBSisan->ListIndex(), 1);
    EXPECT_EQ(w.LBSisan->Cell(1, 2), QStringLiteral("財布")) << "the selection follows the account";
    EXPECT_TRUE(w.BtnSisanUp->isEnabled());
    EXPECT_EQ(main->anbun, 1);
    EXPECT_EQ(main->calk, 1);

    // A second update the book refuses undoes the first: both keep their
    // values, and the error shows once.
    execBook(QStringLiteral("CREATE TRIGGER NoMove BEFORE UPDATE OF Junban ON Sisan WHEN NEW.SisanID = 1 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses only account 1, so an update of account 2 alone would succeed. Were it
    // written first and not rolled back, both accounts would hold 7 and their order would be lost.
    w.BtnSisanUp_Action();
    EXPECT_EQ(junban(1), 7);
    EXPECT_EQ(junban(2), 3);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("表示順を変更できませんでした。"));
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.startsWith(TriggerRefused(QStringLiteral("refused"))))
        << Platform::recordedMessages()[0].explanation.toStdString();
}

// The stored flag is the reverse of the box: a checked box means Sakujo is not 1. The cases run on
// one window and each builds on the flags the one before it left.
TEST_F(SettingsWindowTest, CheckBoxShowsAndHidesAccounts)
{
    const auto sakujo = [](int id) {
        return bookValue(QStringLiteral("SELECT Sakujo FROM Sisan WHERE SisanID = ?"), {id});
    };
    SettingKanjoKamokuWindow &w = openAll();
    w.LBSisan->setListIndex(0);
    w.LBSisan->setCellCheck(0, 6, false); // the user's click flips the box first
    w.LBSisan_CellAction(0, 6);
    EXPECT_EQ(sakujo(1).toLongLong(), 1);
    ASSERT_EQ(w.LBSisan->ListCount(), 2) << "hidden rows are listed";
    EXPECT_FALSE(w.LBSisan->CellCheck(0, 6));
    EXPECT_EQ(w.LBSisan->ListIndex(), -1);
    EXPECT_EQ(main->anbun, 1);
    EXPECT_EQ(main->calk, 1) << "the balance panel follows";
    // The box is not flipped first this time. It is unchecked here just as in the earlier call,
    // yet the flag now goes from 1 to 0, so the action must work from the account's flag and not
    // from the box.
    w.LBSisan_CellAction(0, 6);
    EXPECT_EQ(sakujo(1).toLongLong(), 0);
    w.LBSisan_CellAction(0, 7); // not the box
    // The count stays at 2, one for each of the two changes, because a click in column 7 must
    // change nothing.
    EXPECT_EQ(main->calk, 2);

    // A flag other than "1" counts as shown, so such a row can be hidden.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = NULL WHERE SisanID = 2"));
    // The NULL was written straight to the book, so the list has to be loaded again before it can
    // show it.
    w.LoadSisanKouza();
    EXPECT_TRUE(w.LBSisan->CellCheck(1, 6));
    w.LBSisan_CellAction(1, 6);
    EXPECT_EQ(sakujo(2).toLongLong(), 1);

    // A flag the book refuses brings the box back to the stored state.
    execBook(QStringLiteral("CREATE TRIGGER NoFlag BEFORE UPDATE OF Sakujo ON Sisan "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Unchecking the box first leaves it out of step with the book, so the check below can only
    // pass if the refused change restores it.
    w.LBSisan->setCellCheck(0, 6, false);
    w.LBSisan_CellAction(0, 6);
    EXPECT_EQ(sakujo(1).toLongLong(), 0);
    EXPECT_TRUE(w.LBSisan->CellCheck(0, 6));
    EXPECT_EQ(messages().size(), 1);
    // The trigger blocks every change of Sakujo, so it must go before the hide button is tried
    // below.
    execBook(QStringLiteral("DROP TRIGGER NoFlag"));

    // Without hidden rows listed, hiding drops the row; the hide button
    // re-selects row s only when the list still has it.
    w.SakujoAri = false;
    // Account 2 was hidden above, so only account 1 is listed. Hiding it empties the list, and the
    // selection must fall to -1 instead of pointing at a row that is gone.
    w.LoadSisanKouza();
    ASSERT_EQ(w.LBSisan->ListCount(), 1);
    w.LBSisan->setListIndex(0);
    w.BtnSisanHihyouji_Action();
    EXPECT_EQ(w.LBSisan->ListCount(), 0);
    EXPECT_EQ(w.LBSisan->ListIndex(), -1);
    EXPECT_EQ(sakujo(1).toLongLong(), 1);
}

// Hidden alone is not enough for deletion: a row must also be unused by recurring entries and
// templates. Accounts 3, 4 and 5 are all hidden, but only 3 has no reference at all.
TEST_F(SettingsWindowTest, PurgeDeletesOnlyUnreferencedHiddenRows)
{
    // The ID is bound a second time as the display order, which keeps the added accounts in ID
    // order behind the first two.
    const auto insertSisan = [](int id, const char *name) {
        execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                                "Junban, Sakujo) VALUES (?, ?, 0, 1, 0, 0, ?, 1)"),
                 {id, QString::fromUtf8(name), id});
    };
    insertSisan(3, "予備");
    insertSisan(4, "定期だけ");
    insertSisan(5, "よくある入力だけ");
    // Account 4 is referenced only here, on the credit side (kind 1, ID 4). Deleting it would
    // leave the recurring entry pointing at nothing.
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) VALUES (25, 0, 4, 1, 100, 1, 4, 100, '', 1, 202404, 0)"));
    // Account 5 is referenced only by this template, and on the debit side, so between them the
    // two rows cover both tables and both sides.
    execBook(QStringLiteral("INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) "
                            "VALUES (1, 5, 100, 3, 1, 100, '', 1, 1)"));
    execBook(QStringLiteral("UPDATE Syueki SET Sakujo = 1 WHERE SyuekiID = 2"));
    SettingKanjoKamokuWindow &w = openAll();
    EXPECT_TRUE(w.BtnSeiriKouza->isVisibleTo(&w));

    // Cancel and Esc leave everything.
    Platform::scriptedQuestionAnswers() = {2, -1};
    // The two calls use up the scripted answers in turn, 2 and then -1. All five accounts must
    // still be there afterwards, with no result box.
    w.BtnSeiriKouza_Action();
    w.BtnSeiriKouza_Action();
    EXPECT_EQ(w.LBSisan->ListCount(), 5);
    EXPECT_TRUE(messages().isEmpty());

    Platform::scriptedQuestionAnswers() = {1};
    w.BtnSeiriKouza->click();
    const QString cr(QChar(13));
    // The result lists all four groups even when a count is 0, with a carriage return between
    // lines. One asset (予備) and one income item are the only rows both hidden and unused.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("以下のとおり削除しました。") + cr +
                                      QStringLiteral("　資産口座：1件") + cr + QStringLiteral("　負債口座：0件") + cr +
                                      QStringLiteral("　収入費目：1件") + cr + QStringLiteral("　支出費目：0件")});
    EXPECT_EQ(
        Platform::recordedQuestions().last().message,
        QStringLiteral("　口座及び費目設定について、非表示かつ不使用のものを削除します。削除の取消はできませんので"
                       "ご注意ください。"));
    EXPECT_EQ(column(w.LBSisan, 2), (QStringList{"財布", "○○銀行", "定期だけ", "よくある入力だけ"}));
    EXPECT_EQ(w.LBSyueki->ListCount(), 3);
}

// The use count takes in both sides of an entry: liability 1 is on the credit side of the first
// two and on the debit side of the third, which makes 3. Liability 2 is in none and can be
// deleted.
TEST_F(SettingsWindowTest, UseCheckOfOneLiability)
{
    addVeded(QStringLiteral("20240301"), 4, 1, 2, 1, 100);
    addVeded(QStringLiteral("20240302"), 4, 2, 2, 1, 100);
    addVeded(QStringLiteral("20240310"), 2, 1, 1, 2, 200);
    SettingKanjoKamokuWindow &w = openAll();
    w.BtnSentakuHusaiSeiri_Action(); // nothing selected: no question
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    // Two answers are enough because the call without a selection must not ask. The refused
    // deletion leaves row 0 in place, so the second liability is still at row 1.
    Platform::scriptedQuestionAnswers() = {1, 1};
    w.LBHusai->setListIndex(0);
    w.BtnSentakuHusaiSeiri_Action();
    w.LBHusai->setListIndex(1);
    w.BtnSentakuHusaiSeiri_Action();
    EXPECT_EQ(messages(), (QStringList{"3件使用されているので削除できませんでした。", "削除しました。"}));
    EXPECT_EQ(column(w.LBHusai, 2), QStringList{"○○カード"});
}

// Each script is queued before the click that opens its dialog, because a modal dialog does not
// return control to the test until it is closed.
TEST_F(SettingsWindowTest, AccountEditorAddsAndModifiesThroughTheWindow)
{
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    // Add mode stays open: two accounts, then "閉じる".
    Kit::Script::push([&w](QDialog &d) {
        // The cast is unchecked, so scripts must be queued in the order in which the dialogs open.
        // The title check then confirms which form of the editor this is.
        auto &e = static_cast<EditKouzaWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("資産口座追加"));
        for (const char *name : {"封筒", "貯金箱"}) {
            e.TFKouzamei->setText(QString::fromUtf8(name));
            e.PBOK->click();
            // An emptied name field shows that the account was taken and that the form is ready
            // for the next one.
            EXPECT_TRUE(e.TFKouzamei->text().isEmpty());
        }
        EXPECT_EQ(w.LBSisan->ListCount(), 4) << "the list is reloaded after each";
        e.PBCancel->click();
        return int(QDialog::Rejected);
    });
    w.BtnSisanTuika->click();
    EXPECT_EQ(main->calk, 2);

    // Modify in sub-unit mode: -0.05 comes back unchanged on OK.
    App.Gaika = true;
    // In sub-unit mode amounts are stored in hundredths, so -5 is -0.05. Its whole part is zero,
    // and the sign survives only if the field holds "-0"; a plain "0" would store +5 on OK.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -5 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -50, KessaiKouzaID = 2, HyojunSimeBi = 20, "
                            "HyojunSimeDoniti = 0, HyojunKessaiBi = 127, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    // Both lists were loaded before the mode and the rows changed, so they are read again before
    // an editor is opened from them.
    w.LoadSisanKouza();
    w.LoadHusaiKouza();
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKouzaWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("資産口座修正"));
        EXPECT_EQ(e.TFKaisiZandaka->text() + "." + e.HojoEditField->text(), QStringLiteral("-0.05"));
        e.PBOK->click();
        return int(QDialog::Accepted);
    });
    w.LBSisan->setListIndex(0);
    w.LBSisan_DoubleClick();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toLongLong(), -5);

    // A card with its payment rule: 0.50 of debt and the rule round-trip.
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKouzaWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("負債口座修正"));
        EXPECT_TRUE(e.CBSiharaiKouza->isChecked());
        e.PBOK->click();
        return int(QDialog::Accepted);
    });
    w.LBHusai->setListIndex(0);
    w.BtnHusaiSyusei->click();
    // Joining the four fields compares the whole rule at once. A NULL in one of them would make
    // the joined value NULL and fail the check as well.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka || ',' || KessaiKouzaID || ',' || HyojunSimeBi || ',' || "
                                       "HyojunKessaiBi FROM Husai WHERE HusaiID = 1"))
                  .toString(),
              QStringLiteral("-50,2,20,127"));
    // The list leaves out the zero before the decimal point, and the stored -50 shows as a
    // positive debt.
    EXPECT_EQ(w.LBHusai->Cell(0, 10), QStringLiteral(".50"));
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
}

// One card purchase on 10 March and a rule closing on day 15 should give exactly one outstanding
// payment. Cancelling the date question must create none.
TEST_F(SettingsWindowTest, BulkPaymentsAskForTheStartDate)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    addVeded(QStringLiteral("20240310"), 4, 1, 2, 1, 1000);
    // Emptying the table first makes the counts below come from the bulk run alone.
    execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
    SettingKanjoKamokuWindow &w = openAll();
    const QString text = w.SiharaiMisaiIkkatuSetumei();
    EXPECT_TRUE(text.startsWith(QStringLiteral("【支払未済データ一括更新】")));
    // Twenty carriage returns mean 21 lines of explanation, so adding or dropping a line in that
    // text changes this number.
    EXPECT_EQ(text.count(QChar(13)), 20);
    EXPECT_TRUE(text.endsWith(QStringLiteral("ありせん。")));

    Kit::Script::begin();
    Kit::Script::push(Kit::Script::done(QDialog::Rejected));
    w.BtnSiharaiMisaiIkkatu->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toLongLong(), 0);

    Kit::Script::push(Kit::Script::press(QStringLiteral("OK"))); // the page date, 2024-03-05
    w.BtnSiharaiMisaiIkkatu->click();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toLongLong(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("実行結果は以下のとおりとなります。")))
        << messages()[0].toStdString();
}

// Each call stands for one place that opens this window. The third argument is the tab, the fifth
// and sixth are the kind and ID of the account to select (1 for assets, 2 for liabilities), and
// the last one opens that account's editor.
TEST_F(SettingsWindowTest, OpenersPrepareAFreshWindow)
{
    // With liability 2 hidden, a list of 2 or 1 rows tells whether the opener asked for hidden
    // rows.
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1 WHERE HusaiID = 2"));
    App.HimokuKouzaDotti = 0;
    // The menu command: hidden rows, the purge button, the chosen tab.
    MainOpeners::openers().openAccountSettings(true, false, 1, true, 0, 0, false);
    SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("設定：口座・費目"));
    EXPECT_EQ(w->TabPanel1->currentIndex(), 1);
    EXPECT_EQ(App.HimokuKouzaDotti, 1);
    EXPECT_TRUE(w->LBHiyo->isVisibleTo(w));
    EXPECT_FALSE(w->LBSisan->isVisibleTo(w));
    EXPECT_TRUE(w->BtnSeiriKouza->isVisibleTo(w));
    EXPECT_EQ(w->LBHusai->ListCount(), 2);
    EXPECT_EQ(w->pos(), QPoint(250, 120));

    // Moving and closing stores the place the preferences window shares.
    w->move(300, 200);
    // The balance list's opener replaces the instance: no purge button, no
    // hidden rows, the accounts only.
    MainOpeners::openers().openAccountSettings(false, true, 0, false, 0, 0, false);
    EXPECT_EQ(App.SettingWinLeft, 300);
    EXPECT_EQ(App.SettingWinTop, 200);
    // The opener replaced the window, so the earlier pointer must not be used again and the
    // current instance is fetched after each call.
    w = SettingKanjoKamokuWindow::current();
    EXPECT_EQ(w->pos(), QPoint(300, 200));
    EXPECT_FALSE(w->BtnSeiriKouza->isVisibleTo(w));
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(App.HimokuKouzaDotti, 1) << "a fresh window on tab 0 changes no tab";
    EXPECT_EQ(w->LBHusai->ListCount(), 1);
    // This opener asks for accounts only, so the expense list is never filled and keeps the
    // columns it was designed with.
    EXPECT_EQ(w->LBHiyo->ListCount(), 0);
    EXPECT_EQ(w->LBHiyo->ColumnCount(), 5) << "the design layout of an unloaded list";

    // The outstanding-payments window: the liability selected.
    MainOpeners::openers().openAccountSettings(false, false, 0, false, 2, 1, false);
    w = SettingKanjoKamokuWindow::current();
    EXPECT_EQ(w->LBHusai->ListIndex(), 0);
    EXPECT_TRUE(w->BtnHusaiSyusei->isEnabled());

    // The per-item detail: the account's editor with the focus on its
    // opening balance.
    Kit::Script::begin();
    // The focus can only be read while the dialog is open, so the script stores it here for the
    // check that follows.
    bool focused = false;
    Kit::Script::push([&focused](QDialog &d) {
        auto &e = static_cast<EditKouzaWindow &>(d);
        focused = e.focusWidget() == e.TFKaisiZandaka;
        EXPECT_EQ(e.TFKouzamei->text(), QStringLiteral("○○銀行"));
        return int(QDialog::Rejected);
    });
    // Kind 1 with ID 2 is ○○銀行. The account is also selected in the list behind the editor, and
    // stays so after the editor is cancelled.
    MainOpeners::openers().openAccountSettings(false, false, 0, false, 1, 2, true);
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(focused);
    w = SettingKanjoKamokuWindow::current();
    EXPECT_EQ(w->LBSisan->ListIndex(), 1);
    // A hidden account is not found: nothing selected.
    MainOpeners::openers().openAccountSettings(false, false, 0, false, 2, 2, false);
    EXPECT_EQ(SettingKanjoKamokuWindow::current()->LBHusai->ListIndex(), -1);
}
