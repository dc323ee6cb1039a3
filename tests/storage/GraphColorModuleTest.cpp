// Graph colours: the presets and the computed palette, their storage in the
// book's Prefs, and the colour helpers.
#include <QSqlQuery>
#include <functional>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "support/TempDataFolder.h"

namespace {

using namespace GraphColorModule;

// The tables below write colours as six hex digits without alpha. The result is opaque, and since
// QColor's comparison includes alpha, a check against it also fails for a colour of the right
// components that is partly transparent.
QColor rgb(QRgb v)
{
    return QColor::fromRgb(0xFF000000u | v);
}

// The palette is global state, so each test starts by marking the tail of BarColor and ends by
// putting the whole array back.
class GraphColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = BarColor;
        // Markers in the positions no preset touches.
        for (int i = 22; i <= 30; ++i)
            BarColor[i] = QColor(i, i + 1, i + 2);
    }
    void TearDown() override { BarColor = saved_; }
    // Each marker depends on its position, as (22, 23, 24) at 22 and (30, 31, 32) at 30, so an
    // entry copied from a neighbour fails as well as one overwritten with a palette colour.
    void expectUntouchedTail()
    {
        for (int i = 22; i <= 30; ++i)
            EXPECT_EQ(BarColor[i], QColor(i, i + 1, i + 2)) << i;
    }

private:
    std::array<QColor, 31> saved_;
};

TEST_F(GraphColorPaletteTest, PresetsSetTheirTablesAndLeaveTheTailAlone)
{
    struct Case {
        const char16_t *name;
        QRgb first, last, budget;
    };
    // The digits in these names are full-width. The next test relies on that: 標準1 with an ASCII
    // digit is no preset name.
    const Case cases[] = {
        {u"標準１", 0xFF0000, 0xFF00BF, 0xF8B500}, {u"標準２", 0x00B5DE, 0x153692, 0xF8B500},
        {u"標準３", 0xD8D8D8, 0xD4D4D4, 0xAAAAAA}, {u"標準４", 0xFFEC00, 0x675F80, 0xF8B500},
        {u"標準５", 0x43A28C, 0xEADBBB, 0xF8B500}, {u"標準６", 0xC932CE, 0xA78F6B, 0xF8B500},
        {u"標準７", 0xF7FAFC, 0xCB5266, 0xF8B500},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        makeDefaultGraphColors(name);
        EXPECT_EQ(BarColor[0], rgb(c.first)) << name.toStdString();
        EXPECT_EQ(BarColor[21], rgb(c.last)) << name.toStdString();
        EXPECT_EQ(BarYosanColor, rgb(c.budget)) << name.toStdString();
        // These two colours do not vary with the preset, unlike the budget colour, which 標準３ sets
        // to grey.
        EXPECT_EQ(BarKyouchouColor, rgb(0x304A76));
        EXPECT_EQ(BarNodataColor, rgb(0xFFF8E5));
        expectUntouchedTail();
    }
    // Positions inside a table are checked too, because the two ends alone would not show entries
    // swapped or shifted between them.
    makeDefaultGraphColors(QStringLiteral("標準３"));
    EXPECT_EQ(BarColor[20], rgb(0x000000));
    EXPECT_EQ(BarColor[11], rgb(0xC5BF99));
    makeDefaultGraphColors(QStringLiteral("標準５"));
    EXPECT_EQ(BarColor[18], rgb(0xC93C2E));
}

