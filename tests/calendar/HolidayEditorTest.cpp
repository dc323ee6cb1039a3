// The holiday rule editor: its starting form, the OK check and day list, and
// saving new and changed rules.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "HolidayFixture.h"

namespace {

// Opens the editor the way the user does, from the settings window. The reference holds only until
// a successful save or a cancel closes the editor; a new call is needed after that.
AddShukuJitu &newRuleEditor(SyukujituWindow &w)
{
    w.BtnSyukuTuikaHi_Action();
    return *AddShukuJitu::current();
}

} // namespace

TEST_F(HolidayTest, ANewRuleEditorStartsOnTheFirstOfJanuary)
{
    AddShukuJitu &e = newRuleEditor(settings());
    // -1 marks a rule not stored yet; an edit carries the ID of its rule here instead.
    EXPECT_EQ(e.IntSyukujituID, -1);
    EXPECT_EQ(e.PBOK->text(), QStringLiteral("追加"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("追加"));
    EXPECT_TRUE(e.RBtnHi->isChecked());
    // The months are listed with full-width digits, the days with ordinary ones.
    EXPECT_EQ(e.PUMenuTuki->Text(), QStringLiteral("１"));
    EXPECT_EQ(e.PUMenuHi->ListCount(), 31);
    EXPECT_EQ(e.PUMenuHi->Text(), QStringLiteral("1"));
    EXPECT_TRUE(e.PUMenuHi->isEnabled());
    // A new rule is a fixed date, so the two popups of the weekday kind are off. The year fields
    // are off too until their boxes are ticked.
    EXPECT_FALSE(e.PUMenuDainan->isEnabled());
    EXPECT_FALSE(e.PUMenuYoubi->isEnabled());
    EXPECT_FALSE(e.TFKaisiNen->isEnabled());
    EXPECT_FALSE(e.TFSyuryoNen->isEnabled());
    // Everything but the name has a starting value, so the empty name alone keeps OK off.
    EXPECT_FALSE(e.PBOK->isEnabled());
    // The popups that are off already stand on their first entry, so switching to the weekday kind
    // gives a complete rule at once.
    EXPECT_EQ(e.PUMenuDainan->ListIndex(), 0);
    EXPECT_EQ(e.PUMenuYoubi->ListIndex(), 0);
}

// The check has two stages. Each change of a field decides whether OK is enabled, which asks only
// for a name, a number in each ticked year field and a chosen day; the range of the years is
// tested when OK is pressed.
TEST_F(HolidayTest, TheCheckEnablesOkAndTheDayListFollowsTheMonth)
{
    AddShukuJitu &e = newRuleEditor(settings());
    e.TFNannohi->setText(QStringLiteral("記念日"));
    EXPECT_TRUE(e.PBOK->isEnabled());
    e.TFNannohi->clear();
    EXPECT_FALSE(e.PBOK->isEnabled());
    e.TFNannohi->setText(QStringLiteral("記念日"));

    e.CBKaisiNen->setChecked(true);
    EXPECT_TRUE(e.TFKaisiNen->isEnabled());
    EXPECT_FALSE(e.PBOK->isEnabled()); // empty year
    e.TFKaisiNen->setText(QStringLiteral("abc"));
    EXPECT_FALSE(e.PBOK->isEnabled());
    // A number, so OK is enabled, although it becomes year 0 once truncated.
    e.TFKaisiNen->setText(QStringLiteral("0.5"));
    EXPECT_TRUE(e.PBOK->isEnabled());
    e.PBOK_Action(); // year 0 after truncation: only the alert
    EXPECT_EQ(Platform::beepCount(), 1);
    EXPECT_EQ(AddShukuJitu::current(), &e);
    e.TFKaisiNen->setText(QStringLiteral("2000"));
    e.CBSyuryoNen->setChecked(true);
    // One past the highest year that can be stored, 9999. Again only pressing OK finds this out,
    // with a second beep.
    e.TFSyuryoNen->setText(QStringLiteral("10000"));
    EXPECT_TRUE(e.PBOK->isEnabled());
    e.PBOK_Action();
    EXPECT_EQ(Platform::beepCount(), 2);
    // Still the 45 default rules: neither refused press stored anything.
    EXPECT_EQ(ruleCount(), 45);
    e.CBKaisiNen->setChecked(false);
    EXPECT_FALSE(e.TFKaisiNen->isEnabled());

    // Day 31 follows the month to its last day and stays there.
    e.PUMenuHi->setListIndex(30);
    // List indexes count from 0, so 3 is April and, in the line above, 30 is day 31.
    e.PUMenuTuki->setListIndex(3); // April
    EXPECT_EQ(e.PUMenuHi->ListCount(), 30);
    EXPECT_EQ(e.PUMenuHi->Text(), QStringLiteral("30"));
    e.PUMenuTuki->setListIndex(1); // February
    // February offers 29 days, as a rule belongs to no single year and may fall on 29 February.
    EXPECT_EQ(e.PUMenuHi->ListCount(), 29);
    EXPECT_EQ(e.PUMenuHi->Text(), QStringLiteral("29"));
    e.PUMenuTuki->setListIndex(0);
    EXPECT_EQ(e.PUMenuHi->ListCount(), 31);
    // The day was cut to 29 in February, and the longer list of January does not bring 31 back.
    EXPECT_EQ(e.PUMenuHi->Text(), QStringLiteral("29"));
    // No day chosen: none after a change of month, and OK is off.
    e.PUMenuHi->setListIndex(-1);
    e.PUMenuTuki->setListIndex(5);
    EXPECT_EQ(e.PUMenuHi->ListIndex(), -1);
    EXPECT_FALSE(e.PBOK->isEnabled());

    // The n-th weekday mode enables its own popups.
    e.RBtnYoubi->setChecked(true);
    EXPECT_FALSE(e.PUMenuHi->isEnabled());
    EXPECT_TRUE(e.PUMenuDainan->isEnabled());
    EXPECT_TRUE(e.PUMenuYoubi->isEnabled());
    // No day is chosen at this point, but the weekday kind does not need one, so OK comes on.
    EXPECT_TRUE(e.PBOK->isEnabled());
    e.RBtnHi->setChecked(true);
    EXPECT_TRUE(e.PUMenuHi->isEnabled());
    EXPECT_EQ(e.PUMenuHi->ListCount(), 30); // rebuilt for June
}

// Saves one rule of each kind and reads the columns back. The columns of the kind not in use must
// be NULL, and the list indexes must be stored one higher, as they count from 0.
TEST_F(HolidayTest, NewRulesAreStoredAndListed)
{
    SyukujituWindow &w = settings();
    AddShukuJitu &e = newRuleEditor(w);
    // The quotation marks have to reach the database and come back unchanged.
    e.TFNannohi->setText(QStringLiteral("閏日\"記念\""));
    e.PUMenuTuki->setListIndex(1);
    e.PUMenuHi->setListIndex(28);
    e.PBOK_Action();
    EXPECT_EQ(AddShukuJitu::current(), nullptr);
    // Index 1 is stored as month 2 and index 28 as day 29. Unticked years become 1 and 9999, and
    // the unticked CBHurikae becomes 2.
    EXPECT_EQ(ruleRow(lastRuleID()),
              (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("29"), QStringLiteral("NULL"),
                           QStringLiteral("NULL"), QStringLiteral("閏日\"記念\""), QStringLiteral("1"),
                           QStringLiteral("9999"), QStringLiteral("2")}));
    EXPECT_EQ(w.ShukuHi->ListCount(), 46);

    AddShukuJitu &n = newRuleEditor(w);
    n.TFNannohi->setText(QStringLiteral("最終金曜"));
    n.CBHurikae->setChecked(true);
    n.RBtnYoubi->setChecked(true);
    n.PUMenuTuki->setListIndex(10);
    n.PUMenuDainan->setListIndex(4);
    n.PUMenuYoubi->setListIndex(5);
    n.CBKaisiNen->setChecked(true);
    n.TFKaisiNen->setText(QStringLiteral("2030"));
    // The end year lies before the start year on purpose: the two are not compared, and both are
    // stored as typed.
    n.CBSyuryoNen->setChecked(true);
    n.TFSyuryoNen->setText(QStringLiteral("2020"));
    n.PBOK_Action();
    // Index 4 is stored as 5 and Friday, index 5, as 6, since Sunday counts as 1. The ticked
    // CBHurikae is stored as 1.
    EXPECT_EQ(ruleRow(lastRuleID()),
              (QStringList{QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("NULL"), QStringLiteral("5"),
                           QStringLiteral("6"), QStringLiteral("最終金曜"), QStringLiteral("2030"),
                           QStringLiteral("2020"), QStringLiteral("1")}));
    // The list adds a suffix to the name, so a search for the bare name would not find this row.
    EXPECT_NE(rowNamed(w.ShukuHi, QStringLiteral("最終金曜（祝日）")), -1);
}

