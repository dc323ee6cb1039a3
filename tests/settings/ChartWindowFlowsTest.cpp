// The chart-of-accounts window driven as the user does: the Edit menu on the
// item editor's fields, the show/hide boxes clicked with the mouse, and cards
// added with their payment rules through the account editor.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "SettingsWindowFixture.h"
#include "platform/Clipboard.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Helpers for driving the window through the screen. The tests own no window: openShown hands out
// the current one, and the test closes it before opening the next.
class ChartWindowFlowsTest : public SettingsWindowTest {
protected:
    // Opens the window on the given tab, with hidden rows listed or not. It is shown and the
    // events are run before returning, so that the lists are laid out when a click is aimed at a
    // row's box.
    SettingKanjoKamokuWindow &openShown(bool showHidden, int tab)
    {
        MainOpeners::openers().openAccountSettings(showHidden, false, tab, true, 0, 0, false);
        SettingKanjoKamokuWindow &w = *SettingKanjoKamokuWindow::current();
        w.show();
        QApplication::processEvents();
        return w;
    }
    // A press on the box of a row, as the user's click lands.
    static void clickBox(Kit::ListBox *list, int row, int column)
    {
        // The press goes to the viewport, the widget inside the list that receives the mouse, at
        // the middle of the box's rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkBoxRect(row, column).center());
    }
    static bool menuEnabled(const char *name)
    {
        // The enabled states are worked out afresh here, so that the answer follows the present
        // focus and selection rather than those of the last refresh.
        Kit::menus().refresh();
        return Kit::menus().item(QLatin1String(name))->enabled();
    }
};

TEST_F(ChartWindowFlowsTest, BudgetFieldHasItsOwnFocusCodeForSelectAllAndCopy)
{
    // The menus are shared by the whole program. They are emptied first so that just these two
    // commands exist, and again at the end so that nothing is left for a later test.
    Kit::menus().clear();
    Kit::menus().addMenu(QStringLiteral("MenuEdit"), QStringLiteral("編集"));
    Kit::menus().addItem(QStringLiteral("MenuEdit"), QStringLiteral("EditSpecialCopy"), QStringLiteral("コピー"),
                         QStringLiteral("Cmd+C"), false);
    Kit::menus().addItem(QStringLiteral("MenuEdit"), QStringLiteral("EditSelAll"), QStringLiteral("すべてを選択"),
                         QStringLiteral("Cmd+A"), false);
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    // The editor is modal, so its step has to be queued before the button that opens it is
    // clicked; the checks inside run while that click is still waiting.
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKamokuWindow &>(d);
        e.show();
        // Qt gives keyboard focus to a field only in an active window, and the focus codes below
        // depend on it.
        e.activateWindow();
        e.TFKouzamei->setText(QStringLiteral("本代"));
        e.TFYosan->setText(QStringLiteral("1200"));
        const struct {
            // The two texts differ, so a command that acted on the wrong field would show in the
            // selection or the clipboard.
            QLineEdit *field, *other;
            qint64 code;
            QString text;
        } fields[] = {{e.TFYosan, e.TFKouzamei, EditKamokuWindow::kBudgetFocus, QStringLiteral("1200")},
                      {e.TFKouzamei, e.TFYosan, EditKamokuWindow::kNameFocus, QStringLiteral("本代")}};
        for (const auto &f : fields) {
            f.field->setFocus();
            f.field->deselect();
            // On the second pass the budget field still has "1200" selected from the first.
            // Without this the check that the other field is left alone would fail.
            f.other->deselect();
            // Activation can arrive through the event loop, and focus with it, so the events are
            // run before the code is read.
            QApplication::processEvents();
            EXPECT_EQ(App.whfocus, f.code);
            EXPECT_TRUE(menuEnabled("EditSelAll")) << f.code;
            EXPECT_FALSE(menuEnabled("EditSpecialCopy")) << f.code << ": nothing selected yet";
            EXPECT_TRUE(Kit::menus().choose(QStringLiteral("EditSelAll")));
            EXPECT_EQ(f.field->selectedText(), f.text) << f.code;
            EXPECT_TRUE(f.other->selectedText().isEmpty()) << f.code << ": the other field is left alone";
            EXPECT_TRUE(menuEnabled("EditSpecialCopy")) << f.code;
            // A marker: a copy that did nothing would leave "before" here and fail the next check.
            Platform::setClipboardText(QStringLiteral("before"));
            EXPECT_TRUE(Kit::menus().choose(QStringLiteral("EditSpecialCopy")));
            EXPECT_EQ(Platform::clipboardText(), f.text) << f.code;
        }
        // Focus in neither field: no code, so neither command acts.
        e.PBCancel->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(App.whfocus, -1);
        EXPECT_FALSE(e.canSelectAll());
        Platform::setClipboardText(QStringLiteral("before"));
        // Called directly, past the menu, to test the action itself: it returns true even with
        // nothing to copy, and the clipboard keeps the marker.
        EXPECT_TRUE(e._EditSpecialCopy_Action());
        EXPECT_EQ(Platform::clipboardText(), QStringLiteral("before"));
        e.PBCancel->click();
        return int(QDialog::Rejected);
    });
    w.TabPanel1->setCurrentIndex(1);
    w.BtnHiyoTuika->click();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(App.whfocus, -1) << "a closed editor leaves no focus code behind";
    Kit::menus().clear();
}

