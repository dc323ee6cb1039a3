// Creation values of App's settings and the factory settings of a new book.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"

namespace {

class SettingsFactoryTest : public SettingsTest {};

TEST_F(SettingsFactoryTest, CreationValues)
{
    App.CaleWin = {1, 2, 3, 4};
    App.ZanGraphKaisu = {5, 6, 7, 8, 9};
    App.strOpenBtn[1] = QStringLiteral("x");
    App.intOpenBtn[2] = 3;
    App.KaisiYoubi = 4;
    App.TukiWinUeCon = false;
    App.HSS = QStringLiteral("0019499999");
    App.MainWinLeft = 9;
    App.BoolSetColor = true;
    FindModule::FWinWidth = 555;
    App.Init_();

    EXPECT_EQ(App.CaleWin, (std::array<qint64, 4>{}));
    EXPECT_EQ(App.ZanGraphKaisu, (std::array<qint64, 5>{}));
    EXPECT_EQ(App.strOpenBtn[1], QString());
    EXPECT_EQ(App.intOpenBtn[2], 0);
    EXPECT_EQ(App.MainWinLeft, 0);
    EXPECT_FALSE(App.BoolSetColor);
    EXPECT_EQ(App.KaisiYoubi, 1);
    EXPECT_TRUE(App.TukiWinUeCon);
    EXPECT_EQ(App.HSS, QStringLiteral("0119499999")) << "equinox days counted";
    EXPECT_EQ(FindModule::FWinWidth, 555) << "module globals are not App's";
}

TEST_F(SettingsFactoryTest, ResetsTheBooksSettingsAndKeepsTheRest)
{
    App.SelInterval = 5;
    App.SimeTuki = 3;
    App.HSS = QStringLiteral("0019499999");
    App.BoolSetColor = true;
    App.KaisiYoubi = 4;
    AppearanceModule::OptMainBackColor = QColor(1, 2, 3);
    FindModule::BoolNaiyoAllSame = false;
    FindModule::intFindJogenGaku = 500;
    FindModule::strFWinNikkiWord = QStringLiteral("memory");
    BackUpModule::FolderBackUp = QStringLiteral("/backups");
    DateModule::tempHikiDate = DateValue(2000, 1, 1, 10, 0, 0);
    GraphColorModule::BarKyouchouColor = QColor(1, 1, 1);

    App.ShokikaProperties();

    const std::pair<const char *, const char *> factory[] = {
        {"MainWinLeft", "60"},
        {"MainWinTop", "70"},
        // the table's 450 x 468, raised to the least the load keeps
        {"MainWinWidth", "640"},
        {"MainWinHeight", "480"},
        {"SelInterval", "2"},
        {"SimeTuki", "12"},
        {"SimeBi", "0"},
        {"TukaTanni", "'円'"},
        {"MainFont", "'Hiragino Sans W3'"},
        {"MainSize", "11"},
        {"OnHelp", "true"},
        {"ConJap", "true"},
        {"BBarGraph", "true"},
        {"intDirInWin", "-3"},
        {"NameOfSaihu", "'財布'"},
        {"CaleWin3", "350"},
        {"CreditWinWidth", "540"},
        {"recWin4", "85"},
        {"intDblClick", "300"},
        {"FWinWidth", "600"},
        {"FWinHeight", "420"},
        {"KamotukiWinWidth", "660"},
        {"strOpenBtn0", "'■'"},
        {"strOpenBtn2", "'■'"},
        {"intOpenBtn0", "7"},
        {"intOpenBtn1", "1"},
        {"intOpenBtn2", "0"},
        {"HSS", "'0119499999'"},
        {"ZeroHihyoji", "true"},
        {"BNoMonthCont", "false"},
        {"BoolNaiyoAllSame", "true"},
        {"intFindJogenGaku", "-1"},
        {"strFindContent", "''"},
        {"tempHikiDate", "2024-03-05 00:00:00"},
        {"tempKaiDate", "2024-03-05 00:00:00"},
        // left as they were
        {"BoolSetColor", "true"},
        {"KaisiYoubi", "4"},
        {"MainBackColor", "#010203"},
        {"strFWinNikkiWord", "'memory'"},
        {"BFPath", "'/backups'"},
    };
    for (const auto &[key, value] : factory)
        EXPECT_EQ(valueOf(key), QString::fromUtf8(value)) << key;
    EXPECT_EQ(AppearanceModule::NenZanMojiColor.name(), "#4d4d4d");
    EXPECT_EQ(AppearanceModule::MainBackColor.name(), "#ffffff");
    EXPECT_EQ(AppearanceModule::MainFontColor.name(), "#333333");
    EXPECT_EQ(GraphColorModule::BarKyouchouColor.name(), "#304a76") << "graph palette back to its default";
}

// In the dark look a new book keeps the dark palette: the factory's light
// window, text and balance colours would draw white rows and dark text on
// the dark windows until the palette is next computed.
TEST_F(SettingsFactoryTest, ANewBookInTheDarkLookKeepsTheDarkPalette)
{
    Platform::setDarkAppearanceOverride([] { return true; });
    App.ShokikaProperties();
    EXPECT_EQ(AppearanceModule::MainBackColor.name(), "#4d4d4d");
    EXPECT_EQ(AppearanceModule::MainFontColor.name(), "#ffffff");
    EXPECT_EQ(AppearanceModule::NenZanMojiColor.name(), "#ffffff");
    Platform::setDarkAppearanceOverride({});
    AppearanceModule::SetSyokiColor(false);
}

TEST_F(SettingsFactoryTest, NewBookFromTheChooserAfterSaveAndLoad)
{
    // Login to the empty book, factory settings, save; the next login.
    ASSERT_TRUE(loadSettings());
    App.ShokikaProperties();
    App.SavePrefFile();
    App.Init_();
    ASSERT_TRUE(loadSettings());

    const std::pair<const char *, const char *> loaded[] = {
        // factory values below the load's minimums are raised
        {"MainWinWidth", "640"},   {"MainWinHeight", "480"},   {"TukiWinWidth", "550"},
        {"FWinWidth", "600"},      {"MainWinLeft", "60"},      {"TukiWinHeight", "450"},
        {"TumamiH", "20"},         {"MisaiWinWidth", "770"},   {"intOpenBtn0", "7"},
        {"intOpenBtn1", "1"},      {"intOpenBtn2", "0"},       {"BoolGraphZeroSita", "true"},
        {"HSS", "'0119499999'"},   {"TukaTanni", "'円'"},      {"tempHikiDate", "2024-03-05 00:00:00"},
        {"CreditWinWidth", "540"}, {"CreditWinHeight", "280"}, {"KamotukiWinWidth", "660"},
    };
    for (const auto &[key, value] : loaded)
        EXPECT_EQ(valueOf(key), QString::fromUtf8(value)) << key;
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

} // namespace

namespace {

// Every text of the open book's Prefs, by key.
QHash<QString, QString> storedTexts()
{
    QHash<QString, QString> texts;
    QSqlQuery q(operationDB::VededDB);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs")));
    while (q.next())
        texts.insert(q.value(0).toString(), q.value(1).toString());
    return texts;
}

// A new book made in the light and in the dark look, then loaded as the next
// start loads it (the settings of the run before gone): every key of the
// table reads back as the text the making wrote, so a quit that changed
// nothing finds nothing to store. A factory value the load corrects (a frame
// narrower than its window's least, a value no field of the book left set)
// would be a change no user made.
TEST_F(SettingsFactoryTest, EveryValueANewBookHoldsIsOneItsLoadKeeps)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        operationDB::CloseKakeiboDB();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(dark ? QStringLiteral("Kakeibo_0003") : QStringLiteral("Kakeibo_0002")));
        ASSERT_TRUE(App.BooSakuseiTablePref);
        App.Init_();
        App.ShokikaProperties();
        App.SavePrefFile();
        const QHash<QString, QString> made = storedTexts();
        App.Init_();
        ASSERT_TRUE(loadSettings());
        const QHash<QString, QString> loaded = Settings::BookTexts();
        ASSERT_GT(loaded.size(), 150);
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            EXPECT_EQ(it.value(), made.value(it.key(), QStringLiteral("(none)"))) << it.key().toStdString();
    }
    Platform::setDarkAppearanceOverride({});
    AppearanceModule::SetSyokiColor(false);
}

} // namespace
