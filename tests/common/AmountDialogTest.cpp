/*
 * Drives the amount dialog with simulated keys and clicks and reads what it leaves in App:
 * TempKingakuBoolAnswer says whether an amount was given, TempKingakuAnswer holds it. A step
 * pushed with answer() waits until the dialog is run, so it has to be queued before Ask or
 * showModal. App.Gaika picks the form: off gives one field of whole units, on adds a second field
 * and counts amounts in hundredths.
 */
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestUtil.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeKingakuWindow.h"

namespace {

class AmountDialog : public ScriptedDialogs {
protected:
    void TearDown() override
    {
        // App outlives the test, so a flag left on would give the next test the two-field form.
        App.Gaika = false;
        ScriptedDialogs::TearDown();
    }
    // Opens the dialog with preset, lets act type and press, returns the
    // field texts seen before act.
    QPair<QString, QString> run(qint64 preset, std::function<void(AllPurposeKingakuWindow &)> act)
    {
        // Filled by reference from inside the step, which runs during Ask; it is complete only
        // once Ask has returned.
        QPair<QString, QString> seen;
        answer<AllPurposeKingakuWindow>([&](AllPurposeKingakuWindow &w) {
            // Read before act can type, so these are the texts made from the preset alone.
            seen = {w.GakuEditField->text(), w.HojoEditField->text()};
            w.show();
            act(w);
            return w.result();
        });
        AllPurposeKingakuWindow::Ask("残高を合わせるために", "実際の残高は？", preset);
        return seen;
    }
};

void retype(QLineEdit *f, const QString &t)
{
    f->selectAll();
    // An empty t ends here with a cleared field, which the tests use to blank one.
    pressKey(f, Qt::Key_Delete);
    for (QChar c : t)
        pressKey(f, 0, QString(c));
}

} // namespace

TEST_F(AmountDialog, WholeUnitsAreReadAsTypedAmounts)
{
    struct Case {
        QString typed;
        // Operators are worked from left to right: 2+3*4 is (2+3)*4 = 20, not 14. Text without a
        // number, such as abc, is still accepted and counts as 0.
        qint64 amount;
    } cases[] = {{"0", 0}, {"１，２３４", 1234}, {"2+3*4", 20}, {"3k", 3000}, {"abc", 0}, {"-5", -5}};
    for (const auto &c : cases) {
        // No case expects 99, so a preset that survived the typing would show up as a wrong
        // amount.
        run(99, [&](AllPurposeKingakuWindow &w) {
            EXPECT_TRUE(w.HojoEditField->isHidden());
            EXPECT_EQ(w.GakuEditField->width(), 200);
            EXPECT_EQ(w.GakuEditField->selectedText(), "99"); // typing replaces the preset
            retype(w.GakuEditField, c.typed);
            pressReturn(w.GakuEditField);
        });
        EXPECT_TRUE(App.TempKingakuBoolAnswer) << c.typed.toStdString();
        EXPECT_EQ(App.TempKingakuAnswer, c.amount) << c.typed.toStdString();
    }
}

TEST_F(AmountDialog, SubUnitPresetsRoundTripExactlyNegativesIncluded)
{
    App.Gaika = true;
    struct Case {
        qint64 amount;
        // The sign stands in the whole part, even when that part is zero: -34 splits into -0 and
        // 34, since a plain 0 would lose the minus. From 0 to 99 the whole part stays empty, so 7
        // gives an empty text and 07.
        QString whole, hundredths;
    } cases[] = {{7, "", "07"},        {0, "", "00"},
                 {12345, "123", "45"}, {-12345, "-123", "45"},
                 {-1234, "-12", "34"}, {-34, "-0", "34"},
                 {-5, "-0", "05"},     {-100, "-1", "00"},
                 {100, "1", "00"},     {-987654321, "-9876543", "21"}};
    for (const auto &c : cases) {
        auto seen = run(c.amount, [](AllPurposeKingakuWindow &w) {
            EXPECT_FALSE(w.HojoEditField->isHidden());
            EXPECT_FALSE(w.lblSyosu->isHidden());
            EXPECT_EQ(w.GakuEditField->width(), 140);
            // Nothing is typed, so the answer is the preset split into two texts and read back
            // from them.
            w.OKButton->click();
        });
        EXPECT_EQ(seen.first, c.whole) << c.amount;
        EXPECT_EQ(seen.second, c.hundredths) << c.amount;
        EXPECT_TRUE(App.TempKingakuBoolAnswer);
        EXPECT_EQ(App.TempKingakuAnswer, c.amount);
    }
    // Typed in the two fields: a lone hundredths digit counts tens.
    struct Typed {
        QString whole, hundredths;
        // The hundredths take the sign of the whole part: -1 and 50 give -(100 + 50) = -150, not
        // -50. A lone 5 is 50, while 05 is 5.
        qint64 amount;
    } typed[] = {{"", "5", 50}, {"12", "05", 1205}, {"-1", "50", -150}, {"-0", "05", -5}, {"12", "", 1200}};
    for (const auto &t : typed) {
        run(0, [&](AllPurposeKingakuWindow &w) {
            retype(w.GakuEditField, t.whole);
            retype(w.HojoEditField, t.hundredths);
            // One filled field is enough for OK; the first case leaves the whole part empty, the
            // last one the hundredths.
            EXPECT_TRUE(w.OKButton->isEnabled());
            w.OKButton->click();
        });
        EXPECT_EQ(App.TempKingakuAnswer, t.amount) << t.whole.toStdString() << "." << t.hundredths.toStdString();
    }
}

