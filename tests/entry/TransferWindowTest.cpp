/*
 * Drives the account-transfer window against the fixture's book and checks its balance preview,
 * its bookings and its refusals. A typical test prepares the book with SQL or addVeded, opens the
 * window, sets the two account menus and the amount, then compares the preview list, the booked
 * rows and the recorded message boxes. To modify an entry, its row must be selected in main->idou
 * and setBoolSyuseiIdou(true) called before opening, because the window takes its mode and old
 * values from there. The later tests make the book read-only or damage a table at a chosen moment
 * and expect one message with nothing half shown.
 */
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "EntryFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/UnwritableBook.h"
#include "ui/entry/EntryWindows.h"
#include "platform/Clipboard.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Dereferences current() unchecked, so it suits only tests where the window must open. A test that
// expects the opening to be refused calls OpenYobarai itself and looks at current() for null.
InPutYobaraiWindow &openTransfer()
{
    EntryWindows::OpenYobarai();
    return *InPutYobaraiWindow::current();
}

// Joins the five columns of a preview row with '|': account code, class name, account name,
// balance before, balance after. A zero balance appears as an empty cell, so two bars can meet or
// a row can end in one.
QStringList previewRows(const InPutYobaraiWindow &w)
{
    QStringList rows;
    for (int r = 0; r < w.LBJikkougo->ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << w.LBJikkougo->Cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

TEST_F(EntryTest, TransferPreviewShowsBalancesBeforeAndAfter)
{
    // The wallet starts at 20,000 and takes the 1,000 dated on the page, which gives the 21,000
    // before. The 999 dated a day later would make it 20,001 if it were counted. A liability is
    // stored negative and shown positive, so -30000 reads 30,000.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 20000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -30000 WHERE HusaiID = 1"));
    // A later entry does not count; one of the page date does.
    addVeded(QStringLiteral("20240306"), 4, 1, 1, 1, 999);
    // Debit side first, then credit side, each as class and id: the wallet (1, 1) receives 1,000
    // from an income item (3, 1).
    addVeded(QStringLiteral("20240305"), 1, 1, 3, 1, 1000);

    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("口座入出金を記帳"));
    EXPECT_EQ(w.MotoPopupMenu->ListIndex(), 0);
    // Without presets the menus start on two different accounts, so an amount is all that is
    // needed to enable OK.
    EXPECT_EQ(w.SakiPopupMenu->ListIndex(), 1);
    EXPECT_FALSE(w.OKBtn->isEnabled());
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);

    // The menu choice is written back to App at once, and the class of the account chooses the
    // label: a liability on the receiving side turns the wording into a repayment.
    w.SakiPopupMenu->setListIndex(3); // ○○カード
    EXPECT_EQ(App.intMSaki, 3);
    type(w.GakuEditField, QStringLiteral("5000"));
    EXPECT_TRUE(w.OKBtn->isEnabled());
    EXPECT_EQ(w.lblFrom->text(), QStringLiteral("から出金"));
    EXPECT_EQ(w.lblTo->text(), QStringLiteral("へ返済"));
    // Repaying lowers both balances: 21,000 - 5,000 = 16,000 in the wallet and 30,000 - 5,000 =
    // 25,000 still owed.
    EXPECT_EQ(previewRows(w), (QStringList{QStringLiteral("1001|資産|財布|21,000|16,000"),
                                           QStringLiteral("2001|負債|○○カード|30,000|25,000")}));
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMaxHeight);
    // Equal minimum and maximum sizes fix the window for the user; the height goes from kMinHeight
    // to kMaxHeight as soon as there are rows to show.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "only the preview changes the height";

    // Borrowing: from a liability.
    w.PBtnIrekae_Swap();
    EXPECT_EQ(App.intMMoto, 3);
    EXPECT_EQ(App.intMSaki, 0);
    EXPECT_EQ(w.lblFrom->text(), QStringLiteral("から借入"));
    EXPECT_EQ(previewRows(w), (QStringList{QStringLiteral("1001|資産|財布|21,000|26,000"),
                                           QStringLiteral("2001|負債|○○カード|30,000|35,000")}));

    // The same account on both sides, or a zero amount, can't be booked.
    w.SakiPopupMenu->setListIndex(3);
    EXPECT_FALSE(w.OKBtn->isEnabled());
    EXPECT_TRUE(previewRows(w).isEmpty());
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);
    // Return in the amount field must obey the same condition as the disabled button. The two rows
    // counted are the ones added at the top of the test.
    pressReturn(w.GakuEditField);
    EXPECT_EQ(vededRows().size(), 2);
    // Different accounts again, so only the negative amount can keep OK disabled here.
    w.SakiPopupMenu->setListIndex(0);
    w.GakuEditField->setText(QStringLiteral("-5"));
    EXPECT_FALSE(w.OKBtn->isEnabled());
}

