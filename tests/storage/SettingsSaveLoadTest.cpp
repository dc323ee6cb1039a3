// The full save of a book's settings and the load that reads it back.
#include <QSet>
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "storage/AppearanceModule.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/PasswordModuleLeast.h"
#include "support/TriggerRefusal.h"

namespace {

using Settings::KeyDef;
using Settings::Load;

// Puts a distinct value into every row's target; `seed` changes every value
// (booleans flip with its parity). Values respect the corrections, so that
// the load keeps them.
void fillAll(int seed)
{
    const QColor colours[2][5] = {
        {QColor(77, 77, 77), QColor(230, 46, 46), QColor(64, 119, 171), QColor(0, 255, 0), QColor(12, 200, 199)},
        {QColor(255, 255, 255), QColor(0, 0, 0), QColor(201, 13, 88), QColor(250, 247, 242), QColor(1, 2, 3)},
    };
    int colour = 0;
    qint64 i = 0;
    for (const KeyDef &k : Settings::keyTable()) {
        ++i;
        std::visit(Settings::Overloaded{
                       [](std::monostate) {},
                       [&](qint64 *p) {
                           const Settings::Correction &c = k.correction;
                           if (c.kind == Settings::Correction::None)
                               *p = ((i + seed) % 2 ? -1 : 1) * ((qint64(1) << 40) + i * 7 + seed);
                           else if (c.kind == Settings::Correction::Outside)
                               *p = c.limit + 1 + seed;
                           else
                               *p = 1000 + i + seed;
                       },
                       [&](qint8 *p) { *p = static_cast<qint8>(-1 - (i + seed) % 60); },
                       [&](bool *p) { *p = (i + seed) % 2 == 0; },
                       [&](QString *p) {
                           *p = k.load == Load::Folder
                                    ? QStringLiteral("/home/user/バックアップ%1").arg(seed)
                                    : QStringLiteral("値 '%1' \"%2\"\n%3").arg(QLatin1String(k.key)).arg(seed).arg(i);
                       },
                       [&](QColor *p) { *p = colours[seed % 2][colour++ % 5]; },
                       [&](DateValue *p) { *p = DateValue(2023, 2, 28 + i + seed); },
                   },
                   k.target);
    }
    // The diary divider must leave the main window 60 points.
    App.TumamiH = 100 + seed;
}

QStringList snapshot()
{
    QStringList values;
    for (const KeyDef &k : Settings::keyTable())
        values << SettingsTest::valueOf(k);
    return values;
}

class SettingsSaveLoadTest : public SettingsTest {
protected:
    static void roundTrip(int savedSeed, int otherSeed)
    {
        fillAll(savedSeed);
        const QStringList saved = snapshot();
        App.SavePrefFile();
        fillAll(otherSeed);
        ASSERT_TRUE(loadSettings());

        const auto rows = Settings::keyTable();
        for (size_t r = 0; r < rows.size(); ++r) {
            const KeyDef &k = rows[r];
            QString expected = saved[qsizetype(r)];
            if (k.load == Load::NotRead)
                continue;
            if (k.load == Load::Fixed || k.load == Load::ReadThenFixed)
                expected = std::holds_alternative<bool *>(k.target) ? QString(k.fixed ? "true" : "false")
                                                                    : QString::number(k.fixed);
            if (qstrcmp(k.key, "lstver") == 0)
                expected = QString::number(TomekariApp::GetAppVersionForPrefs().toLongLong());
            EXPECT_EQ(valueOf(k), expected) << k.key;
        }
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    }
};

TEST_F(SettingsSaveLoadTest, LoadGivesBackEverySavedValue)
{
    roundTrip(0, 1);
    roundTrip(1, 0);
}

TEST_F(SettingsSaveLoadTest, WritesEachKeyInItsStoredForm)
{
    fillAll(0);
    App.BoolGraphZeroSita = false;
    App.TukiWinUeCon = true;
    App.intMMoto = -1;
    App.ZanGraphKaisu[0] = 77;
    AppearanceModule::OptMainFontColor = QColor(77, 77, 77);
    AppearanceModule::OptMainBackColor = QColor(0, 0, 255);
    DateModule::tempHikiDate = DateValue(999, 1, 2);
    DateModule::tempKaiDate = DateValue(12024, 3, 5);
    App.SavePrefFile();

    EXPECT_EQ(rowsOf("BoolGraphZeroSita"), QStringList{"2"});
    EXPECT_EQ(rowsOf("TukiWinUeCon"), QStringList{"0"});
    EXPECT_EQ(rowsOf("intMMoto"), QStringList{"-1"});
    EXPECT_EQ(rowsOf("NumOfVer"), QStringList{"2000"});
    EXPECT_EQ(rowsOf("lstver"), QStringList{TomekariApp::GetAppVersionForPrefs()});
    EXPECT_EQ(rowsOf("intFindJogenGaku"), QStringList{QString::number(FindModule::intFindJogenGaku)});
    EXPECT_TRUE(rowsOf("ZanGraphKaisu0").isEmpty());
    EXPECT_EQ(rowsOf("ZanGraphKaisu1"), QStringList{QString::number(App.ZanGraphKaisu[1])});
    EXPECT_EQ(rowsOf("CaleWin0"), QStringList{QString::number(App.CaleWin[0])});
    // A grey has no hue; fractions are written with a point.
    EXPECT_EQ(rowsOf("MainFontColorH"), QStringList{"0"});
    EXPECT_EQ(rowsOf("MainFontColorS"), QStringList{"0"});
    ASSERT_EQ(rowsOf("MainFontColorV").size(), 1);
    EXPECT_NEAR(rowsOf("MainFontColorV")[0].toDouble(), 77 / 255.0, 1e-9);
    EXPECT_TRUE(rowsOf("MainFontColorV")[0].startsWith("0.30196"));
    ASSERT_EQ(rowsOf("MainBackColorH").size(), 1);
    EXPECT_NEAR(rowsOf("MainBackColorH")[0].toDouble(), 2 / 3.0, 1e-9);
    EXPECT_EQ(rowsOf("tempHikiDate"), QStringList{"09990102"});
    EXPECT_EQ(rowsOf("tempKaiDate"), QStringList{"20240305"});

    App.BoolGraphZeroSita = true;
    App.TukiWinUeCon = false;
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("BoolGraphZeroSita"), QStringList{"1"});
    EXPECT_EQ(rowsOf("TukiWinUeCon"), QStringList{"1"});
}

