// The application's commands: the due-payment check, select all and copy,
// the entry, report, import and export commands and the windows they reach,
// closing and minimising windows, the manual and the font size.
#include <QLineEdit>
#include <limits>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppMenuFixture.h"
#include "app/AppCommands.h"
#include "core/DateModule.h"
#include "ui/entry/EntryMainLink.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "storage/AppearanceModule.h"
#include "support/BookFixture.h"
#include "support/EntryWindowsClose.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/MemoWindow.h"

namespace {

// ---- the due-payment check ----

class DuePaymentTest : public BookTest {
protected:
    // The base fixture is set up first, then the clock, count, hook and dialog script are put on
    // top of it; TearDown takes them away before the base goes.
    void SetUp() override
    {
        BookTest::SetUp();
        // Cut-offs in this class count from 5 March 2024: a count of 2 ends on 7 March, one of 40
        // on 14 April. The hour is close to midnight, yet the expected dates are whole days after
        // the 5th.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(23, 30))));
        App.MisaiCheckNisuu = 0;
        // The hook notes the date a window request carries, which is the cut-off and not the date
        // of the payment found. It captures this, so it must not outlive the fixture.
        SiharaiModule::OpenWindowHook = [this](const SiharaiModule::WindowRequest &r) { opened << r.StrHiduke; };
        Kit::Script::begin();
    }
    void TearDown() override
    {
        // Checked here so that a test which says nothing about dialogs still fails when one came
        // up that it had not scripted.
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
        EXPECT_EQ(Kit::Script::end(), 0);
        SiharaiModule::OpenWindowHook = nullptr;
        Platform::setKeyStateService(nullptr);
        Platform::setClock(nullptr);
        App.MisaiCheckNisuu = 0;
        BookTest::TearDown();
    }
    // Adds one row to SiharaiMisai in which only the id, the due date and the paid mark vary. The
    // date is a number in year-month-day form, so 20240307 is 7 March 2024; paid is 0 for a
    // payment still open.
    static void payment(qint64 id, qint64 date, qint64 paid = 0)
    {
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (SiharaiMisaiID, VededDataID, SiharaiHiduke, HensaiHusaiID, "
                                "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) VALUES (?, 1, ?, 1, 1, 1000, ?)"),
                 {id, date, paid});
    }
    // Answers the day-count dialog after checking that it offers the stored
    // count, selected whole.
    void answer(const QString &text)
    {
        // Read now, while the answer is being queued, and captured by value: when the dialog comes
        // up it must offer the count as it stood before the command ran. Call this after setting
        // the count and before running the command.
        const QString stored = QString::number(App.MisaiCheckNisuu);
        Kit::Script::push([this, text, stored](QDialog &d) {
            // The cast is unchecked, so the next dialog to open after answer() must be the
            // day-count one.
            auto &w = static_cast<AllPurposeAnswerWindow &>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("支払日確認"));
            EXPECT_EQ(w.AnswerEditField->text(), stored);
            EXPECT_EQ(w.AnswerEditField->selectedText(), stored);
            EXPECT_TRUE(w.OKButton->isDefault());
            // An empty text stands for Cancel, so this helper cannot express an empty field
            // confirmed with OK.
            if (text.isEmpty())
                Kit::Script::pressButton(d, QStringLiteral("CancelButton"));
            else {
                Kit::Script::typeText(d, 0, text);
                Kit::Script::pressButton(d, QStringLiteral("OKButton"));
            }
            return d.result();
        });
    }
    QStringList opened;
};

TEST_F(DuePaymentTest, WithoutShiftTheStoredCountIsUsedAndNothingDueIsSaid)
{
    // Due on the 6th while the stored count of 0 puts the cut-off on the 5th: there is a payment
    // in the book, but it is one day too late to be found.
    payment(1, 20240306);
    EXPECT_TRUE(AppCommands::_MSiharaiTourai_Action());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("2024/3/5時点で支払日が到来している取引はありません。")});
    EXPECT_EQ(Platform::recordedMessages().first().width, 440);
    EXPECT_EQ(Platform::recordedMessages().first().height, 204);
    // No dialog was shown at all: without Shift the count is taken as stored and not asked for.
    EXPECT_TRUE(Kit::Script::shown().isEmpty());
}

TEST_F(DuePaymentTest, ShiftAsksTheDayCountWhichHoldsAfterwards)
{
    // The sentence follows the sign of the count: above 0 it speaks of payments still to come,
    // below 0 of those already past, and at 0 of today. The fraction of 2.9 is dropped, not
    // rounded, and text that starts with a letter counts as 0 even when a digit follows, as in x7.
    const struct {
        const char *typed;
        qint64 count;
        const char *message;
    } cases[] = {
        {"2.9", 2, "2024/3/7までに支払日が到来する取引はありません。"},
        {"-1", -1, "2024/3/4までに支払日が到来した取引はありません。"},
        {"abc", 0, "2024/3/5時点で支払日が到来している取引はありません。"},
        {"x7", 0, "2024/3/5時点で支払日が到来している取引はありません。"},
        {"40", 40, "2024/4/14までに支払日が到来する取引はありません。"},
    };
    // Each round begins with the count the round before left, so the dialog has to offer 0, 2, -1,
    // 0 and 0 in turn; answer() checks that.
    for (const auto &c : cases) {
        Platform::recordedMessages().clear();
        // Shift counts as held until this object goes out of scope at the end of the round, so the
        // check after the loop runs without it.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        answer(QString::fromUtf8(c.typed));
        AppCommands::_MSiharaiTourai_Action();
        EXPECT_EQ(App.MisaiCheckNisuu, c.count) << c.typed;
        EXPECT_EQ(shownMessages(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
    }
    // The count stays for the next check without Shift.
    App.MisaiCheckNisuu = 2;
    Platform::recordedMessages().clear();
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("2024/3/7までに支払日が到来する取引はありません。")});
}