TEST_F(EntryTest, BooksATransferAndStaysOpenForTheNext)
{
    InPutYobaraiWindow &w = openTransfer();
    type(w.GakuEditField, QStringLiteral("3000"));
    pressReturn(w.GakuEditField);
    // The receiving account is the debit side and the paying account the credit side: bank (1, 2)
    // from wallet (1, 1).
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240305|1|2|1|1|3000||1|||")});
    EXPECT_EQ(main->calls, (QStringList{"SaveDiary", "LoadDayFile", "OpenBrauz"}));
    // The same window object has to survive the booking. Its amount is emptied, which disables OK
    // and prevents a second click from booking twice, while the chosen accounts stay for the next
    // transfer.
    ASSERT_EQ(InPutYobaraiWindow::current(), &w);
    EXPECT_TRUE(w.GakuEditField->text().isEmpty());
    EXPECT_FALSE(w.OKBtn->isEnabled());
    EXPECT_EQ(w.SakiPopupMenu->ListIndex(), 1);

    // Paying with a card schedules its payment; the page moved one week.
    w._MNext_Action();
    w.MotoPopupMenu->setListIndex(3);
    // The k suffix multiplies by a thousand, so 1000 is stored.
    w.GakuEditField->setText(QStringLiteral("1k"));
    w.OKBtn->click();
    // value(1) gives an empty string if the second booking did not happen, so the check fails
    // instead of reading past the end. The credit side is now class 2, the card.
    EXPECT_EQ(vededRows().value(1), QStringLiteral("20240312|1|2|2|1|1000||1|||"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toInt(), 1);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(EntryTest, TransferChecksRefuseWithTheirMessages)
{
    InPutYobaraiWindow &w = openTransfer();
    // The posting refuses what the preview would never allow.
    w.SakiPopupMenu->setListIndex(0);
    w.GakuEditField->setText(QStringLiteral("0"));
    w.IYWHiduke = DateModule::NowPagedate;
    // Calls the posting directly because the disabled button would swallow a click. Both faults
    // are gathered into one box, a line each, instead of stopping at the first.
    w.Nyuryoku();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("金額が正しく入力されていません。数字を入力してください。\n"
                                                          "出金元と入金先に同じ口座が選択されています。\n")});
    EXPECT_TRUE(vededRows().isEmpty());

    // A paying account hidden since the window opened has no currency.
    Platform::recordedMessages().clear();
    w.SakiPopupMenu->setListIndex(1);
    w.GakuEditField->setText(QStringLiteral("100"));
    // The menus were filled at opening and still offer the wallet, so OK stays enabled and only
    // the lookup at booking time notices that the account is hidden.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1"));
    w.OKBtn->click();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "口座又は費目の選択がうまくいってません。\n→通貨IDが不正です。\n"
                  "通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡いただければ幸いです。")});
    EXPECT_EQ(Platform::beepCount(), 2);
    // A refusal leaves the typed amount in place and writes no row.
    EXPECT_EQ(w.GakuEditField->text(), QStringLiteral("100"));
    EXPECT_TRUE(vededRows().isEmpty());

    w.IYWSyuseiID = 0;
    Platform::recordedMessages().clear();
    // With the account visible again the currency check passes, so the refusal that follows comes
    // from the id of 0 set above.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 0"));
    w.OKBtn->click();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("データIDが不正です。")});
}