TEST_F(GraphColorPaletteTest, AnyOtherNameGivesTheComputedPalette)
{
    // Hue of each of the first 17 positions, in steps of 0.0555 of the circle.
    const double hues[17] = {0,      0.111,  0.222,  0.444,  0.333,  0.555,  0.666,  0.777, 0.888,
                             0.0555, 0.1665, 0.2775, 0.4995, 0.3885, 0.6105, 0.7215, 0.8325};
    // No name at all, a preset's name with an ASCII digit, and the number after the last preset.
    for (const QString &name : {QString(), QStringLiteral("標準1"), QStringLiteral("標準８")}) {
        // Loading a preset first makes sure the computed palette is really written. Without it,
        // the second and third names would pass on the colours left by the name before.
        makeDefaultGraphColors(QStringLiteral("標準２"));
        makeDefaultGraphColors(name);
        for (int i = 0; i < 17; ++i) {
            double h, s, v;
            HSVOf(BarColor[i], h, s, v);
            // Eight-bit components cannot hold a hue exactly, so a small difference is allowed,
            // far below the 0.0555 between neighbouring hues. The order is part of the check:
            // 0.444 comes before 0.333.
            EXPECT_NEAR(h, hues[i], 0.005) << i;
            EXPECT_DOUBLE_EQ(s, 1.0) << i;
            // The value is 0.9 of full, or 229.5 of 255. A whole component can only be 229 or 230,
            // each 0.5 away, hence 0.6.
            EXPECT_NEAR(v * 255, 229.5, 0.6) << i;
        }
        // The hues run out after 17 positions and start again: 17 repeats 0, and 21 repeats 4.
        for (int i = 17; i <= 21; ++i)
            EXPECT_EQ(BarColor[i], BarColor[i - 17]) << i;
        EXPECT_EQ(BarKyouchouColor, rgb(0x304A76));
        EXPECT_EQ(BarNodataColor, rgb(0xFFF8E5));
        EXPECT_EQ(BarYosanColor, rgb(0xF8B500));
        expectUntouchedTail();
    }
}

TEST(GraphColorHelpersTest, InvertUsuiAndKusumi)
{
    struct Invert {
        QRgb in, out;
    };
    // With true the answer is plain black or white. The two greys place the change between 0x7F
    // and 0x80. Yellow turns white although the mean of its components is 170, so the mean does
    // not decide it.
    for (const Invert c : {Invert{0x808080, 0x000000}, Invert{0x7F7F7F, 0xFFFFFF}, Invert{0xFFFF00, 0xFFFFFF},
                           Invert{0xF9E8E7, 0x000000}})
        EXPECT_EQ(GetInvertColor(rgb(c.in), true), rgb(c.out)) << std::hex << c.in;
    QColor halfTransparent = rgb(0x123456);
    halfTransparent.setAlpha(128);
    // With false each component is taken from 255: 0x12 gives 0xED, 0x34 gives 0xCB and 0x56 gives
    // 0xA9. The alpha of 128 is not carried over.
    EXPECT_EQ(GetInvertColor(halfTransparent, false), rgb(0xEDCBA9));

    EXPECT_EQ(getColorUsui(halfTransparent, 0), rgb(0x123456)); // opaque again
    EXPECT_EQ(getColorUsui(rgb(0xFF0000), 255).alpha(), 0);
    // The second argument is what is taken off full opacity, 255 - 100 = 155, whatever alpha the
    // colour came with.
    EXPECT_EQ(getColorUsui(rgb(0xFF0000), 100).alpha(), 155);

    QColor c = rgb(0x4077AB);
    c.setAlpha(200);
    // The amount comes off both saturation and value, while hue and alpha stay. Saturation gets
    // the wider tolerance below because one step of a component moves it by about 0.007 at this
    // brightness, but moves value by only 0.004.
    const QColor k = getColorKusumi(c, 0.1);
    double h0, s0, v0, h1, s1, v1;
    HSVOf(c, h0, s0, v0);
    HSVOf(k, h1, s1, v1);
    EXPECT_NEAR(h1, h0, 0.005);
    EXPECT_NEAR(s1, s0 - 0.1, 0.01);
    EXPECT_NEAR(v1, v0 - 0.1, 0.005);
    EXPECT_EQ(k.alpha(), 200);
    // Components that would fall below zero stop at zero.
    EXPECT_EQ(getColorKusumi(rgb(0xFFF7FB), 0.1), rgb(0xE6E6E6));
    // Here the value, 5 / 255 or about 0.02, stops at zero. In the line above it is the
    // saturation, about 0.03, that does, leaving a grey of value 0.9, which rounds to 230 or 0xE6.
    EXPECT_EQ(getColorKusumi(rgb(0x050505), 0.1), rgb(0x000000));
}