TEST_F(DuePaymentTest, CancelChangesNothing)
{
    // Overdue since 1 March and so within the cut-off of 8 March that the count of 3 gives. Had
    // Cancel let the check go on, a window would have opened; an empty list therefore proves that
    // the check was stopped.
    payment(1, 20240301);
    App.MisaiCheckNisuu = 3;
    Platform::HeldKeys shift(Qt::ShiftModifier);
    answer(QString());
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_EQ(App.MisaiCheckNisuu, 3);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DuePaymentTest, PaymentOnTheCutOffIsDueUnpaidOnlyAndUndatedNever)
{
    // 99999999 is the due date of a payment without one. It is larger than any date code, the last
    // being 99991231, so no cut-off may reach it.
    payment(1, 99999999);
    payment(2, 20240306, 1); // paid already
    // Moves the cut-off to the year 2297, well past the paid payment of 6 March, so the only thing
    // that can keep that one out is its paid mark.
    App.MisaiCheckNisuu = 100000;
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shownMessages().size(), 1);

    Platform::recordedMessages().clear();
    payment(3, 20240307);
    // The same payment of 7 March is tried from both sides of the limit: a count of 1 ends on the
    // 6th and misses it, a count of 2 ends on the 7th itself and finds it.
    App.MisaiCheckNisuu = 1;
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_TRUE(opened.isEmpty());
    App.MisaiCheckNisuu = 2;
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_EQ(opened, QStringList{QStringLiteral("20240307")});
    EXPECT_EQ(shownMessages().size(), 1); // only the first check's
}

// A count whose cut-off leaves the dates a date code holds is refused where
// it is typed, and one stored with the book goes back to today: neither
// wraps round to some other day.
TEST_F(DuePaymentTest, ACountBeyondTheDatesHeldIsRefusedAndAStoredOneGoesBackToToday)
{
    payment(1, 20240306); // due tomorrow
    // The largest count that still gives a date code of eight digits; one more would land in the
    // year 10000.
    const qint64 toLastDay = QDate(2024, 3, 5).daysTo(QDate(9999, 12, 31));
    const QString range = QStringLiteral("扱える範囲（1年1月1日〜9999年12月31日）");
    // Four ways out of the range: a number too large for qint64, one that fits qint64 but lies far
    // past the last year, one that goes back before year 1, and one a single day past the end.
    for (const QString &typed : {QStringLiteral("99999999999999999999"), QStringLiteral("200000000000000"),
                                 QStringLiteral("-800000"), QString::number(toLastDay + 1)}) {
        Platform::recordedMessages().clear();
        // With a count of 1 the payment of 6 March would be due, so an empty opened list shows
        // that a refused answer runs no check, not even with the old count. Setting it in each
        // round also gives the dialog a known value to offer.
        App.MisaiCheckNisuu = 1;
        Platform::HeldKeys shift(Qt::ShiftModifier);
        answer(typed);
        AppCommands::_MSiharaiTourai_Action();
        EXPECT_EQ(App.MisaiCheckNisuu, 1) << typed.toStdString();
        EXPECT_TRUE(opened.isEmpty()) << typed.toStdString();
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral("日数「") + typed + QStringLiteral("」では、確認する日付が") + range +
                              QStringLiteral("を外れます。\r範囲に収まる日数を入力して"
                                             "ください。")});
    }
    // The last day held is still a cut-off.
    {
        // The block ends the Shift key's hold, so the checks of the stored count further down ask
        // nothing.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        answer(QString::number(toLastDay));
        AppCommands::_MSiharaiTourai_Action();
        EXPECT_EQ(App.MisaiCheckNisuu, toLastDay);
        // The payment is due on 6 March 2024, but the request carries the cut-off, here the last
        // day of 9999.
        EXPECT_EQ(opened, QStringList{QStringLiteral("99991231")}); // the cut-off
    }

    // A count stored with the book that no check can use: said once, then
    // today's check runs and later checks use 0.
    opened.clear();
    Platform::recordedMessages().clear();
    // The largest qint64, to which not one day can be added without overflow: the count has to be
    // judged before it is used in a sum.
    App.MisaiCheckNisuu = std::numeric_limits<qint64>::max();
    AppCommands::_MSiharaiTourai_Action();
    // The order matters: first the notice that the count was put back, then the result of the
    // check with 0. The payment of 6 March is not due under that count, so the result is the
    // sentence for today.
    EXPECT_EQ(shownMessages(),
              (QStringList{QStringLiteral("保存されていた日数「9223372036854775807」では、確認する日付が") + range +
                               QStringLiteral("を外れるため、日数を0（今日まで）に戻しま"
                                              "した。"),
                           QStringLiteral("2024/3/5時点で支払日が到来している取引はありません。")}));
    EXPECT_EQ(App.MisaiCheckNisuu, 0);
    // The second run gives the result alone, since the 0 was written back and there is nothing
    // left to report.
    Platform::recordedMessages().clear();
    AppCommands::_MSiharaiTourai_Action();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("2024/3/5時点で支払日が到来している取引はありません。")});
    EXPECT_TRUE(opened.isEmpty());
}

