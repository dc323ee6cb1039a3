// The entry windows, the recurring editors and the templates with each read
// of their command failing once in turn, and with their commit held off by
// another program reading the book: what they store is the intact run's, or
// nothing, said in one box.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <memory>

#include "RecurringFixture.h"
#include "support/HeldCommit.h"
#include "support/PressedLabel.h"
#include "support/ReadSweep.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The transactions and their outstanding payments, as one text.
QString bookedText()
{
    // An empty VededData puts "(none)" at the head, so a book without transactions still gives a
    // text that is not empty. Payment lines are added after it either way.
    QStringList out = EntryTest::bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong() > 0
                          ? QStringList()
                          : QStringList{QStringLiteral("(none)")};
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                          "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2, Junban FROM VededData "
                          "ORDER BY VededDataID"));
    while (q.next()) {
        // The cells follow the column order of the SELECT above, and the 12 is its number of
        // columns, so the two have to be changed together.
        QStringList cells;
        for (int i = 0; i < 12; ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    // Transaction lines leave out VededDataID, but payment lines begin with it, so a payment tied
    // to another transaction changes the text.
    q.exec(QStringLiteral(
        "SELECT VededDataID, SiharaiHiduke, SiharaiKingaku, SiharaiSisanID, HensaiHusaiID FROM SiharaiMisai "
        "ORDER BY VededDataID"));
    // The "pay " prefix keeps a payment line from passing for a transaction line.
    while (q.next())
        out << QStringLiteral("pay ") + q.value(0).toString() + u'|' + q.value(1).toString() + u'|' +
                   q.value(2).toString() + u'|' + q.value(3).toString() + u'|' + q.value(4).toString();
    return out.join(u'\n');
}

// Takes every column of Teiki, counted from the record itself, so a column added to the table
// enters the comparison without a change here. The order by TeikiID keeps two readings of the same
// rows equal, and an empty table gives an empty text.
QString teikiText()
{
    QStringList rows;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT * FROM Teiki ORDER BY TeikiID"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

} // namespace

// Gives the sweeps a card whose bookings write payments, one check that runs a command through
// both kinds of failure, and a clean-up that serves as tearDown for each command here.
class EntryReadSweep : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        // A card with a paying account, so that a booking on it writes its
        // payment row as well.
        execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                                "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    }

    void expectSweep(const ReadSweep::Command &c)
    {
        // The summary is wanted only for failedRuns: a sweep in which no run failed would show
        // nothing about failures, so it must not pass.
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.failedRuns, 0);
        // Another program reading the book across the command's commit.
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }

    static void closeAll()
    {
        // A script begun in setUp may still be active, for instance when its editor did not open.
        // It is ended first, so that the next run can begin its own.
        if (Kit::Script::active())
            Kit::Script::end();
        closeEntryWindows();
        if (TeikiWindow *w = TeikiWindow::current())
            w->close();
        if (YokuaruWindow *w = YokuaruWindow::current())
            w->close();
        // Deferred deletions normally wait for the event loop. Sending them here destroys closed
        // windows that delete themselves that way before the next run opens new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(EntryReadSweep, TheIncomeAndExpenseWindowBooksAndModifiesWholeOrNotAtAll)
{
    // Add: an expense on the card.
    ReadSweep::Command add;
    // The five -1 and the false ask for a form without presets. The modification below makes the
    // same call; what turns it into one is the selected row and the flag set before it.
    add.setUp = [] {
        EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow &w = *InputWindow::current();
        w.PMenuHimokuHiyo->setListIndex(2);
        w.PMenuKouza->setListIndex(3); // ○○カード
        w.ContentEditField->setPlainText(QStringLiteral("昼食"));
        w.KingakuEditField->setText(QStringLiteral("1200"));
    };
    // The window is looked up at the press and not captured, since setUp opens one for each run.
    add.run = [] { InputWindow::current()->NyuryokuButton->click(); };
    add.result = bookedText;
    add.tearDown = closeAll;
    add.failureWords = QStringLiteral("追加できませんでした");
    expectSweep(add);

    // Modify: the stored entry moved onto the card with another amount.
    const qint64 id = addVeded(QStringLiteral("20240301"), 4, 2, 1, 2, 3000, QStringLiteral("家賃"),
                               QStringLiteral("m1"), QStringLiteral("m2"), 7);
    ReadSweep::Command modify;
    modify.setUp = [this, id] {
        // The row and the flag have to be in place before OpenInput, which decides between a new
        // entry and a modification as it opens.
        selectListRow(main->brauz, id);
        main->setBoolSyuseiSyusi(true);
        EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow &w = *InputWindow::current();
        // Only account and amount are changed. The item, the text, both memos and the order 7 stay
        // as stored, and bookedText holds them too, so losing one in a failed run would show.
        w.PMenuKouza->setListIndex(3);
        w.KingakuEditField->setText(QStringLiteral("3500"));
    };
    modify.run = [] { InputWindow::current()->NyuryokuButton->click(); };
    modify.result = bookedText;
    modify.tearDown = closeAll;
    modify.failureWords = QStringLiteral("修正できませんでした");
    expectSweep(modify);
}

TEST_F(EntryReadSweep, TheTransferWindowBooksAndModifiesWholeOrNotAtAll)
{
    ReadSweep::Command add;
    // The paying side is the card, so this transfer starts from a liability, unlike the stored one
    // further down, which runs between two assets.
    add.setUp = [] {
        EntryWindows::OpenYobarai();
        InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
        w.MotoPopupMenu->setListIndex(3); // ○○カード
        w.SakiPopupMenu->setListIndex(0); // 財布
        w.GakuEditField->setText(QStringLiteral("2000"));
    };
    add.run = [] { InPutYobaraiWindow::current()->OKBtn->click(); };
    add.result = bookedText;
    add.tearDown = closeAll;
    add.failureWords = QStringLiteral("追加できませんでした");
    expectSweep(add);

    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"));
    ReadSweep::Command modify;
    modify.setUp = [this, id] {
        // The transfer window has its own list and its own flag. As with the other window, both
        // are set before opening.
        selectListRow(main->idou, id);
        main->setBoolSyuseiIdou(true);
        EntryWindows::OpenYobarai();
        // Both accounts stay as loaded, asset 2 debited and asset 1 credited; only the amount goes
        // from 3000 to 5000.
        InPutYobaraiWindow::current()->GakuEditField->setText(QStringLiteral("5000"));
    };
    modify.run = [] { InPutYobaraiWindow::current()->OKBtn->click(); };
    modify.result = bookedText;
    modify.tearDown = closeAll;
    modify.failureWords = QStringLiteral("修正できませんでした");
    expectSweep(modify);
}

// The recurring editors open from the recurring entries window and save: the
// opening's reads count as the command's.
TEST_F(EntryReadSweep, TheRecurringEditorsStoreWholeOrNotAtAll)
{
    // One entry for each of the two lists, so that row 0 exists in both for the modify and double
    // click cases.
    addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"));
    addTeiki(10, 0, 1, 2, 1, 1, 2000);
    struct Case {
        const char *name;
        bool transfer;
        bool modify;
        bool doubleClick = false; // the list's double click instead of the button
    };
    // The double click cases are modifications as well, since they need a selected row to open.
    const QList<Case> cases{
        {"income and expense, add", false, false},
        {"income and expense, modify", false, true},
        {"transfer, add", true, false},
        {"transfer, modify", true, true},
        {"income and expense, double click", false, true, true},
        {"transfer, double click", true, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [k] {
            // Index -1 clears the selection, which makes the button open an empty editor; index 0
            // opens the stored entry.
            TeikiWindow::Open();
            TeikiWindow &w = *TeikiWindow::current();
            (k.transfer ? w.RegularIdouListBox : w.RegularListBox)->setListIndex(k.modify ? 0 : -1);
            // The step is pushed before the run because the run's own call opens the editor, and
            // the step fills it in and presses its button from within that call.
            Kit::Script::begin();
            if (k.transfer)
                Kit::Script::push(idouStep([k](InPutTeikiYobaraiWindow &e) {
                    if (!k.modify) {
                        e.MotoPopupMenu->setListIndex(3); // ○○カード
                        e.SakiPopupMenu->setListIndex(0);
                    }
                    e.kingakuEditField->setText(QStringLiteral("2500"));
                    e.OKBtn->click();
                    // A refused save leaves the editor open. It is closed here so that the run can
                    // come to its end; after a stored entry it is no longer the current one and is
                    // left alone.
                    if (InPutTeikiYobaraiWindow::current() == &e)
                        e.CloseBtn->click();
                }));
            else
                Kit::Script::push(syusiStep([k](InputTeikiSyusiWindow &e) {
                    if (!k.modify) {
                        // The side comes before the item, because changing it fills the item menu
                        // anew and an index chosen earlier would be lost.
                        e.RBtnSyuuSi[1]->setChecked(true);
                        e.PMenuHimoku->setListIndex(1);
                        e.SelBankPopUpMenu->setListIndex(3); // ○○カード
                    }
                    e.KingakuEditField->setText(QStringLiteral("1800"));
                    e.NyuryokuButton->click();
                    // As in the transfer step, only an editor that outlived its save is closed.
                    if (InputTeikiSyusiWindow::current() == &e)
                        e.ShuryoButton->click();
                }));
        };
        c.run = [k] {
            TeikiWindow &w = *TeikiWindow::current();
            // doubleClick is asked first, since those cases have modify set too and would
            // otherwise go through the button.
            if (k.doubleClick && k.transfer)
                w.RegularIdouListBox_DoubleClick();
            else if (k.doubleClick)
                w.RegularListBox_DoubleClick();
            else
                pressLabel(k.transfer ? w.OpenInputIdouButton : w.OpenInputButton);
        };
        // result() is taken after each run only, the intact one first.
        auto intact = std::make_shared<QString>();
        // The untouched state is read with teikiText and not through result, which would take the
        // text before the run for the intact one.
        c.nothing = teikiText;
        // The first call stores its text in intact and later calls leave it alone. Each case makes
        // a new pointer, so no case is compared with the entry of another.
        c.result = [intact] {
            const QString text = teikiText();
            if (intact->isNull())
                *intact = text;
            return text;
        };
        c.tearDown = closeAll;
        // A failure names the editor, whether its opening met it
        // ("毎月の収入・支出（追加）の画面を開けませんでした。") or its save
        // ("定期収入・支出の設定データを登録できませんでした。").
        c.failureWords = k.transfer ? QStringLiteral("入出金") : QStringLiteral("収入・支出");
        // The entry stored, and the list that could not be read again after
        // it not shown: said once, as an entry that was stored.
        const QString stored = (k.transfer ? QStringLiteral("毎月の入出金") : QStringLiteral("定期収入・支出")) +
                               QStringLiteral("の設定データを") +
                               (k.modify ? QStringLiteral("修正しました。") : QStringLiteral("登録しました。")) +
                               QStringLiteral("一覧を読み込めなかったため、表示できませんでした。");
        // Accepts a failure after the save: exactly one box, with this text and no other, and the
        // table as the intact run left it. For a modified transfer the box reads
        // 毎月の入出金の設定データを修正しました。 followed by the sentence about the list.
        c.alsoSound = [intact, stored](const QString &result, const QStringList &boxes) {
            return boxes == QStringList{stored} && result == *intact;
        };
        expectSweep(c);
    }
}

TEST_F(EntryReadSweep, ATemplateIsBookedOnThePageDateWholeOrNotAtAll)
{
    // Asserted, because the run needs a row 0 in the list to double click.
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 3, 800, 2, 1, 800, QStringLiteral("昼食"), 0));
    ReadSweep::Command c;
    c.setUp = [] {
        YokuaruWindow::Open();
        YokuaruWindow::current()->LBYokuaruSyusi->setListIndex(0);
    };
    c.run = [] { YokuaruWindow::current()->LBYokuaruSyusi_DoubleClick(); };
    c.result = bookedText;
    c.tearDown = closeAll;
    c.failureWords = QStringLiteral("記帳できませんでした");
    expectSweep(c);
}

