/*
 * Drives the income and expense window as a user would and compares what it shows, what it writes
 * to the book and which messages it gives. A test opens the window through OpenInput, fills its
 * fields, presses 記帳 or 修正, and then reads the rows back along with the calls recorded by the main
 * window. Remembered choices, the decimal mode and the input order are application-wide values
 * that have to be set before the window opens. A modification also needs a selected row and the
 * main window's flag beforehand. The placement of the entry windows is checked as plain
 * arithmetic.
 */
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "EntryFixture.h"
#include "support/ImmutableFolder.h"
#include "support/FullDisk.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"

using EntryWindows::OpenInput;

namespace {

// Opens the form without presets and returns it by reference. The reference is good only until
// that window closes, so tests that book in a loop call this again for each round.
InputWindow &openNew()
{
    OpenInput(-1, -1, -1, -1, -1, false);
    return *InputWindow::current();
}

// The line break at the end belongs to the expected message, which is compared whole.
const QString kAmountLine = QStringLiteral("金額が正しく入力されていません。数字を入力してください。\n");
const QString kClosing =
    QStringLiteral("通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡いただければ幸いです。");

} // namespace

TEST_F(EntryTest, NewEntryOpensOnRememberedChoices)
{
    // The two remembered values differ in kind: SelShiShutuKomoku is the ID of an item, while
    // SelBank is a position in the account menu. Both are set first because the window takes them
    // up as it opens.
    App.SelShiShutuKomoku = 3;
    BankModule::SelBank = 1;
    InputWindow &w = openNew();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("収入・支出の記帳"));
    EXPECT_EQ(w.IWSyuseiID, -1);
    EXPECT_TRUE(w.RBtnSyuuSi[1]->isChecked());
    EXPECT_FALSE(w.PMenuHimokuHiyo->isHidden());
    EXPECT_TRUE(w.PMenuHimokuSyueki->isHidden());
    // The two item menus lie in the same place, and the side chosen decides which of them is
    // visible.
    EXPECT_EQ(w.PMenuHimokuHiyo->pos(), w.PMenuHimokuSyueki->pos());
    // The visible menu holds names only. The ID of an item stands at the same index in the hidden
    // twin, so both have to be filled in step.
    EXPECT_EQ(w.PMenuKakusiHimokuHiyo->List(w.PMenuHimokuHiyo->ListIndex()), QStringLiteral("3"));
    EXPECT_EQ(w.PMenuKouza->Text(), QStringLiteral("○○銀行"));
    // Assets, a separator, liabilities; the twin holds the IDs.
    EXPECT_EQ(w.NumsOfSisan, 1);
    // Positions 0 and 1 are assets, NumsOfSisan being the index of the last one. Position 2 is the
    // separator and liabilities begin at 3, which is why ○○カード is index 3 with ID 1.
    EXPECT_TRUE(w.PMenuKouza->IsSeparator(2));
    EXPECT_EQ(w.PMenuKakusiKouza->List(3), QStringLiteral("1"));
    EXPECT_EQ(w.capST[0]->text(), QStringLiteral("内容："));
    EXPECT_EQ(w.NyuryokuButton->text(), QStringLiteral("記帳"));
    // Without an amount there is nothing to book, so the button starts disabled; typing one
    // enables it.
    EXPECT_FALSE(w.NyuryokuButton->isEnabled());
    EXPECT_TRUE(w.CloseBtn->isHidden());
    EXPECT_TRUE(w.HojoEditField->isHidden());
    EXPECT_EQ(w.TanniST->text(), QStringLiteral("円"));
    EXPECT_EQ(w.KingakuEditField->font().pixelSize(), 11);
    EXPECT_EQ(w.HojoEditField->font().pixelSize(), 12);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(EntryTest, BooksAnExpenseTypedInFullWidthAndRefreshesTheDayPage)
{
    InputWindow &w = openNew();
    w.PMenuHimokuHiyo->setListIndex(2);
    // The expected ID is read from the twin, so the test does not depend on which item is at index
    // 2.
    const qint64 item = w.PMenuKakusiHimokuHiyo->List(2).toLongLong();
    w.PMenuKouza->setListIndex(3); // ○○カード, a liability
    // The line break is there to be dropped: the row below has 昼食 in one piece. The full-width
    // digits and comma of the amount likewise have to arrive as 1200.
    type(w.ContentEditField, QStringLiteral("昼\n食"));
    type(w.KingakuEditField, QStringLiteral("１，２００"));
    ASSERT_TRUE(w.NyuryokuButton->isEnabled());
    w.NyuryokuButton->click();

    // Reads as the page date, debit class 4 with the item, credit class 2 with liability 1, then
    // the amount. An account from the asset part of the menu would give class 1 instead.
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240305|4|%1|2|1|1200|昼食|1|||").arg(item)})
        << vededRows().join(QLatin1Char('\n')).toStdString();
    // Comparing the whole list checks the order as well, and that no further call was made.
    EXPECT_EQ(main->calls, (QStringList{"SaveDiary", "LoadDayFile", "OpenBrauz"}));
    // Cleared for the next entry, with the kind, item and account kept.
    ASSERT_EQ(InputWindow::current(), &w);
    EXPECT_TRUE(w.KingakuEditField->text().isEmpty());
    EXPECT_TRUE(w.ContentEditField->toPlainText().isEmpty());
    EXPECT_FALSE(w.NyuryokuButton->isEnabled());
    EXPECT_EQ(w.PMenuHimokuHiyo->ListIndex(), 2);
    EXPECT_EQ(w.PMenuKouza->ListIndex(), 3);
    // The choice is remembered as the menu position 3, separator included, and not as the card's
    // ID 1. The item is remembered by its ID.
    EXPECT_EQ(BankModule::SelBank, 3);
    EXPECT_EQ(App.SelShiShutuKomoku, item);
    // A card purchase schedules its payment.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toInt(), 1);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(EntryTest, BooksTypedAmountsOfBothKinds)
{
    // 0 is the income side and 1 the expense side, as in RBtnSyuuSi.
    struct Case {
        int radio;
        QString typed;
        QString row;
    };
    // Typed amounts are worked out before booking: 2*3 is stored as 6 and 1k as 1000. For an
    // expense the item is debited and the account credited; for an income the account comes first
    // and the item, class 3, is credited.
    const QList<Case> cases{
        {1, QStringLiteral("2*3"), QStringLiteral("20240305|4|1|1|1|6||1|||")},
        {1, QStringLiteral("1k"), QStringLiteral("20240305|4|1|1|1|1000||1|||")},
        {0, QStringLiteral("5000"), QStringLiteral("20240305|1|1|3|1|5000||1|||")},
    };
    for (const Case &c : cases) {
        // Leaves the table empty, so that each round can expect exactly one row.
        execBook(QStringLiteral("DELETE FROM VededData"));
        InputWindow &w = openNew();
        w.RBtnSyuuSi[c.radio]->click();
        w.PMenuKouza->setListIndex(0);
        (c.radio ? w.PMenuHimokuHiyo : w.PMenuHimokuSyueki)->setListIndex(0);
        type(w.KingakuEditField, c.typed);
        w.NyuryokuButton->click();
        EXPECT_EQ(vededRows(), QStringList{c.row}) << c.typed.toStdString();
        EXPECT_EQ(App.SelRadioShiShutu, c.radio == 1);
        // A new entry's window stays open after booking. It is closed so that the next round opens
        // a fresh one.
        w.closeWindow();
    }
}

TEST_F(EntryTest, RefusesAnInvalidFormAndKeepsWhatWasTyped)
{
    InputWindow &w = openNew();
    type(w.ContentEditField, QStringLiteral("メモ"));
    // Text that is no amount still enables the button, so the refusal comes from the press itself,
    // with one beep and one message.
    type(w.KingakuEditField, QStringLiteral("abc"));
    w.NyuryokuButton->click();
    EXPECT_EQ(shownMessages(), QStringList{kAmountLine});
    EXPECT_EQ(Platform::beepCount(), 1);
    EXPECT_TRUE(vededRows().isEmpty());
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("abc"));
    EXPECT_EQ(w.ContentEditField->toPlainText(), QStringLiteral("メモ"));
    // A refused booking leaves the day page alone.
    EXPECT_TRUE(main->calls.isEmpty());

    // An account hidden since the window opened is said as hidden.
    Platform::recordedMessages().clear();
    // Hidden behind the open window's back. The menu still offers the account, so the booking has
    // to look at the book again and cannot rely on what was loaded at opening.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1"));
    // A valid amount now, so that the account is the only reason left to refuse.
    w.KingakuEditField->setText(QStringLiteral("100"));
    w.NyuryokuButton->click();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("選択された口座は、ほかで（同じ家計簿を開いている別のプログ"
                                                          "ラムなどで）非表示にされたため、記帳できませんでした。")});
    EXPECT_TRUE(vededRows().isEmpty());
}