// ---- select all and copy ----

// A window whose fields answer focus codes of the test's choosing.
class FieldWindow : public QWidget {
public:
    // The default of -10 is a code that no test here asks for, so a window made with one code
    // answers for its line field only.
    explicit FieldWindow(qint64 lineCode, qint64 textCode = -10, qint64 listCode = -10)
        : lineCode_(lineCode), textCode_(textCode), listCode_(listCode)
    {
        // The window deletes itself once closed, so a pointer to it must not be used after
        // Kit::closeWindow.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *l = new QVBoxLayout(this);
        line = new QLineEdit(this);
        text = new QPlainTextEdit(this);
        list = new Kit::ListBox(this);
        // Selecting all rows needs a list that can hold more than one selected row.
        list->setSelectionType(Kit::ListBox::SelectionType::Multiple);
        l->addWidget(line);
        l->addWidget(text);
        l->addWidget(list);
    }
    // Gives the field a code stands for, or null when the window has none; the resolver passes
    // that null on to mean that the code is not to be found here. The line field is compared first
    // and wins if codes are equal.
    QWidget *field(qint64 code) const
    {
        if (code == lineCode_)
            return line;
        if (code == textCode_)
            return text;
        if (code == listCode_)
            return list;
        return nullptr;
    }
    QLineEdit *line;
    QPlainTextEdit *text;
    Kit::ListBox *list;

private:
    qint64 lineCode_, textCode_, listCode_;
};

class EditCommandTest : public AppMenuTest {
protected:
    // Adds the resolver once for the whole suite, not before each test. The lambda captures
    // nothing, so it can stay registered after any one fixture is gone, and it answers null for
    // windows that are not a FieldWindow.
    static void SetUpTestSuite()
    {
        AppCommands::addFocusResolver([](QWidget *w, qint64 code) -> QWidget * {
            auto *f = dynamic_cast<FieldWindow *>(w);
            return f ? f->field(code) : nullptr;
        });
    }
    // Shows the window and makes it the front one. As codes are looked up from the front, the
    // order in which a test calls this decides which window is meant when two share a code.
    static FieldWindow *show(FieldWindow *w, const QString &title)
    {
        w->setWindowTitle(title);
        w->show();
        Kit::windows().bringToFront(w);
        return w;
    }
    // The command takes no argument: it reads the code of the focused field from App.whfocus, so
    // that has to be written first.
    static void selectAll(qint64 code)
    {
        App.whfocus = code;
        AppCommands::_EditSelAll_Action();
    }
};

TEST_F(EditCommandTest, SelectAllTakesTheWholeTextOrEveryRow)
{
    FieldWindow *w = show(new FieldWindow(46, 45, 57), QStringLiteral("検索"));
    w->line->setText(QStringLiteral("abcdef"));
    // The caret starts in the middle, so a selection start of 0 shows that the whole text was
    // taken and not just the part from the caret on.
    w->line->setCursorPosition(3);
    w->text->setPlainText(QStringLiteral("一行目\n二行目"));
    for (int i = 0; i < 4; ++i)
        w->list->AddRow(QString::number(i));
    // One row is selected beforehand: a command that toggled the rows would end with 3 selected
    // and not 4.
    w->list->setSelected(1, true);

    selectAll(46);
    EXPECT_EQ(w->line->selectionStart(), 0);
    EXPECT_EQ(w->line->selectedText(), QStringLiteral("abcdef"));
    selectAll(45);
    // Three characters, the break between the paragraphs and three more: the selection runs across
    // both lines.
    EXPECT_EQ(w->text->textCursor().selectedText().size(), 7);
    selectAll(57);
    EXPECT_EQ(w->list->SelCount(), 4);

    // An empty field keeps its caret; an empty list stays empty; -1 and a
    // code nobody holds do nothing.
    w->line->clear();
    w->list->DeleteAllRows();
    selectAll(46);
    EXPECT_FALSE(w->line->hasSelectedText());
    selectAll(57);
    EXPECT_EQ(w->list->SelCount(), 0);
    // Moving the caret drops the selection left by code 45 above; without this the last check
    // could not tell an old selection from a new one.
    w->text->moveCursor(QTextCursor::Start);
    for (qint64 code : {-1, 0, 99})
        selectAll(code);
    EXPECT_FALSE(w->text->textCursor().hasSelection());
}

