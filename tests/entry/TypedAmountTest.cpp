// An amount typed into the windows that take one is stored as typed or
// refused with why, in the whole-unit mode and the decimal mode: never cut
// to its whole part.
#include <QPushButton>
#include <QRadioButton>

#include "RecurringFixture.h"
#include "core/TypedKingaku.h"
#include "storage/MainModuleGlobals.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The expected texts are taken from the reader itself, by giving it a fraction in each mode, so
// the tests follow a change of wording. What they check is which refusal appears, not how it is
// phrased.
const QString kWholeOnly = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), false).refusal;
const QString kMainField = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), true).refusal;

// One typed amount and its outcome. In decimal mode stored counts hundredths, so 1234 and 56
// become 123456. Exactly one of the two outcomes applies: said is set when stored is -1 and null
// otherwise.
struct Typed {
    bool gaika;
    const char *whole;
    const char *hojo;
    qint64 stored;       // what the book holds after 記帳; -1 refused
    const QString *said; // the refusal; nullptr where stored
};

// A fraction is refused only if the result still has one: 1.5k is accepted as 1500 and 1234.00 as
// 1234. In decimal mode a fraction belongs in the second field, so 1234.56 in the main field is
// refused even with that field filled, while 1234。00 passes because its fraction is zero.
const QList<Typed> &cases()
{
    static const QList<Typed> c{
        {false, "1234.56", "", -1, &kWholeOnly},
        {false, "0.01", "", -1, &kWholeOnly},
        {false, "100/3", "", -1, &kWholeOnly},
        {false, "1.5k", "", 1500, nullptr},
        {false, "1234.00", "", 1234, nullptr},
        {false, "0.57*100", "", -1, &kWholeOnly}, // the first number is cut before the step
        {false, "100*0.57", "", 57, nullptr},     // worked exactly: a double gives 56.99…
        {true, "1234.56", "", -1, &kMainField},
        {true, "1234.56", "78", -1, &kMainField},
        {true, "1234", "56", 123456, nullptr},
        {true, "1234", "5", 123450, nullptr},
        // 「。」 is the point a Japanese keyboard gives as readily as 「．」.
        {false, "1234。56", "", -1, &kWholeOnly},
        {false, "１２３４．５６", "", -1, &kWholeOnly},
        {false, "1234｡56", "", -1, &kWholeOnly},
        {false, "1。5k", "", 1500, nullptr},
        {false, "1234。", "", 1234, nullptr},
        {true, "1234。56", "", -1, &kMainField},
        {true, "1234。00", "56", 123456, nullptr},
    };
    return c;
}

// Labels a failure with the mode and both typed parts, since all the cases run inside one test.
std::string name(const Typed &t)
{
    return (t.gaika ? "decimal mode: " : "whole-unit mode: ") + std::string(t.whole) + " . " + t.hojo;
}

} // namespace

