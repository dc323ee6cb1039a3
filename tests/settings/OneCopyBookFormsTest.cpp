// The chart of accounts run by one copy of the program alone, over books of
// every form the program reads: each command that acts on a row as the list
// read it stores what the user gave it, and none is refused as changed
// elsewhere, whatever the book held where the list showed a 0 (a NULL budget
// or opening balance of a carried or upgraded book, a NULL hidden flag or
// display order), in the sub-unit mode, on hidden rows and on negative
// budgets.
#include "SettingsWindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "core/GaikaSwitch.h"
#include "core/KanjoKamokuModule.h"
#include "ui/entry/EditKouzaWindow.h"

namespace {

// A form of book, made from the default chart by what the program or an
// older one leaves in it.
struct BookForm {
    const char *name;
    bool subUnit;
    QStringList sql;
};

const BookForm kForms[] = {
    {"made", false, {}},
    // The previous version's data carried over: items without budget or
    // group, accounts without start date, cards without their rule.
    {"carried",
     false,
     {"UPDATE Hiyo SET Yosan = NULL, GroupID = NULL", "UPDATE Syueki SET GroupID = NULL",
      "UPDATE Sisan SET KaisiHiduke = NULL, SyuryoHiduke = NULL, GroupID = NULL",
      "UPDATE Husai SET KaisiHiduke = NULL, SyuryoHiduke = NULL, GroupID = NULL, KessaiKouzaID = NULL, "
      "HyojunSimeBi = NULL, HyojunSimeDoniti = NULL, HyojunKessaiBi = NULL, HyojunKessaiDoniti = NULL"}},
    // A book of an older build, brought to form by the columns the open adds.
    {"upgraded",
     false,
     {"ALTER TABLE Hiyo DROP COLUMN Yosan", "ALTER TABLE Hiyo ADD COLUMN Yosan INTEGER",
      "ALTER TABLE Sisan DROP COLUMN KaisiHiduke", "ALTER TABLE Sisan ADD COLUMN KaisiHiduke INTEGER",
      "ALTER TABLE Husai DROP COLUMN KaisiHiduke", "ALTER TABLE Husai ADD COLUMN KaisiHiduke INTEGER"}},
    {"NULL opening balances", false, {"UPDATE Sisan SET KaisiZandaka = NULL", "UPDATE Husai SET KaisiZandaka = NULL"}},
    {"NULL hidden flags",
     false,
     {"UPDATE Sisan SET Sakujo = NULL", "UPDATE Husai SET Sakujo = NULL", "UPDATE Syueki SET Sakujo = NULL",
      "UPDATE Hiyo SET Sakujo = NULL"}},
    {"NULL display orders",
     false,
     {"UPDATE Sisan SET Junban = NULL", "UPDATE Husai SET Junban = NULL", "UPDATE Syueki SET Junban = NULL",
      "UPDATE Hiyo SET Junban = NULL"}},
    // One row of each list without an order, listed first, the others as made.
    {"one NULL display order",
     false,
     {"UPDATE Sisan SET Junban = NULL WHERE SisanID = 2", "UPDATE Husai SET Junban = NULL WHERE HusaiID = 2",
      "UPDATE Syueki SET Junban = NULL WHERE SyuekiID = 2", "UPDATE Hiyo SET Junban = NULL WHERE HiyoID = 2"}},
    {"sub-unit mode",
     true,
     {"UPDATE Hiyo SET Yosan = 3000050", "UPDATE Sisan SET KaisiZandaka = 500050 WHERE SisanID = 2",
      "UPDATE Husai SET KaisiZandaka = -20005 WHERE HusaiID = 1"}},
    {"hidden rows",
     false,
     {"UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1", "UPDATE Syueki SET Sakujo = 1 WHERE SyuekiID = 1",
      "UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2", "UPDATE Husai SET Sakujo = 1 WHERE HusaiID IN (1, 2)"}},
    {"negative budgets", false, {"UPDATE Hiyo SET Yosan = -3000"}},
    {"NULL budgets and balances in the sub-unit mode",
     true,
     {"UPDATE Hiyo SET Yosan = NULL", "UPDATE Sisan SET KaisiZandaka = NULL", "UPDATE Husai SET KaisiZandaka = NULL"}},
};

// A command of the window: what it does, then what the book holds after it
// and what it must hold.
struct Command {
    const char *name;
    std::function<void(SettingKanjoKamokuWindow &, const BookForm &)> run;
    std::function<QString()> stored;
    std::function<QString(const BookForm &)> wanted;
};

qint64 amount(const BookForm &f, qint64 whole)
{
    return f.subUnit ? whole * 100 : whole;
}

QString value(const QString &sql)
{
    const QVariant v = BookTest::bookValue(sql);
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// The editor opened on the listed row of id, its step done, OK pressed.
template <class Editor>
void edit(Kit::ListBox *list, qint64 id, const std::function<void()> &open, std::function<void(Editor &)> step)
{
    int row = -1;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0).toLongLong() == id)
            row = r;
    ASSERT_GE(row, 0) << "id " << id << " is listed";
    list->setListIndex(row);
    Kit::Script::push([step](QDialog &d) {
        step(static_cast<Editor &>(d));
        static_cast<Editor &>(d).PBOK->click();
        return d.result();
    });
    open();
}