TEST(GraphColorHelpersTest, RingLayoutCaptionsAndMarks)
{
    // Both tables are filled by these calls, and one index means the same layout in each.
    SetZandakaEnRayoutMoji();
    SetZandakaEnRayoutMark();
    const char16_t *const captions[10] = {
        u"資産 負債\u3000凡例",       u"資産 凡例 負債 凡例",      u"凡例 資産 凡例 負債",
        u"資産 凡例 凡例 負債",       u"凡例 資産 負債 凡例",      u"資産 凡例 負債 凡例 (縦)",
        u"凡例 資産 凡例 負債 (縦)",  u"資産 凡例 凡例 負債 (縦)", u"凡例 資産 負債 凡例 (縦)",
        u"資産 負債\uFF08四角\uFF09",
    };
    // Entries 5 to 8 are entries 1 to 4 with a carriage return in place of the space, matching the
    // captions that end in (縦).
    const char16_t *const marks[10] = {
        u"\u25CB\u2630",
        u"\u25CB\u2630 \u25CB\u2630",
        u"\u2630\u25CB \u2630\u25CB",
        u"\u25CB\u2630 \u2630\u25CB",
        u"\u2630\u25CB \u25CB\u2630",
        u"\u25CB\u2630\r\u25CB\u2630",
        u"\u2630\u25CB\r\u2630\u25CB",
        u"\u25CB\u2630\r\u2630\u25CB",
        u"\u2630\u25CB\r\u25CB\u2630",
        u"\u2395\u2395",
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ZandakaEnRayoutMoji[i], QString::fromUtf16(captions[i])) << i;
        EXPECT_EQ(ZandakaEnRayoutMark[i], QString::fromUtf16(marks[i])) << i;
    }
}

TEST(GraphColorHelpersTest, BalanceSheetPaletteIsTheStandardOneWhateverWasThere)
{
    // A colour found nowhere in the expected palette, so an entry the load skips is noticed.
    TaisyakuSisanColor.fill(QColor(1, 2, 3));
    TaisyakuHusaiColor.fill(QColor(1, 2, 3));
    TaisyakuJunsisanColor.fill(QColor(1, 2, 3));
    LoadTaisyakuDefaultColor(3);
    // Entries 0 to 9 run from the base colour toward white in tenths.
    const auto ramp = [](QRgb base, int i) {
        // Whole-number rounding to the nearest, halves up: doubling and adding 10 before dividing
        // by 20 adds one half. For red 0x29 (41) at i = 1, (214 * 2 + 10) / 20 = 21 gives 62. At i
        // = 9 it is 234, still short of white.
        const auto ch = [&](int b) { return b + ((255 - b) * i * 2 + 10) / 20; };
        return QColor(ch(qRed(base)), ch(qGreen(base)), ch(qBlue(base)));
    };
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(TaisyakuSisanColor[i], ramp(0x296FAA, i)) << i;
        EXPECT_EQ(TaisyakuHusaiColor[i], ramp(0xC4140E, i)) << i;
    }
    // Entries 10 and 11 are fixed colours that do not continue the ramp.
    EXPECT_EQ(TaisyakuSisanColor[10], rgb(0x88ACF3));
    EXPECT_EQ(TaisyakuSisanColor[11], rgb(0x294CAA));
    EXPECT_EQ(TaisyakuHusaiColor[10], rgb(0xDE9FB3));
    EXPECT_EQ(TaisyakuHusaiColor[11], rgb(0xC40E20));
    EXPECT_EQ(TaisyakuJunsisanColor,
              (std::array<QColor, 4>{rgb(0xFADCA4), rgb(0xFADCA4), rgb(0xF7A956), rgb(0xF7A956)}));
}

