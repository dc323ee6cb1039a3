#pragma once
// The colours every graph and the item settings window draw with: the item
// palette of 31 positions with its highlight, no-data and budget colours,
// their storage in the open book's Prefs, and the balance-sheet palette.
//
// Colours are QColor values; "opaque" means QColor alpha 255. The stored form
// of a graph colour is three Prefs keys of decimal red, green and blue.
#include <QColor>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <array>

namespace GraphColorModule {

// Colour of graph position i (bars, legend box, ring slice). Positions 0-21
// are the item positions; 22-30 are stored but set by no preset.
extern std::array<QColor, 31> BarColor;
extern QColor BarKyouchouColor; // highlight of the element under the mouse
extern QColor BarNodataColor;   // parts of graphs that show no data
extern QColor BarYosanColor;    // budget bars and their legend box
// Caption of the lumped remainder position.
extern const QString NameOfGassan;
// Balance rings and balance sheet (LoadTaisyakuDefaultColor).
extern std::array<QColor, 12> TaisyakuSisanColor;
extern std::array<QColor, 12> TaisyakuHusaiColor;
extern std::array<QColor, 4> TaisyakuJunsisanColor;
// Captions and marks of the balance-ring layouts, indexed by
// App.ZandakaEnGraphRayout; filled once at start-up by SetZandakaEnRayoutMoji
// and SetZandakaEnRayoutMark.
extern std::array<QString, 10> ZandakaEnRayoutMoji;
extern std::array<QString, 10> ZandakaEnRayoutMark;

// Fills BarColor 0-21 and the three single colours from the preset
// "標準１" … "標準７", or, for any other text, with the computed palette.
// Entries 22-30 keep their values. Memory only.
void makeDefaultGraphColors(const QString &presetName);

// Reads all 34 graph colours of the open book. Books saved by a program older
// than the highlight/no-data colours (App.lstver below 300000013) or the
// budget colour (below 300000014) get the built-in colours, stored with the
// current version stamp where the book can be written
// (Settings::StoreUpgrade), so that they outlive this login and a colour
// picked afterwards is not taken again by a later load. False, with the database's words
// in *reason, when a colour could not be read: that colour stays as it was.
bool LoadGraphColors(QString *reason = nullptr);
// Writes all 34 colours (102 keys).
void SaveGraphColors();
// The texts SaveGraphColors writes for the colours in memory, by key.
QHash<QString, QString> GraphColorTexts();
// Writes one colour: -1 highlight, -2 no data, -3 budget, 0-30 BarColor(index);
// any other index writes nothing.
void SaveGraphColors(qint64 index);
// Writes two colours (indexes as above) as one save: both or neither, and a
// book that cannot be written says it once.
void SaveGraphColors(qint64 a, qint64 b);

// The same colour with a transparency of `alpha` (0 opaque to 255 fully
// transparent); the alpha of c is ignored.
QColor getColorUsui(const QColor &c, qint64 alpha);
// The opaque inverse of c; with blackOrWhite, white when that inverse is
// brighter than half (HSV value above 0.5), else black.
QColor GetInvertColor(const QColor &c, bool blackOrWhite);
// A duller, darker shade: c's hue, saturation - amount and value - amount
// (each kept within 0..1), c's alpha.
QColor getColorKusumi(const QColor &c, double amount);
// Fills the three balance-sheet arrays with the standard palette.
void LoadTaisyakuDefaultColor(qint64 style);
// The names of the ten balance-ring layouts, which the settings window lists
// and the main window's ring button matches by text ("資産 負債　凡例" ...).
void SetZandakaEnRayoutMoji();
// Their small marks: rings "○", legends "☰", balance-sheet columns "⎕"; the
// vertical layouts stack their two pairs with a carriage return.
void SetZandakaEnRayoutMark();

// HSV helpers of the standard model with every fraction in 0..1 and channels
// rounded half up, shared with the window palette.
QColor ColorFromHSV(double h, double s, double v);
void HSVOf(const QColor &c, double &h, double &s, double &v);

} // namespace GraphColorModule