TEST_F(EditCommandTest, CodesResolveInOpenWindowsFrontFirstAndNeverOpenOne)
{
    // Two open windows hold a field of code 54: the front one's is meant.
    FieldWindow *back = show(new FieldWindow(54), QStringLiteral("入出金入力"));
    // Shown last, so it lies in front of the other window with the same code.
    FieldWindow *front = show(new FieldWindow(54), QStringLiteral("毎月の入出金"));
    back->line->setText(QStringLiteral("100"));
    front->line->setText(QStringLiteral("200"));
    selectAll(54);
    EXPECT_TRUE(front->line->hasSelectedText());
    EXPECT_FALSE(back->line->hasSelectedText());

    // The code of a window that has closed finds nothing and opens nothing.
    Kit::closeWindow(front);
    // Starts the remaining window without a selection, so that the check after the loop sees only
    // what the codes 3 and 4 did.
    back->line->deselect();
    // Those codes belong to fields of the entry window. It has to be closed beforehand, or the
    // loop would show nothing about a command opening it.
    ASSERT_EQ(InputWindow::current(), nullptr);
    for (qint64 code : {3, 4}) {
        selectAll(code);
        EXPECT_EQ(InputWindow::current(), nullptr);
    }
    EXPECT_FALSE(back->line->hasSelectedText());

    // The question dialog's answer field (42).
    AllPurposeAnswerWindow &q = AllPurposeAnswerWindow::instance();
    q.AnswerEditField->setText(QStringLiteral("123456"));
    q.AnswerEditField->setCursorPosition(2);
    q.show();
    Kit::windows().bringToFront(&q);
    selectAll(42);
    EXPECT_EQ(q.AnswerEditField->selectionStart(), 0);
    EXPECT_EQ(q.AnswerEditField->selectedText(), QStringLiteral("123456"));
}

TEST_F(EditCommandTest, SelectAllReachesTheMemoWhileItsWindowIsOpen)
{
    MemoWindow::Open();
    MemoWindow *memo = MemoWindow::current();
    ASSERT_TRUE(memo);
    memo->memoEditField->setPlainText(QStringLiteral("買い物\n銀行"));
    selectAll(45);
    // Three characters, the paragraph break and two more.
    EXPECT_EQ(memo->memoEditField->textCursor().selectedText().size(), 6);

    Kit::closeWindow(memo);
    selectAll(45);
    // Code 45 is now held by no open window, and asking for it must not bring the memo back. Only
    // current() is consulted here, as the old pointer is no longer to be used.
    EXPECT_EQ(MemoWindow::current(), nullptr);
}

TEST_F(EditCommandTest, CopyAndCaptionHelpers)
{
    Platform::setClipboardText(QStringLiteral("前の内容"));
    // Copying an empty text leaves the clipboard as it was instead of clearing it.
    AppCommands::DoEditSpCopy(QString());
    EXPECT_EQ(Platform::clipboardText(), QStringLiteral("前の内容"));
    AppCommands::DoEditSpCopy(QStringLiteral("abc"));
    EXPECT_EQ(Platform::clipboardText(), QStringLiteral("abc"));

    // Menus read a single ampersand as the mark of a shortcut letter, so each one is doubled to be
    // shown as itself. Those already paired are doubled as well, && becoming &&&&, so a caption
    // must go through this only once.
    const QPair<QString, QString> cases[] = {
        {"A&B", "A&&B"}, {"&&", "&&&&"}, {"", ""}, {"口座", "口座"}, {"&x&", "&&x&&"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(AppCommands::strPMenuHosei(in), out) << in.toStdString();

    // With no name the sentence stands alone; a name given is put directly in front of it.
    AppCommands::zzMijissou(QString());
    AppCommands::zzMijissou(QStringLiteral("削除された口座に係る入出金"));
    ASSERT_EQ(Platform::recordedMessages().size(), 2);
    EXPECT_EQ(Platform::recordedMessages()[0].message, QStringLiteral("機能は実装されていません。"));
    EXPECT_EQ(Platform::recordedMessages()[1].message,
              QStringLiteral("削除された口座に係る入出金機能は実装されていません。"));
}

// The codes of the entry windows and the account editor, in their windows.
class EntrySelectAllTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The font size is shared by the whole program, so it is kept here, fixed at 11 for the
        // test and put back in TearDown.
        savedSize = AppearanceModule::MainSize;
        AppearanceModule::MainSize = 11;
    }
    void TearDown() override
    {
        // The entry windows are closed while the book of the base fixture is still there; its own
        // TearDown comes last.
        closeEntryWindows();
        // -1 stands for no field, so a code left by this test cannot steer a later select-all.
        App.whfocus = -1;
        AppearanceModule::MainSize = savedSize;
        BookTest::TearDown();
    }
    static void selectAll(qint64 code)
    {
        App.whfocus = code;
        AppCommands::_EditSelAll_Action();
    }
    qint64 savedSize = 0;
};