TEST_F(HolidayTest, AFailedInsertKeepsTheEditorOpenWithItsEntries)
{
    SyukujituWindow &w = settings();
    AddShukuJitu &e = newRuleEditor(w);
    // The trigger makes SQLite refuse each insert into the table, while reading it still works. It
    // is set after the windows are open, so only the save meets it.
    execApp(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Syukujitu BEGIN SELECT RAISE(ABORT, 'full'); END"));
    e.TFNannohi->setText(QStringLiteral("記念日"));
    e.PBOK_Action();
    EXPECT_EQ(AddShukuJitu::current(), &e);
    EXPECT_EQ(e.TFNannohi->text(), QStringLiteral("記念日"));
    // Must hold before first() is called on the list below.
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("祝日の設定を記録できませんでした。")));
    EXPECT_EQ(ruleCount(), 45);
    execApp(QStringLiteral("DROP TRIGGER refuse"));
    // The same editor saves on the second press without anything typed again, which shows that its
    // entries were kept.
    e.PBOK_Action();
    EXPECT_EQ(AddShukuJitu::current(), nullptr);
    EXPECT_EQ(ruleCount(), 46);
}

TEST_F(HolidayTest, ChangingARuleKeepsItsIdAndEmptiesTheOtherKindsColumns)
{
    SyukujituWindow &w = settings();
    // The second-Monday rule of 成人の日 (ID 6).
    w.SelectSyukujituLiStrWhereID(6);
    // Column 10 of the list holds the rule's ID. This makes sure that the edit below opens rule 6
    // and no other.
    ASSERT_EQ(w.ShukuHi->Cell(w.ShukuHi->ListIndex(), 10), QStringLiteral("6"));
    EXPECT_TRUE(w.BtnSyukuHensyu->isEnabled());
    w.ShukuHenshu();
    AddShukuJitu *e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->PBOK->text(), QStringLiteral("修正"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("修正")) << "titled for an edit";
    EXPECT_EQ(e->IntSyukujituID, 6);
    EXPECT_TRUE(e->RBtnYoubi->isChecked());
    EXPECT_EQ(e->PUMenuDainan->Text(), QStringLiteral("第二"));
    EXPECT_EQ(e->PUMenuYoubi->Text(), QStringLiteral("月"));
    EXPECT_TRUE(e->CBKaisiNen->isChecked());
    EXPECT_EQ(e->TFKaisiNen->text(), QStringLiteral("2000"));
    // The stored end year is 9999, which stands for no end, so its box stays unticked.
    EXPECT_FALSE(e->CBSyuryoNen->isChecked());
    EXPECT_TRUE(e->CBHurikae->isChecked());
    EXPECT_EQ(e->TFNannohi->text(), QStringLiteral("成人の日"));

    // Saved unchanged, the rule stays as it was; the row is selected again.
    e->PBOK_Action();
    EXPECT_EQ(ruleRow(6), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("NULL"),
                                       QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("成人の日"),
                                       QStringLiteral("2000"), QStringLiteral("9999"), QStringLiteral("1")}));
    EXPECT_EQ(w.ShukuHi->Cell(w.ShukuHi->ListIndex(), 10), QStringLiteral("6"));

    // Turned into a fixed date it loses its weekday columns.
    w.ShukuHenshu();
    // The save closed the first editor, so the pointer has to be fetched again.
    e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    e->RBtnHi->setChecked(true);
    e->PUMenuHi->setListIndex(14);
    e->CBHurikae->setChecked(false);
    e->PBOK_Action();
    EXPECT_EQ(ruleRow(6), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("15"),
                                       QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("成人の日"),
                                       QStringLiteral("2000"), QStringLiteral("9999"), QStringLiteral("2")}));
    EXPECT_EQ(ruleCount(), 45);
    // 8 January 2024 is the second Monday, the day of the old rule; the 15th is the third. The
    // change must therefore show at once in the date lookup, without reopening anything.
    EXPECT_EQ(DateModule::intSyukujitu(DateValue(2024, 1, 8), false), 0);
    EXPECT_EQ(DateModule::intSyukujitu(DateValue(2024, 1, 15), false), 3);

    // And back: its day goes.
    w.SelectSyukujituLiStrWhereID(6);
    w.ShukuHenshu();
    e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->RBtnHi->isChecked());
    EXPECT_EQ(e->PUMenuHi->Text(), QStringLiteral("15"));
    e->RBtnYoubi->setChecked(true);
    e->PBOK_Action();
    // The fixed date had left both weekday columns NULL, so the popups opened on their first
    // entries and the rule is saved as the first Sunday.
    EXPECT_EQ(ruleRow(6).mid(0, 5), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("NULL"),
                                                 QStringLiteral("1"), QStringLiteral("1")}));
}