TEST_F(EntryTest, ModifyingATransferKeepsItsDescriptionAndMemos)
{
    // The entry to modify has already moved 3,000, so the balances before are 20,000 - 3,000 =
    // 17,000 in the wallet and 3,000 in the bank.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 20000 WHERE SisanID = 1"));
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"),
                               QStringLiteral("m1"), QStringLiteral("stamp"), 4);
    selectListRow(main->idou, id);
    // Has to precede the opening: the window then reads the selected entry and fills in its
    // accounts, amount and title.
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("口座入出金を修正"));
    EXPECT_EQ(w.YajiSt2->text(), QStringLiteral("金額を修正："));
    EXPECT_EQ(w.YajiSt->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
    EXPECT_EQ(w.lblJikkou->text(), QStringLiteral("修正実行により変動する各口座の金額"));
    EXPECT_EQ(w.MotoPopupMenu->Text(), QStringLiteral("財布"));
    EXPECT_EQ(w.SakiPopupMenu->Text(), QStringLiteral("○○銀行"));
    EXPECT_EQ(w.GakuEditField->text(), QStringLiteral("3000"));
    EXPECT_EQ(w.maeGaku, 3000);
    // Nothing changed yet: nothing to preview, nothing to book.
    EXPECT_TRUE(previewRows(w).isEmpty());
    EXPECT_FALSE(w.OKBtn->isEnabled());

    // A changed amount recolours its label. The preview first undoes the old entry and then
    // applies the new one: 17,000 + 3,000 - 5,000 = 15,000 for the wallet, 3,000 - 3,000 + 5,000 =
    // 5,000 for the bank.
    w.GakuEditField->setText(QStringLiteral("5000"));
    EXPECT_EQ(w.YajiSt2->palette().color(QPalette::WindowText), AppearanceModule::NenDeMojiColor);
    EXPECT_EQ(previewRows(w), (QStringList{QStringLiteral("1001|資産|財布|17,000|15,000"),
                                           QStringLiteral("1002|資産|○○銀行|3,000|5,000")}));

    // New accounts on both sides: the old ones take the old amount back.
    w.MotoPopupMenu->setListIndex(3);
    w.SakiPopupMenu->setListIndex(4);
    // Up to four accounts are involved. The wallet regains 3,000 and the bank falls to zero, shown
    // blank. Borrowing 5,000 on the card raises that debt, and repaying a loan that stands at zero
    // takes it to -5,000.
    EXPECT_EQ(previewRows(w),
              (QStringList{QStringLiteral("1001|資産|財布|17,000|20,000"), QStringLiteral("1002|資産|○○銀行|3,000|"),
                           QStringLiteral("2001|負債|○○カード||5,000"), QStringLiteral("2002|負債|△△ローン||-5,000")}));
    // Only the receiving account changed, the amount stays: the paying account
    // ends where it was and keeps its row beside the two that change.
    w.MotoPopupMenu->setListIndex(0);
    w.GakuEditField->setText(QStringLiteral("3000"));
    // For the wallet the old and new entry cancel out: 17,000 + 3,000 - 3,000 = 17,000.
    EXPECT_EQ(previewRows(w),
              (QStringList{QStringLiteral("1001|資産|財布|17,000|17,000"), QStringLiteral("1002|資産|○○銀行|3,000|"),
                           QStringLiteral("2002|負債|△△ローン||-3,000")}));
    EXPECT_TRUE(w.OKBtn->isEnabled());
    // Returns to the original accounts, so the amount is the one difference left when the change
    // is booked.
    w.SakiPopupMenu->setListIndex(1);
    w.GakuEditField->setText(QStringLiteral("5000"));

    main->idou.AddRow(QStringLiteral("999"));
    w.OKBtn->click();
    // The row is rewritten in place: only the amount differs, while the date, the description,
    // both memos and the last field are carried over although the window offers no input for them.
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240301|1|2|1|1|5000|振替|1|m1|stamp|4")});
    EXPECT_EQ(main->idou.ListIndex(), 0);
    // A modification, unlike a new transfer, ends the modify mode and closes the window.
    EXPECT_FALSE(main->BoolSyuseiIdou());
    EXPECT_EQ(InPutYobaraiWindow::current(), nullptr);
}

TEST_F(EntryTest, TransferRowsAreFoundByClassAndID)
{
    // An asset and a liability of one name stay apart.
    execBook(QStringLiteral("UPDATE Husai SET Kamoku = '財布' WHERE HusaiID = 1"));
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 1, 2, 1, 1200);
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(w.MotoPopupMenu->ListIndex(), 3);
    EXPECT_EQ(w.SakiPopupMenu->ListIndex(), 0);
    w.GakuEditField->setText(QStringLiteral("1500"));
    // Each side already carries the old 1,200, so both go to 1,500: the asset because it receives,
    // the liability because more is borrowed.
    EXPECT_EQ(previewRows(w), (QStringList{QStringLiteral("1001|資産|財布|1,200|1,500"),
                                           QStringLiteral("2001|負債|財布|1,200|1,500")}));
    w.OKBtn->click();
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240301|1|1|2|1|1500||1|||0")});
}

