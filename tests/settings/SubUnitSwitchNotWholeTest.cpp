// The preferences window's sub-unit switch on a book holding an amount stored
// as no whole number: refused either way with its message, the book untouched.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/main/MainOpeners.h"
#include "ui/settings/SettingHooks.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class SubUnitSwitchNotWholeTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The clock stands on the day the test's entries carry, 20240515, so the result does not
        // depend on when the test runs.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 0))));
        Platform::setDarkAppearanceOverride([] { return false; });
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        SettingHooks::PassAriNasi = [] { return qint64(2); };
        MainOpeners::resetOpeners();
        SettingsInstall::install();
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also works when no window was opened. The
        // window goes before the hooks and the book it was opened with.
        delete SettingWindow::current();
        Platform::setClock(nullptr);
        Platform::setDarkAppearanceOverride(nullptr);
        SettingHooks::PassAriNasi = nullptr;
        MainOpeners::resetOpeners();
        App.Gaika = false;
        BookTest::TearDown();
    }
    // The amounts of an entry and of the purse's opening, each with its type,
    // and the stored mode.
    static QString book()
    {
        // typeof and quote expose a change of type as well as of value: a real reads as
        // real:600.5, a text as text:'abc'. Joining NULL with || makes the whole string NULL, so
        // IFNULL stands in for a missing Gaika row, and VededData must hold a row, or two
        // snapshots would match whatever had changed.
        return bookValue(QStringLiteral("SELECT (SELECT group_concat(typeof(KarikataKingaku) || ':' || "
                                        "quote(KarikataKingaku) || '/' || typeof(KasikataKingaku) || ':' || "
                                        "quote(KasikataKingaku)) FROM VededData) || '|' || (SELECT "
                                        "quote(KaisiZandaka) FROM Sisan WHERE SisanID = 1) || '|' || "
                                        "IFNULL((SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'), '-')"))
            .toString();
    }
};

TEST_F(SubUnitSwitchNotWholeTest, AnAmountStoredAsNoWholeNumberRefusesTheSwitchEitherWay)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    const struct {
        QVariant amount;
        bool gaika;
        QString message;
    } cases[] = {
        {600.5, false,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用するように切り替えられません。")},
        {operationDB::TextParam(QStringLiteral("abc")), false,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用するように切り替えられません。")},
        {600.5, true,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用しないように切り替えられません。")},
        {operationDB::TextParam(QStringLiteral("abc")), true,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用しないように切り替えられません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount.toString().toStdString() + (c.gaika ? ", switching off" : ", switching on"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        // The whole amount 1980 comes ahead of the other one, so a switch that converted rows
        // until it met the bad amount would show up in book(), for example as 198000 when
        // switching on.
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                "VALUES (20240515, 4, 1, 1980, 1, 1, 1980), (20240515, 4, 1, ?, 1, 1, ?)"),
                 {c.amount, c.amount});
        // Just the mode in memory is set and the stored Gaika row is left alone, so book() is
        // compared with its own earlier value and not with a fixed text.
        App.Gaika = c.gaika;
        delete SettingWindow::current();
        MainOpeners::openers().openSetting();
        SettingWindow &w = *SettingWindow::current();
        const QString label = w.lblSyosuu->text();
        const QString before = book();
        // Cleared once the window is open, so the last check sees just what the click shows.
        Platform::recordedMessages().clear();
        // Assigning, not appending, replaces an answer that an earlier pass may have left unused.
        Platform::scriptedQuestionAnswers() = {1};

        w.PBSyousuuHenkou->click();
        EXPECT_EQ(App.Gaika, c.gaika);
        EXPECT_EQ(w.lblSyosuu->text(), label);
        EXPECT_EQ(book(), before);
        // Comparing with a list of one also fails if a second message appears.
        EXPECT_EQ(shownMessages(), QStringList{c.message});
    }
}

} // namespace