// A booking the book refuses is one failure of one command: one box naming
// the command, with the book's reason in words and the database's own text
// after them, no tag of the program's.
TEST_F(EntryTest, AFailedBookingKeepsTheForm)
{
    // Each case damages the book in its own way and gives the reason expected in the box.
    const struct {
        const char *name;
        std::function<void()> refuse;
        QString reason;
    } cases[] = {
        {"a table that is gone", [] { execBook(QStringLiteral("DROP TABLE VededData")); },
         QStringLiteral("データのファイルに必要な表または列がありません（表「VededData」がありません）")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InputWindow &w = openNew();
        type(w.ContentEditField, QStringLiteral("文具"));
        type(w.KingakuEditField, QStringLiteral("450"));
        // Done only after the form is open and filled, so that the failure falls on the booking
        // and not on the opening.
        c.refuse();
        Platform::recordedMessages().clear();
        w.NyuryokuButton->click();
        // Lets queued events run before the boxes are counted, so that a second message arriving
        // late would be seen.
        QCoreApplication::processEvents();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
        // The message names the command that failed and the explanation gives the reason. They are
        // compared separately, as two fields of one box.
        EXPECT_EQ(shown[0].message, QStringLiteral("何らかの理由で家計データを追加できませんでした。"));
        EXPECT_EQ(shown[0].explanation, c.reason);
        EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("450"));
        EXPECT_EQ(w.ContentEditField->toPlainText(), QStringLiteral("文具"));
        EXPECT_TRUE(main->calls.isEmpty());
        w.close();
        // Destroys the closed window now if its deletion is deferred, since a case added to the
        // table would open another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Platform::recordedMessages().clear();
    }
}