TEST_F(EntryTest, AnAmountTypedIntoTheEntryWindowsIsBookedAsTypedOrRefusedWithWhy)
{
    for (const Typed &t : cases()) {
        App.Gaika = t.gaika;
        for (const bool transfer : {false, true}) {
            Platform::recordedMessages().clear();
            // Each turn starts with no entries, so the query below can see only what this case
            // booked.
            execBook(QStringLiteral("DELETE FROM VededData"));
            QLineEdit *whole, *hojo;
            QPushButton *ok;
            if (transfer) {
                EntryWindows::OpenYobarai();
                InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
                whole = w.GakuEditField, hojo = w.HojoEditField, ok = w.OKBtn;
            } else {
                EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
                InputWindow &w = *InputWindow::current();
                // Kind, account and item are all chosen here, which leaves the amount as the only
                // thing the window can refuse.
                w.RBtnSyuuSi[1]->click();
                w.PMenuKouza->setListIndex(0);
                w.PMenuHimokuHiyo->setListIndex(0);
                whole = w.KingakuEditField, hojo = w.HojoEditField, ok = w.NyuryokuButton;
            }
            // The mode is set before the window opens, and the second field exists for the user
            // only in decimal mode. The text for it is therefore typed only then.
            EXPECT_EQ(hojo->isVisible(), t.gaika);
            type(whole, QString::fromUtf8(t.whole));
            if (t.gaika)
                type(hojo, QString::fromUtf8(t.hojo));
            // A refused fraction does not disable the button: the click must go through for the
            // user to be told why.
            ok->click();
            const std::string at = name(t) + (transfer ? " (transfer)" : " (income and expense)");
            if (t.said) {
                // The entry windows collect their complaints a line each, so the text ends in a
                // line feed. The account window below shows the bare sentence.
                EXPECT_EQ(shownMessages(), QStringList{*t.said + u'\n'}) << at;
                EXPECT_TRUE(vededRows().isEmpty()) << at;
                // What was typed stays for the user to mend.
                EXPECT_EQ(whole->text(), QString::fromUtf8(t.whole)) << at;
            } else {
                EXPECT_TRUE(shownMessages().isEmpty()) << at;
                // group_concat also catches a double booking: two rows would read 57,57 and not
                // 57.
                EXPECT_EQ(bookValue(QStringLiteral("SELECT group_concat(KarikataKingaku) FROM VededData")).toString(),
                          QString::number(t.stored))
                    << at;
            }
            closeEntryWindows();
        }
    }
}

TEST_F(EntryTest, AnOpeningBalanceTypedWithAFractionTheModeCannotHoldIsRefused)
{
    for (const Typed &t : cases()) {
        App.Gaika = t.gaika;
        Platform::recordedMessages().clear();
        // Adds an asset account. The name is valid in each case, so only the opening balance can
        // be refused.
        EditKouzaWindow &w = EditKouzaWindow::PrepareTuika(1);
        w.TFKouzamei->setText(QStringLiteral("封筒"));
        type(w.TFKaisiZandaka, QString::fromUtf8(t.whole));
        if (t.gaika)
            type(w.HojoEditField, QString::fromUtf8(t.hojo));
        w.PBOK->click();
        // With no account of that name the query yields an invalid value, which tells a refused
        // account apart from one stored with a balance of 0.
        const QVariant stored = bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE Kamoku = '封筒'"));
        if (t.said) {
            EXPECT_EQ(shownMessages(), QStringList{*t.said}) << name(t);
            EXPECT_FALSE(stored.isValid()) << name(t);
            EXPECT_EQ(w.TFKaisiZandaka->text(), QString::fromUtf8(t.whole)) << name(t);
        } else {
            EXPECT_TRUE(shownMessages().isEmpty()) << name(t);
            EXPECT_EQ(stored.toLongLong(), t.stored) << name(t);
            // The next case uses the same name, so the account has to go or the query could return
            // this case's balance.
            execBook(QStringLiteral("DELETE FROM Sisan WHERE Kamoku = '封筒'"));
        }
        closeEntryWindows();
    }
}

TEST_F(RecurringTest, ARecurringAmountTypedWithHundredthsInTheWholeUnitModeIsRefused)
{
    MainModule::intSelYoteiBank = 1;
    App.SelSyuNyuKomoku = 2;
    App.SelRadioShiShutu = false;
    TeikiWindow::Open();
    TeikiWindow &tw = *TeikiWindow::current();
    Kit::Script::begin();
    // The step is queued before the button is pressed, because the entry window is worked by the
    // script while the call below is still running.
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        EntryTest::type(e.KingakuEditField, QStringLiteral("1234.56"));
        // The button stays enabled for 1234.56; the refusal comes with the click, and the text
        // must remain for correction.
        ASSERT_TRUE(e.NyuryokuButton->isEnabled());
        e.NyuryokuButton->click();
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("1234.56"));
        // Since the refusal leaves the window open, the step has to close it to let the call
        // return.
        e.ShuryoButton->click();
    }));
    tw.OpenInputButton_MouseDown();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(teikiRows().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList{kWholeOnly + u'\n'});
}