TEST_F(SettingsSaveLoadTest, SavingTwiceKeepsOneRowPerKey)
{
    BackUpModule::FolderBackUp.clear();
    App.SavePrefFile();
    App.SavePrefFile();

    QSet<QString> expected{"ASM", "SKD", "SKT", "XoDiary"};
    for (const KeyDef &k : Settings::keyTable()) {
        if (k.load == Load::Colour)
            expected += {k.key + QStringLiteral("H"), k.key + QStringLiteral("S"), k.key + QStringLiteral("V")};
        else if (k.load != Load::Folder) // no backup folder is set
            expected += QLatin1String(k.key);
    }
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec("SELECT PrefKey, COUNT(*) FROM Prefs GROUP BY PrefKey"));
    QSet<QString> stored;
    while (q.next()) {
        stored += q.value(0).toString();
        EXPECT_EQ(q.value(1).toInt(), 1) << q.value(0).toString().toStdString();
    }
    EXPECT_EQ(stored - expected, QSet<QString>()) << "keys not in the table";
    EXPECT_EQ(expected - stored, QSet<QString>()) << "keys not written";
}

TEST_F(SettingsSaveLoadTest, NewBookGetsItsPasswordKeysOnce)
{
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("SKD"), QStringList{"20240305"});
    EXPECT_EQ(rowsOf("SKT"), QStringList{"143007"});
    EXPECT_EQ(rowsOf("XoDiary"), QStringList{"091"});
    const QStringList asm_ = rowsOf("ASM");
    ASSERT_EQ(asm_.size(), 1);
    EXPECT_EQ(asm_[0].toLongLong() % PasswordModule::AsmMultiplier, 2) << "recorded as having no password";

    // A second save, later, before another book is opened changes none of them.
    Platform::setClock(std::make_unique<Platform::FixedClock>(kNow.addDays(3)));
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("SKD"), QStringList{"20240305"});
    EXPECT_EQ(rowsOf("SKT"), QStringList{"143007"});
    EXPECT_EQ(rowsOf("ASM"), asm_);
    EXPECT_EQ(rowsOf("XoDiary"), QStringList{"091"});

    // A book whose Prefs table was already there never gets them.
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_FALSE(App.BooSakuseiTablePref);
    exec("DELETE FROM Prefs WHERE PrefKey IN ('SKD', 'SKT', 'ASM', 'XoDiary')");
    App.SavePrefFile();
    for (const char *key : {"SKD", "SKT", "ASM", "XoDiary"})
        EXPECT_TRUE(rowsOf(key).isEmpty()) << key;
}

TEST_F(SettingsSaveLoadTest, BackupFolderIsWrittenOnlyWhileSet)
{
    put("BFPath", "/earlier/folder");
    BackUpModule::FolderBackUp.clear();
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("BFPath"), QStringList{"/earlier/folder"});

    BackUpModule::FolderBackUp = QStringLiteral("/now/here");
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("BFPath"), QStringList{"/now/here"});
}