// A booking on a full disk, paid in cash or by card (with its payment row):
// one box naming the command, the full disk said as full, the form kept;
// also where the disk has bytes left but no entry for the journal, which
// SQLite says as a file it cannot open.
TEST_F(EntryTest, ABookingOnAFullDiskIsOneBoxAndKeepsTheForm)
{
    const struct {
        const char *name;
        // Returns the open window, so both ways of opening can share the checks below.
        std::function<InputWindow &()> open;
    } cases[] = {
        {"in cash", [this]() -> InputWindow & { return openNew(); }},
        {"by card",
         []() -> InputWindow & {
             // The preset form, with the card and the amount 700 fixed in it; booking it has a
             // payment row to write as well.
             OpenInput(3, 2, 1, 0, 700, true);
             return *InputWindow::current();
         }},
    };
    using Taken = FullDisk::Taken;
    // Pairs an index into cases with what the disk lacks. The disk without a free entry is tried
    // in cash only.
    for (const auto &[which, taken] :
         {std::pair{0, Taken::Bytes}, std::pair{1, Taken::Bytes}, std::pair{0, Taken::Entries}}) {
        const auto &c = cases[which];
        SCOPED_TRACE(std::string(c.name) + (taken == Taken::Entries ? " / no entry left" : " / no byte left"));
        InputWindow &w = c.open();
        type(w.ContentEditField, QStringLiteral("文具"));
        // The preset form has its amount field disabled and keeps its 700; only the other form
        // takes 450.
        if (w.KingakuEditField->isEnabled())
            type(w.KingakuEditField, QStringLiteral("450"));
        // What has to survive is read back from the form, since the amount differs between the two
        // forms.
        const QString amount = w.KingakuEditField->text();
        const QString content = w.ContentEditField->toPlainText();
        const QStringList before = vededRows();
        {
            // The disk is full only within this block. The object goes out of scope before the
            // rows are read again below.
            FullDisk full(QFileInfo(operationDB::VededDB.databaseName()).absolutePath(), taken);
            if (!full.ok())
                GTEST_SKIP() << "no right to mount a file system here";
            Platform::recordedMessages().clear();
            w.NyuryokuButton->click();
            QCoreApplication::processEvents();
            const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
            ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
            EXPECT_EQ(shown[0].message, QStringLiteral("何らかの理由で家計データを追加できませんでした。"));
            // Only the beginning is compared; what follows the opening bracket is the database's
            // own wording.
            EXPECT_TRUE(
                shown[0].explanation.startsWith(QStringLiteral("ディスクの空きがなくなったため書き込めません（")))
                << shown[0].explanation.toStdString();
            // This holds for the preset form too, which closes only once its entry is booked.
            ASSERT_EQ(InputWindow::current(), &w);
            EXPECT_EQ(w.KingakuEditField->text(), amount);
            EXPECT_EQ(w.ContentEditField->toPlainText(), content);
        }
        EXPECT_EQ(vededRows(), before);
        EXPECT_TRUE(main->calls.isEmpty());
        Platform::recordedMessages().clear();
    }
}