void typeBalance(EditKouzaWindow &e, const char *whole)
{
    e.TFKaisiZandaka->setText(QString::fromUtf8(whole));
    e.HojoEditField->setText(QString());
}

void typeBudget(EditKamokuWindow &e, const char *whole)
{
    e.TFYosan->setText(QString::fromUtf8(whole));
    e.TFYosanHojo->setText(QString());
}

// ↓ on the first listed row: it is then second.
Command down(const char *name, Kit::ListBox *SettingKanjoKamokuWindow::*list,
             QPushButton *SettingKanjoKamokuWindow::*button, const char *table, const char *idColumn)
{
    auto first = std::make_shared<qint64>(0);
    return {name,
            [=](SettingKanjoKamokuWindow &w, const BookForm &) {
                Kit::ListBox *l = w.*list;
                ASSERT_GE(l->ListCount(), 2);
                *first = l->Cell(0, 0).toLongLong();
                l->setListIndex(0);
                (w.*button)->click();
            },
            [=] {
                return value(QStringLiteral("SELECT group_concat(%1) FROM (SELECT %1 FROM %2 ORDER BY Junban LIMIT 2)")
                                 .arg(QLatin1String(idColumn), QLatin1String(table)))
                    .section(u',', 1, 1);
            },
            [=](const BookForm &) { return QString::number(*first); }};
}

void PrintTo(const BookForm &f, std::ostream *os)
{
    *os << f.name;
}

class OneCopyBookFormsTest : public SettingsWindowTest, public ::testing::WithParamInterface<BookForm> {};

