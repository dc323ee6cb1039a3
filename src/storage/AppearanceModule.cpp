#include "storage/AppearanceModule.h"

#include "platform/Appearance.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModule.h"

namespace AppearanceModule {

QString MainFont;
qint64 MainSize = 0;
qint64 HidukeJouge = 0;

QColor OptMainFontColor(0, 0, 0);
QColor OptMainBackColor(0, 0, 0);
QColor OptNenDeMojiColor(0, 0, 0);
QColor OptNenIriMojiColor(0, 0, 0);
QColor OptNenZanMojiColor(0, 0, 0);

QColor MainFontColor(0, 0, 0);
QColor MainBackColor(0, 0, 0);
QColor MainBackSubColor(0, 0, 0);
QColor DivLineColor(0, 0, 0);
QColor MainBackKoimeColor(0, 0, 0);
QColor MainBackKoimeSubColor(0, 0, 0);
QColor MainBackSyuseiColor(0, 0, 0);
QColor NenDeMojiColor(0, 0, 0);
QColor NenDeMojiDaitaiColor(0, 0, 0);
QColor NenIriMojiColor(0, 0, 0);
QColor NenIriMojiDaitaiColor(0, 0, 0);
QColor NenZanMojiColor(0, 0, 0);
QColor MouseEnterColor(0, 0, 0);
QColor MouseDownColor(0, 0, 0);
QColor BackColorHusai(0, 0, 0);
QColor BackColorHusaiSub(0, 0, 0);
QColor BackColorSisan(0, 0, 0);
QColor BackColorSisanSub(0, 0, 0);
QColor BackColorJunsisan(0, 0, 0);
QColor BackColorMidori(0, 0, 0);
QColor BackColorMidoriSub(0, 0, 0);
QColor BackColorHubi(0, 0, 0);
QColor txtColorHubi(0, 0, 0);
QColor BackColorYellow(0xFF, 0xBD, 0x5B);
QColor TxtColorUsui(0, 0, 0);
QColor TxtColorKyoutyou(0, 0, 0);
QColor txtColorKuro(0, 0, 0);
QColor TxtColorOnMark(0x1A, 0x1A, 0x1A);
QColor TxtColorKyoutyouOnMark(0xA0, 0, 0);
QColor TxtColorCaption(0x33, 0x33, 0x33);
// General dialogs: text and an empty field's cue.
QColor TxtColorPlaceholder(0, 0, 0, 128);

// The preferences and chart-of-accounts windows.
QColor TxtColorSettingOffCaption(0xBE, 0xBE, 0xBE);
QColor IconColorSetting(70, 90, 120);
QColor IconColorSettingOn(70, 90, 120);
QColor TxtColorUsuiOnKouza(200, 200, 200);
// The calendar, the holiday editor, the main window's pictures and labels
// drawn black in the light look.
QColor TxtColorDoyoubi(0, 0, 0);
QColor TxtColorKyujitu(0, 0, 0);
QColor BackColorCalSentaku(0xCC, 0xCC, 0xCC);
QColor TxtColorTyairo(0x3F, 0x15, 0x00);
QColor PictColorAo(0x3A, 0x6E, 0xA5);
QColor PictColorAka(0xC0, 0x50, 0x4D);
QColor PictColorHai(0x70, 0x70, 0x70);
QColor TxtColorKuroSiro(0, 0, 0);
// The graph windows' titles and balance-trend series.
QColor TxtColorGraphTitle(0x80, 0x80, 0x80);
QColor GraphTrendZanColor(0, 0, 0);
QColor GraphTrendIriColor(0, 0, 0);
QColor GraphTrendIriDaitaiColor(0, 0, 0);
QColor GraphTrendDeColor(0, 0, 0);
QColor GraphTrendDeDaitaiColor(0, 0, 0);
int GraphTrendLineUsui = 170;
QColor TxtColorGraphOnPale(0, 0, 0);
QColor GraphAxisColor(0, 0, 0);
QColor GraphGridColor(0, 0, 0);
QColor GraphTrendGridColor(0, 0, 0);
QColor GraphYosanIriColor(0, 0, 0);
QColor GraphYosanDeColor(0, 0, 0);
QColor GraphYosanBarEdgeColor(0, 0, 0);

namespace {

QColor hsv(double h, double s, double v)
{
    return GraphColorModule::ColorFromHSV(h, s, v);
}
QColor hex(QRgb v)
{
    return QColor::fromRgb(0xFF000000u | v);
}

// c with its HSV value moved by delta.
QColor withValue(const QColor &c, double delta)
{
    double h, s, v;
    GraphColorModule::HSVOf(c, h, s, v);
    return hsv(h, s, v + delta);
}

} // namespace

QColor GetBackSubColor()
{
    if (Platform::isDarkAppearance())
        return MainBackColor == hsv(0, 0, 0.3) ? hsv(0, 0, 0.25) : MainBackColor;
    return hsv(0, 0, 0.98);
}

qint64 GetDefaultRowHeight(qint64 h)
{
    return h == -1 ? MainSize + 6 : h + 6;
}

void SetSyokiColor(bool forceDefault)
{
    using GraphColorModule::getColorKusumi;
    MainModule::errpoint = 4821;
    if (Platform::isDarkAppearance()) {
        MainModule::errpoint = 4822;
        MainFontColor = hsv(0, 0, 1);
        MainBackColor = hsv(0, 0, 0.3);
        MainBackSubColor = hsv(0, 0, 0.25);
        MainBackSyuseiColor = QColor(123, 85, 68);
        NenDeMojiColor = hsv(0.92, 0.03, 1);
        NenDeMojiDaitaiColor = getColorKusumi(NenDeMojiColor, 0.1);
        NenIriMojiColor = hsv(0.63, 0.04, 1);
        NenIriMojiDaitaiColor = getColorKusumi(NenIriMojiColor, 0.1);
        NenZanMojiColor = hsv(0, 0, 1);
        MouseEnterColor = hex(0xC8B482);
        MouseDownColor = hsv(0.1, 0.6, 1);
        // A handle the pointer finds on the dark window: 3:1 on it.
        DivLineColor = QColor(0xA9, 0xA9, 0xA9);
        // Deep enough that the pale income and expense texts drawn on
        // them read at 4.5:1.
        BackColorHusai = hsv(0, 0.8, 0.85);
        BackColorHusaiSub = hsv(0, 0.8, 0.75);
        BackColorSisan = hsv(0.55, 1, 0.65);
        BackColorSisanSub = hsv(0.55, 1, 0.55);
        BackColorJunsisan = hsv(0, 0, 0.32);
        BackColorMidori = QColor(90, 84, 75);
        BackColorMidoriSub = QColor(51, 54, 49);
        BackColorYellow = hsv(0.103, 0.644, 1);
        // Paler than the white text, yet 3:1 on the list backgrounds.
        TxtColorUsui = QColor(0xA8, 0xA8, 0xA8);
        TxtColorKyoutyou = QColor(255, 215, 0);
        txtColorKuro = QColor(0, 0, 0);
        TxtColorOnMark = QColor(0x1A, 0x1A, 0x1A);
        TxtColorKyoutyouOnMark = QColor(0xA0, 0, 0);
        TxtColorCaption = QColor(0xE6, 0xE6, 0xE6);
        // General dialogs: text and an empty field's cue (5:1 on MainBackColor).
        TxtColorPlaceholder = QColor(0xC8, 0xC8, 0xC8);
        MainModule::errpoint = 4823;
        MainBackKoimeColor = withValue(MainBackColor, 0.06);
        MainBackKoimeSubColor = withValue(MainBackSubColor, 0.06);
        MainModule::errpoint = 4824;
        // The preferences and chart-of-accounts windows: 4.5:1 for the
        // greyed captions and 3:1 for the toolbar's pictures on
        // MainBackColor; a hidden account 3:1 on every tint of the asset
        // and liability rows, yet paler than their text.
        TxtColorSettingOffCaption = QColor(0xC4, 0xC4, 0xC4);
        IconColorSetting = QColor(0xB4, 0xC8, 0xE6);
        IconColorSettingOn = QColor(0xF4, 0xF8, 0xFF);
        TxtColorUsuiOnKouza = QColor(0xD8, 0xD8, 0xD8);
        // The calendar, the holiday editor, the main window's pictures, labels:
        // text 4.5:1 and strokes 3:1 on MainBackColor and the desktop's own
        // dark window and field colours.
        TxtColorDoyoubi = QColor(0x8C, 0xCB, 0xFF);
        TxtColorKyujitu = QColor(0xFF, 0xA8, 0xA8);
        BackColorCalSentaku = QColor(0x38, 0x38, 0x38);
        TxtColorTyairo = QColor(0xEB, 0xD9, 0xCC);
        PictColorAo = QColor(0x7F, 0xAE, 0xE0);
        PictColorAka = QColor(0xF0, 0x8A, 0x87);
        PictColorHai = QColor(0xB0, 0xB0, 0xB0);
        TxtColorKuroSiro = QColor(0xFF, 0xFF, 0xFF);
        // Graph windows: dark series at 4.5:1 on the trend's pale bands, the
        // line drawn in full; the title 4.5:1 on the window.
        TxtColorGraphTitle = QColor(0xBF, 0xBF, 0xBF);
        GraphTrendZanColor = QColor(0x40, 0x40, 0x40);
        GraphTrendIriColor = QColor(0x2A, 0x5A, 0x8A);
        GraphTrendIriDaitaiColor = QColor(0x24, 0x5E, 0x46);
        GraphTrendDeColor = QColor(0xB0, 0x1E, 0x1E);
        GraphTrendDeDaitaiColor = QColor(0x8F, 0x42, 0x08);
        GraphTrendLineUsui = 0;
        TxtColorGraphOnPale = QColor(0x33, 0x33, 0x33);
        GraphAxisColor = QColor(0xB3, 0xB3, 0xB3);
        // Grid lines 3:1 on the window and the zero line's shade; the
        // trend's 3:1 on its pale plot, as in the light look.
        GraphGridColor = QColor(0xB1, 0xB1, 0xB1);
        GraphTrendGridColor = QColor(0x73, 0x73, 0x73);
        // The budget graph: the amount colours are near-white here, so a
        // blue and a red of their own, 3.5:1 on the window; the edge 5:1 on
        // the budget bar (the standard orange and the grey preset).
        GraphYosanIriColor = QColor(0x78, 0xB4, 0xFF);
        GraphYosanDeColor = QColor(0xFF, 0x80, 0x80);
        GraphYosanBarEdgeColor = QColor(0x33, 0x33, 0x33);
        // BackColorHubi and txtColorHubi keep their light values.
        return;
    }

    MainModule::errpoint = 4825;
    if (App.BoolSetColor && !forceDefault) {
        MainModule::errpoint = 4826;
        NenIriMojiColor = OptNenIriMojiColor;
        NenIriMojiDaitaiColor = getColorKusumi(OptNenIriMojiColor, 0.1);
        NenDeMojiColor = OptNenDeMojiColor;
        NenDeMojiDaitaiColor = getColorKusumi(OptNenDeMojiColor, 0.1);
        NenZanMojiColor = OptNenZanMojiColor;
        MainFontColor = OptMainFontColor;
        MainBackColor = OptMainBackColor;
        MainBackSubColor = GetBackSubColor();
    } else {
        MainModule::errpoint = 4827;
        NenDeMojiColor = hex(0xE62E2E);
        NenDeMojiDaitaiColor = hex(0xDD6111);
        NenIriMojiColor = hex(0x4077AB);
        NenIriMojiDaitaiColor = hex(0x3A8368);
        NenZanMojiColor = hsv(0, 0, 0.3);
        MainBackColor = hsv(0, 0, 1);
        MainBackSubColor = hsv(0, 0, 0.98);
        MainFontColor = hsv(0, 0, 0.3);
    }
    MainModule::errpoint = 4828;
    MainBackKoimeColor = withValue(MainBackColor, -0.06);
    MainBackKoimeSubColor = withValue(MainBackSubColor, -0.06);
    MainBackSyuseiColor = QColor(171, 177, 181);
    MouseEnterColor = hex(0xC8B482);
    MouseDownColor = hsv(0.1, 0.6, 1);
    DivLineColor = QColor(169, 169, 169);
    BackColorHusai = hsv(0.92, 0.03, 1);
    BackColorHusaiSub = hsv(0.92, 0.03, 0.99);
    BackColorSisan = hsv(0.63, 0.04, 1);
    BackColorSisanSub = hsv(0.63, 0.04, 0.99);
    BackColorJunsisan = hsv(0.1, 0.03, 0.98);
    BackColorMidori = QColor(248, 244, 230);
    BackColorMidoriSub = QColor(233, 228, 212);
    BackColorHubi = QColor(222, 13, 27);
    txtColorHubi = QColor(252, 231, 232);
    BackColorYellow = hsv(0.103, 0.644, 1);
    TxtColorUsui = QColor(200, 200, 200);
    TxtColorKyoutyou = QColor(255, 0, 0);
    txtColorKuro = QColor(0, 0, 0);
    TxtColorOnMark = QColor(0x1A, 0x1A, 0x1A);
    TxtColorKyoutyouOnMark = QColor(0xA0, 0, 0);
    TxtColorCaption = QColor(0x33, 0x33, 0x33);
    // The calendar, the holiday editor, the main window's pictures, black labels.
    TxtColorDoyoubi = NenIriMojiColor;
    TxtColorKyujitu = NenDeMojiColor;
    BackColorCalSentaku = QColor(0xCC, 0xCC, 0xCC);
    TxtColorTyairo = QColor(0x3F, 0x15, 0x00);
    PictColorAo = QColor(0x3A, 0x6E, 0xA5);
    PictColorAka = QColor(0xC0, 0x50, 0x4D);
    PictColorHai = QColor(0x70, 0x70, 0x70);
    TxtColorKuroSiro = QColor(0, 0, 0);
    // General dialogs: text and an empty field's cue.
    TxtColorPlaceholder = QColor(0, 0, 0, 128);
    // The preferences and chart-of-accounts windows.
    TxtColorSettingOffCaption = QColor(0xBE, 0xBE, 0xBE);
    IconColorSetting = QColor(70, 90, 120);
    IconColorSettingOn = IconColorSetting;
    TxtColorUsuiOnKouza = QColor(200, 200, 200);
    // Graph windows: the series keep the amount colours and their lines are
    // drawn in full, so that they read at 3:1 on the trend's pale bands and
    // on the zero line's shade over them; the alternate expense orange reads
    // there only a step deeper.
    TxtColorGraphTitle = QColor(0x80, 0x80, 0x80);
    GraphTrendZanColor = NenZanMojiColor;
    GraphTrendIriColor = NenIriMojiColor;
    GraphTrendIriDaitaiColor = NenIriMojiDaitaiColor;
    GraphTrendDeColor = NenDeMojiColor;
    GraphTrendDeDaitaiColor = withValue(NenDeMojiDaitaiColor, -0.15);
    GraphTrendLineUsui = 0;
    TxtColorGraphOnPale = MainFontColor;
    GraphAxisColor = QColor(0, 0, 0);
    // Grid lines: 3:1 on the window and the zero line's shade, and on the
    // trend's pale plot.
    GraphGridColor = QColor(0x80, 0x80, 0x80);
    GraphTrendGridColor = QColor(0x73, 0x73, 0x73);
    // The budget graph: the amount colours, 4:1 on the window; the edge 5:1
    // on the budget bar.
    GraphYosanIriColor = NenIriMojiColor;
    GraphYosanDeColor = NenDeMojiColor;
    GraphYosanBarEdgeColor = QColor(0x33, 0x33, 0x33);
    MainModule::errpoint = 4829;
}

} // namespace AppearanceModule