TEST_F(EntryTest, TransferOfAHiddenAccountIsLocked)
{
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 1200);
    // Hidden after the entry was booked, so the modification meets an account that the menus no
    // longer offer.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1"));
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("削除された口座に係る入出金機能は実装されていません。")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("入出金入力"));
    for (QWidget *c : {static_cast<QWidget *>(w.MotoPopupMenu), static_cast<QWidget *>(w.SakiPopupMenu),
                       static_cast<QWidget *>(w.GakuEditField), static_cast<QWidget *>(w.OKBtn),
                       static_cast<QWidget *>(w.PBtnIrekae)})
        EXPECT_FALSE(c->isEnabled());
    // Editing the sub-unit field sets off the window's own recalculation, which must not enable OK
    // again behind the lock.
    w.HojoEditField->setText(QStringLiteral("5"));
    EXPECT_FALSE(w.OKBtn->isEnabled());
}

TEST_F(EntryTest, TransferPresetsThatNameNoRowFallBackToTheFirst)
{
    App.intMMoto = 5; // row 5 does not exist
    // This preset names an existing row, yet it falls back too: one bad preset resets the pair,
    // and the corrected values are written back to App.
    App.intMSaki = 1;
    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(w.MotoPopupMenu->ListIndex(), 0);
    EXPECT_EQ(w.SakiPopupMenu->ListIndex(), 0);
    EXPECT_EQ(App.intMMoto, 0);
    EXPECT_EQ(App.intMSaki, 0);
    EntryWindows::MenuStates m;
    w.Event_EnableMenuItems(m);
    EXPECT_EQ(m.MPrev, std::optional<bool>(true));
    // An optional without a value means the window states nothing about that item, which is
    // different from switching it off.
    EXPECT_FALSE(m.EditSelAll.has_value());
}

TEST_F(EntryTest, TransferAmountCopiesWhenTheCopyItemIsOffered)
{
    Kit::MenuModel &menus = Kit::menus();
    // The menu model is shared by the whole program, so it is emptied before and after; otherwise
    // entries would leak between tests.
    menus.clear();
    menus.addMenu(QStringLiteral("MenuEdit"), QStringLiteral("編集"));
    menus.addItem(QStringLiteral("MenuEdit"), QStringLiteral("EditSpecialCopy"), QStringLiteral("コピー"),
                  QStringLiteral("Cmd+C"), false);
    // Old clipboard text makes sure that a copy which does nothing cannot pass.
    Platform::setClipboardText(QStringLiteral("前の内容"));
    InPutYobaraiWindow &w = openTransfer();
    w.GakuEditField->setText(QStringLiteral("2500"));
    w.GakuEditField->setSelection(0, 2);
    // The focus number is set by hand because the menu state depends on it. refresh() then lets
    // the window declare what it handles, and only after that can the item be chosen.
    App.whfocus = 54;
    menus.refresh();
    ASSERT_TRUE(menus.item(QStringLiteral("EditSpecialCopy"))->enabled());
    menus.choose(QStringLiteral("EditSpecialCopy"));
    // The selection covers the first two characters of 2500, so the copy is of the selected text
    // and not of the whole field.
    EXPECT_EQ(Platform::clipboardText(), QStringLiteral("25"));
    menus.clear();
}

TEST_F(EntryTest, DecimalTransferSplitsAndJoins)
{
    // In decimal mode the book stores hundredths: 5 is split into 0 and 05, with the sub-unit
    // padded to two digits.
    App.Gaika = true;
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 5);
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    EXPECT_EQ(w.GakuEditField->text(), QStringLiteral("0"));
    EXPECT_EQ(w.HojoEditField->text(), QStringLiteral("05"));
    // The joined amount decides: "-5" and "50" is -4.50.
    w.GakuEditField->setText(QStringLiteral("-5"));
    w.HojoEditField->setText(QStringLiteral("50"));
    // In hundredths: -500 + 50 = -450, still negative, so OK stays disabled even though the second
    // field alone is positive.
    EXPECT_FALSE(w.OKBtn->isEnabled());
    w.GakuEditField->setText(QStringLiteral("12"));
    w.HojoEditField->setText(QStringLiteral("5"));
    w.OKBtn->click();
    // A single digit in the sub-unit field counts tenths: 12 and 5 make 12.50, stored as 1250.
    // Read as 12.05 it would be 1205.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData")).toLongLong(), 1250);
}

