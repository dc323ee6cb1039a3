// The window palette in the light and the dark appearance, with and without
// the user's own colours.
#include <gtest/gtest.h>

#include "platform/Appearance.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/MainModule.h"
#include "support/SelectionContrast.h"

namespace {

using namespace AppearanceModule;

// Recomputes the global palette colours for a chosen appearance and compares them with expected
// values. A test sets the appearance override, and the own colours if it needs them, then has
// SetSyokiColor fill the globals and reads those directly. The results stay in the globals until
// the next computation, so each check belongs to the latest compute call. Colours are compared as
// upper-case #RRGGBB text, which leaves out opacity.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb).toUpper();
}

class AppearanceModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is global, so its value is kept for TearDown. Switched off, it makes a plain
        // compute(false) give the standard light colours.
        savedSetColor_ = App.BoolSetColor;
        App.BoolSetColor = false;
    }
    void TearDown() override
    {
        // An empty function removes the override; otherwise the lambda of the last compute call
        // would go on deciding the appearance for later tests.
        Platform::setDarkAppearanceOverride({});
        App.BoolSetColor = savedSetColor_;
    }
    // The override has to be in place before SetSyokiColor runs, because the palette is worked out
    // for the appearance in force at that moment. The lambda holds its own copy of dark, since it
    // is still called after this function has returned.
    static void compute(bool dark, bool forceDefault = false)
    {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        SetSyokiColor(forceDefault);
    }
    // Turns the own colours on but computes nothing: the palette changes only at the next compute
    // call. The values differ from the standard ones, so a colour taken from the wrong source
    // shows up in the comparison.
    static void setOwnColours()
    {
        App.BoolSetColor = true;
        OptMainFontColor = QColor(0x11, 0x22, 0x33);
        OptMainBackColor = QColor(0x20, 0x40, 0x80);
        OptNenDeMojiColor = QColor(0xAA, 0x00, 0x00);
        OptNenIriMojiColor = QColor(0x00, 0x00, 0xAA);
        OptNenZanMojiColor = QColor(0x00, 0x55, 0x00);
    }

private:
    bool savedSetColor_ = false;
};

// Pairs a palette global with the values expected in the two looks. The colour is held by address,
// so one table serves after every compute call and reads what the global holds then; a copy would
// keep the value from start-up.
struct PaletteRow {
    const char *name;
    const QColor *colour;
    const char *light; // standard light value
    const char *dark;
};