// Whether a year counts as open depends on which bound it is: 1 is open as a start but a real end,
// and 9999 the other way round. The reversed rule has both real values, so both boxes must be
// ticked.
TEST_F(HolidayTest, StoredYearsAtTheBoundsOpenTickedAndSurviveAnUnchangedSave)
{
    // No settings window is open yet, so the database is opened here before the rule is added
    // directly.
    operationDB::OpenAppDB();
    SyukujituModule::AddDBSyukujitu(0, 6, 1, 0, 0, QStringLiteral("逆の年"), 9999, 1, 2);
    const qint64 id = lastRuleID();
    SyukujituWindow &w = settings();
    w.SelectSyukujituLiStrWhereID(id);
    w.ShukuHenshu();
    AddShukuJitu *e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->CBKaisiNen->isChecked());
    EXPECT_EQ(e->TFKaisiNen->text(), QStringLiteral("9999"));
    EXPECT_TRUE(e->CBSyuryoNen->isChecked());
    EXPECT_EQ(e->TFSyuryoNen->text(), QStringLiteral("1"));
    EXPECT_FALSE(e->CBHurikae->isChecked());
    e->PBOK_Action();
    EXPECT_EQ(ruleRow(id).mid(6), (QStringList{QStringLiteral("9999"), QStringLiteral("1"), QStringLiteral("2")}));

    // Open bounds open unticked and are saved as 1 and 9999.
    w.SelectSyukujituLiStrWhereID(2); // 金融機関の休日, 0 to 9999
    w.ShukuHenshu();
    e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->CBKaisiNen->isChecked());
    EXPECT_FALSE(e->CBSyuryoNen->isChecked());
    e->PBOK_Action();
    // A start of 0 opens unticked just like 1, and an unticked start is written as 1, so even an
    // unchanged save turns 0 into 1.
    EXPECT_EQ(ruleRow(2).mid(6), (QStringList{QStringLiteral("1"), QStringLiteral("9999"), QStringLiteral("2")}));

    // Cancel stores nothing; the next new rule starts from the start again.
    w.SelectSyukujituLiStrWhereID(1);
    w.ShukuHenshu();
    AddShukuJitu::current()->TFNannohi->setText(QStringLiteral("変更"));
    AddShukuJitu::current()->PBCancel_Action();
    // Carries out the deletion of the cancelled editor, so that the next one is built afresh and
    // cannot show the changed name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ruleRow(1).at(5), QStringLiteral("元日"));
    AddShukuJitu &fresh = newRuleEditor(w);
    EXPECT_TRUE(fresh.TFNannohi->text().isEmpty());
    EXPECT_EQ(fresh.PBOK->text(), QStringLiteral("追加"));
}