// Storage in the open book.
class GraphColorStorageTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        // Cleared after the book is opened, so that the tests count only messages from their own
        // saves and loads.
        Platform::recordedMessages().clear();
        savedLstver_ = App.lstver;
    }
    void TearDown() override
    {
        App.lstver = savedLstver_;
        // The book is closed before the base class takes down what it set up ahead of the opening.
        operationDB::CloseKakeiboDB();
        TempDataFolderTest::TearDown();
    }
    // Sorted, so that a test can compare the whole list: for one position the blue key comes
    // first, then green, then red.
    static QStringList keys()
    {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT PrefKey FROM Prefs ORDER BY PrefKey"));
        QStringList k;
        while (q.next())
            k << q.value(0).toString();
        return k;
    }
    static void setPref(const QString &key, const QString &value)
    {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES (?, ?)"));
        q.addBindValue(key);
        q.addBindValue(value);
        ASSERT_TRUE(q.exec());
    }
    static void paintDistinct()
    {
        // The factors keep the components within 0 to 255 and make the three differ in how they
        // change with i, so a mixed-up key or component shows.
        for (int i = 0; i <= 30; ++i)
            BarColor[i] = QColor(i * 8, 255 - i, (i * 37) % 256, 100); // alpha is not stored
        BarKyouchouColor = QColor(1, 2, 3);
        BarNodataColor = QColor(4, 5, 6);
        BarYosanColor = QColor(255, 254, 253);
    }

private:
    qint64 savedLstver_ = 0;
};

TEST_F(GraphColorStorageTest, SaveThenLoadGivesEveryColourBackOpaque)
{
    paintDistinct();
    SaveGraphColors();
    // 31 positions and 3 single colours, with 3 components each: 34 * 3 = 102.
    EXPECT_EQ(keys().size(), 102);
    // Green at position 7 was painted as 255 - 7.
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("BarColorG7")).value, QStringLiteral("248"));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("BarYosanColorB")).value, QStringLiteral("253"));
    const auto expected = BarColor;

    // The colours in memory are overwritten, so the ones compared below can only have come from
    // the book.
    BarColor.fill(QColor(9, 9, 9));
    BarKyouchouColor = BarNodataColor = BarYosanColor = QColor(9, 9, 9);
    // From this version on a load fills in no built-in colours, as the older books' test below
    // shows.
    App.lstver = 300000014;
    LoadGraphColors();
    for (int i = 0; i <= 30; ++i) {
        // rgb() leaves alpha out. The painted colours had 100 and the loaded ones have 255, so
        // alpha is checked by itself.
        EXPECT_EQ(BarColor[i].rgb(), expected[i].rgb()) << i;
        EXPECT_EQ(BarColor[i].alpha(), 255) << i;
    }
    EXPECT_EQ(BarKyouchouColor, QColor(1, 2, 3));
    EXPECT_EQ(BarNodataColor, QColor(4, 5, 6));
    EXPECT_EQ(BarYosanColor, QColor(255, 254, 253));
    EXPECT_EQ(keys().size(), 102); // a load writes nothing here
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(GraphColorStorageTest, SavingOneColourWritesOnlyItsThreeKeys)
{
    paintDistinct();
    // Numbers that stand for no colour write nothing, and 31 is the first past the last position.
    for (qint64 index : {31, -4, 100, -100})
        SaveGraphColors(index);
    EXPECT_TRUE(keys().isEmpty());
    SaveGraphColors(0);
    EXPECT_EQ(keys(),
              (QStringList{QStringLiteral("BarColorB0"), QStringLiteral("BarColorG0"), QStringLiteral("BarColorR0")}));
    // Negative numbers reach the single colours; -2 is BarNodataColor, as its key below shows.
    // With position 30 and the earlier position 0 that makes nine keys.
    SaveGraphColors(-2);
    SaveGraphColors(30);
    EXPECT_EQ(keys().size(), 9);
    EXPECT_TRUE(keys().contains(QStringLiteral("BarNodataColorR")));
    EXPECT_TRUE(keys().contains(QStringLiteral("BarColorB30")));
}