TEST_F(AmountDialog, OkNeedsInputAndEveryOtherCloseAnswersNothing)
{
    // Plants a stale answer, so the zero and false below can only come from opening the dialog.
    App.TempKingakuAnswer = 500;
    App.TempKingakuBoolAnswer = true;
    AllPurposeKingakuWindow &w = AllPurposeKingakuWindow::instance();
    EXPECT_EQ(App.TempKingakuAnswer, 0); // opening clears the earlier answer
    EXPECT_FALSE(App.TempKingakuBoolAnswer);
    EXPECT_FALSE(w.OKButton->isEnabled());
    // Return in a field clicks the dialog's default button, and a disabled one ignores it; that is
    // why the dialog is still open after the first Return.
    w.OKButton->setDefault(true);
    answer<AllPurposeKingakuWindow>([](AllPurposeKingakuWindow &w) {
        w.show();
        pressReturn(w.GakuEditField);
        EXPECT_FALSE(w.isHidden());
        retype(w.GakuEditField, " ");
        EXPECT_TRUE(w.OKButton->isEnabled()); // any character counts
        retype(w.GakuEditField, "");
        EXPECT_FALSE(w.OKButton->isEnabled());
        retype(w.GakuEditField, "12");
        // The field holds a valid 12 at this point, yet Esc must not hand it over.
        pressEsc(w.GakuEditField);
        return w.result();
    });
    w.showModal();
    EXPECT_FALSE(App.TempKingakuBoolAnswer);
    EXPECT_EQ(App.TempKingakuAnswer, 0);

    // Cancel, closing the window, and a step that does nothing and leaves the result at 0. The
    // preset 300 would be a valid answer, so reading 0 shows it was not taken.
    for (auto act : std::vector<std::function<void(AllPurposeKingakuWindow &)>>{
             [](auto &w) { w.CancelButton->click(); }, [](auto &w) { w.close(); }, [](auto &) {}}) {
        run(300, act);
        EXPECT_FALSE(App.TempKingakuBoolAnswer);
        EXPECT_EQ(App.TempKingakuAnswer, 0);
        EXPECT_EQ(AllPurposeKingakuWindow::current(), nullptr);
    }
}

TEST_F(AmountDialog, TallerDialogGrowsTheQuestionAndKeepsTheRowsAtTheBottom)
{
    App.Gaika = true;
    AllPurposeKingakuWindow &w = AllPurposeKingakuWindow::instance();
    EXPECT_EQ(w.size(), QSize(400, 204));
    EXPECT_EQ(w.QuestionStaticText->geometry(), QRect(40, 20, 320, 79));
    // The 20 extra pixels all go to the question, 79 to 99 high, which then ends at 119, above the
    // fields at 130.
    w.setDialogSize(400, 224);
    EXPECT_EQ(w.QuestionStaticText->geometry(), QRect(40, 20, 320, 99));
    EXPECT_EQ(w.GakuEditField->geometry(), QRect(120, 130, 140, 25));
    EXPECT_EQ(w.HojoEditField->geometry(), QRect(272, 130, 48, 25));
    EXPECT_EQ(w.lblSyosu->geometry(), QRect(260, 132, 15, 20));
    EXPECT_EQ(w.lblTuka->geometry(), QRect(325, 132, 35, 20));
    EXPECT_EQ(w.CancelButton->geometry(), QRect(172, 176, 88, 20));
    EXPECT_EQ(w.OKButton->geometry(), QRect(272, 176, 88, 20));
    answer<AllPurposeKingakuWindow>([](AllPurposeKingakuWindow &w) {
        w.CancelButton->click();
        return w.result();
    });
    w.showModal();
}

TEST_F(AmountDialog, AnAmountBeyondTheRangeIsRefusedAndTheDialogStays)
{
    // The list is shared, so it is emptied for the count below to cover this test alone.
    Platform::recordedMessages().clear();
    bool stayed = false;
    run(0, [&](AllPurposeKingakuWindow &w) {
        retype(w.GakuEditField, QStringLiteral("1000000000000000"));
        pressReturn(w.GakuEditField);
        // Taken between the two Returns, as the second one closes the dialog. The limit lies at
        // fifteen digits: 10^15 is refused, -(10^15 - 1) is accepted.
        stayed = w.isVisible() && w.result() == 0;
        retype(w.GakuEditField, QStringLiteral("-999999999999999"));
        pressReturn(w.GakuEditField);
    });
    EXPECT_TRUE(stayed);
    // Stops the test on a wrong count, because first() needs a list that is not empty.
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, App.KingakuHanigaiMessage());
    EXPECT_TRUE(App.TempKingakuBoolAnswer);
    EXPECT_EQ(App.TempKingakuAnswer, -999999999999999);
}
