// Presses, double clicks, selection and focus on the day lists, on a shown
// window with two entries (rows 0 and 1, total row 2) and two transfers.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "MainWindowFixture.h"
#include "platform/Keyboard.h"
#include "ui/common/AllPurposeAnswerWindow.h"

namespace {

// Drives the two visible day lists and the diary field of a real main window and checks which
// window a press would open, with which modify flag, and what ends up selected. The fixture swaps
// the openers for lambdas that append a line of text to one list, so a test compares that list
// instead of looking for windows. Steps inside a test share the window, the pending click and the
// modify flags, so they depend on their order: the record is cleared and the click timeout run by
// hand between them.
class DayPageInputTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString day = QStringLiteral("20240515");
        // IDs follow the order of insertion, and the row numbers in the tests rest on them: the
        // entries list shows ID 1 in row 0 and ID 3 in row 1, the transfers list ID 2 in row 0 and
        // ID 4 in row 1.
        addEntry(day, 4, 1, 1200, 1, 1, QStringLiteral("昼食"));  // ID 1
        addEntry(day, 1, 1, 5000, 1, 2, QStringLiteral("引出"));  // ID 2, transfer
        addEntry(day, 1, 2, 90000, 3, 1, QStringLiteral("給料")); // ID 3
        addEntry(day, 2, 1, 3000, 1, 2, QStringLiteral("返済"));  // ID 4, transfer
        MainOpeners::Slots &o = MainOpeners::openers();
        // The modify flag is no argument of the opener, so it is read from the current window at
        // the moment of the call. The recorded text thus shows whether the flag was already set
        // when the window would open.
        o.openInput = [this](qint64 a, qint64 b, qint64 c, qint64 d, qint64 e, bool close) {
            const MainWindow *w = MainWindow::current();
            opened << QStringLiteral("input %1 %2 %3 %4 %5 %6 modify=%7")
                          .arg(a)
                          .arg(b)
                          .arg(c)
                          .arg(d)
                          .arg(e)
                          .arg(close)
                          .arg(w->BoolSyuseiSyusi);
        };
        o.openYobarai = [this] {
            opened << QStringLiteral("yobarai modify=%1").arg(MainWindow::current()->BoolSyuseiIdou);
        };
        o.closeInput = [this] { opened << QStringLiteral("close input"); };
        o.closeYobarai = [this] { opened << QStringLiteral("close yobarai"); };
    }
    QStringList opened;
};

// Must match the text built by the openInput lambda in SetUp: five times -1, close as 0 and the
// modify flag as 0.
const QString kNewInput = QStringLiteral("input -1 -1 -1 -1 -1 0 modify=0");

TEST_F(DayPageInputTest, DoubleClickOnEmptySpaceOpensANewEntry)
{
    MainWindow &w = openShown();
    Kit::ListBox *v = w.BrauzHyojiListBox;
    Kit::ListBox *t = w.IdouListBox;

    // Two presses on empty space within the interval.
    w.BoolSyuseiSyusi = true;
    press(v, emptySpace(v));
    EXPECT_TRUE(w.Bclick);
    EXPECT_TRUE(w.clickTimer->isActive());
    EXPECT_EQ(w.clickTimer->interval(), 300);
    press(v, emptySpace(v));
    // The flag was true before the presses, so modify=0 shows that the double click clears it
    // before opening.
    EXPECT_EQ(opened, QStringList{kNewInput});
    EXPECT_FALSE(w.Bclick);

    // The interval runs out between them: the second press is a first one.
    opened.clear();
    App.IntDblClick = 150;
    press(v, emptySpace(v));
    // Runs the timeout by hand, so the pending click ends without a real wait of 150 ms.
    w.clickTimer_Action();
    press(v, emptySpace(v));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(w.Bclick);
    EXPECT_EQ(w.clickTimer->interval(), 150);
    w.clickTimer_Action();

    // A press on a row selects it, so the second press opens nothing and the
    // click stays pending.
    press(v, rowPoint(v, 0));
    press(v, emptySpace(v));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(w.Bclick);
    w.clickTimer_Action();

    // One pending click for both lists: the second press on the transfers
    // opens a new transfer.
    press(v, emptySpace(v));
    press(t, emptySpace(t));
    EXPECT_EQ(opened, QStringList{QStringLiteral("yobarai modify=0")});
}