TEST_P(OneCopyBookFormsTest, EveryCommandOnARowAsListedStoresWhatItWasGiven)
{
    const BookForm &form = GetParam();
    for (const QString &sql : form.sql)
        execBook(sql);
    App.Gaika = form.subUnit;
    SettingKanjoKamokuWindow &w = openAll();

    const Command commands[] = {
        {"the opening balance of ○○銀行",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKouzaWindow>(
                 w.LBSisan, 2, [&w] { w.BtnSisanSyusei->click(); },
                 [](EditKouzaWindow &e) { typeBalance(e, "12345"); });
         },
         [] { return value(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 2")); },
         [](const BookForm &f) { return QString::number(amount(f, 12345)); }},
        {"the opening balance of the card ○○カード",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKouzaWindow>(
                 w.LBHusai, 1, [&w] { w.BtnHusaiSyusei->click(); },
                 [](EditKouzaWindow &e) { typeBalance(e, "12345"); });
         },
         [] { return value(QStringLiteral("SELECT KaisiZandaka FROM Husai WHERE HusaiID = 1")); },
         [](const BookForm &f) { return QString::number(-amount(f, 12345)); }},
        {"財布 renamed, its balance as listed",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKouzaWindow>(
                 w.LBSisan, 1, [&w] { w.BtnSisanSyusei->click(); },
                 [](EditKouzaWindow &e) { e.TFKouzamei->setText(QStringLiteral("おさいふ")); });
         },
         [] { return value(QStringLiteral("SELECT Kamoku FROM Sisan WHERE SisanID = 1")); },
         [](const BookForm &) { return QStringLiteral("おさいふ"); }},
        {"△△ローン hidden or shown in its editor",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKouzaWindow>(
                 w.LBHusai, 2, [&w] { w.BtnHusaiSyusei->click(); },
                 [](EditKouzaWindow &e) { e.CBHyoji->setChecked(!e.CBHyoji->isChecked()); });
         },
         [] { return value(QStringLiteral("SELECT Sakujo FROM Husai WHERE HusaiID = 2")); },
         [](const BookForm &f) {
             return QLatin1String(f.name) == QLatin1String("hidden rows") ? QStringLiteral("0") : QStringLiteral("1");
         }},
        {"食費 renamed and hidden or shown, its budget as listed",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKamokuWindow>(
                 w.LBHiyo, 1, [&w] { w.BtnHiyoSyusei->click(); },
                 [](EditKamokuWindow &e) {
                     e.TFKouzamei->setText(QStringLiteral("食べ物"));
                     e.CBHyoji->setChecked(!e.CBHyoji->isChecked());
                 });
         },
         [] {
             return value(QStringLiteral("SELECT Kamoku || ':' || IFNULL(Sakujo, 'NULL') FROM Hiyo WHERE HiyoID = 1"));
         },
         [](const BookForm &f) {
             const QLatin1String name(f.name);
             // A stored negative budget is said and never written again: the
             // editor stores nothing until a budget is typed.
             if (name == QLatin1String("negative budgets"))
                 return QStringLiteral("食費:0");
             return name == QLatin1String("hidden rows") ? QStringLiteral("食べ物:0") : QStringLiteral("食べ物:1");
         }},
        {"the standard budget of 食費",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKamokuWindow>(
                 w.LBHiyo, 1, [&w] { w.BtnHiyoSyusei->click(); }, [](EditKamokuWindow &e) { typeBudget(e, "20000"); });
         },
         [] { return value(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")); },
         [](const BookForm &f) { return QString::number(amount(f, 20000)); }},
        {"an income item renamed and hidden or shown",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKamokuWindow>(
                 w.LBSyueki, 1, [&w] { w.BtnSyuekiSyusei->click(); },
                 [](EditKamokuWindow &e) {
                     e.TFKouzamei->setText(QStringLiteral("給料"));
                     e.CBHyoji->setChecked(!e.CBHyoji->isChecked());
                 });
         },
         [] { return value(QStringLiteral("SELECT Kamoku || ':' || Sakujo FROM Syueki WHERE SyuekiID = 1")); },
         [](const BookForm &f) {
             return QLatin1String(f.name) == QLatin1String("hidden rows") ? QStringLiteral("給料:0")
                                                                          : QStringLiteral("給料:1");
         }},
        // An OK with the box left as the editor showed it stores the flag the
        // box shows: 財布 and 交通費 are shown in every form.
        {"財布's OK with its box as shown",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKouzaWindow>(
                 w.LBSisan, 1, [&w] { w.BtnSisanSyusei->click(); },
                 [](EditKouzaWindow &e) { EXPECT_TRUE(e.CBHyoji->isChecked()); });
         },
         [] { return value(QStringLiteral("SELECT Sakujo FROM Sisan WHERE SisanID = 1")); },
         [](const BookForm &) { return QStringLiteral("0"); }},
        {"an expense item's OK with its box as shown",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             edit<EditKamokuWindow>(
                 w.LBHiyo, 2, [&w] { w.BtnHiyoSyusei->click(); },
                 [](EditKamokuWindow &e) { EXPECT_TRUE(e.CBHyoji->isChecked()); });
         },
         [] { return value(QStringLiteral("SELECT Sakujo FROM Hiyo WHERE HiyoID = 2")); },
         [](const BookForm &) { return QStringLiteral("0"); }},
        down("↓ of the assets", &SettingKanjoKamokuWindow::LBSisan, &SettingKanjoKamokuWindow::BtnSisanDown, "Sisan",
             "SisanID"),
        down("↓ of the liabilities", &SettingKanjoKamokuWindow::LBHusai, &SettingKanjoKamokuWindow::BtnHusaiDown,
             "Husai", "HusaiID"),
        down("↓ of the income items", &SettingKanjoKamokuWindow::LBSyueki, &SettingKanjoKamokuWindow::BtnSyuekiDown,
             "Syueki", "SyuekiID"),
        down("↓ of the expense items", &SettingKanjoKamokuWindow::LBHiyo, &SettingKanjoKamokuWindow::BtnHiyoDown,
             "Hiyo", "HiyoID"),
        {"the unused △△ローン deleted",
         [](SettingKanjoKamokuWindow &w, const BookForm &) {
             w.LBHusai->setListIndex(rowOf(w.LBHusai, 2));
             Platform::scriptedQuestionAnswers() = {1};
             w.BtnSentakuHusaiSeiri_Action();
         },
         [] { return value(QStringLiteral("SELECT COUNT(*) FROM Husai WHERE HusaiID = 2")); },
         [](const BookForm &) { return QStringLiteral("0"); }},
    };
    Kit::Script::begin();
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        c.run(w, form);
        const QStringList said = messages();
        for (const QString &m : said)
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
        EXPECT_EQ(c.stored(), c.wanted(form)) << said.join(u'|').toStdString();
    }
    EXPECT_EQ(Kit::Script::end(), 0);
}