TEST_F(EntrySelectAllTest, EntryCodesSelectTheirWholeFieldTheDecimalPartsCodeItsWholePart)
{
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &in = *InputWindow::current();
    in.ContentEditField->setPlainText(QStringLiteral("昼食"));
    in.KingakuEditField->setText(QStringLiteral("1200"));
    in.HojoEditField->setText(QStringLiteral("50"));
    selectAll(3);
    EXPECT_EQ(in.ContentEditField->textCursor().selectedText(), QStringLiteral("昼食"));
    // The decimal part writes the amount's code: the whole part is selected.
    selectAll(4);
    EXPECT_EQ(in.KingakuEditField->selectedText(), QStringLiteral("1200"));
    EXPECT_FALSE(in.HojoEditField->hasSelectedText());

    EntryWindows::OpenYobarai();
    InPutYobaraiWindow &idou = *InPutYobaraiWindow::current();
    idou.GakuEditField->setText(QStringLiteral("3000"));
    // The entry window is still open behind this one; code 54 goes to the amount of the transfer
    // window in front.
    selectAll(54);
    EXPECT_EQ(idou.GakuEditField->selectedText(), QStringLiteral("3000"));

    EditKouzaWindow &kouza = EditKouzaWindow::PrepareTuika(1);
    // PrepareTuika hands back the editor without this test relying on it being on screen: the test
    // shows it and brings it to the front itself, as the codes are looked up in open windows.
    kouza.show();
    Kit::windows().bringToFront(&kouza);
    kouza.TFKouzamei->setText(QStringLiteral("封筒"));
    kouza.TFKaisiZandaka->setText(QStringLiteral("500"));
    selectAll(90);
    EXPECT_EQ(kouza.TFKouzamei->selectedText(), QStringLiteral("封筒"));
    selectAll(91);
    EXPECT_EQ(kouza.TFKaisiZandaka->selectedText(), QStringLiteral("500"));
}

TEST_F(EntrySelectAllTest, TemplateAndRecurringCodesReachTheirWindows)
{
    App.YokuaruIkou = 2;
    // Two templates are registered with 4 as the first argument and one with 1. Code 57 must
    // select exactly the two in LBYokuaruSyusi and leave LBYokuaruIdou alone.
    YokuaruWindow::TourokuYokuaru(4, 1, 100, 1, 1, 100, QStringLiteral("a"), 0);
    YokuaruWindow::TourokuYokuaru(4, 2, 200, 1, 1, 200, QStringLiteral("b"), 0);
    YokuaruWindow::TourokuYokuaru(1, 1, 300, 1, 2, 300, QString(), 0);
    YokuaruWindow::Open();
    YokuaruWindow &y = *YokuaruWindow::current();
    selectAll(57);
    EXPECT_EQ(y.LBYokuaruSyusi->SelCount(), 2);
    EXPECT_EQ(y.LBYokuaruIdou->SelCount(), 0);

    // The recurring lists' codes select nothing; the recurring transfer
    // editor's amount field takes the transfer window's code while in front.
    TeikiWindow::Open();
    TeikiWindow &t = *TeikiWindow::current();
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, JikaiNengetu, Sakujo) "
                            "VALUES (1, 0, 4, 1, 10, 1, 1, 10, 202401, 0)"));
    // The row was inserted after the window opened, so the list is loaded again. With an empty
    // list, a selection count of 0 would prove nothing about code 58.
    t.LoadRegular();
    selectAll(58);
    EXPECT_EQ(t.RegularListBox->SelCount(), 0);
    Kit::Script::begin();
    // Queued before OpenInputIdou, because the checks have to run while the dialog is up and in
    // front. The cast to a reference throws if another dialog appears, so the wrong one cannot
    // pass unnoticed.
    Kit::Script::push([](QDialog &d) {
        auto &e = dynamic_cast<InPutTeikiYobaraiWindow &>(d);
        e.kingakuEditField->setText(QStringLiteral("4000"));
        selectAll(54);
        EXPECT_EQ(e.kingakuEditField->selectedText(), QStringLiteral("4000"));
        e.CloseBtn->click();
        return 0;
    });
    t.OpenInputIdou();
    EXPECT_EQ(Kit::Script::end(), 0);
    t.close();
    y.close();
    // Runs the deletions still waiting in the event queue, so that windows closed here are not
    // destroyed later, in the middle of another test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- commands routed to the windows that serve them ----

// A stand-in main window that records what the commands ask of it.
class RecordingMain : public EntryWindows::MainLink {
public:
    RecordingMain() { brauz.setColumnCount(1); }
    // A real list and not a recorded call, so a test can look at what a command did to its
    // selection. It stays owned by this object.
    Kit::ListBox *BrauzListBox() override { return &brauz; }
    void Show() override { calls << QStringLiteral("Show"); }
    void BtnCheck() override { calls << QStringLiteral("BtnCheck"); }
    void SaveDiary() override { calls << QStringLiteral("SaveDiary"); }
    Kit::ListBox brauz;
    // Calls from the link and from the openers the tests install go into this one list, so a
    // single comparison checks their order as well as their arguments.
    QStringList calls;
};

