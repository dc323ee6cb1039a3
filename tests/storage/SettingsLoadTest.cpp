// How the load reads stored texts, fixes values and corrects those out of
// range.
#include <QFileInfo>
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "support/BrokenRead.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SumUpModuleGlobals.h"

namespace {

using Settings::KeyDef;
using Settings::Load;

// Stores raw texts in a book's Prefs table, runs loadSettings and compares what ends up in memory,
// shown as text by valueOf. The tests share process-wide state: the App fields, the module
// globals, operationDB::VededDB and the recorded messages, so a test that swaps one of the globals
// puts it back itself. One test walks Settings::keyTable to check that the rule of each key that
// is read suits the variable it fills. The last two take the book away or damage it, and check
// that memory keeps its old values.
class SettingsLoadTest : public SettingsTest {};

// One load: the rows to store, the key to look at and the value it must have. Several rows can be
// given because a correction may depend on a second key, as TumamiH does on MainWinHeight. The
// list must hold at least one row, since the failure message reads its first.
struct StoredCase {
    QList<std::pair<const char *, const char *>> stored;
    const char *key;
    const char *expected; // as SettingsTest::valueOf shows it
};

// Keys that a case does not store take their fallbacks, and the last case relies on it: the
// missing height becomes 480, which leaves 480 - 60 = 420 for the divider, so 430 is replaced by
// 20. With a height of 500 the limit is 440: 440 is kept and 450 becomes 20.
TEST_F(SettingsLoadTest, StoredTextsFollowTheirKeysRule)
{
    // Many cases sit on either side of a bound: 100 and 1000 are kept for intDblClick, while 99
    // and 1001 both become 300. The replacement need not be the bound: 44 becomes 120 for
    // MainWinTop but 45 for InputWinTop. -9007199254740993 is one beyond 2^53 in size, which a
    // double cannot hold, so whole numbers must not pass through one. 20230231 rolls over, three
    // days past 28 February to 3 March, while the seven digits of 2024022 give the undetermined
    // date.
    const StoredCase cases[] = {
        // flags: above zero, equal to one, unless two, when zero
        {{{"OnHelp", "2"}}, "OnHelp", "true"},
        {{{"OnHelp", "0.5"}}, "OnHelp", "true"},
        {{{"OnHelp", "-1"}}, "OnHelp", "false"},
        {{{"BPalet", "2"}}, "BPalet", "false"},
        {{{"BPalet", "1"}}, "BPalet", "true"},
        {{{"BoolGraphZeroSita", "1"}}, "BoolGraphZeroSita", "true"},
        {{{"BoolGraphZeroSita", "2"}}, "BoolGraphZeroSita", "false"},
        {{{"BoolGraphZeroSita", "0"}}, "BoolGraphZeroSita", "true"},
        {{{"TukiWinUeCon", "0"}}, "TukiWinUeCon", "true"},
        {{{"TukiWinUeCon", "1"}}, "TukiWinUeCon", "false"},
        // numbers
        {{{"SelInterval", "12abc"}}, "SelInterval", "12"},
        {{{"SelInterval", "abc"}}, "SelInterval", "0"},
        {{{"SelInterval", "3.9"}}, "SelInterval", "3"},
        {{{"intFindJogenGaku", "-9007199254740993"}}, "intFindJogenGaku", "-9007199254740993"},
        {{{"intMMoto", "300"}}, "intMMoto", "300"},
        {{{"intMMoto", "-1"}}, "intMMoto", "-1"},
        {{{"NenzanRuikei", "7"}}, "NenzanRuikei", "1"},
        {{{"intKindOfBtn", "0"}}, "intKindOfBtn", "1"},
        // texts and dates
        {{{"HSS", "0019499999"}}, "HSS", "'0019499999'"},
        {{{"tempHikiDate", "20240229"}}, "tempHikiDate", "2024-02-29 00:00:00"},
        {{{"tempHikiDate", "20230231"}}, "tempHikiDate", "2023-03-03 00:00:00"},
        {{{"tempHikiDate", "2024022"}}, "tempHikiDate", "9999-12-31 00:00:00"},
        {{{"tempKaiDate", "00000000"}}, "tempKaiDate", "2024-03-05 00:00:00"},
        // corrections
        {{{"SimeTuki", "13"}}, "SimeTuki", "12"},
        {{{"SimeTuki", "0"}}, "SimeTuki", "12"},
        {{{"SimeTuki", "6"}}, "SimeTuki", "6"},
        {{{"intDblClick", "100"}}, "intDblClick", "100"},
        {{{"intDblClick", "1000"}}, "intDblClick", "1000"},
        {{{"intDblClick", "99"}}, "intDblClick", "300"},
        {{{"intDblClick", "1001"}}, "intDblClick", "300"},
        {{{"MainWinTop", "44"}}, "MainWinTop", "120"},
        {{{"InputWinTop", "44"}}, "InputWinTop", "45"},
        {{{"MainWinLeft", "0"}}, "MainWinLeft", "180"},
        {{{"MainWinLeft", "1"}}, "MainWinLeft", "1"},
        {{{"InputWinLeft", "0"}}, "InputWinLeft", "0"},
        {{{"InputWinLeft", "-5"}}, "InputWinLeft", "0"},
        {{{"MainSize", "7"}}, "MainSize", "12"},
        {{{"MainSize", "8"}}, "MainSize", "8"},
        {{{"TukiWinTumami", "0"}}, "TukiWinTumami", "150"},
        {{{"TukiWinTumami", "-3"}}, "TukiWinTumami", "-3"},
        {{{"ZanWinTumami", "-1"}}, "ZanWinTumami", "320"},
        {{{"recWin4", "79"}}, "recWin4", "85"},
        {{{"MisaiCheckNisuu", "-2"}}, "MisaiCheckNisuu", "0"},
        {{{"intGekkeiHikakuTaisyo", "-1"}}, "intGekkeiHikakuTaisyo", "-1"},
        {{{"ZanGraphKaisu2", "0"}}, "ZanGraphKaisu2", "26"},
        {{{"intKouzaZandakaRirekiJougen", "7"}}, "intKouzaZandakaRirekiJougen", "7"},
        // the diary divider leaves the main window 60 points
        {{{"MainWinHeight", "500"}, {"TumamiH", "450"}}, "TumamiH", "20"},
        {{{"MainWinHeight", "500"}, {"TumamiH", "440"}}, "TumamiH", "440"},
        {{{"TumamiH", "430"}}, "TumamiH", "20"}, // the height is raised to 480 first
    };
    for (const StoredCase &c : cases) {
        // put adds a row and does not replace one, so without this the rows of earlier cases would
        // still be there.
        exec("DELETE FROM Prefs");
        for (const auto &[key, value] : c.stored)
            put(key, QString::fromUtf8(value));
        // A failed load ends the whole test, whereas a wrong value below is noted with its key and
        // first stored text and the next case still runs.
        ASSERT_TRUE(loadSettings());
        EXPECT_EQ(valueOf(c.key), QString::fromUtf8(c.expected)) << c.key << " from " << c.stored.first().second;
    }
    // Values are corrected silently: none of the cases may show the user a message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(SettingsLoadTest, UnreadableDatesLoadAsTheUndeterminedDateItself)
{
    // Start-up gives the undetermined date the time of day it ran at; callers
    // compare a remembered date with it, time included.
    const DateValue saved = DateModule::unfixedDate;
    // The time 10:11:12 sets this value apart from a plain 9999-12-31 at midnight, so a load that
    // built the date anew instead of taking this variable would fail both comparisons.
    DateModule::unfixedDate = DateValue(9999, 12, 31, 10, 11, 12);
    put("tempHikiDate", "2024022");
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(DateModule::tempHikiDate, DateModule::unfixedDate);
    EXPECT_EQ(DateModule::tempKaiDate, DateModule::unfixedDate); // missing key
    DateModule::unfixedDate = saved;
}

// The three texts and three numbers are judged together: a single text or a single number other
// than 0 keeps all six as stored, and only when nothing is set do the defaults come in.
TEST_F(SettingsLoadTest, CustomButtonsAreResetOnlyWhenAllEmpty)
{
    // Reads App at each call, so the same lambda shows the state after each load.
    const auto buttons = [] {
        return QStringList{App.strOpenBtn[0],
                           App.strOpenBtn[1],
                           App.strOpenBtn[2],
                           QString::number(App.intOpenBtn[0]),
                           QString::number(App.intOpenBtn[1]),
                           QString::number(App.intOpenBtn[2])};
    };
    // One number is enough to prevent the reset, so the texts stay empty and the two missing
    // numbers load as 0.
    put("intOpenBtn0", "1");
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(buttons(), (QStringList{"", "", "", "1", "0", "0"}));

    // A stored 0 counts as empty just like a missing row, so all six values are now unset and the
    // defaults appear. The row is updated because put would add a second one for the same key.
    exec("UPDATE Prefs SET PrefValue = '0' WHERE PrefKey = 'intOpenBtn0'");
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(buttons(), (QStringList{"■", "■", "■", "2", "0", "1"}));

    // The text alone now prevents the reset. The numbers come back as 0, 0, 0 and not as the 2, 0,
    // 1 that the load before left in memory, so a missing number is overwritten.
    put("strOpenBtn1", "家");
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(buttons(), (QStringList{"", "家", "", "0", "0", "0"}));
}

TEST_F(SettingsLoadTest, EmptyTableGivesTheFallbacksAndRunsTheCleanup)
{
    // A missing BFPath leaves the folder in memory alone, which is why the last expected row shows
    // this path.
    BackUpModule::FolderBackUp = QStringLiteral("/kept/from/before");
    // Text and background alike make the load recompute the palette.
    AppearanceModule::MainBackColor = AppearanceModule::MainFontColor = QColor(Qt::black);
    // This and the 9 below differ from the fallbacks false and 2, so a value merely left over in
    // memory cannot pass for a loaded one.
    SumUpModule::BNoMonthCont = true;
    MainModule::ListTextAlign = 9;
    int cleanups = 0;
    ASSERT_TRUE(loadSettings(&cleanups));
    EXPECT_EQ(cleanups, 1);

    // Texts appear in single quotes, so '' is an empty text. A missing key does not always end
    // like a stored bad value: ZanWinTumami gives 0 when missing but 320 for a stored -1, and
    // tempKaiDate gives the undetermined date when missing but 2024-03-05 for 00000000.
    const std::pair<const char *, const char *> expected[] = {
        {"MainWinLeft", "180"},
        {"MainWinTop", "120"},
        {"MainWinWidth", "640"},
        {"MainWinHeight", "480"},
        {"TukiWinLeft", "0"},
        {"TukiWinTop", "45"},
        {"KamotukiWinTop", "45"},
        {"TukiWinWidth", "550"},
        {"TukiWinHeight", "260"},
        {"MemoWinWidth", "140"},
        {"MemoWinHeight", "100"},
        {"CaleWin2", "225"},
        {"CaleWin3", "185"},
        {"CreditWinWidth", "320"},
        {"CreditWinHeight", "280"},
        {"recWin2", "400"},
        {"recWin3", "380"},
        {"nenkanWinWidth", "800"},
        {"nenkanWinHeight", "224"},
        {"FWinWidth", "600"},
        {"FWinHeight", "280"},
        {"MisaiWinWidth", "770"},
        {"MisaiWinHeight", "480"},
        {"SyuWinWidth", "640"},
        {"SyuWinHeight", "0"},
        {"KamotukiWinWidth", "660"},
        {"KamotukiWinHeight", "400"},
        {"TumamiH", "0"},
        {"TukiWinTumami", "150"},
        {"ZanWinTumami", "0"},
        {"recWin4", "85"},
        {"lstver", "0"},
        {"NenDeMojiColor", "#000000"},
        {"MainBackColor", "#000000"},
        {"OnHelp", "false"},
        {"BBarGraph", "false"},
        {"BoolGraphZeroSita", "true"},
        {"TukiWinUeCon", "true"},
        {"TukaTanni", "''"},
        {"HSS", "''"},
        {"tempHikiDate", "9999-12-31 00:00:00"},
        {"tempKaiDate", "9999-12-31 00:00:00"},
        {"ZanGraphKaisu1", "31"},
        {"ZanGraphKaisu2", "26"},
        {"ZanGraphKaisu3", "24"},
        {"ZanGraphKaisu4", "5"},
        {"strOpenBtn0", "'■'"},
        {"intOpenBtn0", "2"},
        {"intOpenBtn1", "0"},
        {"intOpenBtn2", "1"},
        {"NenzanRuikei", "1"},
        {"intKindOfBtn", "1"},
        {"intDblClick", "300"},
        {"SimeTuki", "12"},
        {"KaisiYoubi", "1"},
        {"intGekkeiHikakuTaisyo", "1"},
        {"ZandakaEnGraphRayout", "1"},
        {"ZandakaOresenGraphKankaku", "3"},
        {"intKouzaZandakaRirekiJougen", "1500"},
        {"intMainRayout", "1"},
        {"ListTextAlign", "2"},
        {"MainSize", "12"},
        {"ZeroHihyoji", "true"},
        {"BShowCont", "true"},
        {"BNoMonthCont", "false"},
        {"BSepaInOut", "true"},
        {"BShowBank", "true"},
        {"BFPath", "'/kept/from/before'"},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(valueOf(key), QString::fromUtf8(value)) << key;
    // The background is expected to stay black above, so it is the text colour that has to move.
    // The rgb values are compared because QColor's own comparison also looks at the colour model,
    // and the same colour held as HSV and as RGB would count as different.
    EXPECT_NE(AppearanceModule::MainBackColor.rgb(), AppearanceModule::MainFontColor.rgb());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(SettingsLoadTest, KeyTableBindsEveryReadKeyToASuitableValue)
{
    int keys = 0;
    for (const KeyDef &k : Settings::keyTable()) {
        // These rows take nothing from a stored text, so neither the count nor the type check
        // applies to them.
        if (k.load == Load::NotRead || k.load == Load::Fixed)
            continue;
        // A colour is stored under three keys, its name followed by H, S and V.
        keys += k.load == Load::Colour ? 3 : 1;
        // The bounds tie in with errpoint: the cleanup runs with it at 4878, the upper bound, and
        // a load without a book stops at 4831, one below the lower.
        EXPECT_GE(k.group, 4832) << k.key;
        EXPECT_LE(k.group, 4878) << k.key;
        // The load rule must suit the bound value's type.
        const bool fits =
            std::visit(Settings::Overloaded{
                           [&](qint64 *) { return k.load == Load::Number || k.load == Load::ReadThenFixed; },
                           [&](qint8 *) { return k.load == Load::Number; },
                           [&](bool *) {
                               // The four rules differ on the same text: 2 is true for AboveZero
                               // but false for EqualsOne and UnlessTwo, and 0 is true for
                               // UnlessTwo and WhenZero only.
                               return k.load == Load::AboveZero || k.load == Load::EqualsOne ||
                                      k.load == Load::UnlessTwo || k.load == Load::WhenZero;
                           },
                           [&](QString *) { return k.load == Load::Text || k.load == Load::Folder; },
                           [&](QColor *) { return k.load == Load::Colour; },
                           [&](DateValue *) { return k.load == Load::Date; },
                           [](std::monostate) { return false; },
                       },
                       k.target);
        // Also fails for a row bound to nothing, since a key that is read needs a variable to
        // fill.
        EXPECT_TRUE(fits) << k.key;
    }
    // Counts stored keys, not table rows, so adding a key that is read raises it by one, or by
    // three for a colour.
    EXPECT_EQ(keys, 176);

    int cleanupsAt = 0;
    // errpoint is copied inside the callback to catch its value at that moment. Should the
    // callback not run, the 0 set above fails the check.
    ASSERT_TRUE(Settings::LoadBookSettings([&] { cleanupsAt = int(MainModule::errpoint); }));
    EXPECT_EQ(cleanupsAt, 4878) << "the cleanup follows the last group";
}

TEST_F(SettingsLoadTest, WithoutABookNothingIsLoaded)
{
    // A QSqlDatabase is a handle to a shared connection, so this copy keeps the book's connection
    // for putting back.
    const QSqlDatabase book = operationDB::VededDB;
    operationDB::VededDB = QSqlDatabase();
    // 333 is not the fallback 180, so a load that filled in fallbacks without a book would show
    // up.
    App.MainWinLeft = 333;
    int cleanups = 0;
    EXPECT_FALSE(loadSettings(&cleanups));
    operationDB::VededDB = book;
    EXPECT_EQ(App.MainWinLeft, 333);
    EXPECT_EQ(cleanups, 0);
    EXPECT_EQ(MainModule::errpoint, 4831);
}

// A book in the sub-unit mode whose Prefs break off part-way (a damaged page
// among its real settings and a few hundred more keys): the load reads none of
// it into memory, says so once with the database's reason, runs no cleanup
// and stores no graph colours; until a book is opened again, nothing writes a
// key of it.
TEST_F(SettingsLoadTest, ATableThatBreaksOffLoadsNothingAndWritesNothing)
{
    // These saved values differ from the ones put in memory further down, so even a partly applied
    // load would be noticed.
    App.Gaika = true;
    App.TukaTanni = QStringLiteral("ドル");
    App.SavePrefFile();
    // Saved by a program older than the stored highlight colours, whose
    // load would store them.
    exec(QStringLiteral("UPDATE Prefs SET PrefValue = '300000013' WHERE PrefKey = 'lstver'"));
    // Adds about 40,000 bytes of text, which spreads the table over several database pages, so
    // that a damaged one can lie between readable ones.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO Prefs (PrefKey, PrefValue) SELECT 'Filler' || i, printf('%.100c', 'x') FROM n"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Prefs")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Prefs")));
    // What the book open before left in memory.
    App.Init_();
    App.TukaTanni = QStringLiteral("円");
    App.MainWinLeft = 333;
    QFile file(operationDB::VededDB.databaseName());
    const auto bytes = [&file] {
        file.open(QIODevice::ReadOnly);
        const QByteArray b = file.readAll();
        file.close();
        return b;
    };
    // The whole file is compared later, which finds a write to any table and not just to Prefs.
    const QByteArray before = bytes();
    Platform::recordedMessages().clear();

    int cleanups = 0;
    EXPECT_FALSE(loadSettings(&cleanups));
    // Lets anything the load has queued run before the messages are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1) << messages().join('|').toStdString();
    // The box names the book it could not read.
    EXPECT_EQ(Platform::recordedMessages()[0].message,
              TomekariApp::PrefSnapshot::FailedMessage() + QStringLiteral("（家計簿「") +
                  QFileInfo(operationDB::VededDB.databaseName()).completeBaseName() + QStringLiteral("」）"));
    // The reason, then what the user can do: the box comes at every start.
    EXPECT_EQ(Platform::recordedMessages()[0].explanation,
              QStringLiteral("データのファイルが壊れています（database disk image is malformed）\n") +
                  QStringLiteral("家計簿のウインドウの「ファイル」→「読み込み」→「バックアップ復元…」で最後のバックアッ"
                                 "プから新しい家計簿を作り、続いて出る家計簿の選択画面でその家計簿を開いてください（家"
                                 "計簿のウインドウがないときは、先に家計簿の選択画面でほかの家計簿を開くか、ほかに家計"
                                 "簿がなければ「家計簿作成」で作って開いてください）。"));
    Platform::recordedMessages().clear();
    EXPECT_EQ(cleanups, 0);
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(App.TukaTanni, QStringLiteral("円"));
    EXPECT_EQ(App.MainWinLeft, 333);
    // The stored 300000013 would stand here had that row been taken over.
    EXPECT_EQ(App.lstver, 0);

    // While this mark is set, three ways of writing are tried: the whole set, the graph colours
    // and a single key. Each must leave the file alone and show no message.
    EXPECT_TRUE(Settings::BookUnread());
    App.SavePrefFile();
    GraphColorModule::SaveGraphColors();
    App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("メモ"));
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    // Opened again, the book is the next load's to decide.
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    // False although the file is as damaged as before and no load has run: the mark belongs to the
    // opening, not to the file.
    EXPECT_FALSE(Settings::BookUnread());
}

} // namespace
