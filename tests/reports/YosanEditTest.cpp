// The budget edit through the amount dialog, answered by script.
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "support/DamagedChart.h"
#include "support/BrokenRead.h"
#include "platform/Messages.h"
#include "support/BookFixture.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

// Runs the budget edit on a book with one item whose standard budget is 1000, while scripted
// answers stand in for the user. An answer has to be pushed before the call that opens the dialog,
// as that call returns only once the dialog is closed.
class YosanEditTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        execBook(QStringLiteral("DELETE FROM Hiyo"));
        execBook(QStringLiteral("INSERT INTO Hiyo VALUES (1, '食費', 0, 1000, 1, 0)"));
        App.SimeTuki = 12;
        Kit::Script::begin();
    }
    void TearDown() override
    {
        // The script has to end at zero with nothing unexpected, so a dialog opened without a
        // pushed answer fails the test.
        EXPECT_EQ(Kit::Script::end(), 0);
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
        // App outlives the test, so the switch set by SubUnitPresetsKeepTheSign is undone for the
        // next one.
        App.Gaika = false;
        BookTest::TearDown();
    }
    static qint64 stored(qint64 y, qint64 m)
    {
        const QVariant v =
            bookValue(QStringLiteral("SELECT Yosangaku FROM Yosan WHERE Nen=? AND Getu=? AND HiyoID=1"), {y, m});
        // -999 stands for no row, to tell a missing budget from a stored 0.
        return v.isValid() ? v.toLongLong() : -999;
    }
};

TEST_F(YosanEditTest, OneMonthSetsThenModifies)
{
    QString title, question, preset;
    Kit::Script::push([&](QDialog &d) {
        title = d.windowTitle();
        question = static_cast<AllPurposeKingakuWindow &>(d).QuestionStaticText->text();
        preset = static_cast<AllPurposeKingakuWindow &>(d).GakuEditField->text();
        return Kit::Script::press(QStringLiteral("OK"))(d);
    });
    // The result is 1 for a new budget and 2 for a changed one; Cancel and a refused amount give
    // 0. May has no row of its own yet, so the preset is the standard 1000.
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 5, 1), 1);
    EXPECT_EQ(title, QStringLiteral("予算設定"));
    EXPECT_EQ(question, QStringLiteral("　2024年5月 食費の予算額を設定します。予算を入力してください。"));
    EXPECT_EQ(preset, QStringLiteral("1000"));
    EXPECT_EQ(stored(2024, 5), 1000);

    Kit::Script::push([&](QDialog &d) {
        title = d.windowTitle();
        return Kit::Script::typeAndPress(QStringLiteral("1200"), QStringLiteral("OK"))(d);
    });
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 5, 1), 2);
    EXPECT_EQ(title, QStringLiteral("予算修正"));
    EXPECT_EQ(stored(2024, 5), 1200);

    Kit::Script::push(Kit::Script::press(QStringLiteral("Cancel")));
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 6, 1), 0);
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("-500"), QStringLiteral("OK")));
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 6, 1), 0);
    EXPECT_EQ(stored(2024, 6), -999);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, QStringLiteral("マイナスの予算設定はできません。"));
}

TEST_F(YosanEditTest, YearlyAmountIsSplitWithTheRemainderInTheLastMonth)
{
    // 100000 / 12 truncates to 8333; eleven of those make 91663 and the last month takes the other
    // 8337. 11 is too little for 1 a month, so all of it falls to December. With closing month 3,
    // year 2023 runs from April 2023 to March 2024, and 120005 less 11 * 10000 leaves 10005.
    struct Case {
        qint64 closing, year, amount, first, last;
        qint64 lastYear, lastMonth;
    } cases[] = {
        {12, 2024, 100000, 8333, 8337, 2024, 12},
        {12, 2024, 11, 0, 11, 2024, 12},
        {3, 2023, 120005, 10000, 10005, 2024, 3},
    };
    for (const Case &c : cases) {
        // Rows of the case before would replace the standard budgets in the preset, which must be
        // 12 * 1000.
        execBook(QStringLiteral("DELETE FROM Yosan"));
        App.SimeTuki = c.closing;
        QString preset;
        Kit::Script::push([&](QDialog &d) {
            preset = static_cast<AllPurposeKingakuWindow &>(d).GakuEditField->text();
            return Kit::Script::typeAndPress(QString::number(c.amount), QStringLiteral("OK"))(d);
        });
        EXPECT_EQ(YosanModule::HensyuYosan(c.year, 13, 1), 1);
        EXPECT_EQ(preset, QStringLiteral("12000")); // twelve standard budgets
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan")).toLongLong(), 12);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT SUM(Yosangaku) FROM Yosan")).toLongLong(), c.amount);
        EXPECT_EQ(stored(c.lastYear, c.lastMonth), c.last);
        EXPECT_EQ(stored(c.year, c.closing == 12 ? 1 : c.closing + 1), c.first);
    }
}

TEST_F(YosanEditTest, YearlySplitIsAllOrNothing)
{
    // December closes the year here, so the eleven months before it can already be written when
    // the trigger refuses; a count of 0 shows that they were taken back.
    execBook(QStringLiteral("CREATE TRIGGER noDec BEFORE INSERT ON Yosan WHEN NEW.Getu = 12 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("1200"), QStringLiteral("OK")));
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 13, 1), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan")).toLongLong(), 0);
}

TEST_F(YosanEditTest, SubUnitPresetsKeepTheSign)
{
    App.Gaika = true;
    // The last two digits go to the second field, so 5 gives 05 and an empty whole part. The minus
    // stays with the whole part: -150 becomes -1 and 50.
    struct Case {
        qint64 budget;
        const char *whole, *cents;
    } cases[] = {{12345, "123", "45"}, {5, "", "05"}, {0, "", "00"}, {-150, "-1", "50"}};
    for (const Case &c : cases) {
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ?"), {c.budget});
        QString whole, cents;
        Kit::Script::push([&](QDialog &d) {
            auto &w = static_cast<AllPurposeKingakuWindow &>(d);
            whole = w.GakuEditField->text();
            cents = w.HojoEditField->text();
            // Cancel stores nothing, so each case reads its preset from the standard budget just
            // set.
            return Kit::Script::press(QStringLiteral("Cancel"))(d);
        });
        YosanModule::HensyuYosan(2024, 5, 1);
        EXPECT_EQ(whole, QString::fromUtf8(c.whole)) << c.budget;
        EXPECT_EQ(cents, QString::fromUtf8(c.cents)) << c.budget;
    }
}

// An item whose row lies on a damaged page of the items table: the question
// would name it, so none is asked, nothing is set, and the failure is said.
TEST_F(YosanEditTest, AnItemThatCannotBeReadIsAskedNothing)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    Platform::recordedMessages().clear();
    // 5 is a single month, 13 the whole year; both have to give up before a dialog, for which no
    // answer is pushed.
    for (const qint64 month : {5, 13}) {
        SCOPED_TRACE(month);
        EXPECT_EQ(YosanModule::HensyuYosan(2024, month, lost.first()), 0);
        const QStringList shown = ShownBoxes::thisTurn();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
    }
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan WHERE HiyoID = ?"), {lost.first()}).toLongLong(), 0);
}

} // namespace
