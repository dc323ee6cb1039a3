#pragma once
// The shared palette and font of all windows. SetSyokiColor computes every
// colour from the system's appearance, App.BoolSetColor and the user's own
// colours; windows read the properties when they paint.
#include <QColor>
#include <QString>
#include <QtGlobal>

namespace AppearanceModule {

// Font of all windows (book settings "MainFont", "MainSize").
extern QString MainFont;
extern qint64 MainSize;
// Vertical offset of the main window's date caption (book setting).
extern qint64 HidukeJouge;

// The user's own colours, used in the light appearance while
// App.BoolSetColor is on.
extern QColor OptMainFontColor;
extern QColor OptMainBackColor;
extern QColor OptNenDeMojiColor;
extern QColor OptNenIriMojiColor;
extern QColor OptNenZanMojiColor;

// The palette. Black until the first SetSyokiColor, except BackColorYellow.
extern QColor MainFontColor;         // ordinary text
extern QColor MainBackColor;         // window and list background
extern QColor MainBackSubColor;      // alternate list rows
extern QColor MainBackKoimeColor;    // darker background (report headings)
extern QColor MainBackKoimeSubColor; // darker alternate background
extern QColor MainBackSyuseiColor;   // background while a transaction is being modified
extern QColor NenDeMojiColor;        // expense and outgoing amounts
extern QColor NenDeMojiDaitaiColor;  // duller expense colour for graph lines
extern QColor NenIriMojiColor;       // income and incoming amounts
extern QColor NenIriMojiDaitaiColor; // duller income colour for graph lines
extern QColor NenZanMojiColor;       // balance amounts
extern QColor MouseEnterColor;       // clickable label under the mouse
extern QColor MouseDownColor;        // clickable label while pressed
extern QColor DivLineColor;          // the main window's divider handle, 3:1 on the window
extern QColor BackColorHusai;        // liability rows
extern QColor BackColorHusaiSub;
extern QColor BackColorSisan; // asset rows
extern QColor BackColorSisanSub;
extern QColor BackColorJunsisan; // net-assets row of the balance panel
extern QColor BackColorMidori;   // lists of the outstanding-payments window
extern QColor BackColorMidoriSub;
extern QColor BackColorHubi;    // outstanding payments lacking a setting (light only)
extern QColor txtColorHubi;     // their text (light only)
extern QColor BackColorYellow;  // highlighted cells
extern QColor TxtColorUsui;     // pale text
extern QColor TxtColorKyoutyou; // emphasis text
extern QColor txtColorKuro;     // black text of the outstanding-payments window
// Text drawn on an orange or yellow mark (BackColorYellow, the calendar's
// today, the budget button): dark in both looks, so it reads on the mark.
extern QColor TxtColorOnMark;
// Emphasis (the clicked figure) on such a mark: a dark red.
extern QColor TxtColorKyoutyouOnMark;
// Captions and legends drawn on a window's own background in a quieter
// colour than MainFontColor (a dark grey in the light look, a light one in
// the dark look).
extern QColor TxtColorCaption;

// The preferences and chart-of-accounts windows: the greyed captions of the
// preferences pages, the pictures of its toolbar, and a hidden account's
// pale text on the tinted asset and liability rows.
extern QColor TxtColorSettingOffCaption;
extern QColor IconColorSetting;
// The picture of the toolbar's pressed-in page: as IconColorSetting in the
// light look; in the dark one the pressed face takes part of the highlight,
// so the picture goes near-white to read on it.
extern QColor IconColorSettingOn;
extern QColor TxtColorUsuiOnKouza;
// The calendar, the holiday editor, the main window's pictures and labels
// drawn black in the light look.
// Saturdays, and Sundays and holidays, in the calendar: the income and
// expense colours in the light look, paler tints that read on the dark one.
extern QColor TxtColorDoyoubi;
extern QColor TxtColorKyujitu;
// The calendar's chosen day (its text keeps the day's colour).
extern QColor BackColorCalSentaku;
// The brown labels and fields of the holiday editor.
extern QColor TxtColorTyairo;
// The strokes of the pictures drawn on buttons (the balance panel, the
// monthly report): blue for income and assets, red for expense, grey.
extern QColor PictColorAo;
extern QColor PictColorAka;
extern QColor PictColorHai;
// Labels drawn black in the light look, white in the dark one: the texts of
// the message boxes and general dialogs among them.
extern QColor TxtColorKuroSiro;
// The graph windows. The title over a balance trend, quieter than its
// captions. The trend's series (name label and points) by kind, and how
// much paler (inverted alpha, 0-255) its line is drawn than the series: they
// are drawn on the trend's period bands, which are pale in both looks.
extern QColor TxtColorGraphTitle;
extern QColor GraphTrendZanColor;       // all accounts
extern QColor GraphTrendIriColor;       // assets
extern QColor GraphTrendIriDaitaiColor; // a second series of assets
extern QColor GraphTrendDeColor;        // liabilities
extern QColor GraphTrendDeDaitaiColor;  // a second series of liabilities
extern int GraphTrendLineUsui;
// Text on a graph's pale fill that keeps its colour in both looks (the
// no-data disc of the month graph).
extern QColor TxtColorGraphOnPale;
// The graphs' axis lines on the window.
extern QColor GraphAxisColor;
// The graphs' grid lines, quieter than the axes: 3:1 on the window and on
// the zero line's shade. The balance trend draws its grid on its pale plot
// in both looks, in a grey of its own that reads there and on the zero
// line's shade over it; its zero line takes the liabilities' colour, which
// is made for that plot.
extern QColor GraphGridColor;
extern QColor GraphTrendGridColor;
// The budget graph: the legend boxes and spending bars of the items within
// their budget (blue) and over it (red), 3:1 on the window; the spending
// bars are outlined in a dark edge that reads on the budget bar they stand
// in front of.
extern QColor GraphYosanIriColor;
extern QColor GraphYosanDeColor;
extern QColor GraphYosanBarEdgeColor;
// The cue of an empty field in the general dialogs and password prompts:
// half-clear black in the light look, as the system draws it; a light grey
// that reads on the dark look's field.
extern QColor TxtColorPlaceholder;

// Recomputes the whole palette. forceDefault makes the light appearance use
// the standard colours even when the own colours are switched on.
void SetSyokiColor(bool forceDefault);
// The alternate-row colour for the current appearance and MainBackColor.
QColor GetBackSubColor();
// Row height of lists: h + 6, or MainSize + 6 for h = -1.
qint64 GetDefaultRowHeight(qint64 h = -1);

} // namespace AppearanceModule