class CommandRoutingTest : public AppMenuTest {
protected:
    void SetUp() override
    {
        AppMenuTest::SetUp();
        auto link = std::make_unique<RecordingMain>();
        // The plain pointer is taken before the move, as ownership then passes to EntryWindows. It
        // serves the test until TearDown replaces the link, and must not be used after that.
        main = link.get();
        EntryWindows::setMainLink(std::move(link));
        DateModule::NowPagedate = DateValue(2024, 3, 5);
    }
    void TearDown() override
    {
        EntryWindows::setMainLink(nullptr);
        App.TukiWinSyurui = 0;
        AppMenuTest::TearDown();
    }
    RecordingMain *main = nullptr;
};

TEST_F(CommandRoutingTest, EntryCommandsClearTheModifyFlagsAndOnlyTheIncomeCommandTheSelection)
{
    MainOpeners::Slots &o = MainOpeners::openers();
    // Writes all six arguments into one text. The bool comes out as 0 or 1, so the plain entry
    // command is expected as five times -1 and then 0.
    o.openInput = [this](qint64 kind, qint64 kanjo, qint64 id, qint64 use, qint64 amount, bool close) {
        main->calls << QStringLiteral("OpenInput:%1,%2,%3,%4,%5,%6")
                           .arg(kind)
                           .arg(kanjo)
                           .arg(id)
                           .arg(use)
                           .arg(amount)
                           .arg(close);
    };
    o.openYobarai = [this] { main->calls << QStringLiteral("OpenYobarai"); };
    main->brauz.AddRow(QStringLiteral("7"));
    main->brauz.setListIndex(0);

    // The flag is raised first so that its clearing can be seen. The transfer command clears it
    // but leaves the row selected, which sets up the next step: the income command then has a
    // selection to remove.
    main->setBoolSyuseiIdou(true);
    EXPECT_TRUE(AppCommands::_MKouzaIdou_Action());
    EXPECT_FALSE(main->BoolSyuseiIdou());
    EXPECT_EQ(main->brauz.SelCount(), 1);

    main->setBoolSyuseiSyusi(true);
    EXPECT_FALSE(AppCommands::_MInput_Action());
    EXPECT_FALSE(main->BoolSyuseiSyusi());
    EXPECT_EQ(main->brauz.SelCount(), 0);
    EXPECT_EQ(main->calls, (QStringList{"Show", "OpenYobarai", "Show", "BtnCheck", "OpenInput:-1,-1,-1,-1,-1,0"}));
}

TEST_F(CommandRoutingTest, ReportCommandsOpenTheViewAndItemTheyName)
{
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openTuki = [this](qint64 view) { main->calls << QStringLiteral("Tuki:%1").arg(view); };
    o.openKamoNenTuki = [this](qint64 kanjo, qint64 kind) {
        main->calls << QStringLiteral("KamoNenTuki:%1,%2").arg(kanjo).arg(kind);
    };
    o.openNenYosan = [this](qint64 year) { main->calls << QStringLiteral("NenYosan:%1").arg(year); };

    // The monthly report reopens the view last shown; an unknown code is the
    // normal view. The diary is saved first.
    for (const qint64 last : {2, 1, 0, 7}) {
        // The views 2, 1 and 0 are opened as stored, while 7 falls back to 0.
        App.TukiWinSyurui = last;
        AppCommands::_MTuki_Action();
    }
    // These two name their view themselves, 1 and 2, although the last view stored by the loop was
    // 7.
    AppCommands::_MTukiHikaku_Action();
    AppCommands::_MTukiYosan_Action();
    EXPECT_EQ(main->calls, (QStringList{"SaveDiary", "Tuki:2", "SaveDiary", "Tuki:1", "SaveDiary", "Tuki:0",
                                        "SaveDiary", "Tuki:0", "SaveDiary", "Tuki:1", "SaveDiary", "Tuki:2"}));

    // Monthly income and expenses, yearly income and expenses; index 4 opens
    // nothing.
    main->calls.clear();
    // Five calls but four entries expected: 0 and 1 give the accounts 3 and 4 with kind 2, 2 and 3
    // the same accounts with kind 1, and 4 leaves no trace.
    for (qint64 index = 0; index <= 4; ++index)
        AppCommands::_MKamoNenTuki_Action(index);
    EXPECT_EQ(main->calls, (QStringList{"KamoNenTuki:3,2", "KamoNenTuki:4,2", "KamoNenTuki:3,1", "KamoNenTuki:4,1"}));

    // The budget page of the page date's accounting year, after the diary.
    main->calls.clear();
    AppCommands::_MYosanNenkan_Action();
    // The expected year is worked out by GetNendo from the same page date, so the test does not
    // depend on the month in which the accounting year begins.
    EXPECT_EQ(
        main->calls,
        (QStringList{"SaveDiary", QStringLiteral("NenYosan:%1").arg(DateModule::GetNendo(DateModule::NowPagedate))}));
}