// A book opened while its folder and file could not be written may only be
// read, and says so at 記帳; once they can be written again, the next press
// of 記帳 stores the entry, and it is there after the book is opened again.
TEST_F(EntryTest, AnEntryRefusedByABookOpenedReadOnlyIsStoredOnceTheFolderCanBeWritten)
{
    // Both names are taken while the book is open, because they are needed after it has been
    // closed.
    const QString file = operationDB::VededDB.databaseName();
    const QString folder = QFileInfo(file).absolutePath();
    operationDB::CloseKakeiboDB();
    // true makes the file and then the folder writable, false makes both immutable. The second is
    // tried only if the first succeeded, so a false result can mean that just the file was
    // changed.
    const auto writable = [&](bool on) { return Immutable::set(file, !on, false) && Immutable::set(folder, !on); };
    if (!writable(false)) {
        // Undoes whatever part of the attempt succeeded before the test is skipped; otherwise the
        // file could stay immutable and hinder its removal.
        writable(true);
        GTEST_SKIP() << "no immutable files here";
    }
    const bool opened = operationDB::OpenKakeiboDB(App.UserName);
    ASSERT_TRUE(opened || writable(true));
    InputWindow &w = openNew();
    type(w.ContentEditField, QStringLiteral("文具"));
    type(w.KingakuEditField, QStringLiteral("450"));
    // The user's press on the button, through the application's events.
    const auto press = [&w] {
        const QPointF at(5, 5);
        // The press carries the left button among the buttons held and the release none, as Qt
        // reports a real click. Both are sent to the button at a point inside it.
        QMouseEvent down(QEvent::MouseButtonPress, at, w.NyuryokuButton->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w.NyuryokuButton->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w.NyuryokuButton, &down);
        QApplication::sendEvent(w.NyuryokuButton, &up);
        QCoreApplication::processEvents();
    };
    Platform::recordedMessages().clear();
    press();
    // These checks are EXPECT and not ASSERT, so that a failure still goes on to the line that
    // makes the folder writable again.
    EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(vededRows().isEmpty());
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("450"));

    ASSERT_TRUE(writable(true));
    Platform::recordedMessages().clear();
    // The same window is pressed again with nothing retyped, so the entry that gets stored is the
    // one that was refused.
    press();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240305|4|1|1|1|450|文具|1|||")})
        << vededRows().join(u'\n').toStdString();
    w.closeWindow();
    // Closing and opening the book again shows that the row reached the file and was not merely
    // visible to the connection that wrote it.
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
    EXPECT_EQ(vededRows().size(), 1);
}

TEST_F(EntryTest, PresetEntryClosesOnlyAfterBooking)
{
    // Opens with the side, the account and the amount given, and these three cannot be changed in
    // the window.
    OpenInput(3, 2, 1, 0, 700, true);
    InputWindow &w = *InputWindow::current();
    EXPECT_TRUE(w.RBtnSyuuSi[0]->isChecked());
    EXPECT_FALSE(w.RBtnSyuuSi[0]->isEnabled());
    EXPECT_EQ(w.PMenuKouza->Text(), QStringLiteral("○○カード"));
    EXPECT_FALSE(w.PMenuKouza->isEnabled());
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("700"));
    EXPECT_FALSE(w.KingakuEditField->isEnabled());

    // Refused: stays open with its presets.
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1 WHERE HusaiID = 1"));
    // The card is hidden at this point, so the booking is refused and the window has to stay, with
    // the 700 still in it.
    w.NyuryokuButton->click();
    ASSERT_EQ(InputWindow::current(), &w);
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("700"));
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 0 WHERE HusaiID = 1"));
    // With the card back the same press books and closes the window, unlike a new entry without
    // presets, which is cleared and stays open.
    w.NyuryokuButton->click();
    EXPECT_EQ(InputWindow::current(), nullptr);
    EXPECT_EQ(vededRows().size(), 1);
}