TEST_F(EntryTest, BalanceListPaintsAssetAndLiabilityRows)
{
    // Sets the colour globals to their defaults first, so the comparisons don't depend on colours
    // left by an earlier test.
    AppearanceModule::SetSyokiColor(false);
    InPutYobaraiWindow &w = openTransfer();
    // Only the code and the class name are filled in; these are enough for the painting to tell an
    // asset row from a liability row.
    w.LBJikkougo->AddRow({QStringLiteral("1001"), QStringLiteral("資産"), QString(), QString(), QString()});
    w.LBJikkougo->AddRow({QStringLiteral("2001"), QStringLiteral("負債"), QString(), QString(), QString()});
    const auto paint = [&w](int row, int column, bool text) {
        // Runs a paint handler on a 4 by 4 image. For text the handler only sets the pen, so its
        // colour is the result. For a background the painter is ended before a pixel is read back.
        QImage img(4, 4, QImage::Format_ARGB32);
        QPainter g(&img);
        Kit::CellPaint c{g, row, column, 4, 4};
        if (text) {
            w.LBJikkougo->onCellTextPaint(c);
            return g.pen().color();
        }
        w.LBJikkougo->onCellBackgroundPaint(c);
        g.end();
        return img.pixelColor(1, 1);
    };
    // The two shades swap between the classes: column 2 is the plain asset colour but the sub
    // shade for a liability, and column 3 the reverse.
    EXPECT_EQ(paint(0, 2, false), AppearanceModule::BackColorSisan);
    EXPECT_EQ(paint(0, 3, false), AppearanceModule::BackColorSisanSub);
    EXPECT_EQ(paint(0, 1, false), AppearanceModule::MainBackSubColor);
    EXPECT_EQ(paint(1, 2, false), AppearanceModule::BackColorHusaiSub);
    EXPECT_EQ(paint(1, 3, false), AppearanceModule::BackColorHusai);
    EXPECT_EQ(paint(1, 4, false), AppearanceModule::MainBackColor);
    // Row 3 lies past the two rows added, so the handler has to cope with a row that holds no
    // class and paint the plain background.
    EXPECT_EQ(paint(3, 2, false), AppearanceModule::MainBackColor);
    EXPECT_EQ(paint(0, 4, true), AppearanceModule::NenIriMojiColor);
    EXPECT_EQ(paint(1, 0, true), AppearanceModule::NenDeMojiColor);
}

namespace {

// A balance after a huge typed amount that leaves the 64-bit range reads
// 計算不能 and is said once, an asset's or a liability's; a balance that fits
// is shown.
TEST_F(EntryTest, TransferPreviewBeyondTheRangeReadsKeisanHuno)
{
    // -20,000 less 9,223,372,036,854,775,807 falls 19,999 below the smallest 64-bit value. The
    // bank starts at zero and can just hold the same amount, so its row still shows a figure.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -20000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -20000 WHERE HusaiID = 1"));
    const QString top = QStringLiteral("9,223,372,036,854,775,807");
    const QStringList once{HanyoMessageModule::TotalOutOfRangeMessage()};
    struct Case {
        int from; // 財布, or ○○カード (borrowing)
        const char *typed;
        QStringList rows;
        QStringList messages;
    } cases[] = {
        {0,
         "9223372036854775807",
         {QStringLiteral("1001|資産|財布|-20,000|計算不能"), QStringLiteral("1002|資産|○○銀行||") + top},
         once},
        {0,
         "99999999999999999999",
         {QStringLiteral("1001|資産|財布|-20,000|計算不能"), QStringLiteral("1002|資産|○○銀行||") + top},
         once},
        {0, "5000", {QStringLiteral("1001|資産|財布|-20,000|-25,000"), QStringLiteral("1002|資産|○○銀行||5,000")}, {}},
        {3,
         "9223372036854775807",
         {QStringLiteral("1002|資産|○○銀行||") + top, QStringLiteral("2001|負債|○○カード|20,000|計算不能")},
         once},
    };
    InPutYobaraiWindow &w = openTransfer();
    for (const Case &c : cases) {
        w.MotoPopupMenu->setListIndex(c.from);
        // Changing the account while the last case's amount is still typed can raise a box of its
        // own. Letting it appear and then clearing the record leaves only what this case causes.
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        w.GakuEditField->clear();
        type(w.GakuEditField, QString::fromLatin1(c.typed));
        EXPECT_EQ(previewRows(w), c.rows) << c.typed;
        // The box is shown from the event loop and not during typing, so the events must run
        // before the messages are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages(), c.messages) << c.typed;
    }
}

} // namespace