// The palette is one save: a book that cannot be written says it once, for
// the whole palette and for one colour's three keys alike, and keeps nothing
// of it.
TEST_F(GraphColorStorageTest, ABookThatCannotBeWrittenSaysItOnceForTheWholePalette)
{
    QSqlDatabase &db = operationDB::VededDB;
    // Connection options take effect only when a connection is opened, so the book is closed and
    // opened again. The reference keeps this the same connection object that keys() reads through.
    db.close();
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
    ASSERT_TRUE(db.open());
    paintDistinct();
    Platform::recordedMessages().clear();
    for (const auto &save :
         {std::function<void()>([] { SaveGraphColors(); }), std::function<void()>([] { SaveGraphColors(5); })}) {
        save();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        // Stops the test here if nothing was shown, since the next lines read the first record.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].message, TomekariApp::PrefSave::BookFailedMessage());
        EXPECT_EQ(shown[0].explanation,
                  QStringLiteral(
                      "データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）"));
        Platform::recordedMessages().clear();
    }
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(GraphColorStorageTest, StoredTextsReadAsComponents)
{
    setPref(QStringLiteral("BarColorR3"), QStringLiteral("255"));
    // The fraction is cut off, not rounded: 12.9 reads as 12.
    setPref(QStringLiteral("BarColorG3"), QStringLiteral("12.9"));
    setPref(QStringLiteral("BarColorB3"), QString());
    setPref(QStringLiteral("BarColorR4"), QStringLiteral("x7"));
    setPref(QStringLiteral("BarColorG4"), QStringLiteral("300"));
    setPref(QStringLiteral("BarColorB4"), QStringLiteral("-5"));
    App.lstver = 300000014;
    LoadGraphColors();
    // A missing text reads as 0. For position 4, text that is no number gives 0, 300 is held to
    // 255 and -5 to 0. Position 5 has no keys at all and reads as black.
    EXPECT_EQ(BarColor[3], QColor(255, 12, 0));
    EXPECT_EQ(BarColor[4], QColor(0, 255, 0));
    EXPECT_EQ(BarColor[5], QColor(0, 0, 0));
}

TEST_F(GraphColorStorageTest, OlderBooksGetTheBuiltInColoursAndKeepThem)
{
    struct Case {
        qint64 lstver;
        QRgb kyouchou, nodata, yosan;
    };
    // Each row is a version with the colours expected from empty Prefs. At 300000014 missing
    // colours read as black, at 300000013 only the budget colour is filled in, and at 300000012 or
    // below all three are.
    const Case cases[] = {
        {300000014, 0x000000, 0x000000, 0x000000},
        {300000013, 0x000000, 0x000000, 0xF8B500},
        {300000012, 0x304A76, 0xFFF8E5, 0xF8B500},
        {0, 0x304A76, 0xFFF8E5, 0xF8B500},
    };
    for (const Case &c : cases) {
        // Emptied for each case, because the load before has stored its built-in colours and they
        // would be found again.
        QSqlQuery(operationDB::VededDB).exec(QStringLiteral("DELETE FROM Prefs"));
        App.lstver = c.lstver;
        LoadGraphColors();
        EXPECT_EQ(BarKyouchouColor, rgb(c.kyouchou)) << c.lstver;
        EXPECT_EQ(BarNodataColor, rgb(c.nodata)) << c.lstver;
        EXPECT_EQ(BarYosanColor, rgb(c.yosan)) << c.lstver;
        // The bar positions get no built-in colours at any of these versions.
        EXPECT_EQ(BarColor[0], rgb(0x000000));
        // A later load, after the save at logout has recorded the current
        // version, still finds them.
        App.lstver = 300000019;
        // At this version nothing is filled in any more, so a colour other than black must have
        // been stored by the first load.
        LoadGraphColors();
        EXPECT_EQ(BarKyouchouColor, rgb(c.kyouchou)) << c.lstver;
        EXPECT_EQ(BarNodataColor, rgb(c.nodata)) << c.lstver;
        EXPECT_EQ(BarYosanColor, rgb(c.yosan)) << c.lstver;
    }
}

} // namespace