TEST_F(EntryTest, DecimalModeJoinsAndSplitsWithTheSign)
{
    App.Gaika = true;
    struct Case {
        QString whole, hojo;
        std::optional<qint64> booked; // none: refused
    };
    // The second field holds two decimals and the book stores the joined number. "12" and "5" give
    // 12 * 100 + 50 = 1250, while "05" gives 1205. The sign covers both parts, so "-1" and "50"
    // give -(100 + 50) = -150. A typed "0" in the first field is booked as zero, but an empty one
    // with "0" beside it is refused.
    const QList<Case> cases{{"12", "5", 1250},  {"12", "05", 1205}, {"", "50", 50},
                            {"-1", "50", -150}, {"0", "", 0},       {"", "0", {}}};
    for (const Case &c : cases) {
        execBook(QStringLiteral("DELETE FROM VededData"));
        Platform::recordedMessages().clear();
        InputWindow &w = openNew();
        w.KingakuEditField->setText(c.whole);
        w.HojoEditField->setText(c.hojo);
        // Called directly, so that the action is tried whether or not the button is enabled.
        w.NyuryokuButton_Action();
        // Without a row the value is not valid, which is how a refusal is told from a booked zero.
        const QVariant amount = bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData"));
        if (!c.booked) {
            EXPECT_FALSE(amount.isValid()) << amount.toLongLong();
            EXPECT_EQ(shownMessages(), QStringList{kAmountLine});
        } else {
            EXPECT_EQ(amount.toLongLong(), *c.booked) << c.whole.toStdString() << "/" << c.hojo.toStdString();
        }
        w.closeWindow();
    }

    // A reversed entry opens with its sign and books back the same amount.
    execBook(QStringLiteral("DELETE FROM VededData"));
    // Here the account is debited and the item of class 4 credited, the reverse of an ordinary
    // expense. The window shows that as a negative expense, and 12345 splits into -123 and 45.
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 1, 4, 2, 12345);
    selectListRow(main->brauz, id);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("-123"));
    EXPECT_EQ(w.HojoEditField->text(), QStringLiteral("45"));
    w.NyuryokuButton->click();
    // The parts join again as -(123 * 100 + 45) = -12345, so the minus sign applies to the
    // decimals as well.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData")).toLongLong(), -12345);
}

TEST_F(EntryTest, ModifyingAnEntryKeepsItsMemosAndOrder)
{
    // The entry has things the form does not offer for editing, its two memos and the order 7, and
    // a date other than the page's. All of them have to come through the modification.
    const qint64 id = addVeded(QStringLiteral("20240301"), 4, 2, 1, 2, 3000, QStringLiteral("家賃"),
                               QStringLiteral("メモ1"), QStringLiteral("毎月の記帳（20240301000000）"), 7);
    selectListRow(main->brauz, id);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    EXPECT_EQ(w.IWSyuseiID, id);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("収入・支出の修正"));
    EXPECT_EQ(w.capST[2]->text(), QStringLiteral("金額を修正："));
    EXPECT_EQ(w.NyuryokuButton->text(), QStringLiteral("修正"));
    EXPECT_FALSE(w.CloseBtn->isHidden());
    EXPECT_TRUE(w.RBtnSyuuSi[1]->isChecked());
    // The stored item ID 2 is found by way of the hidden twin, at the index the visible menu has
    // selected.
    EXPECT_EQ(w.PMenuKakusiHimokuHiyo->List(w.PMenuHimokuHiyo->ListIndex()), QStringLiteral("2"));
    EXPECT_EQ(w.PMenuKouza->Text(), QStringLiteral("○○銀行"));
    EXPECT_EQ(w.ContentEditField->toPlainText(), QStringLiteral("家賃"));
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("3000"));
    // The colour before any edit, for comparison with the one after the amount has been changed.
    EXPECT_EQ(w.capST[2]->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
    EXPECT_EQ(w.palette().color(QPalette::Window), AppearanceModule::MainBackSyuseiColor);
    EXPECT_TRUE(w.NyuryokuButton->isEnabled());

    // Editing marks the amount caption; choosing items remembers nothing.
    const qint64 remembered = App.SelShiShutuKomoku;
    w.KingakuEditField->setText(QStringLiteral("3500"));
    EXPECT_EQ(w.capST[2]->palette().color(QPalette::WindowText), AppearanceModule::NenDeMojiColor);
    w.PMenuHimokuHiyo->setListIndex(0);
    // Items chosen while modifying must not become the default of the next new entry.
    EXPECT_EQ(App.SelShiShutuKomoku, remembered);

    w.NyuryokuButton->click();
    // Item and amount are the new ones, 1 and 3500. The date is still 20240301 and not that of the
    // page, and the account, memos and order are as before.
    EXPECT_EQ(vededRows(),
              QStringList{QStringLiteral("20240301|4|1|1|2|3500|家賃|1|メモ1|毎月の記帳（20240301000000）|7")});
    // The calls of a new booking, followed by one that selects the modified entry again by its ID.
    EXPECT_EQ(main->calls,
              (QStringList{"SaveDiary", "LoadDayFile", "OpenBrauz", QStringLiteral("SelSyusiVededID:%1").arg(id)}));
    // The flag has to be down again; left set, it would make the next opening a modification too.
    EXPECT_FALSE(main->BoolSyuseiSyusi());
    EXPECT_EQ(InputWindow::current(), nullptr);
}