TEST_F(ChartWindowFlowsTest, ClickedBoxesHideAndShowRowsOfEveryList)
{
    struct ListCase {
        const char *table, *idColumn;
        int tab, checkColumn;
        Kit::ListBox *SettingKanjoKamokuWindow::*list;
        // Whether a click on the box must also refresh the main window: so for the two account
        // lists, not for the two item lists.
        bool refreshesMain;
    };
    const ListCase lists[] = {
        {"Sisan", "SisanID", 0, 6, &SettingKanjoKamokuWindow::LBSisan, true},
        {"Husai", "HusaiID", 0, 7, &SettingKanjoKamokuWindow::LBHusai, true},
        {"Syueki", "SyuekiID", 1, 4, &SettingKanjoKamokuWindow::LBSyueki, false},
        {"Hiyo", "HiyoID", 1, 5, &SettingKanjoKamokuWindow::LBHiyo, false},
    };
    // The two blocks depend on their order: the first hides a row and the second needs a hidden
    // row to show again.
    for (const ListCase &c : lists) {
        // Reads the flag from the book, not from the list: 1 is hidden, 0 is shown.
        const auto sakujo = [&c](qint64 id) {
            return bookValue(QStringLiteral("SELECT Sakujo FROM %1 WHERE %2 = ?")
                                 .arg(QLatin1String(c.table), QLatin1String(c.idColumn)),
                             {id})
                .toLongLong();
        };
        // Hidden rows not listed: the hidden row leaves the list.
        {
            SettingKanjoKamokuWindow &w = openShown(false, c.tab);
            Kit::ListBox *list = w.*c.list;
            const int before = list->ListCount();
            // Taken before the click, because row 0 is another row once this one has gone.
            const qint64 id = list->Cell(0, 0).toLongLong();
            const QString name = list->Cell(0, 2);
            // Zeroed after opening, so that only refreshes caused by the click are counted.
            main->calk = 0;
            // Another row is selected first, so that the -1 below shows the selection being
            // dropped.
            list->setListIndex(1);
            clickBox(list, 0, c.checkColumn);
            EXPECT_EQ(sakujo(id), 1) << c.table;
            EXPECT_EQ(list->ListCount(), before - 1) << c.table;
            EXPECT_FALSE(column(list, 2).contains(name)) << c.table;
            EXPECT_EQ(list->ListIndex(), -1) << c.table;
            EXPECT_EQ(main->calk > 0, c.refreshesMain) << c.table;
            w.close();
            // Carries out any deletion that closing put off, before the next window is opened.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Hidden rows listed: the same box shows it again.
        {
            SettingKanjoKamokuWindow &w = openShown(true, c.tab);
            Kit::ListBox *list = w.*c.list;
            // The hidden row is found by its ID, as its place in the list is not known beforehand.
            // An ID that is not listed gives -1, which the assertion stops before any cell is
            // read.
            const int row = int(column(list, 0).indexOf(
                QString::number(bookValue(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE Sakujo = 1")
                                              .arg(QLatin1String(c.idColumn), QLatin1String(c.table)))
                                    .toLongLong())));
            ASSERT_GE(row, 0) << c.table;
            // The box is the reverse of the flag: ticked means shown, so a hidden row starts
            // unticked.
            EXPECT_FALSE(list->CellCheck(row, c.checkColumn)) << c.table;
            const int count = list->ListCount();
            clickBox(list, row, c.checkColumn);
            EXPECT_EQ(sakujo(list->Cell(row, 0).toLongLong()), 0) << c.table;
            EXPECT_TRUE(list->CellCheck(row, c.checkColumn)) << c.table;
            EXPECT_EQ(list->ListCount(), count) << c.table;
            w.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(ChartWindowFlowsTest, CardsAddedWithTheirPaymentRules)
{
    struct Card {
        const char *name;
        bool rule;
        // Positions in the popups, not stored values: closing position 14 is stored as day 15, and
        // position 28, the month's end, as 32.
        int paying, closing, closingShift, payment;
        bool late;
        int paymentShift;
        const char *balance;
        // Kamoku, KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, HyojunKessaiDoniti,
        // KaisiZandaka (a debt negated), Sakujo, TukaID, KaisiHiduke (none: "00000000" as a number)
        const char *stored;
        const char *ruleText;
    };
    // In the first card, payment position 28 gives 32, and the late box adds 100, making 132. An
    // empty balance is stored as 0. The third card has its rule switched off, so its five rule
    // columns are -1 although its popups were set.
    const Card cards[] = {
        {"△△カード", true, 1, 14, 1, 28, true, 2, "50000", "△△カード|2|15|1|132|2|-50000|0|1|0",
         "15日締め 翌月末払い ○○銀行"},
        {"□□カード", true, 0, 28, 0, 9, false, 0, "", "□□カード|1|32|0|10|0|0|0|1|0", "末締め 翌月10日払い 財布"},
        {"借入", false, 1, 5, 2, 5, true, 1, "1200", "借入|-1|-1|-1|-1|-1|-1200|0|1|0", "-"},
    };
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    Kit::Script::push([&](QDialog &d) {
        auto &e = static_cast<EditKouzaWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("負債口座追加"));
        EXPECT_EQ(e.PMSiharaiKouza->ListCount(), 2) << "the shown asset accounts";
        // One editor takes all three cards: OK stores a card and stays open, so the Cancel
        // afterwards only closes it.
        for (const Card &c : cards) {
            e.TFKouzamei->setText(QString::fromUtf8(c.name));
            e.TFKaisiZandaka->setText(QString::fromUtf8(c.balance));
            e.CBSiharaiKouza->setChecked(c.rule);
            e.PMSiharaiKouza->setListIndex(c.paying);
            e.PMSimebi->setListIndex(c.closing);
            e.PMDonitiSime->setListIndex(c.closingShift);
            e.PMKessaibi->setListIndex(c.payment);
            e.CBSimebiTukiOkure->setChecked(c.late);
            e.PMDonitiKessai->setListIndex(c.paymentShift);
            e.PBOK->click();
            // Ready for the next card: the form and the rule's popups start over.
            EXPECT_TRUE(e.TFKouzamei->text().isEmpty()) << c.name;
            for (Kit::PopupMenu *p : {e.PMSiharaiKouza, e.PMSimebi, e.PMDonitiSime, e.PMKessaibi, e.PMDonitiKessai})
                EXPECT_EQ(p->ListIndex(), 0) << c.name;
            // Unlike the popups, the rule's box keeps its setting for the next card.
            EXPECT_EQ(e.CBSiharaiKouza->isChecked(), c.rule) << c.name;
        }
        e.PBCancel->click();
        return int(QDialog::Rejected);
    });
    w.BtnHusaiTuika->click();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    QSqlQuery q(operationDB::VededDB);
    // Joining with || gives NULL if any column is NULL, so a column left unset would also fail the
    // comparison. The IDs above 2 leave out the two cards already in the book.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT Kamoku || '|' || KessaiKouzaID || '|' || HyojunSimeBi || '|' || HyojunSimeDoniti || '|' || "
        "HyojunKessaiBi || '|' || HyojunKessaiDoniti || '|' || KaisiZandaka || '|' || Sakujo || '|' || TukaID || "
        "'|' || KaisiHiduke, Junban FROM Husai WHERE HusaiID > 2 ORDER BY HusaiID")));
    QStringList stored;
    QList<qint64> order;
    while (q.next()) {
        stored << q.value(0).toString();
        order << q.value(1).toLongLong();
    }
    QStringList expected;
    for (const Card &c : cards)
        expected << QString::fromUtf8(c.stored);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(order, (QList<qint64>{3, 4, 5})) << "each after the last";

    // The window's list shows them in order with their rules.
    ASSERT_EQ(w.LBHusai->ListCount(), 5);
    for (int i = 0; i < 3; ++i) {
        // Rows 0 and 1 are the earlier cards, so the added ones start at row 2.
        EXPECT_EQ(w.LBHusai->Cell(2 + i, 2), QString::fromUtf8(cards[i].name));
        EXPECT_EQ(w.LBHusai->Cell(2 + i, 6), QString::fromUtf8(cards[i].ruleText));
    }
    // The count is not zeroed in this test, so 3 also means that opening the window added nothing
    // to it.
    EXPECT_EQ(main->calk, 3) << "the balance panel follows each card";
}

} // namespace