const PaletteRow kPalette[] = {
    {"MainFontColor", &MainFontColor, "#4D4D4D", "#FFFFFF"},
    {"MainBackColor", &MainBackColor, "#FFFFFF", "#4D4D4D"},
    {"MainBackSubColor", &MainBackSubColor, "#FAFAFA", "#404040"},
    {"MainBackKoimeColor", &MainBackKoimeColor, "#F0F0F0", "#5C5C5C"},
    {"MainBackKoimeSubColor", &MainBackKoimeSubColor, "#EBEBEB", "#4F4F4F"},
    {"MainBackSyuseiColor", &MainBackSyuseiColor, "#ABB1B5", "#7B5544"},
    {"NenDeMojiColor", &NenDeMojiColor, "#E62E2E", "#FFF7FB"},
    {"NenDeMojiDaitaiColor", &NenDeMojiDaitaiColor, "#DD6111", "#E6E6E6"},
    {"NenIriMojiColor", &NenIriMojiColor, "#4077AB", "#F5F7FF"},
    {"NenIriMojiDaitaiColor", &NenIriMojiDaitaiColor, "#3A8368", "#E6E6E6"},
    {"NenZanMojiColor", &NenZanMojiColor, "#4D4D4D", "#FFFFFF"},
    {"MouseEnterColor", &MouseEnterColor, "#C8B482", "#C8B482"},
    {"MouseDownColor", &MouseDownColor, "#FFC266", "#FFC266"},
    {"BackColorHusai", &BackColorHusai, "#FFF7FB", "#D92B2B"},
    {"BackColorHusaiSub", &BackColorHusaiSub, "#FCF5F9", "#BF2626"},
    {"BackColorSisan", &BackColorSisan, "#F5F7FF", "#0074A6"},
    {"BackColorSisanSub", &BackColorSisanSub, "#F2F5FC", "#00628C"},
    {"BackColorJunsisan", &BackColorJunsisan, "#FAF7F2", "#525252"},
    {"BackColorMidori", &BackColorMidori, "#F8F4E6", "#5A544B"},
    {"BackColorMidoriSub", &BackColorMidoriSub, "#E9E4D4", "#333631"},
    {"BackColorYellow", &BackColorYellow, "#FFC05B", "#FFC05B"},
    {"TxtColorUsui", &TxtColorUsui, "#C8C8C8", "#A8A8A8"},
    {"TxtColorKyoutyou", &TxtColorKyoutyou, "#FF0000", "#FFD700"},
    {"txtColorKuro", &txtColorKuro, "#000000", "#000000"},
    {"TxtColorOnMark", &TxtColorOnMark, "#1A1A1A", "#1A1A1A"},
    {"TxtColorKyoutyouOnMark", &TxtColorKyoutyouOnMark, "#A00000", "#A00000"},
    {"TxtColorCaption", &TxtColorCaption, "#333333", "#E6E6E6"},
    // The preferences and chart-of-accounts windows.
    {"TxtColorSettingOffCaption", &TxtColorSettingOffCaption, "#BEBEBE", "#C4C4C4"},
    {"IconColorSetting", &IconColorSetting, "#465A78", "#B4C8E6"},
    {"IconColorSettingOn", &IconColorSettingOn, "#465A78", "#F4F8FF"},
    {"TxtColorUsuiOnKouza", &TxtColorUsuiOnKouza, "#C8C8C8", "#D8D8D8"},
    // The report windows' graph-button pictures.
    // The calendar, the holiday editor, the main window's pictures, black labels.
    {"TxtColorDoyoubi", &TxtColorDoyoubi, "#4077AB", "#8CCBFF"},
    {"TxtColorKyujitu", &TxtColorKyujitu, "#E62E2E", "#FFA8A8"},
    {"BackColorCalSentaku", &BackColorCalSentaku, "#CCCCCC", "#383838"},
    {"TxtColorTyairo", &TxtColorTyairo, "#3F1500", "#EBD9CC"},
    {"PictColorAo", &PictColorAo, "#3A6EA5", "#7FAEE0"},
    {"PictColorAka", &PictColorAka, "#C0504D", "#F08A87"},
    {"PictColorHai", &PictColorHai, "#707070", "#B0B0B0"},
    {"TxtColorKuroSiro", &TxtColorKuroSiro, "#000000", "#FFFFFF"},
    // Graph windows.
    {"TxtColorGraphTitle", &TxtColorGraphTitle, "#808080", "#BFBFBF"},
    {"GraphTrendZanColor", &GraphTrendZanColor, "#4D4D4D", "#404040"},
    {"GraphTrendIriColor", &GraphTrendIriColor, "#4077AB", "#2A5A8A"},
    {"GraphTrendIriDaitaiColor", &GraphTrendIriDaitaiColor, "#3A8368", "#245E46"},
    {"GraphTrendDeColor", &GraphTrendDeColor, "#E62E2E", "#B01E1E"},
    {"GraphTrendDeDaitaiColor", &GraphTrendDeDaitaiColor, "#B7500E", "#8F4208"},
    {"TxtColorGraphOnPale", &TxtColorGraphOnPale, "#4D4D4D", "#333333"},
    {"GraphAxisColor", &GraphAxisColor, "#000000", "#B3B3B3"},
    // General dialogs (the light look's cue is black at half opacity).
    {"TxtColorPlaceholder", &TxtColorPlaceholder, "#000000", "#C8C8C8"},
};

TEST_F(AppearanceModuleTest, StandardLightAndDarkPalettes)
{
    compute(false);
    EXPECT_EQ(MainModule::errpoint, 4829);
    for (const PaletteRow &r : kPalette)
        EXPECT_EQ(hex(*r.colour), QLatin1String(r.light)) << "light " << r.name;
    EXPECT_EQ(hex(BackColorHubi), QStringLiteral("#DE0D1B"));
    EXPECT_EQ(hex(txtColorHubi), QStringLiteral("#FCE7E8"));

    // The own colours have no say in the dark appearance, and the two
    // outstanding-payment colours keep their light values there.
    setOwnColours();
    // The own colours are switched on at this point, yet the whole dark column must still come out
    // standard.
    compute(true);
    EXPECT_EQ(MainModule::errpoint, 4824);
    for (const PaletteRow &r : kPalette)
        EXPECT_EQ(hex(*r.colour), QLatin1String(r.dark)) << "dark " << r.name;
    EXPECT_EQ(hex(BackColorHubi), QStringLiteral("#DE0D1B"));
    EXPECT_EQ(hex(txtColorHubi), QStringLiteral("#FCE7E8"));
}

TEST_F(AppearanceModuleTest, OwnColoursApplyInTheLightAppearanceUnlessForcedToDefault)
{
    setOwnColours();
    compute(false);
    EXPECT_EQ(MainBackColor, OptMainBackColor);
    EXPECT_EQ(MainFontColor, OptMainFontColor);
    EXPECT_EQ(NenDeMojiColor, OptNenDeMojiColor);
    EXPECT_EQ(NenIriMojiColor, OptNenIriMojiColor);
    EXPECT_EQ(NenZanMojiColor, OptNenZanMojiColor);
    EXPECT_EQ(hex(MainBackSubColor), QStringLiteral("#FAFAFA")); // whatever the own background
    // Worked through: the own background is (32, 64, 128), with an HSV value of 128/255, about
    // 0.502. Less 0.06 that is 0.442, or 113 of 255, and the other channels shrink in proportion
    // to 28 and 56.
    EXPECT_EQ(MainBackKoimeColor, QColor(28, 56, 113));          // the own background, 0.06 darker
    EXPECT_EQ(hex(MainBackKoimeSubColor), QStringLiteral("#EBEBEB"));
    // Duller graph-line colours: same hue, less saturation and value.
    EXPECT_EQ(NenDeMojiDaitaiColor.hue(), 0);
    // The hue check above also rules out a grey result, for which Qt reports a hue of -1.
    EXPECT_LT(NenDeMojiDaitaiColor.value(), OptNenDeMojiColor.value());
    EXPECT_LT(NenDeMojiDaitaiColor.saturation(), OptNenDeMojiColor.saturation());
    EXPECT_EQ(NenIriMojiDaitaiColor.hue(), OptNenIriMojiColor.hue());

    // The own colours are still switched on, so only the second argument brings the standard light
    // palette back.
    compute(false, true);
    for (const PaletteRow &r : kPalette)
        EXPECT_EQ(hex(*r.colour), QLatin1String(r.light)) << "forced " << r.name;
}