TEST_F(CommandRoutingTest, ImportAndExportCommandsChooseTheirLayout)
{
    QStringList calls;
    QWidget *importWindow = openWindow(QStringLiteral("読み込み"));
    MainOpeners::Slots &o = MainOpeners::openers();
    // Changes the title of the window as it hands it back. The Window menu must then show the new
    // title, not the one the window was opened with.
    o.openCSVYomi = [&calls, importWindow](qint64 mode) {
        calls << QStringLiteral("CSVYomi:%1").arg(mode);
        importWindow->setWindowTitle(mode == 1 ? QStringLiteral("読み込み：家計データCSV")
                                               : QStringLiteral("読み込み：カード明細CSV"));
        return importWindow;
    };
    o.loadCSVFile = [&calls] { calls << QStringLiteral("LoadCSVFile"); };
    o.openCSVKakidasi = [&calls](const FindModule::Query &q, bool all) {
        calls << QStringLiteral("CSVKakidasi:%1:%2").arg(q.statement).arg(all);
    };

    {
        // With Shift the command goes straight to loading a file and opens no window; the block
        // releases the key, so the same command then opens the window in mode 1.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        EXPECT_FALSE(AppCommands::_MFLoadHyojunCSV_Action());
    }
    EXPECT_FALSE(AppCommands::_MFLoadHyojunCSV_Action());
    // The null check turns a missing menu item into a failed comparison instead of a crash.
    EXPECT_EQ(WindowModule::mWin(1) ? WindowModule::mWin(1)->text() : QString(),
              QStringLiteral("読み込み：家計データCSV"));
    EXPECT_TRUE(AppCommands::_MFCardYomikomi_Action());
    // Exports without a search: the query takes the whole table in date order, and the last
    // argument is true, recorded as 1.
    EXPECT_TRUE(AppCommands::_MFSaveVededT_Action());
    EXPECT_EQ(calls, (QStringList{"LoadCSVFile", "CSVYomi:1", "CSVYomi:2",
                                  "CSVKakidasi:SELECT * FROM VededData ORDER BY Hiduke;:1"}));
}

// ---- windows, manual and fonts ----

using WindowCommandTest = AppMenuTest;

TEST_F(WindowCommandTest, TheRecurringEntriesWindowListsItselfInTheWindowMenu)
{
    // Puts the program's own openers in place of recorders, since this test needs the real windows
    // to open from the menu.
    MainOpeners::resetOpeners();
    ASSERT_TRUE(MainOpeners::openers().openTeiki);
    Kit::menus().choose(QStringLiteral("mInCredit"));
    TeikiWindow *t = TeikiWindow::current();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(WindowModule::mWin(1) ? WindowModule::mWin(1)->text() : QString(), QStringLiteral("設定：毎月の記帳"));
    t->close();
    EXPECT_EQ(TeikiWindow::current(), nullptr);
    // The entry has to leave the menu together with its window, or it would lead to a window that
    // is gone.
    EXPECT_EQ(WindowModule::mWin(1), nullptr);

    // The template window floats and stays out of the Window menu.
    Kit::menus().choose(QStringLiteral("MOpenYokuaru"));
    ASSERT_NE(YokuaruWindow::current(), nullptr);
    EXPECT_TRUE(YokuaruWindow::current()->isVisible());
    EXPECT_EQ(WindowModule::mWin(1), nullptr);
    YokuaruWindow::current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowCommandTest, CloseAllKeepsTheMainWindowWhenClosingOneClosesAnother)
{
    App.KakeiboName = QStringLiteral("家計簿");
    const QString mainTitle = QStringLiteral("vavir : 家計簿");
    // The menu's first entry and the main window are given the same title, the one made from the
    // book's name, before the other windows are opened.
    WindowModule::mWin(0)->setText(mainTitle);
    QWidget *main = openWindow(mainTitle);
    QWidget *editor = openWindow(QStringLiteral("毎月の入出金"), Kit::WindowKind::Floating);
    QWidget *list = openWindow(QStringLiteral("設定：毎月の記帳"));
    openWindow(QStringLiteral("月間集計"));
    openWindow(QStringLiteral("収入支出入力"), Kit::WindowKind::Floating);
    // Closing the list closes its editor too, which sits behind it.
    struct Closer : QObject {
        QWidget *other;
        Closer(QWidget *o, QObject *parent) : QObject(parent), other(o) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Closes the second window while the first is still handling its own close event, so
            // the set of open windows shrinks by two in one step. A loop that went by a list or
            // count taken beforehand would come upon a window already gone.
            if (e->type() == QEvent::Close && other)
                Kit::closeWindow(other);
            // False lets the close event go on to the window itself; true would swallow it.
            return false;
        }
    };
    // The filter is a child of the list window and is deleted along with it.
    list->installEventFilter(new Closer(editor, list));
    ASSERT_EQ(Kit::windows().WindowCount(), 5);

    EXPECT_TRUE(AppCommands::_MCloseAll_Action());
    EXPECT_EQ(Kit::windows().windows(), QList<QWidget *>{main});

    // With the main window alone nothing closes.
    AppCommands::_MCloseAll_Action();
    EXPECT_EQ(Kit::windows().windows(), QList<QWidget *>{main});
}