TEST_F(DayPageInputTest, DoubleClickOnRowsModifiesExactlyOneEntry)
{
    MainWindow &w = openShown();
    Kit::ListBox *v = w.BrauzHyojiListBox;
    Kit::ListBox *t = w.IdouListBox;

    // The entry window is closed first, so that it opens again on the row.
    doubleClick(v, rowPoint(v, 1));
    // The numbers are the same as for a new entry; in this record just the preceding close and
    // modify=1 tell a modification apart. The row itself is found in the hidden list, checked
    // next.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("close input"), QStringLiteral("input -1 -1 -1 -1 -1 0 modify=1")}));
    EXPECT_EQ(w.BrauzListBox->ListIndex(), 1);

    // The total row opens nothing.
    opened.clear();
    // The double click above left the flag set. Without this reset the check below could not tell
    // whether the total row had touched it.
    w.BoolSyuseiSyusi = false;
    // Ends any click still pending, so that the next double click starts with a first press.
    w.clickTimer_Action();
    doubleClick(v, rowPoint(v, 2));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(w.BoolSyuseiSyusi);

    w.clickTimer_Action();
    doubleClick(t, rowPoint(t, 1));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("close yobarai"), QStringLiteral("yobarai modify=1")}));

    // Several transfers selected, or none: no modification.
    opened.clear();
    w.BoolSyuseiIdou = false;
    t->setSelected(0, true);
    t->setSelected(1, true);
    // Calls the handler directly, because real presses would change the selection prepared here.
    w.IdouListBox_DoubleClick();
    EXPECT_TRUE(opened.isEmpty());
    t->DeselectAll();
    w.IdouListBox_DoubleClick();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(w.BoolSyuseiIdou);

    // A double click on the transfers' empty space is a new transfer.
    w.clickTimer_Action();
    doubleClick(t, emptySpace(t));
    EXPECT_EQ(opened, QStringList{QStringLiteral("yobarai modify=0")});
}