// The window left open across this copy's own switch of the sub-unit mode,
// both ways: its next command acts on the book as it now is, the amounts in
// the new unit, never refused as changed elsewhere.
TEST_F(SettingsWindowTest, TheChartOpenAcrossThisCopysSubUnitSwitchActsOnTheBookAsItNowIs)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 500 WHERE HiyoID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 700 WHERE SisanID = 2"));
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
        ASSERT_EQ(App.Gaika, on);
        EXPECT_EQ(w.LBHiyo->Cell(rowOf(w.LBHiyo, 1), 8), App.AddCommas(on ? 50000 : 500, false))
            << "the list shows the budget in the new unit";
        Platform::recordedMessages().clear();
        edit<EditKamokuWindow>(
            w.LBHiyo, 1, [&w] { w.BtnHiyoSyusei->click(); },
            [](EditKamokuWindow &e) { e.TFKouzamei->setText(QStringLiteral("食べ物")); });
        edit<EditKouzaWindow>(
            w.LBSisan, 2, [&w] { w.BtnSisanSyusei->click(); }, [](EditKouzaWindow &e) { typeBalance(e, "900"); });
        for (const QString &m : messages())
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku || ':' || Yosan FROM Hiyo WHERE HiyoID = 1")).toString(),
                  QStringLiteral("食べ物:") + QString::number(on ? 50000 : 500));
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 2")).toLongLong(),
                  on ? 90000 : 900);
        execBook(QStringLiteral("UPDATE Hiyo SET Kamoku = '食費' WHERE HiyoID = 1"));
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 2"), {on ? 70000 : 700});
        w.LoadHiyoKamoku();
        w.LoadSisanKouza();
    }
    EXPECT_EQ(Kit::Script::end(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, OneCopyBookFormsTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<BookForm> &i) {
                             QString n = QString::fromLatin1(i.param.name);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return n.toStdString();
                         });

} // namespace
