/*
 * Drives the recurring entries window and its two editors against the fixture's book and checks
 * what reaches the Teiki table, the lists and the message boxes. A test seeds rows, opens the
 * window, selects a row to modify or none to add, pushes a scripted step and then calls the
 * button's handler, which runs the editor with that step. Steps have to be pushed before the
 * handler is called, and the step or a successful modify has to close the editor. App and
 * MainModule hold settings shared by all the tests, so a test that turns App.Gaika on turns it off
 * again.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

#include "RecurringFixture.h"
#include "support/FailingReads.h"
#include "support/ShownBoxes.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SettingsKeys.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Rows to be listed are added before this call. Rows written straight to the table later need
// LoadRegular() to show up.
TeikiWindow &openRecurring()
{
    TeikiWindow::Open();
    return *TeikiWindow::current();
}

} // namespace

// The kinds of the two sides decide the list: with 1 or 2 on both sides a row is a transfer, and
// with a 3 or 4 on either side it goes to the upper list. Column 0 holds the TeikiID, column 1 the
// row's number within its list, columns 2 to 9 the stored values, and the columns from 10 on the
// texts made from them.
TEST_F(RecurringTest, ListsShowEachEntryFromItsHiddenCells)
{
    addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"), 202405);    // expense from 財布
    addTeiki(32, 2, 3, 1, 1, 2, 2000, QString(), 202412);               // income on the debit side
    addTeiki(10, 0, 3, 1, 4, 2, 10);                                    // items on both sides
    addTeiki(32, 2, 1, 1, 2, 1, 30000, QStringLiteral("隠れ"), 202501); // from ○○カード to 財布
    addTeiki(5, 0, 1, 2, 1, 1, 70);
    // The two plain inserts below bypass addTeiki, which writes Sakujo as 0: the first row is
    // flagged hidden and has to be missing, the second leaves the flag out and has to be listed.
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KarikataKanjo, KasikataKanjo, Sakujo) VALUES (1, 4, 1, 1)"));
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KarikataKanjo, KasikataKanjo) VALUES (1, 4, 1)"));

    TeikiWindow &w = openRecurring();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("設定：毎月の記帳"));
    Kit::ListBox *s = w.RegularListBox;
    // A row without a hidden flag is shown, as every list shows such a row.
    ASSERT_EQ(s->ListCount(), 4);
    // The fourth row is the seventh insert: 4 and 5 went to the transfer list and 6 is hidden.
    EXPECT_EQ(s->Cell(3, 0), QStringLiteral("7"));
    // Day 25 with rule 1 reads 25(前), and month 202405 reads 2024年5月. The expense amount stands in
    // column 14, with column 13 left empty.
    EXPECT_EQ(cells(s, 0, 0), QStringLiteral("1|1|4|1|1|1|25|1|202405|1500|25(前)|昼|食費||1,500|財布|2024年5月"));
    // An income on the debit side runs against its usual direction, so 2000 shows as -2,000 in the
    // income column, 13.
    EXPECT_EQ(cells(s, 1, 1), QStringLiteral("2|3|1|1|2|32|2|202412|2000|末(後)||給料|-2,000||○○銀行|2024年12月"));
    // With an item on both sides there is no account to name, so item, amounts and account stay
    // blank while day and month still show.
    EXPECT_EQ(cells(s, 2, 10), QStringLiteral("10||||||2024年4月"));
    Kit::ListBox *i = w.RegularIdouListBox;
    ASSERT_EQ(i->ListCount(), 2);
    // This is TeikiID 4, yet column 1 says 1, as the numbering starts anew in each list. The
    // credit side, ○○カード, is the source in column 11 and the debit side, 財布, the destination in
    // column 12.
    EXPECT_EQ(cells(i, 0, 1), QStringLiteral("1|1|1|2|1|32|2|202501|30000|末(後)|○○カード|財布|30,000|2025年1月"));
    EXPECT_EQ(i->Cell(1, 1), QStringLiteral("2"));
    EXPECT_EQ(s->Heading(16), QStringLiteral("次回月"));
    EXPECT_EQ(i->Heading(11), QStringLiteral("出金元"));

    // 4 and 2 rows.
    const TeikiRules::Split sp = TeikiRules::teikiSplit(w.centralWidget()->height(), 4, 2);
    EXPECT_EQ(s->geometry().top(), 42);
    EXPECT_EQ(s->height(), sp.height1);
    EXPECT_EQ(i->geometry().top(), sp.top2);
    // The lower list's button and caption sit 23 pixels above it, so they have to move along
    // whenever the row counts shift the split.
    EXPECT_EQ(w.OpenInputIdouButton->y(), sp.top2 - 23);
    EXPECT_EQ(w.lblIdou->y(), sp.top2 - 23);

    // A click on a heading never sorts.
    EXPECT_TRUE(s->onHeaderPressed(12));
}

// A new book opens the window at the frame its factory settings give it,
// after a save and a load as at the next login: entries of a household's
// usual size show whole in every column of both lists.
TEST_F(RecurringTest, ANewBookOpensTheWindowWideEnoughForItsColumns)
{
    // Replaces the frame that SetUp put into App, which would otherwise decide the window's size.
    App.Init_();
    App.ShokikaProperties();
    App.SavePrefFile();
    // Resets the settings in memory once more, so the frame tested below is the one that went
    // through the save and not a leftover.
    App.Init_();
    ASSERT_TRUE(Settings::LoadBookSettings({}));
    addTeiki(25, 2, 1, 2, 3, 1, 250000, QStringLiteral("給料"), 202412); // income into ○○銀行
    addTeiki(32, 1, 4, 6, 1, 2, 128000, QStringLiteral("家賃"), 202412); // expense from ○○銀行
    addTeiki(27, 1, 2, 1, 1, 2, 150000, QString(), 202412);              // ○○銀行 to ○○カード
    addTeiki(10, 2, 2, 2, 1, 2, 45000, QString(), 202412);               // ○○銀行 to △△ローン

    TeikiWindow &w = openRecurring();
    // Columns before 10 are the hidden values, so the check for cut-off text begins at 10.
    for (Kit::ListBox *l : {w.RegularListBox, w.RegularIdouListBox}) {
        ASSERT_EQ(l->ListCount(), 2);
        for (int r = 0; r < l->ListCount(); ++r)
            for (int c = 10; c < l->ColumnCount(); ++c)
                EXPECT_FALSE(l->CellElided(r, c)) << l->Cell(r, c).toStdString() << " in a column " << l->columnWidth(c)
                                                  << " wide, window " << w.width();
    }
}

// Adding leaves the editor open for another entry, so its step has to close it; a successful
// modify closes the editor by itself, and the second step has no closing click. Both halves work
// on the same row, so the second relies on what the first stored.
TEST_F(RecurringTest, AddingAndModifyingARecurringIncome)
{
    TeikiWindow &w = openRecurring();
    // These three are the remembered choices from which an empty editor fills its account, item
    // and side.
    MainModule::intSelYoteiBank = 1; // ○○銀行
    App.SelSyuNyuKomoku = 2;         // 年金
    App.SelRadioShiShutu = false;
    Kit::Script::begin();
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("毎月の収入・支出（追加）"));
        EXPECT_EQ(e.NyuryokuButton->text(), QStringLiteral("追加"));
        EXPECT_EQ(e.ShuryoButton->text(), QStringLiteral("閉じる"));
        EXPECT_TRUE(e.RBtnSyuuSi[0]->isChecked());
        EXPECT_EQ(e.SelBankPopUpMenu->Text(), QStringLiteral("○○銀行"));
        EXPECT_EQ(e.PMenuHimoku->Text(), QStringLiteral("年金"));
        EXPECT_FALSE(e.NyuryokuButton->isEnabled());
        EXPECT_FALSE(e.SelDoNitiPM->isHidden());
        // "O" stands for a zero.
        EntryTest::type(e.KingakuEditField, QStringLiteral("1,O"));
        // The field now holds 1,0 and the 00 typed next completes it to 1,000, which is stored as
        // 1000.
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("1,0"));
        EntryTest::type(e.KingakuEditField, QStringLiteral("00"));
        // The line break has to be gone from the stored text, as the row checked below reads 年金受取.
        e.ContentEditField->setText(QStringLiteral("年金\r受取"));
        // Indexes 0 to 27 are the days 1 to 28; index 28 is the month end, stored as day 32.
        e.SelDatePopUpMenu->setListIndex(28);
        ASSERT_TRUE(e.NyuryokuButton->isEnabled());
        e.NyuryokuButton->click();
        // The editor stays for the next entry, emptied.
        EXPECT_TRUE(e.KingakuEditField->text().isEmpty());
        EXPECT_FALSE(e.NyuryokuButton->isEnabled());
        // The day stays chosen for the next entry while the amount is emptied.
        EXPECT_EQ(e.SelDatePopUpMenu->ListIndex(), 28);
        // Return does nothing while OK is disabled.
        EntryTest::pressReturn(&e);
        e.ShuryoButton->click();
    }));
    // Returns after the editor has closed, so the checks below see the final state.
    w.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    EXPECT_FALSE(w.BOpeninput);
    EXPECT_EQ(InputTeikiSyusiWindow::current(), nullptr);
    // Month end of March 2024 is still ahead of the 5th.
    EXPECT_EQ(teikiRows(), QStringList{QStringLiteral("32|0|1|2|3|2|1000|年金受取|202403|0")});
    ASSERT_EQ(w.RegularListBox->ListCount(), 1);
    EXPECT_EQ(MainModule::intSelYoteiBank, 1) << "the row the editor closed on";

    // Modify: the row's values in the form, captions marked for modifying.
    w.RegularListBox->setListIndex(0);
    Kit::Script::begin();
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("毎月の収入・支出（修正）"));
        EXPECT_EQ(e.CapSt[1]->text(), QStringLiteral("口座を修正"));
        EXPECT_EQ(e.NyuryokuButton->text(), QStringLiteral("修正"));
        // With a default button, Return could reach the save by two ways; here the window handles
        // the key.
        EXPECT_FALSE(e.NyuryokuButton->isDefault());
        EXPECT_EQ(e.SelDatePopUpMenu->Text(), QStringLiteral("末"));
        EXPECT_EQ(e.SelBankPopUpMenu->Text(), QStringLiteral("○○銀行"));
        EXPECT_EQ(e.PMenuHimoku->Text(), QStringLiteral("年金"));
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("1000"));
        // A caption keeps the main colour while its field matches the stored row and changes
        // colour as soon as the value differs.
        EXPECT_EQ(e.CapSt[4]->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
        e.KingakuEditField->setText(QStringLiteral("1200"));
        EXPECT_EQ(e.CapSt[4]->palette().color(QPalette::WindowText), AppearanceModule::NenDeMojiColor);
        // Index 2 is day 3. The 3rd of March is already past on the 5th, so the month moves from
        // 202403 to 202404.
        e.SelDatePopUpMenu->setListIndex(2);
        // Return reaches the window and saves once.
        EntryTest::pressReturn(&e);
    }));
    w.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_FALSE(w.BOpeninput);
    EXPECT_EQ(InputTeikiSyusiWindow::current(), nullptr);
    EXPECT_EQ(teikiRows(), QStringList{QStringLiteral("3|0|1|2|3|2|1200|年金受取|202404|0")});
    // The list is filled again after the save, and the modified row has to be selected again.
    EXPECT_TRUE(w.RegularListBox->Selected(0));
}

// Each of the two saves has one thing wrong, so each message shows which check gave it. Nyuryoku()
// is called directly because the save has to refuse by its own checks, whatever state the button
// is in.
TEST_F(RecurringTest, TheSaveRefusesAFormThatIsNotComplete)
{
    TeikiWindow &w = openRecurring();
    Kit::Script::begin();
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        e.RBtnSyuuSi[1]->setChecked(true);
        e.PMenuHimoku->setListIndex(0);
        e.SelBankPopUpMenu->setListIndex(0);
        // An account and an item are chosen, so the amount is the one fault: 00 is refused
        // although a single 0 is a valid amount.
        e.KingakuEditField->setText(QStringLiteral("00"));
        e.Nyuryoku();
        e.KingakuEditField->setText(QStringLiteral("0"));
        // With the amount valid, the missing account is the fault. In an expense the account is on
        // the credit side, so the message names the credit ID and, since the currency comes with
        // the account, the currency ID too.
        e.SelBankPopUpMenu->setListIndex(-1);
        e.Nyuryoku();
        e.ShuryoButton->click();
    }));
    w.OpenInputButton_MouseDown();
    Kit::Script::end();
    EXPECT_EQ(
        shownMessages(),
        (QStringList{QStringLiteral("金額が正しく入力されていません。数字を入力してください。\n"),
                     QStringLiteral("口座又は費目の選択がうまくいってません。\n→貸方科目IDが不正です。\n→通貨IDが不正"
                                    "です。\n通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡"
                                    "いただければ幸いです。")}));
    // One beep for each refused save.
    EXPECT_EQ(Platform::beepCount(), 2);
    EXPECT_TRUE(teikiRows().isEmpty());
    Platform::recordedMessages().clear();
}

// An entry whose item stands on the unusual side opens in the editor with a negative amount.
// Saving writes the usual sides with the amount negated: 150050 from account 1/2 to item 3/1
// becomes -150050 with 1/2 as debit and 3/1 as credit, which means the same booking.
TEST_F(RecurringTest, AReversedEntryOpensWithItsSignAndSavesTheSameAmount)
{
    // Amounts now have two decimal places: 150050 reads 1,500.50, with the 50 in a field of its
    // own.
    App.Gaika = true;
    addTeiki(15, 0, 3, 1, 1, 2, 150050); // income of 給料 recorded on the debit side
    addTeiki(15, 0, 1, 2, 4, 1, 5);      // expense recorded on the credit side
    TeikiWindow &w = openRecurring();
    EXPECT_EQ(w.RegularListBox->Cell(0, 13), QStringLiteral("-1,500.50"));
    w.RegularListBox->setListIndex(0);
    Kit::Script::begin();
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("-1500"));
        EXPECT_EQ(e.HojoEditField->text(), QStringLiteral("50"));
        EXPECT_TRUE(e.RBtnSyuuSi[0]->isChecked());
        EXPECT_EQ(e.PMenuHimoku->Text(), QStringLiteral("給料"));
        e.NyuryokuButton->click();
    }));
    w.OpenInputButton_MouseDown();
    w.RegularListBox->setListIndex(1);
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        // The amount 5 is 0.05, so the whole part is zero. The sign has to be kept as -0, or
        // saving would turn -5 into 5.
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("-0"));
        EXPECT_EQ(e.HojoEditField->text(), QStringLiteral("05"));
        EXPECT_TRUE(e.RBtnSyuuSi[1]->isChecked());
        e.NyuryokuButton->click();
    }));
    w.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    // Both now in the editors' own form with the amount negated: the same entry.
    EXPECT_EQ(teikiRows(), (QStringList{QStringLiteral("15|0|1|2|3|1|-150050||202403|0"),
                                        QStringLiteral("15|0|4|1|1|2|-5||202403|0")}));
    // The sides and the sign both changed in the table, so the list shows the same amount as
    // before the save.
    EXPECT_EQ(w.RegularListBox->Cell(0, 13), QStringLiteral("-1,500.50"));
    App.Gaika = false;
}

// When the account or item of a stored entry is hidden, its popup has to show no choice. Falling
// back to a remembered or first choice would let a save move the entry to another account without
// the user noticing.
TEST_F(RecurringTest, AnAccountNoLongerListedIsNotReplacedUnseen)
{
    addTeiki(15, 0, 4, 1, 1, 2, 800);
    addTeiki(15, 0, 4, 3, 1, 1, 900);
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 3"));
    // Valid remembered choices are set on purpose: if the editor fell back on them, the popups
    // would not stand at -1.
    MainModule::intSelYoteiBank = 0;
    App.SelShiShutuKomoku = 1;
    TeikiWindow &w = openRecurring();
    Kit::Script::begin();
    w.RegularListBox->setListIndex(0);
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EXPECT_EQ(e.SelBankPopUpMenu->ListIndex(), -1);
        EXPECT_EQ(e.PMenuHimoku->Text(), QStringLiteral("食費"));
        // Without an account the entry can't be saved until the user picks one.
        EXPECT_FALSE(e.NyuryokuButton->isEnabled());
        e.ShuryoButton->click();
    }));
    w.OpenInputButton_MouseDown();
    w.RegularListBox->setListIndex(1);
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EXPECT_EQ(e.SelBankPopUpMenu->Text(), QStringLiteral("財布"));
        EXPECT_EQ(e.PMenuHimoku->ListIndex(), -1);
        e.ShuryoButton->click();
    }));
    w.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_FALSE(w.BOpeninput);
}

// The item popup shows a name with "&" as stored, and the save keeps the
// entry's item.
TEST_F(RecurringTest, TheItemPopupShowsAnAmpersandAsStored)
{
    // The table and ID column say where the name is put, the four numbers are the entry's sides,
    // and row is what the table has to hold after saving.
    struct Case {
        const char *table;
        const char *idColumn;
        qint64 kari, kariID, kasi, kasiID;
        QString name;
        QString row;
    };
    const Case cases[] = {
        {"Hiyo", "HiyoID", 4, 1, 1, 1, QStringLiteral("水道&光熱費"), QStringLiteral("15|0|4|1|1|1|800||202403|0")},
        {"Syueki", "SyuekiID", 1, 1, 3, 1, QStringLiteral("A&B"), QStringLiteral("15|0|1|1|3|1|800||202403|0")},
    };
    TeikiWindow &w = openRecurring();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        execBook(QStringLiteral("DELETE FROM Teiki"));
        // SQL parameters can't stand for table or column names, so those are put into the text,
        // while the name itself is bound.
        execBook(QStringLiteral("UPDATE %1 SET Kamoku = ? WHERE %2 = 1")
                     .arg(QLatin1String(c.table), QLatin1String(c.idColumn)),
                 {c.name});
        addTeiki(15, 0, c.kari, c.kariID, c.kasi, c.kasiID, 800);
        // The window stays open over both cases, so the list has to be filled again to show the
        // new row and name.
        w.LoadRegular();
        w.RegularListBox->setListIndex(0);
        Kit::Script::begin();
        Kit::Script::push(syusiStep([&c](InputTeikiSyusiWindow &e) {
            // The ampersand must be neither dropped nor doubled, as could happen where Qt takes it
            // for a shortcut mark.
            EXPECT_EQ(e.PMenuHimoku->Text(), c.name);
            EXPECT_EQ(e.PMenuHimoku->itemText(e.PMenuHimoku->ListIndex()), c.name);
            e.NyuryokuButton->click();
        }));
        w.OpenInputButton_MouseDown();
        EXPECT_EQ(Kit::Script::end(), 0);
        // The item ID is unchanged. The month became 202403, as the save works it out anew and the
        // 15th is still ahead of the 5th.
        EXPECT_EQ(teikiRows(), QStringList{c.row});
    }
}

// Covers adding and then modifying one transfer. The source account is stored on the credit side
// and the destination on the debit side, so 財布 to ○○カード gives 2/1 as debit and 1/1 as credit. The
// remembered accounts in App are list positions, not IDs.
TEST_F(RecurringTest, AddingAndModifyingARecurringTransfer)
{
    App.intMMoto = 0; // 財布
    App.intMSaki = 3; // ○○カード
    TeikiWindow &w = openRecurring();
    Kit::Script::begin();
    Kit::Script::push(idouStep([](InPutTeikiYobaraiWindow &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("毎月の口座入出金（追加）"));
        EXPECT_EQ(e.OKBtn->text(), QStringLiteral("追加"));
        EXPECT_EQ(e.YajiSt->text(), QStringLiteral("出金元："));
        EXPECT_EQ(e.MotoPopupMenu->Text(), QStringLiteral("財布"));
        EXPECT_EQ(e.SakiPopupMenu->Text(), QStringLiteral("○○カード"));
        EntryTest::type(e.kingakuEditField, QStringLiteral("5000"));
        EXPECT_TRUE(e.OKBtn->isEnabled());
        // One account on both sides can't be saved, not even by Return.
        e.SakiPopupMenu->setListIndex(0);
        EXPECT_FALSE(e.OKBtn->isEnabled());
        EntryTest::pressReturn(e.kingakuEditField);
        // Return on the disabled form has to leave the table empty, so the one row found after the
        // step comes from the second Return.
        EXPECT_EQ(RecurringTest::teikiRows().size(), 0);
        e.SakiPopupMenu->setListIndex(3);
        e.SelDoNitiPM->setListIndex(2);
        e.kingakuEditField->setFocus();
        EntryTest::pressReturn(e.kingakuEditField);
        EXPECT_TRUE(e.kingakuEditField->text().isEmpty());
        EXPECT_FALSE(e.OKBtn->isEnabled());
        e.CloseBtn->click();
    }));
    w.OpenInputIdouButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_FALSE(w.BOpeninput);
    EXPECT_EQ(InPutTeikiYobaraiWindow::current(), nullptr);
    // The day was left at the first choice, the 1st, which is past on the 5th of March, so posting
    // starts in 202404.
    EXPECT_EQ(teikiRows(), QStringList{QStringLiteral("1|2|2|1|1|1|5000||202404|0")});
    EXPECT_EQ(App.intMSaki, 3);
    ASSERT_EQ(w.RegularIdouListBox->ListCount(), 1);
    EXPECT_TRUE(w.RegularIdouListBox->Selected(0));

    // Modify: the stored accounts, captions for modifying; Cancel changes nothing.
    execBook(QStringLiteral("UPDATE Teiki SET Naiyo = '移行分'"));
    // The text was written straight to the table, so the list has to read it before the row is
    // opened.
    w.LoadRegular();
    w.RegularIdouListBox->setListIndex(0);
    Kit::Script::begin();
    Kit::Script::push(idouStep([](InPutTeikiYobaraiWindow &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("毎月の口座入出金（修正）"));
        EXPECT_EQ(e.YajiSt2->text(), QStringLiteral("金額を修正："));
        EXPECT_EQ(e.kingakuEditField->text(), QStringLiteral("5000"));
        EXPECT_EQ(e.SelDoNitiPM->ListIndex(), 2);
        EXPECT_FALSE(e.OKBtn->isDefault());
        e.kingakuEditField->setText(QStringLiteral("6000"));
        e.MotoPopupMenu->setListIndex(1);
        // Choosing another source marks its caption as changed, just as an edited amount does in
        // the other editor.
        EXPECT_EQ(e.YajiSt->palette().color(QPalette::WindowText), AppearanceModule::NenDeMojiColor);
        e.OKBtn->click();
    }));
    w.OpenInputIdouButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_FALSE(w.BOpeninput);
    // Source position 1 is account 2, now on the credit side. The text put in above is gone, as
    // this save writes an empty one.
    EXPECT_EQ(teikiRows(), QStringList{QStringLiteral("1|2|2|1|1|2|6000||202404|0")});
    // The source chosen in the step was position 1, yet the remembered one is still 0.
    EXPECT_EQ(App.intMMoto, 0) << "modifying remembers nothing";
}

// A caption's text fits its label with the fonts in use; a right-aligned
// caption keeps its right edge beside its control.
TEST_F(RecurringTest, TheTransferEditorsCaptionsShowWholeInBothModes)
{
    addTeiki(10, 0, 2, 1, 1, 2, 30000, QString(), 202404); // from ○○銀行 to ○○カード
    TeikiWindow &w = openRecurring();
    // The label has to be at least as wide as its text and must not start left of the window.
    // QRect::right() is one less than left plus width, so 1 is added to get the real edge, which
    // is 91 in both modes although the texts for modifying are longer.
    const auto whole = [](QLabel *l) {
        const int needed = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_GE(l->width(), needed) << l->text().toStdString();
        EXPECT_GE(l->x(), 0) << l->text().toStdString();
        EXPECT_EQ(l->geometry().right() + 1, 91) << l->text().toStdString();
    };
    QStringList seen;
    for (const bool modify : {false, true}) {
        // No selection opens the editor for adding, row 0 opens it for modifying.
        w.RegularIdouListBox->setListIndex(modify ? 0 : -1);
        Kit::Script::begin();
        Kit::Script::push(idouStep([&](InPutTeikiYobaraiWindow &e) {
            for (QLabel *l : {e.YajiSt, e.YajiSt1, e.YajiSt2}) {
                whole(l);
                seen << l->text();
            }
            e.CloseBtn->click();
        }));
        w.OpenInputIdouButton_MouseDown();
        EXPECT_EQ(Kit::Script::end(), 0);
    }
    // Three captions for each mode in this order also prove that both steps ran and each mode was
    // opened.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("出金元："), QStringLiteral("入金先："), QStringLiteral("金額："),
                                 QStringLiteral("出金元を修正："), QStringLiteral("入金先を修正："),
                                 QStringLiteral("金額を修正：")}));
}

// App.whfocus tells which list the deletion works on: 58 is the upper list, 60 the transfer list.
// Rows are selected in both lists here, so the test also shows that a deletion leaves the other
// list's selected row in the book.
TEST_F(RecurringTest, DeletingTheSelectedEntriesOfTheFocusedList)
{
    addTeiki(1, 0, 4, 1, 1, 1, 100);
    addTeiki(2, 0, 4, 1, 1, 1, 200);
    addTeiki(3, 0, 1, 1, 1, 2, 300);
    TeikiWindow &w = openRecurring();
    w.RegularListBox->setSelected(0, true);
    w.RegularListBox->setSelected(1, true);
    w.RegularIdouListBox->setSelected(0, true);
    App.whfocus = 58;
    w.BtnCheck();
    // BtnCheck() marks the button of the list that can delete with × and the other one with -.
    EXPECT_EQ(w.DeleteButton->text(), QStringLiteral("×"));
    EXPECT_EQ(w.DeleteIdouButton->text(), QStringLiteral("-"));
    // The transfer list's button does nothing while the upper list has the focus.
    w.DeleteIdouButton_MouseDown();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    // Answers are used up in order: -1 declines the first question and 1 confirms the second.
    Platform::scriptedQuestionAnswers() << -1 << 1;
    w.DeleteButton_MouseDown();
    EXPECT_EQ(teikiRows().size(), 3);
    // After a declined question the selection has to be intact, so that the second press deletes
    // the same two rows.
    EXPECT_EQ(w.RegularListBox->SelCount(), 2);
    w.DeleteButton_MouseDown();
    EXPECT_EQ(Platform::recordedQuestions().last().message,
              QStringLiteral("選択されている毎月の収入・支出の2行を削除します。"));
    // The transfer was selected as well and is still stored.
    EXPECT_EQ(teikiRows(), QStringList{QStringLiteral("3|0|1|1|1|2|300||202404|0")});
    EXPECT_EQ(w.RegularListBox->ListCount(), 0);
    TeikiWindow::DoDelete(0);
}

// Does the deletion through real focus and mouse events instead of setting App.whfocus by hand.
// IDs are compared rather than row numbers, so the test shows that the right transfer goes and
// both the other transfer and the expense stay.
TEST_F(RecurringTest, DeletingARecurringTransferAsksAndRemovesOnlyThatRow)
{
    addTeiki(1, 0, 4, 1, 1, 1, 100);                                               // expense: stays
    const qint64 keep = addTeiki(5, 0, 1, 1, 1, 2, 300);                           // 財布 from ○○銀行
    const qint64 gone = addTeiki(9, 0, 2, 1, 1, 2, 400, QStringLiteral("カード")); // ○○カード from ○○銀行
    TeikiWindow &w = openRecurring();
    Kit::ListBox *idou = w.RegularIdouListBox;
    ASSERT_EQ(idou->ListCount(), 2);
    const auto ids = [idou] {
        QStringList l;
        for (int r = 0; r < idou->ListCount(); ++r)
            l << idou->Cell(r, 0);
        return l;
    };
    // The row is looked up by its ID, so the test doesn't depend on the order in which the list
    // shows the transfers.
    const int row = ids().indexOf(QString::number(gone));
    ASSERT_GE(row, 0);

    // The transfer list takes the focus the way a click gives it.
    w.activateWindow();
    // The window has to be active before the list can really take the focus, and the focus event
    // is what sets the code 60.
    QCoreApplication::processEvents();
    idou->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(App.whfocus, 60);
    idou->setListIndex(row);
    w.BtnCheck();
    EXPECT_EQ(w.DeleteIdouButton->text(), QStringLiteral("×"));
    EXPECT_EQ(w.DeleteButton->text(), QStringLiteral("-"));

    const auto press = [&w] {
        // A press without a release is enough, as the button acts on the press.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w.DeleteIdouButton->mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.DeleteIdouButton, &e);
    };
    // Cancel keeps the row in the list and in the book.
    Platform::scriptedQuestionAnswers() << 2;
    press();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions().last().message,
              QStringLiteral("選択されている毎月の口座入出金の1行を削除します。"));
    EXPECT_EQ(teikiRows().size(), 3);
    EXPECT_EQ(ids().size(), 2);
    EXPECT_TRUE(idou->Selected(row));

    // OK removes just that transfer.
    Platform::scriptedQuestionAnswers() << 1;
    press();
    EXPECT_EQ(Platform::recordedQuestions().size(), 2);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE TeikiID = ?"), {gone}).toLongLong(), 0);
    EXPECT_EQ(teikiRows(),
              (QStringList{QStringLiteral("1|0|4|1|1|1|100||202404|0"), QStringLiteral("5|0|1|1|1|2|300||202404|0")}));
    // The list has to have been filled again after the deletion, with the other transfer left.
    EXPECT_EQ(ids(), QStringList{QString::number(keep)});
    EXPECT_EQ(w.RegularListBox->ListCount(), 1);
}

// Two presses within App.IntDblClick, 300 ms here, count as a double click. The first press arms
// BClick, the second one opens the editor and clears it. The test moves the fixed clock itself, so
// the outcome doesn't depend on how fast it runs.
TEST_F(RecurringTest, TwoQuickPressesOpenTheEditorOfTheFocusedList)
{
    addTeiki(1, 0, 4, 1, 1, 1, 100);
    TeikiWindow &w = openRecurring();
    Kit::Press press;
    App.whfocus = 58;
    Kit::Script::begin();
    // 400 ms apart: the second press only arms again.
    w.RegularListBox->onMouseDown(press);
    // 400 ms is more than 300, so the next press counts as a new first press and the interval
    // starts again from there.
    clock->set(clock->now().addMSecs(400));
    w.RegularListBox->onMouseDown(press);
    EXPECT_TRUE(w.BClick);
    EXPECT_TRUE(Kit::Script::shown().isEmpty());
    // A contextual click neither opens nor disarms.
    Kit::Press contextual;
    contextual.contextual = true;
    // 100 ms after the press that armed, and within the interval; the contextual press must leave
    // both the flag and the start time alone.
    clock->set(clock->now().addMSecs(100));
    w.RegularListBox->onMouseDown(contextual);
    EXPECT_TRUE(w.BClick);
    // The second press within the interval opens the editor, once, even when
    // the list's own double click follows it.
    w.RegularListBox->setListIndex(0);
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        // The editor was opened for the selected row, TeikiID 1, and not for a new entry.
        EXPECT_EQ(e.intSyuseiID, 1);
        e.ShuryoButton->click();
    }));
    // Now 200 ms after the press that armed, so this one is in time.
    clock->set(clock->now().addMSecs(100));
    w.RegularListBox->onMouseDown(press);
    w.RegularListBox->onDoubleClick();
    EXPECT_FALSE(w.BClick);
    EXPECT_EQ(Kit::Script::end(), 0);
    // The list's own double click came right after the second press; one dialog shown means that
    // it did not open the editor again.
    EXPECT_EQ(Kit::Script::shown().size(), 1);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    EXPECT_FALSE(w.BOpeninput);

    // The focus code at the second press decides: the transfer editor.
    Kit::Script::begin();
    Kit::Script::push(idouStep([](InPutTeikiYobaraiWindow &e) { e.CloseBtn->click(); }));
    w.RegularListBox->onMouseDown(press);
    // The focus moves between the two presses. The second one, 50 ms later, follows the new code
    // and opens the transfer editor although the first press was on the upper list.
    App.whfocus = 60;
    clock->set(clock->now().addMSecs(50));
    w.RegularIdouListBox->onMouseDown(press);
    EXPECT_EQ(Kit::Script::end(), 0);
    // Two editors were run in this test and neither saved; the recorded calls have to add up to
    // two.
    EXPECT_EQ(main->calls.count(QStringLiteral("CalkZandaka")), 2);
}

// The frame goes back to App when the window closes, so that the next opening can use it.
TEST_F(RecurringTest, ClosingTheWindowStoresItsFrameAndClosesTheEditor)
{
    TeikiWindow &w = openRecurring();
    EXPECT_EQ(w.pos(), QPoint(260, 110));
    // Set by hand, as no editor is really open here; closing the window has to clear the flag all
    // the same.
    w.BOpeninput = true;
    w.move(300, 150);
    w.close();
    EXPECT_EQ(App.CreditWinLeft, 300);
    EXPECT_EQ(App.CreditWinTop, 150);
    // The window was moved but not resized, so the width is still the fixture's 388.
    EXPECT_EQ(App.CreditWinWidth, 388);
    EXPECT_FALSE(w.BOpeninput);
    EXPECT_EQ(TeikiWindow::current(), nullptr);
}

// Runs one amount per case through the income and expense editor. The whole and the decimal part
// are typed into separate fields, and with App.Gaika on they are joined into one number of
// hundredths.
TEST_F(RecurringTest, AmountRulesOfTheSaves)
{
    struct Case {
        bool gaika;
        const char *whole;
        const char *hojo;
        qint64 saved;
    };
    // Marks a case that must store nothing. Zero and negative amounts are valid results here, so
    // neither 0 nor -1 could serve as the mark.
    const qint64 refused = std::numeric_limits<qint64>::min();
    // A single decimal digit counts as tenths: 12 and 5 give 1250, 12 and 34 give 1234. An empty
    // whole part is accepted with 50 but not with 0, and a full-width zero is refused where a
    // plain 0 is stored.
    const Case cases[] = {
        {false, "1,000", "", 1000},  {false, "0", "", 0},      {false, "０", "", refused}, {false, "00", "", refused},
        {false, "abc", "", refused}, {false, "-30", "", -30},  {true, "12", "5", 1250},    {true, "", "50", 50},
        {true, "0", "", 0},          {true, "", "0", refused}, {true, "12", "34", 1234},
    };
    TeikiWindow &w = openRecurring();
    for (const Case &c : cases) {
        // Has to be set before the editor opens, since each case gets a new editor.
        App.Gaika = c.gaika;
        execBook(QStringLiteral("DELETE FROM Teiki"));
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        Kit::Script::push(syusiStep([&c](InputTeikiSyusiWindow &e) {
            // Account and item are both chosen, so a refusal can come from the amount alone.
            e.SelBankPopUpMenu->setListIndex(0);
            e.PMenuHimoku->setListIndex(0);
            e.KingakuEditField->setText(QString::fromUtf8(c.whole));
            e.HojoEditField->setText(QString::fromUtf8(c.hojo));
            e.Nyuryoku();
            e.ShuryoButton->click();
        }));
        w.OpenInputButton_MouseDown();
        Kit::Script::end();
        const QVariant stored = bookValue(QStringLiteral("SELECT KarikataKingaku FROM Teiki"));
        if (c.saved == refused) {
            // With the table emptied before each case, an invalid value means that no row was
            // written.
            EXPECT_FALSE(stored.isValid()) << c.whole << "/" << c.hojo;
            EXPECT_EQ(shownMessages(),
                      QStringList{QStringLiteral("金額が正しく入力されていません。数字を入力してください。\n")});
        } else {
            EXPECT_EQ(stored.toLongLong(), c.saved) << c.whole << "/" << c.hojo;
        }
    }
    Platform::recordedMessages().clear();

    // The transfer editor's OK rule: two different accounts and a positive amount.
    App.Gaika = true;
    Kit::Script::begin();
    Kit::Script::push(idouStep([](InPutTeikiYobaraiWindow &e) {
        e.MotoPopupMenu->setListIndex(0);
        e.SakiPopupMenu->setListIndex(1);
        e.kingakuEditField->setText(QStringLiteral("-3"));
        EXPECT_FALSE(e.OKBtn->isEnabled());
        e.HojoEditField->setText(QStringLiteral("5"));
        EXPECT_TRUE(e.OKBtn->isEnabled());
        e.OKBtn->click();
        e.CloseBtn->click();
    }));
    w.OpenInputIdouButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM Teiki WHERE KarikataKanjo = 1 AND "
                                       "KasikataKanjo = 1"))
                  .toLongLong(),
              -350);
    App.Gaika = false;
}

// The largest amount has 15 digits, 999999999999999, counted in hundredths when App.Gaika is on.
// Each case goes through both editors, which have to refuse it with the same words, the transfer
// editor under its own heading.
TEST_F(RecurringTest, BothEditorsRefuseAmountsBeyondTheRange)
{
    struct Case {
        bool gaika;
        const char *whole, *hojo;
        bool refused;
    };
    // The third and fourth cases are sums to be worked out: the third ends one above the limit,
    // the fourth is beyond 64 bits. 92233720368547758 with 08 joins to 9223372036854775808, one
    // more than a signed 64-bit number holds, so a check made after a wrapped multiplication would
    // miss it. 10000000000000 with 00 is 1000000000000000, again one above the limit, while
    // -9999999999999 with 99 just fits.
    const Case cases[] = {
        {false, "1000000000000000", "", true},   {false, "-1000000000000000", "", true},
        {false, "999999999999999+1", "", true},  {false, "9223372036854775807*2", "", true},
        {true, "92233720368547758", "08", true}, {true, "10000000000000", "00", true},
        {false, "999999999999999", "", false},   {true, "-9999999999999", "99", false},
    };
    // Two different accounts for the transfer editor, which takes them from here, so the amount is
    // the one thing it can refuse.
    App.intMMoto = 0;
    App.intMSaki = 3;
    TeikiWindow &w = openRecurring();
    for (const Case &c : cases) {
        for (const bool transfer : {false, true}) {
            App.Gaika = c.gaika;
            execBook(QStringLiteral("DELETE FROM Teiki"));
            Platform::recordedMessages().clear();
            Kit::Script::begin();
            if (transfer) {
                Kit::Script::push(idouStep([&c](InPutTeikiYobaraiWindow &e) {
                    e.kingakuEditField->setText(QString::fromLatin1(c.whole));
                    e.HojoEditField->setText(QString::fromLatin1(c.hojo));
                    // Called directly, so that the save itself has to judge the amount even if the
                    // button is disabled.
                    e.Nyuryoku();
                    e.CloseBtn->click();
                }));
                w.OpenInputIdouButton_MouseDown();
            } else {
                Kit::Script::push(syusiStep([&c](InputTeikiSyusiWindow &e) {
                    e.RBtnSyuuSi[1]->setChecked(true);
                    e.PMenuHimoku->setListIndex(0);
                    e.SelBankPopUpMenu->setListIndex(0);
                    e.KingakuEditField->setText(QString::fromLatin1(c.whole));
                    e.HojoEditField->setText(QString::fromLatin1(c.hojo));
                    e.Nyuryoku();
                    e.ShuryoButton->click();
                }));
                w.OpenInputButton_MouseDown();
            }
            Kit::Script::end();
            const QString heading = transfer ? QStringLiteral("【毎月の入出金エラー】\n") : QString();
            if (c.refused) {
                EXPECT_EQ(shownMessages(), QStringList{heading + App.KingakuHanigaiMessage() + u'\n'})
                    << c.whole << " transfer " << transfer;
                EXPECT_TRUE(teikiRows().isEmpty()) << c.whole << " transfer " << transfer;
            } else {
                EXPECT_TRUE(shownMessages().isEmpty()) << c.whole << " transfer " << transfer;
                EXPECT_EQ(teikiRows().size(), 1) << c.whole << " transfer " << transfer;
            }
        }
    }
    App.Gaika = false;
    Platform::recordedMessages().clear();
}

// Switching between income and expense in an open editor reads the other
// side's items. A read that fails refuses the switch at once, in one box, and
// leaves the form as it was: its side, its items and the item chosen.
TEST_F(RecurringTest, ASwitchOfSideWhoseItemsCannotBeReadIsRefusedAndLeavesTheEditorAsItWas)
{
    TeikiWindow &w = openRecurring();
    w.RegularListBox->setListIndex(-1);
    // Turns a popup into one text of its rows and the chosen index, so a single comparison finds a
    // changed list as well as a changed choice.
    const auto items = [](const Kit::PopupMenu *p) {
        QStringList rows;
        for (int i = 0; i < p->ListCount(); ++i)
            rows << p->List(i);
        return rows.join(u'|') + QStringLiteral(" @") + QString::number(p->ListIndex());
    };
    // Filled inside the step and checked after the editor has closed, since the popups can't be
    // read any more by then.
    QString before, after;
    bool expense = false;
    QStringList shown;
    Kit::Script::begin();
    Kit::Script::push(syusiStep([&](InputTeikiSyusiWindow &e) {
        // The move to expense happens before the failure is armed, so its items are read normally.
        // Index 2 is chosen because a list filled anew would hardly come back to it by chance.
        e.RBtnSyuuSi[1]->setChecked(true);
        e.PMenuHimoku->setListIndex(2);
        before = items(e.PMenuHimoku) + u'/' + items(e.PMenuKakusiHimoku);
        Platform::recordedMessages().clear();
        ASSERT_TRUE(FailingReads::Arm(1, true));
        e.RBtnSyuuSi[0]->setChecked(true);
        // Disarmed at once, so that closing the editor and the checks below can read the book
        // again.
        FailingReads::Disarm();
        shown = ShownBoxes::thisTurn();
        // Both buttons are checked: the refused switch has to set expense again and clear income.
        expense = e.RBtnSyuuSi[1]->isChecked() && !e.RBtnSyuuSi[0]->isChecked();
        after = items(e.PMenuHimoku) + u'/' + items(e.PMenuKakusiHimoku);
        e.ShuryoButton->click();
    }));
    w.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("収入・支出を切り替えられませんでした。")));
    EXPECT_TRUE(expense);
    EXPECT_TRUE(before.startsWith(QStringLiteral("食費|"))) << before.toStdString();
    EXPECT_EQ(after, before);
    // The remembered side has to stay on expense too, or the next editor would open on the side
    // that was refused.
    EXPECT_TRUE(App.SelRadioShiShutu);
}

// A modify the book refuses to write is said once, naming it; nothing is
// stored and the editor stays open with what was typed.
TEST_F(RecurringTest, AModifyThatCannotBeWrittenIsSaidOnceAndKeepsTheForm)
{
    addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"));
    addTeiki(10, 0, 1, 2, 1, 1, 2000);
    execBook(QStringLiteral("CREATE TRIGGER no_teiki_update BEFORE UPDATE ON Teiki BEGIN SELECT RAISE(ABORT, 'boom'); "
                            "END"));
    // The trigger aborts every UPDATE on Teiki but lets reads and inserts through, so the rows can
    // be seeded and compared while a modify fails in the database itself.
    const QStringList rows = teikiRows();
    TeikiWindow &w = openRecurring();
    const struct {
        bool transfer;
        const char *said;
    } cases[] = {
        {false, "定期収入・支出の設定データを修正できませんでした。"},
        {true, "毎月の入出金の設定データを修正できませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.transfer ? "transfer" : "income and expense");
        bool stillOpen = false;
        // Cleared for each editor, so the single box counted below belongs to this case.
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        if (c.transfer) {
            w.RegularIdouListBox->setListIndex(0);
            Kit::Script::push(idouStep([&stillOpen](InPutTeikiYobaraiWindow &e) {
                e.kingakuEditField->setText(QStringLiteral("800"));
                e.OKBtn->click();
                // Taken right after the click and before the step closes the editor; a modify that
                // went through would have closed it already.
                stillOpen =
                    InPutTeikiYobaraiWindow::current() == &e && e.kingakuEditField->text() == QStringLiteral("800");
                e.CloseBtn->click();
            }));
            w.OpenInputIdouButton_MouseDown();
        } else {
            w.RegularListBox->setListIndex(0);
            Kit::Script::push(syusiStep([&stillOpen](InputTeikiSyusiWindow &e) {
                e.KingakuEditField->setText(QStringLiteral("800"));
                e.NyuryokuButton->click();
                stillOpen =
                    InputTeikiSyusiWindow::current() == &e && e.KingakuEditField->text() == QStringLiteral("800");
                e.ShuryoButton->click();
            }));
            w.OpenInputButton_MouseDown();
        }
        EXPECT_EQ(Kit::Script::end(), 0);
        EXPECT_TRUE(stillOpen);
        // Compared with the rows taken before the loop, so a partly written entry would show as
        // well.
        EXPECT_EQ(teikiRows(), rows);
        const QStringList shown = ShownBoxes::thisTurn();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        // The box has to begin with the sentence that names the failed modify; what follows it is
        // left open here.
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.said))) << shown.first().toStdString();
    }
}