TEST_F(EntryTest, ModifyOfAnEntryWithAHiddenItemIsLocked)
{
    const qint64 id = addVeded(QStringLiteral("20240301"), 4, 2, 1, 1, 800);
    // The item is hidden after the entry was made, so the entry refers to something the menu no
    // longer offers.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    selectListRow(main->brauz, id);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("削除された口座・費目に係る収入・支出の修正機能は実装されていません。")});
    EXPECT_TRUE(w.isLocked());
    EXPECT_FALSE(w.NyuryokuButton->isEnabled());
    EXPECT_FALSE(w.PMenuHimokuHiyo->isEnabled());
    EXPECT_FALSE(w.KingakuEditField->isEnabled());
    // The disabled button would swallow a click, so the action is called directly to show that the
    // lock itself stops the booking.
    w.NyuryokuButton_Action();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKamokuID FROM VededData")).toLongLong(), 2);
    // Leaving a locked window has to lower the flag as well, just as a finished modification does.
    w.CloseBtn->click();
    EXPECT_EQ(InputWindow::current(), nullptr);
    EXPECT_FALSE(main->BoolSyuseiSyusi());
}

TEST_F(EntryTest, TheTotalRowOpensANewEntry)
{
    // The total row carries -1 and is no entry. Even with the flag set, the window has to fall
    // back to a new one.
    selectListRow(main->brauz, -1);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    EXPECT_EQ(InputWindow::current()->IWSyuseiID, -1);
    EXPECT_EQ(InputWindow::current()->windowTitle(), QStringLiteral("収入・支出の記帳"));
}

TEST_F(EntryTest, BookWithoutIncomeItemsDisablesTheForm)
{
    // Hides all income items. The expense items are still there, yet the form as a whole is
    // disabled, the expense side included.
    execBook(QStringLiteral("UPDATE Syueki SET Sakujo = 1"));
    InputWindow &w = openNew();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "収入費目が設定されていません。\r「口座・費目…」メニューから収入費目の設定を行ってください。\r")});
    EXPECT_FALSE(w.ContentEditField->isEnabled());
    EXPECT_FALSE(w.PMenuKouza->isEnabled());
    EXPECT_FALSE(w.RBtnSyuuSi[1]->isEnabled());
    EXPECT_TRUE(w.HojoEditField->isEnabled());
    // This field is still enabled, so an amount can be put into it; that must not bring the button
    // back to life.
    w.HojoEditField->setText(QStringLiteral("5"));
    EXPECT_FALSE(w.NyuryokuButton->isEnabled());
}

TEST_F(EntryTest, CapitalOAppendsAZeroAtTheEnd)
{
    InputWindow &w = openNew();
    type(w.KingakuEditField, QStringLiteral("35"));
    // With the cursor in front, an ordinary letter would go in before the 3. The capital O becomes
    // a zero behind the 5 and gives 350, while the small o is entered as it is.
    w.KingakuEditField->setCursorPosition(0);
    type(w.KingakuEditField, QStringLiteral("O"));
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("350"));
    type(w.KingakuEditField, QStringLiteral("o"));
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("350o"));
}