TEST_F(SettingsSaveLoadTest, UnreachableBookIsReportedAndLeftAlone)
{
    // A "database" that is a folder cannot be opened.
    const QSqlDatabase book = operationDB::VededDB;
    operationDB::VededDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unreachable"));
    operationDB::VededDB.setDatabaseName(root());
    App.MainWinLeft = 333;

    App.SavePrefFile();
    EXPECT_FALSE(loadSettings());
    EXPECT_EQ(App.MainWinLeft, 333);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(TomekariApp::PrefSave::BookFailedMessage() +
                                    QStringLiteral("データのファイルを開けません（")))
        << shown[0].toStdString();
    EXPECT_TRUE(
        shown[1].startsWith(QStringLiteral("家計簿の設定を読み込めませんでした。データのファイルを開けません（")))
        << shown[1].toStdString();

    operationDB::VededDB = book;
    QSqlDatabase::removeDatabase(QStringLiteral("unreachable"));
    EXPECT_TRUE(rowsOf("MainWinLeft").isEmpty());
}

// The whole set is one save: a write refused part-way (a full disk, a book
// that turned read-only) leaves every key as it was and is said once, with
// the database's reason, not once per key.
TEST_F(SettingsSaveLoadTest, AWriteRefusedPartWayLeavesEveryKeyAsItWasAndIsSaidOnce)
{
    App.SavePrefFile();
    const QStringList before = rowsOf("MainWinLeft");
    exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Prefs WHEN NEW.PrefKey = 'TukiWinUeCon' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Platform::recordedMessages().clear();
    App.MainWinLeft = before.value(0).toLongLong() + 7;
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("MainWinLeft"), before);
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << messages().join('|').toStdString();
    EXPECT_EQ(shown[0].message, TomekariApp::PrefSave::BookFailedMessage());
    EXPECT_EQ(shown[0].explanation, TriggerRefused(QStringLiteral("refused")));
    Platform::recordedMessages().clear();

    // Once the book takes writes again, the next save writes the set.
    exec(QStringLiteral("DROP TRIGGER Refuse"));
    App.SavePrefFile();
    EXPECT_EQ(rowsOf("MainWinLeft"), QStringList{QString::number(App.MainWinLeft)});
    EXPECT_TRUE(messages().isEmpty());
}

// A save of what changed on a book that holds a key twice with two texts (a
// book of an older build, or one mended by hand): the load took the later
// row's text, and the change is stored so that it is what the next load
// reads, also where it is the earlier row's text; a key left unchanged reads
// back as it was.
TEST_F(SettingsSaveLoadTest, AChangeOfAKeyHeldTwiceWithTwoTextsIsWhatTheNextLoadReads)
{
    App.SavePrefFile();
    App.BooSakuseiTablePref = false;
    const struct {
        QStringList rows;
        qint64 set; // 0: left as loaded
        qint64 read;
    } cases[] = {
        {{"3", "5"}, 3, 3},
        {{"5", "3"}, 5, 5},
        {{"3", "5"}, 9, 9},
        {{"3", "5"}, 0, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.join(u',').toStdString() << " set to " << c.set);
        exec(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'"));
        for (const QString &text : c.rows)
            put(QStringLiteral("MisaiCheckNisuu"), text);
        ASSERT_TRUE(loadSettings());
        EXPECT_EQ(App.MisaiCheckNisuu, c.rows.last().toLongLong());
        if (c.set != 0)
            App.MisaiCheckNisuu = c.set;
        App.SavePrefFile(true);
        App.MisaiCheckNisuu = -1;
        ASSERT_TRUE(loadSettings());
        EXPECT_EQ(App.MisaiCheckNisuu, c.read);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        Platform::recordedMessages().clear();
    }
}

} // namespace

namespace {

// A key written on its own (the settings window's currency) is what the
// quit's store compares with afterwards: set back in memory to what the
// load read, the store writes it back over the single write.
TEST_F(SettingsSaveLoadTest, AKeyWrittenOnItsOwnAndSetBackIsStoredByTheNextSaveOfWhatChanged)
{
    App.SavePrefFile();
    App.BooSakuseiTablePref = false;
    exec(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'"));
    put(QStringLiteral("MisaiCheckNisuu"), QStringLiteral("3"));
    ASSERT_TRUE(loadSettings());
    ASSERT_EQ(App.MisaiCheckNisuu, 3);
    App.SavePrefKobetu(QStringLiteral("MisaiCheckNisuu"), QStringLiteral("7"));
    App.MisaiCheckNisuu = 3;
    App.SavePrefFile(true);
    App.MisaiCheckNisuu = -1;
    ASSERT_TRUE(loadSettings());
    EXPECT_EQ(App.MisaiCheckNisuu, 3);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

} // namespace