// A book that can no longer be written refuses the modification: one box
// says that the edit did not happen, with the book's reason, and the window
// stays open with what the user typed.
TEST_F(EntryTest, AModificationTheBookRefusesIsSaidOnce)
{
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"));
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    w.GakuEditField->setText(QStringLiteral("5000"));
    ASSERT_TRUE(w.OKBtn->isEnabled());
    // Made read-only only after the window is open and the change typed, so the failure strikes
    // the write itself.
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    Platform::recordedMessages().clear();

    w.OKBtn->click();
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shown[0].message, QStringLiteral("何らかの理由で家計データを修正できませんでした。"));
    EXPECT_EQ(shown[0].explanation,
              QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）"));
    ASSERT_EQ(InPutYobaraiWindow::current(), &w);
    EXPECT_EQ(w.GakuEditField->text(), QStringLiteral("5000"));
    // The book is made writable again before its row is compared; the old amount of 3,000 shows
    // that nothing was partly written.
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240301|1|2|1|1|3000|振替|1|||0")});
    w.closeWindow();
}

// The modified transfer's old account lies on a damaged page of the accounts
// table once the window is open: the preview shows no row with its name
// blank and says it once.
TEST_F(EntryTest, AnOldAccountThatCannotBeReadStopsThePreview)
{
    // Adds 600 asset accounts with ids 101 to 700, so the table covers many database pages and a
    // damaged middle one leaves the first accounts readable.
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QStringLiteral("口座")));
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"));
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    InPutYobaraiWindow &w = openTransfer();
    ASSERT_EQ(w.maeKariKmk, 2);
    // The damage must come after the opening, which needs the accounts to fill its menus.
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    // The entry as it stands on the damaged page.
    w.maeKariKmk = lost.first();
    Platform::recordedMessages().clear();
    w.SakiPopupMenu->setListIndex(3);
    EXPECT_TRUE(previewRows(w).isEmpty());
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().message, HanyoMessageModule::ReadBrokeOffMessage());
    // SQLite reports a damaged file as malformed; the box must pass on that reason and not a
    // general one.
    EXPECT_TRUE(shown.first().explanation.endsWith(QStringLiteral("malformed）")))
        << shown.first().explanation.toStdString();
    Platform::recordedMessages().clear();
    // Nothing was booked, so the modify mode is still on and has to be ended by hand.
    main->setBoolSyuseiIdou(false);
}

// The currency of the transfer being modified lies on a damaged page of the
// currencies table: no editor opens with its amount's unit blank, and the
// failure is said once.
TEST_F(EntryTest, ATransferWhoseUnitCannotBeReadOpensNoEditor)
{
    // Counts from 0 to 599 to add the currencies 101 to 700, enough rows for the table to span
    // several pages.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                            "INSERT INTO TukaKanri (TukaID, Tuka, Syosu, Junban, Sakujo) "
                            "SELECT 101 + i, '通貨' || printf('%04d', i), 0, 101 + i, 0 FROM n"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("TukaKanri")));
    qint64 lost = 0;
    // Takes the first currency whose lookup fails, not one that is simply absent. Zero can serve
    // as none found because the ids start at 101.
    for (qint64 id = 101; id <= 700 && lost == 0; ++id)
        if (KanjoKamokuModule::LookupTukaMei(id).failed())
            lost = id;
    ASSERT_GT(lost, 0);
    // Both accounts get the unreadable currency, so neither side of the transfer can supply the
    // unit.
    execBook(QStringLiteral("UPDATE Sisan SET TukaID = ? WHERE SisanID IN (1, 2)"), {lost});
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"));
    selectListRow(main->idou, id);
    main->setBoolSyuseiIdou(true);
    Platform::recordedMessages().clear();
    // Opened directly because no window is expected; openTransfer would dereference a null
    // pointer.
    EntryWindows::OpenYobarai();
    EXPECT_EQ(InPutYobaraiWindow::current(), nullptr);
    EXPECT_FALSE(main->BoolSyuseiIdou());
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().message, HanyoMessageModule::ReadBrokeOffMessage());
    EXPECT_TRUE(shown.first().explanation.endsWith(QStringLiteral("malformed）")))
        << shown.first().explanation.toStdString();
    Platform::recordedMessages().clear();
    // processEvents leaves deleteLater requests waiting, so the deferred deletes are sent
    // explicitly and a window given up during opening is gone before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->setBoolSyuseiIdou(false);
}