TEST_F(EntryTest, PageMovesInNewModeDateTheNextEntry)
{
    InputWindow &w = openNew();
    // The states are optional: true or false is the window's decision for a menu item, and no
    // value means that it has left the item undecided.
    EntryWindows::MenuStates m;
    w.Event_EnableMenuItems(m);
    EXPECT_EQ(m.MNext, std::optional<bool>(true));
    EXPECT_EQ(m.EditSelAll, std::optional<bool>(true));
    // Nothing is selected in the new form, so there is nothing to copy.
    EXPECT_EQ(m.EditSpecialCopy, std::optional<bool>(false));
    // Moves the page from 20240305 to 20240312 while the window is open. The entry has to take the
    // date at the press of the button, not the one at opening.
    w._MNext_Action();
    w.KingakuEditField->setText(QStringLiteral("10"));
    w.NyuryokuButton->click();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Hiduke FROM VededData")).toString(), QStringLiteral("20240312"));
    w.closeWindow();

    const qint64 id = addVeded(QStringLiteral("20240301"), 4, 1, 1, 1, 10);
    selectListRow(main->brauz, id);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    EntryWindows::MenuStates mm;
    InputWindow::current()->Event_EnableMenuItems(mm);
    // While modifying, the window does not enable the page move at all, because the entry keeps
    // its own date.
    EXPECT_FALSE(mm.MNext.has_value());
}

// Needs neither a book nor a window, since positions are worked out from numbers alone. In the
// first line a window 286 wide at 124 ends at 410, 10 past the 400 given. The second fits 100 +
// 450 - 10 = 540, and the third 200 - 10 = 190 with 60 + 700 - 333 + 10 = 437.
TEST(EntryPlacement, InputWindowBesideTheMainWindow)
{
    EXPECT_EQ(EntryWindows::PlaceInputWindow(286, 333, 1440, 400, 60, 800, 700, 100), QPoint(124, 170));
    EXPECT_EQ(EntryWindows::PlaceInputWindow(286, 333, 1440, 100, 60, 450, 700, 100), QPoint(540, 170));
    EXPECT_EQ(EntryWindows::PlaceInputWindow(286, 333, 1440, 200, 60, 1100, 700, 100), QPoint(190, 437));
    EXPECT_EQ(EntryWindows::PlaceYobaraiWindow(350, 400, 1440, 100, 25, 450, 300, 0, 20), QPoint(560, 325));
    EXPECT_EQ(EntryWindows::PlaceYobaraiWindow(350, 400, 1440, 1000, 25, 450, 300, 0, 20), QPoint(642, 325));
    EXPECT_EQ(EntryWindows::PlaceYobaraiWindow(350, 400, 1440, 100, 25, 1010, 300, 30, 20), QPoint(120, 45));
}

TEST_F(EntryTest, InputOrderMovesTheRowsAndFocusCodesFollowTheFields)
{
    // Has to be set before opening, since the rows are laid out as the window is built. With 1 the
    // content comes first.
    App.intNyuryokuJunban = 1;
    InputWindow &w = openNew();
    EXPECT_EQ(w.capST[0]->y(), 76);
    EXPECT_EQ(w.ContentEditField->y(), 76);
    EXPECT_EQ(w.PMenuHimokuHiyo->y(), 146);
    EXPECT_EQ(w.HojoEditField->y(), 184);
    EXPECT_EQ(w.PMenuKouza->y(), 222);
    // The Tab order has to follow the moved rows: the account now comes directly after the amount.
    EXPECT_EQ(w.HojoEditField->nextInFocusChain(), w.PMenuKouza);

    // A widget receives the focus only in an active window, so the window is shown and activated
    // before the codes are read.
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.KingakuEditField->setFocus();
    EXPECT_EQ(App.whfocus, 4);
    w.ContentEditField->setFocus();
    EXPECT_EQ(App.whfocus, 3);
    w.ContentEditField->setPlainText(QStringLiteral("abc"));
    w.ContentEditField->selectAll();
    EntryWindows::MenuStates m;
    w.Event_EnableMenuItems(m);
    // Copying is possible now that text is selected; without a selection the same state is false.
    EXPECT_EQ(m.EditSpecialCopy, std::optional<bool>(true));
}