TEST_F(AppearanceModuleTest, AlternateRowColourAndRowHeight)
{
    Platform::setDarkAppearanceOverride([] { return true; });
    // Assigned directly, without SetSyokiColor, because GetBackSubColor works from the current
    // background and appearance. In the dark look #4D4D4D gives the darker #404040, while the
    // already darker #303030 is returned unchanged. In the light look the answer is #FAFAFA even
    // with #303030 still set.
    MainBackColor = QColor(0x4D, 0x4D, 0x4D);
    EXPECT_EQ(hex(GetBackSubColor()), QStringLiteral("#404040"));
    MainBackColor = QColor(0x30, 0x30, 0x30);
    EXPECT_EQ(GetBackSubColor(), MainBackColor);
    Platform::setDarkAppearanceOverride([] { return false; });
    EXPECT_EQ(hex(GetBackSubColor()), QStringLiteral("#FAFAFA"));

    const qint64 saved = MainSize;
    MainSize = 11;
    // The row height is the font size plus 6. A size of -1 stands for MainSize, so 11 gives 17,
    // while 14 gives 20. Zero counts as a real size and gives 6, not the default.
    EXPECT_EQ(GetDefaultRowHeight(-1), 17);
    EXPECT_EQ(GetDefaultRowHeight(14), 20);
    EXPECT_EQ(GetDefaultRowHeight(0), 6);
    // MainSize is global and TearDown does not restore it. The checks above are EXPECT, not
    // ASSERT, so a failure still reaches this line.
    MainSize = saved;
}

// The text colours of the table read on what they are drawn on, in both
// looks: a text on a mark at 3:1 whatever its look, a pale row paler than
// the ordinary text yet at least as readable as in the light look.
TEST_F(AppearanceModuleTest, SharedTextColoursReadOnTheirBackgrounds)
{
    const auto ratio = [](const QColor &a, const QColor &b) { return SelectionContrast::contrast(a.rgb(), b.rgb()); };
    const QColor marks[] = {QColor(0xFF, 0xC0, 0x5B), QColor(0xFF, 0xCB, 0x00), QColor(0xF8, 0xB5, 0x00),
                            QColor(0xFF, 0xD6, 0x04)};
    for (bool dark : {false, true}) {
        compute(dark);
        for (const QColor &m : marks) {
            EXPECT_GE(ratio(TxtColorOnMark, m), 4.5) << dark << " " << hex(m).toStdString();
            EXPECT_GE(ratio(TxtColorKyoutyouOnMark, m), 3.0) << dark << " " << hex(m).toStdString();
        }
        EXPECT_GE(ratio(TxtColorCaption, MainBackColor), 4.5) << dark;
        // Only the order is checked here, not a minimum: #C8C8C8 on white reaches just about 1.7:1
        // by the WCAG formula, so a 3:1 floor would fail in the light look.
        EXPECT_LT(ratio(TxtColorUsui, MainBackColor), ratio(MainFontColor, MainBackColor)) << dark;
    }
    // The loop already ends on the dark look; computing it again keeps the checks below
    // independent of the loop's order.
    compute(true);
    // The asset and liability rows carry the income and expense texts.
    for (const QColor *back : {&BackColorSisan, &BackColorSisanSub})
        EXPECT_GE(ratio(NenIriMojiColor, *back), 4.5) << hex(*back).toStdString();
    // The lighter #D92B2B is the tighter case for the near-white text, at about 4.6:1 by the WCAG
    // formula, so brightening that row colour even slightly can break the limit.
    for (const QColor *back : {&BackColorHusai, &BackColorHusaiSub})
        EXPECT_GE(ratio(NenDeMojiColor, *back), 4.5) << hex(*back).toStdString();
    // The 3:1 floor applies to the dark look alone, on both the main and the alternate row
    // background.
    EXPECT_GE(ratio(TxtColorUsui, MainBackColor), 3.0);
    EXPECT_GE(ratio(TxtColorUsui, MainBackSubColor), 3.0);
}

TEST_F(AppearanceModuleTest, TrendLineIsDrawnWholeInBothLooks)
{
    // A paler line would not read on the trend's pale bands.
    for (bool dark : {false, true}) {
        compute(dark);
        // Checked after each compute call, so a value set for just one of the looks would be
        // caught.
        EXPECT_EQ(GraphTrendLineUsui, 0) << dark;
    }
}

} // namespace