TEST_F(WindowCommandTest, CloseAndMinimiseActOnTheFrontWindowOrTheOneBehindAFloatingWindow)
{
    QWidget *main = openWindow(QStringLiteral("vavir : "));
    QWidget *entry = openWindow(QStringLiteral("収入支出入力"), Kit::WindowKind::Floating);
    // The floating window is in front but is passed over: minimising goes to the main window
    // behind it. Closing, further down, does act on the floating one.
    EXPECT_TRUE(AppCommands::_MWMinimize_Action());
    EXPECT_TRUE(main->isMinimized());
    EXPECT_FALSE(entry->isMinimized());

    EXPECT_FALSE(AppCommands::_MClose_Action());
    EXPECT_FALSE(Kit::windows().contains(entry));
    EXPECT_TRUE(Kit::windows().contains(main));
}

TEST_F(WindowCommandTest, ManualOpensOnlyWebAddressesUnderTheFixedPath)
{
    const QUrl fallback(AppCommands::DefaultManualBase + AppCommands::ManualPath);
    // Scheme, host and port are kept from the stored address, while its path and query are
    // replaced by the fixed path: port 8080 stays, /other/page?x=1 goes. An empty address, or a
    // scheme other than http and https, gives the default one.
    const QPair<QString, QString> cases[] = {
        {"", fallback.toString()},
        {"https://docs.example.org", "https://docs.example.org/velquad/manual/tomekari2/"},
        {"http://example.net:8080/other/page?x=1", "http://example.net:8080/velquad/manual/tomekari2/"},
        {"javascript:alert(1)", fallback.toString()},
        {"file:///etc/passwd", fallback.toString()},
        {"ftp://example.org", fallback.toString()},
    };
    for (const auto &[base, url] : cases)
        EXPECT_EQ(AppCommands::ManualUrl(base).toString(), url) << base.toStdString();

    // The item is offered and goes through the platform's browser service.
    Kit::menus().refresh();
    EXPECT_TRUE(enabled("mhelp"));
    Platform::openedUrls().clear();
    // The folder is made before the application's database is opened, as the setting has to be
    // stored there for the menu command to find.
    ASSERT_TRUE(QDir().mkpath(TomekariApp::GetTomekariFolder()));
    operationDB::OpenAppDB();
    App.SaveAppPrefKobetu(QStringLiteral("ManualBaseURL"), QStringLiteral("https://docs.example.org"));
    operationDB::CloseAppDB();
    EXPECT_TRUE(Kit::menus().choose(QStringLiteral("mhelp")));
    EXPECT_EQ(Platform::openedUrls(),
              QList<QUrl>{QUrl(QStringLiteral("https://docs.example.org/velquad/manual/tomekari2/"))});
}

TEST_F(WindowCommandTest, ChartOfAccountsListsHiddenRowsWithTheirCleanUpOnTheTabLastChosen)
{
    struct Call {
        // Holds the four arguments this test checks; the opener's other three are left unnamed and
        // ignored.
        bool showHidden, accountsOnly;
        qint64 tab;
        bool purge;
    };
    QList<Call> calls;
    MainOpeners::openers().openAccountSettings = [&calls](bool hidden, bool accounts, qint64 tab, bool purge, qint64,
                                                          qint64, bool) {
        calls.append({hidden, accounts, tab, purge});
    };
    const qint64 saved = App.HimokuKouzaDotti;
    // A stored tab other than the accounts (0) or the items (1) shows the
    // accounts.
    const qint64 stored[] = {0, 1, 2, -1};
    const qint64 tab[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        App.HimokuKouzaDotti = stored[i];
        EXPECT_FALSE(AppCommands::_MsetItem_Action());
        // Exactly one more call per round. It is an ASSERT because the lines after it index
        // calls[i], which must exist.
        ASSERT_EQ(calls.size(), i + 1);
        EXPECT_TRUE(calls[i].showHidden);
        EXPECT_FALSE(calls[i].accountsOnly);
        EXPECT_TRUE(calls[i].purge);
        EXPECT_EQ(calls[i].tab, tab[i]) << stored[i];
    }
    App.HimokuKouzaDotti = saved;
}

TEST_F(WindowCommandTest, FontSizeStepsStopAtEightAndSixteen)
{
    const qint64 saved = AppearanceModule::MainSize;
    // Both limits are met in two ways: stepping onto them, 15 to 16 and 9 to 8, and asking for
    // more when already there, where the size stays.
    const struct {
        qint64 from;
        bool larger;
        qint64 to;
    } cases[] = {{11, true, 12}, {16, true, 16}, {15, true, 16}, {11, false, 10}, {8, false, 8}, {9, false, 8}};
    for (const auto &c : cases) {
        AppearanceModule::MainSize = c.from;
        // The command returns true even when the size is at its limit and nothing changes.
        EXPECT_TRUE(c.larger ? AppCommands::_FontLarger_Action() : AppCommands::_FontSmaller_Action());
        EXPECT_EQ(AppearanceModule::MainSize, c.to) << c.from << (c.larger ? " larger" : " smaller");
    }
    AppearanceModule::MainSize = saved;
}

} // namespace