TEST_F(EntryTest, PageMoveCommandsReachTheFrontEntryWindow)
{
    // The menus are shared by the whole program. They are cleared here and again at the end, so
    // the test neither inherits items nor leaves its own behind.
    Kit::MenuModel &menus = Kit::menus();
    menus.clear();
    menus.addMenu(QStringLiteral("移動Menu"), QStringLiteral("移動"));
    menus.addItem(QStringLiteral("移動Menu"), QStringLiteral("MNext"), QStringLiteral("次日"), QStringLiteral("Cmd+]"),
                  false);
    menus.addMenu(QStringLiteral("各種設定Menu"), QStringLiteral("各種設定"));
    menus.addItem(QStringLiteral("各種設定Menu"), QStringLiteral("MsetItem"), QStringLiteral("口座&費目"));

    openNew();
    // Goes through the menu and not through the window's method, so it also shows that the command
    // finds its way to the open window.
    menus.choose(QStringLiteral("MNext"));
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2024, 3, 12));
    InputWindow::current()->closeWindow();

    // A modification keeps its page; messages name the menu as it reads now.
    const qint64 id = addVeded(QStringLiteral("20240301"), 4, 1, 1, 1, 10);
    selectListRow(main->brauz, id);
    main->setBoolSyuseiSyusi(true);
    OpenInput(-1, -1, -1, -1, -1, false);
    menus.choose(QStringLiteral("MNext"));
    // Still the 12th, to which the new entry's window moved the page above; the same command has
    // no effect during a modification.
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2024, 3, 12));
    // The caption comes from the menu item as it was added above, so a renamed item is also named
    // rightly in messages.
    EXPECT_EQ(EntryWindows::MsetItemCaption(), QStringLiteral("口座&費目"));
    InputWindow::current()->closeWindow();
    menus.clear();
}

TEST_F(EntryTest, AmountsBeyondTheRangeAreRefusedWithTheirMessage)
{
    // The expected line is built from the application's own text, with the line break that the
    // window puts after it.
    const QString limit = App.KingakuHanigaiMessage() + u'\n';
    // The first two are one beyond the limit of 999999999999999 on either side. The third passes
    // it only once the sum is worked out. The fourth does not fit into 64 bits at all, and the
    // last doubles the largest signed 64-bit number, so an unchecked product would overflow.
    for (const char *typed : {"1000000000000000", "-1000000000000000", "999999999999999+1", "99999999999999999999",
                              "9223372036854775807*2"}) {
        Platform::recordedMessages().clear();
        execBook(QStringLiteral("DELETE FROM VededData"));
        InputWindow &w = openNew();
        // Side, account and item are set in each round, because a new window opens on remembered
        // choices.
        w.RBtnSyuuSi[1]->click();
        w.PMenuKouza->setListIndex(0);
        w.PMenuHimokuHiyo->setListIndex(0);
        type(w.KingakuEditField, QString::fromLatin1(typed));
        w.NyuryokuButton->click();
        EXPECT_EQ(shownMessages(), QStringList{limit}) << typed;
        EXPECT_TRUE(vededRows().isEmpty()) << typed;
        // The text stays as typed, so the user can correct it.
        EXPECT_EQ(w.KingakuEditField->text(), QString::fromLatin1(typed));
        w.closeWindow();
    }
    // The largest amount is booked.
    InputWindow &w = openNew();
    w.RBtnSyuuSi[1]->click();
    w.PMenuKouza->setListIndex(0);
    w.PMenuHimokuHiyo->setListIndex(0);
    // Fifteen nines, exactly the limit: the bound itself is still allowed.
    type(w.KingakuEditField, QStringLiteral("999999999999999"));
    w.NyuryokuButton->click();
    EXPECT_EQ(vededRows(), QStringList{QStringLiteral("20240305|4|1|1|1|999999999999999||1|||")});
    w.closeWindow();

    // Decimal mode: the join never wraps to a negative or small amount.
    App.Gaika = true;
    Platform::recordedMessages().clear();
    execBook(QStringLiteral("DELETE FROM VededData"));
    InputWindow &d = openNew();
    d.RBtnSyuuSi[1]->click();
    d.PMenuKouza->setListIndex(0);
    d.PMenuHimokuHiyo->setListIndex(0);
    // Joined, the fields make 92233720368547758 * 100 + 8 = 9223372036854775808, one more than a
    // signed 64-bit number can hold. Without a check before the join it would wrap to a negative
    // amount.
    type(d.KingakuEditField, QStringLiteral("92233720368547758"));
    type(d.HojoEditField, QStringLiteral("08"));
    d.NyuryokuButton->click();
    EXPECT_EQ(shownMessages(), QStringList{App.KingakuHanigaiMessage() + u'\n'});
    EXPECT_TRUE(vededRows().isEmpty());
    d.closeWindow();
    // The mode is application-wide, so it is switched off again for whatever runs next.
    App.Gaika = false;
}