TEST_F(DayPageInputTest, ShiftCommandPressAsksTheInterval)
{
    MainWindow &w = openShown();
    struct Case {
        QString answer; // empty: Cancel
        qint64 interval;
        bool refused;
    };
    // The order matters, as the interval carries over from case to case: 250.9 is cut to 250, and
    // the refused answers and Cancel after it must leave that 250 in place. 100 and 1000 are the
    // accepted limits, 99 and 1001 the first values outside them.
    const Case cases[] = {{QStringLiteral("1000"), 1000, false},
                          {QStringLiteral("100"), 100, false},
                          {QStringLiteral("250.9"), 250, false},
                          {QStringLiteral("1001"), 250, true},
                          {QStringLiteral("99"), 250, true},
                          {QStringLiteral("abc"), 250, true},
                          {QString(), 250, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        Platform::recordedMessages().clear();
        QString asked, preset;
        // The answer is queued before the press, since the dialog runs inside the press call. That
        // is also why the lambda may hold references to the locals of this pass.
        Kit::Script::push([&](QDialog &d) {
            auto &a = static_cast<AllPurposeAnswerWindow &>(d);
            asked = a.QuestionStaticText->text();
            preset = a.AnswerEditField->text();
            if (c.answer.isEmpty()) {
                a.CancelButton->click();
            } else {
                a.AnswerEditField->setText(c.answer);
                a.OKButton->click();
            }
            return d.result();
        });
        const qint64 before = App.IntDblClick;
        {
            // The modifiers are given twice, as held keys and in the mouse event itself. The block
            // releases the held keys before the checks. On macOS Qt reports the Command key as
            // ControlModifier.
            Platform::HeldKeys keys(Qt::ShiftModifier | Qt::ControlModifier);
            press(w.IdouListBox, emptySpace(w.IdouListBox), Qt::ShiftModifier | Qt::ControlModifier);
        }
        EXPECT_EQ(asked, QStringLiteral("　ダブルクリックの間隔を設定します。単位はミリ秒です。(100-1000)"));
        EXPECT_EQ(preset, QString::number(before));
        EXPECT_EQ(App.IntDblClick, c.interval);
        EXPECT_EQ(shownMessages(), c.refused ? QStringList{QStringLiteral("設定中止します。")} : QStringList());
        EXPECT_FALSE(w.Bclick) << "the press is not counted as a click";
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
}

TEST_F(DayPageInputTest, TheHiddenListFollowsTheVisibleSelection)
{
    // A third entry makes rows 0 to 2 with the total in row 3, so two entries can be selected
    // together.
    addEntry(QStringLiteral("20240515"), 4, 2, 800, 1, 1, QStringLiteral("電気"));
    MainWindow &w = openShown();
    Kit::ListBox *v = w.BrauzHyojiListBox;
    Kit::ListBox *h = w.BrauzListBox;
    ASSERT_EQ(v->ListCount(), 4);

    v->setSelected(1, true);
    v->setSelected(2, true);
    EXPECT_EQ(h->selectedRowList(), (QList<int>{1, 2}));
    // Unlike setSelected, which added rows 1 and 2 to one another, setListIndex replaces the whole
    // selection, and the hidden list has to drop row 2 as well.
    v->setListIndex(1);
    EXPECT_EQ(h->selectedRowList(), QList<int>{1});
    v->DeselectAll();
    EXPECT_EQ(h->SelCount(), 0);

    // The diary taking the focus leaves the commands no entry; the visible
    // highlight stays.
    App.whfocus = 1;
    v->setListIndex(0);
    w.BtnCheck();
    EXPECT_EQ(w.DeleteButton->text(), QStringLiteral("×"));
    w.NikkiField_GotFocus();
    EXPECT_EQ(App.whfocus, 2);
    EXPECT_EQ(h->SelCount(), 0);
    // From here the two lists differ on purpose: row 0 stays highlighted, but the hidden list has
    // no selected row. The button changes to "-" without another BtnCheck call from the test, so
    // the focus handler has to refresh it.
    EXPECT_EQ(v->ListIndex(), 0);
    EXPECT_EQ(w.DeleteButton->text(), QStringLiteral("-"));
    w.NikkiField_LostFocus();
    EXPECT_EQ(App.whfocus, -1);
}

TEST_F(DayPageInputTest, FocusCodesAndContextualPresses)
{
    MainWindow &w = openShown();
    // Qt gives keyboard focus to a widget only in the active window; without this the setFocus
    // calls below would not bring the focus events that set the codes.
    QApplication::setActiveWindow(&w);
    struct Case {
        QWidget *target;
        qint64 code;
    };
    for (const Case &c : {Case{w.BrauzHyojiListBox, 1}, Case{w.IdouListBox, 5}, Case{w.NikkiField, 2}}) {
        c.target->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(App.whfocus, c.code) << c.target->objectName().toStdString();
    }
    w.BrauzHyojiListBox->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(App.whfocus, 1);

    // A contextual press only starts the delayed action, and counts as no
    // click.
    mouse(w.IdouListBox->viewport(), QEvent::MouseButtonPress, rowPoint(w.IdouListBox, 0), Qt::RightButton);
    mouse(w.IdouListBox->viewport(), QEvent::MouseButtonRelease, rowPoint(w.IdouListBox, 0), Qt::RightButton);
    EXPECT_TRUE(w.migiClickTimer->isActive());
    EXPECT_EQ(w.migiClickTimer->interval(), 50);
    EXPECT_FALSE(w.Bclick);
}

TEST_F(DayPageInputTest, SelectingARowByItsID)
{
    MainWindow &w = openShown();
    // ID 3 is the second visible entry, because ID 2 is a transfer and takes no row there. The
    // visible and the hidden list must both land on row 1.
    w.SelSyusiVededID(3);
    EXPECT_EQ(w.BrauzHyojiListBox->selectedRowList(), QList<int>{1});
    EXPECT_EQ(w.BrauzListBox->selectedRowList(), QList<int>{1});
    w.SelSyusiVededID(4);
    EXPECT_EQ(w.IdouListBox->selectedRowList(), QList<int>{1});
    EXPECT_EQ(w.BrauzListBox->selectedRowList(), QList<int>{1});
    // No entry has ID 99: an unknown ID leaves the transfer selection as it was instead of
    // clearing it.
    w.SelSyusiVededID(99);
    EXPECT_EQ(w.IdouListBox->selectedRowList(), QList<int>{1});
}

} // namespace