// ▼, Return and a double click book the selected templates on the page date
// in one transaction: all of them, or none, said once.
TEST_F(EntryReadSweep, SeveralTemplatesAreBookedTogetherOrNotAtAll)
{
    // The first two templates go to the income and expense list and the third, between two
    // accounts, to the transfer list. Hence the counts 3, 2 and 1 in the cases below.
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 3, 800, 2, 1, 800, QStringLiteral("昼食"), 0));
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 1, 300, 1, 1, 300, QStringLiteral("朝食"), 0));
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(1, 1, 5000, 1, 2, 5000, QStringLiteral("引き出し"), 0));
    struct Case {
        const char *command;
        std::function<void(YokuaruWindow &)> run;
        int booked;
    };
    const QList<Case> cases{
        {"YokuaruWindow.PaseteButton", [](YokuaruWindow &w) { w.PaseteButton_MouseDown(); }, 3},
        {"LBYokuaruSyusi Return", [](YokuaruWindow &w) { w.LBYokuaruSyusi_KeyDown(QStringLiteral("\r")); }, 2},
        {"LBYokuaruIdou Return", [](YokuaruWindow &w) { w.LBYokuaruIdou_KeyDown(QStringLiteral("\r")); }, 1},
        {"LBYokuaruIdou double click",
         [](YokuaruWindow &w) {
             // Narrows the selection that setUp made in this list to its first row, as a double
             // click on that row would.
             w.LBYokuaruIdou->setListIndex(0);
             w.LBYokuaruIdou_DoubleClick();
         },
         1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        ReadSweep::Command c;
        c.setUp = [] {
            YokuaruWindow::Open();
            YokuaruWindow &w = *YokuaruWindow::current();
            // All rows of both lists are selected in each case, so a Return that also booked the
            // other list's rows would give 3 and not 2 or 1.
            w.LBYokuaruSyusi->SelectAllRows();
            w.LBYokuaruIdou->SelectAllRows();
            App.whfocus = 57;
        };
        c.run = [k] { k.run(*YokuaruWindow::current()); };
        c.result = bookedText;
        c.tearDown = closeAll;
        c.failureWords = QStringLiteral("記帳できませんでした");
        ReadSweep::Summary s;
        // Sweep is called directly and not through expectSweep, because the intact result is
        // needed for the count below.
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        // Each text is counted with the bars that bookedText puts around the Naiyo cell. Return in
        // the income and expense list gives 1 + 1 + 0 = 2.
        EXPECT_EQ(s.intactResult.count(QStringLiteral("|昼食|")) + s.intactResult.count(QStringLiteral("|朝食|")) +
                      s.intactResult.count(QStringLiteral("|引き出し|")),
                  k.booked)
            << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

// The transfer window's accounts, changed with an amount typed, show the
// balances the transfer leaves; the recurring editor's 収入／支出 fills its
// items anew. With each read failing once in turn: the intact run's balances
// or items, or, said once, no balances and the items of the side kept.
TEST_F(EntryReadSweep, TheTransfersAccountsAndTheRecurringSideShowTheirFiguresOrSayOnce)
{
    // Gives the side and its items as one text: "1:" and the item names for expense, "0:" and the
    // names for income. A side that changed without its items would therefore show.
    const auto items = [](const InputTeikiSyusiWindow &e) {
        QStringList names;
        for (int i = 0; i < e.PMenuHimoku->ListCount(); ++i)
            names << e.PMenuHimoku->List(i);
        return QString::number(e.RBtnSyuuSi[1]->isChecked()) + u':' + names.join(u',');
    };
    // Shared between setUp, the act, the result and alsoSound, which are separate closures and
    // hand their texts on only through these two.
    auto shown = std::make_shared<QString>(), before = std::make_shared<QString>();
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<void()> act;
    } cases[] = {
        {"the paying account", [] { EntryWindows::OpenYobarai(); },
         [] { InPutYobaraiWindow::current()->MotoPopupMenu->setListIndex(3); }}, // ○○カード
        {"the receiving account", [] { EntryWindows::OpenYobarai(); },
         [] { InPutYobaraiWindow::current()->SakiPopupMenu->setListIndex(4); }}, // △△ローン
        {"the recurring entry's side", [] { TeikiWindow::Open(); },
         [items, shown, before] {
             Kit::Script::begin();
             Kit::Script::push(syusiStep([items, shown, before](InputTeikiSyusiWindow &e) {
                 *before = items(e);
                 // Presses whichever side is not checked, so the step works whatever side the
                 // editor opens on.
                 e.RBtnSyuuSi[e.RBtnSyuuSi[1]->isChecked() ? 0 : 1]->click();
                 *shown = items(e);
                 // Closed without saving: this case is about what the editor shows.
                 e.ShuryoButton->click();
             }));
             TeikiWindow::current()->OpenInputSyusi();
         }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        // Comparing with a string_view compares the characters, not the pointers. The name has to
        // stay the same as in the table above.
        const bool transfer = k.name != std::string_view("the recurring entry's side");
        c.setUp = [&k, transfer, shown, before] {
            // Cleared for each run, so that an editor that never opened leaves an empty text,
            // which counts as nothing shown, and not the text of the run before.
            shown->clear();
            before->clear();
            k.open();
            // The amount is typed before the account changes, since the balances shown are those
            // the transfer of this amount leaves.
            if (transfer)
                InPutYobaraiWindow::current()->GakuEditField->setText(QStringLiteral("2000"));
        };
        c.run = [&k, transfer, shown] {
            k.act();
            // The recurring case has already filled shown from within its step.
            if (!transfer)
                return;
            const InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
            QStringList rows;
            // A list without rows gives an empty text, the same as nothing below.
            for (int r = 0; r < w.LBJikkougo->ListCount(); ++r) {
                QStringList cells;
                for (int col = 0; col < 5; ++col)
                    cells << w.LBJikkougo->Cell(r, col);
                rows << cells.join(u'|');
            }
            *shown = rows.join(u'\n');
        };
        c.result = [shown] { return *shown; };
        c.nothing = [] { return QString(); };
        c.tearDown = closeAll;
        // Holds only for the recurring editor, since before stays empty in the transfer cases: one
        // box, and the side and items exactly as they were before the press.
        c.alsoSound = [before](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 && !before->isEmpty() && r == *before;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        // At least one failure has to end with nothing shown; otherwise the sweep never reached
        // that outcome.
        EXPECT_GT(s.nothingRuns, 0);
    }
}
