/*
 * Keeps the graph colours and balance-chart layout labels as module-wide values, fills them from
 * built-in palettes or from the book's settings, and writes the bar colours and their three
 * companions back. Choosing a palette changes only the values in memory; they reach the settings
 * through SaveGraphColors. Loading, saving and the text table all build their keys in one helper,
 * so they agree on the names. LoadGraphColors also fills in colours that an older book lacks, and
 * stores them. The colour arithmetic works on hue, saturation and value as fractions from 0 to 1.
 */
#include "storage/GraphColorModule.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "storage/App.h"
#include "storage/SettingsKeys.h"

namespace GraphColorModule {

// Filled with black explicitly because a default-constructed QColor is invalid. The palettes set
// positions 0 to 21 only; 22 to 30 change through loading or direct assignment.
std::array<QColor, 31> BarColor = [] {
    std::array<QColor, 31> a;
    a.fill(QColor(0, 0, 0));
    return a;
}();
QColor BarKyouchouColor(0, 0, 0);
QColor BarNodataColor(0, 0, 0);
QColor BarYosanColor(0, 0, 0);
const QString NameOfGassan = QStringLiteral("その他合算");
std::array<QColor, 12> TaisyakuSisanColor = [] {
    std::array<QColor, 12> a;
    a.fill(QColor(0, 0, 0));
    return a;
}();
// Copies the array above, so it must stay below it: globals of one source file are initialised
// from top to bottom.
std::array<QColor, 12> TaisyakuHusaiColor = TaisyakuSisanColor;
std::array<QColor, 4> TaisyakuJunsisanColor = {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0)};
// Empty until the two Set functions at the end have run. One index means the same layout in both
// arrays.
std::array<QString, 10> ZandakaEnRayoutMoji;
std::array<QString, 10> ZandakaEnRayoutMark;

namespace {

// Takes 0xRRGGBB and gives an opaque colour: 0x304A76 becomes red 48, green 74, blue 118.
QColor rgb(quint32 v)
{
    return QColor::fromRgb(QRgb(0xFF000000u | v));
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// Rounds to the nearest of 0 to 255, halves upwards: 0.5 gives 127.5 and so 128. The tiny extra
// term lifts a product that binary arithmetic left just under a half.
int channel(double fraction)
{
    return static_cast<int>(std::floor(clamp01(fraction) * 255.0 + 0.5 + 1e-7));
}

// Colours as 0xRRGGBB; the 22 bars fill BarColor from position 0.
struct Preset {
    quint32 bars[22];
    quint32 kyouchou, nodata, yosan;
};

// Row k belongs to names[k] in makeDefaultGraphColors. A further row needs the count of 7 raised
// here, in the names and in the loop there.
const Preset kPresets[7] = {
    {{0xFF0000, 0xFF4000, 0xFF8000, 0xFFBF00, 0xFFFF00, 0xBFFF00, 0x80FF00, 0x40FF00, 0x00FF00, 0x00FF40, 0x00FF80,
      0x00FFBF, 0x00FFFF, 0x00BFFF, 0x0080FF, 0x0040FF, 0x0000FF, 0x4000FF, 0x8000FF, 0xBF00FF, 0xFF00FF, 0xFF00BF},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
    {{0x00B5DE, 0xF8B516, 0xD01026, 0xEC6C1F, 0xE94C4D, 0xEDDA15, 0xC2CA2E, 0x73A82D, 0x2A6D39, 0xFFE600, 0x0DB8D9,
      0xA2CA0E, 0xC84283, 0x2660AC, 0xEA5419, 0x008442, 0xF08A37, 0xF8B800, 0xDE6C31, 0xFED500, 0x00A0E8, 0x153692},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
    {{0xD8D8D8, 0xE8E8E8, 0xC5BF99, 0xD4D4D4, 0xC4C4C4, 0xAAAAAA, 0x656565, 0xAAAAAA, 0xE2E2E2, 0xD8D8D8, 0xE8E8E8,
      0xC5BF99, 0xD4D4D4, 0xC4C4C4, 0xAAAAAA, 0x656565, 0xAAAAAA, 0xE2E2E2, 0xD8D8D8, 0xE8E8E8, 0x000000, 0xD4D4D4},
     0x304A76,
     0xFFF8E5,
     0xAAAAAA},
    {{0xFFEC00, 0x9CC45A, 0xFADCE5, 0xECAECA, 0xF7EDD0, 0xD8E27F, 0xC4A16C, 0x9B7BB4, 0x797D81, 0xF2A7B7, 0xFFFEF3,
      0xB7D185, 0x7E995A, 0x7673B3, 0x25426B, 0xE84051, 0xDFF1F7, 0xE4606F, 0x43A28C, 0x6ABC6E, 0xFFFDF6, 0x675F80},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
    {{0x43A28C, 0x6ABC6E, 0xFFFDF6, 0x675F80, 0xCA66A3, 0xD7B291, 0xD45734, 0xBEDFC2, 0xFFFCDA, 0x3389CA, 0xEAF4F9,
      0xE8473E, 0x8EBBB1, 0xD62E8A, 0x4E3D95, 0xE73462, 0x00B8EE, 0xFDF262, 0xC93C2E, 0x965738, 0xE45D00, 0xEADBBB},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
    {{0xC932CE, 0x965738, 0xE45D00, 0xEADBBB, 0xF7B749, 0x5C485F, 0x96C748, 0x8B2E52, 0xB9505A, 0xFDF0B6, 0xFCF5E8,
      0xEDD086, 0xD34B2B, 0xFBC93D, 0xB04369, 0x741600, 0xD6C050, 0x6CA2C2, 0xF7FAFC, 0xD3E7F7, 0xA1B1CA, 0xA78F6B},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
    {{0xF7FAFC, 0xD3E7F7, 0xA1B1CA, 0xA78F6B, 0xE5EB55, 0x525457, 0xF7DEAF, 0xAE2B2D, 0xEF8457, 0xB71939, 0x006E49,
      0xCEA754, 0x2F2524, 0xFDFBEB, 0xC81D09, 0x5C6EB1, 0xCBD2B4, 0x8F5BA1, 0xE30021, 0xEE7948, 0xAFD147, 0xCB5266},
     0x304A76,
     0xFFF8E5,
     0xF8B500},
};

} // namespace

// Inputs outside 0 to 1 are clamped, not wrapped, so callers may pass the plain result of a
// subtraction. The colour returned is opaque.
QColor ColorFromHSV(double h, double s, double v)
{
    h = clamp01(h);
    s = clamp01(s);
    v = clamp01(v);
    if (h >= 1.0)
        h = 0.0;
    // The circle has six sectors: i is the sector and f the place within it. p is the lowest
    // channel, q one that falls through the sector, t one that rises. Hue 0.25 at full saturation
    // and value gives x = 1.5, i = 1, f = 0.5 and q = 0.5, hence (128, 255, 0).
    const double x = h * 6.0;
    const int i = static_cast<int>(std::floor(x)) % 6;
    const double f = x - std::floor(x);
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    default:
        r = v;
        g = p;
        b = q;
        break;
    }
    return QColor(channel(r), channel(g), channel(b));
}

// The inverse of ColorFromHSV, apart from rounding; alpha is not looked at.
void HSVOf(const QColor &c, double &h, double &s, double &v)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx / 255.0;
    // Black has no greatest channel to divide by, so its saturation is set to 0.
    s = mx == 0 ? 0.0 : double(mx - mn) / mx;
    if (mx == mn) {
        h = 0.0; // greys have no hue; 0 keeps the arithmetic on it sound
        return;
    }
    const double d = mx - mn;
    // Each branch measures from the sector where its channel is greatest: red at 0, green at 2,
    // blue at 4. On a tie the order does not matter: yellow gives 1 by the red branch and by the
    // green one.
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    h /= 6.0;
    // Happens when red is greatest and blue exceeds green: (255, 0, 128) gives about -0.084, which
    // becomes 0.916.
    if (h < 0.0)
        h += 1.0;
}

// A name that is none of the seven gets the computed palette instead of an error. Either way
// positions 22 to 30 keep their colours, and nothing is stored.
void makeDefaultGraphColors(const QString &presetName)
{
    static const QString names[7] = {QStringLiteral("標準１"), QStringLiteral("標準２"), QStringLiteral("標準３"),
                                     QStringLiteral("標準４"), QStringLiteral("標準５"), QStringLiteral("標準６"),
                                     QStringLiteral("標準７")};
    for (int k = 0; k < 7; ++k) {
        if (presetName != names[k])
            continue;
        const Preset &p = kPresets[k];
        for (int i = 0; i < 22; ++i)
            BarColor[i] = rgb(p.bars[i]);
        BarKyouchouColor = rgb(p.kyouchou);
        BarNodataColor = rgb(p.nodata);
        BarYosanColor = rgb(p.yosan);
        return;
    }

    // The computed palette: the even steps of 0.0555 round the colour circle
    // first, then the odd ones, with two neighbouring pairs exchanged so that
    // adjacent items differ more.
    const double value = static_cast<double>(0.9f);
    // Positions 0 to 8 run from 0 to 0.888, positions 9 to 16 from 0.0555 to 0.8325.
    double hue[17];
    for (int i = 0; i <= 8; ++i)
        hue[i] = i * 2 * 0.0555;
    for (int i = 9; i <= 16; ++i)
        hue[i] = ((i - 9) * 2 + 1) * 0.0555;
    // Position 3 now holds 0.444 and position 4 holds 0.333.
    std::swap(hue[3], hue[4]);
    std::swap(hue[12], hue[13]);
    // The value comes from a float slightly below 0.9, so the brightest channel comes out as 229,
    // where an exact 0.9 would round to 230.
    for (int i = 0; i <= 16; ++i)
        BarColor[i] = ColorFromHSV(hue[i], 1.0, value);
    // The 17 hues do not fill 22 places, so the last five repeat the first five.
    for (int i = 17; i <= 21; ++i)
        BarColor[i] = BarColor[i - 17];
    BarKyouchouColor = rgb(0x304A76);
    BarNodataColor = rgb(0xFFF8E5);
    BarYosanColor = rgb(0xF8B500);
}

namespace {

// A colour's three keys: the stem with "R", "G" or "B" and, for BarColor, the
// position appended ("BarColorG7").
QString colourKey(const QString &stem, QChar component, int position)
{
    // A negative position marks a colour that stands alone, with no number in its key
    // ("BarYosanColorR").
    return position < 0 ? stem + component : stem + component + QString::number(position);
}

// A colour's keys; a key not set reads as 0. A key that cannot be read
// keeps the colour as it was and gives its reason: no colour is formed from
// a failure.
void loadColor(QColor &into, QString &failure, const QString &stem, int position = -1)
{
    // Collected apart from the target, so a failure at the second or third key cannot leave a
    // half-changed colour.
    int rgb[3] = {0, 0, 0};
    int i = 0;
    for (const QChar c : {u'R', u'G', u'B'}) {
        const TomekariApp::AppLookup l = App.LookupPrefKobetu(colourKey(stem, c, position));
        if (l.failed()) {
            // The first failure's reason is kept across all the colours of one load.
            if (failure.isEmpty())
                failure = l.reason.isEmpty() ? QStringLiteral("db接続できていない") : l.reason;
            return;
        }
        // A stored 300 becomes 255; QColor would turn invalid on a channel outside the range.
        rgb[i++] = static_cast<int>(std::clamp<qint64>(TomekariApp::ValInt(l.value), 0, 255));
    }
    into = QColor(rgb[0], rgb[1], rgb[2]);
}

// A colour's three keys with their texts, as they are stored.
void colourTexts(const QString &stem, const QColor &c, int position,
                 const std::function<void(const QString &, const QString &)> &put)
{
    // Alpha has no key, so a colour read back is opaque.
    put(colourKey(stem, u'R', position), QString::number(c.red()));
    put(colourKey(stem, u'G', position), QString::number(c.green()));
    put(colourKey(stem, u'B', position), QString::number(c.blue()));
}

void saveColor(const QString &stem, const QColor &c, int position = -1)
{
    // Declared before the first key is put and alive past the last, so it spans all three.
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    colourTexts(stem, c, position, [](const QString &key, const QString &text) { App.SavePrefKobetu(key, text); });
}

const QString kBar = QStringLiteral("BarColor");

// Every colour SaveGraphColors writes, in its order.
void eachColour(const std::function<void(const QString &, const QColor &, int)> &colour)
{
    // All 31 positions are included, also those no palette sets: with the three single colours
    // that makes 34 colours and 102 keys.
    for (int i = 0; i <= 30; ++i)
        colour(kBar, BarColor[i], i);
    colour(QStringLiteral("BarKyouchouColor"), BarKyouchouColor, -1);
    colour(QStringLiteral("BarNodataColor"), BarNodataColor, -1);
    colour(QStringLiteral("BarYosanColor"), BarYosanColor, -1);
}

} // namespace

// False when any key could not be read. Colours that were readable have then still been replaced,
// while the others keep their former values.
bool LoadGraphColors(QString *reason)
{
    QString failure;
    for (int i = 0; i <= 30; ++i)
        loadColor(BarColor[i], failure, kBar, i);
    loadColor(BarKyouchouColor, failure, QStringLiteral("BarKyouchouColor"));
    loadColor(BarNodataColor, failure, QStringLiteral("BarNodataColor"));
    loadColor(BarYosanColor, failure, QStringLiteral("BarYosanColor"));
    // Written on success too, as an empty text, so a reason from an earlier call does not linger.
    if (reason)
        *reason = failure;
    // Nothing is written over colours that could not be read.
    if (!failure.isEmpty())
        return false;
    // Older programs did not store these colours: the built-in ones, kept
    // with the current version stamp as one save, so that no later load
    // takes them again over a colour the user picked meanwhile.
    if (App.lstver >= 300000014)
        return true;
    // A stamp of 300000012 gets all three colours, 300000013 only the one below, 300000014 none.
    // The bar colours stay as loaded.
    if (App.lstver < 300000013) {
        BarKyouchouColor = rgb(0x304A76);
        BarNodataColor = rgb(0xFFF8E5);
    }
    BarYosanColor = rgb(0xF8B500);
    // The saves write whatever the globals hold, so the built-in colours have to be assigned
    // before this.
    Settings::StoreUpgrade([] {
        if (App.lstver < 300000013) {
            SaveGraphColors(-1);
            SaveGraphColors(-2);
        }
        SaveGraphColors(-3);
    });
    return true;
}

// The outer save object encloses the one that saveColor opens for each colour.
void SaveGraphColors()
{
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    eachColour([](const QString &stem, const QColor &c, int position) { saveColor(stem, c, position); });
}

// Uses the same walk and the same text form as SaveGraphColors, so the table holds exactly the
// keys and texts a full save would write.
QHash<QString, QString> GraphColorTexts()
{
    QHash<QString, QString> texts;
    eachColour([&texts](const QString &stem, const QColor &c, int position) {
        colourTexts(stem, c, position, [&texts](const QString &key, const QString &text) { texts.insert(key, text); });
    });
    return texts;
}

// -1, -2 and -3 name the three single colours, 0 to 30 a bar position. Any other index is ignored
// without a sign to the caller.
void SaveGraphColors(qint64 index)
{
    if (index == -1)
        saveColor(QStringLiteral("BarKyouchouColor"), BarKyouchouColor);
    else if (index == -2)
        saveColor(QStringLiteral("BarNodataColor"), BarNodataColor);
    else if (index == -3)
        saveColor(QStringLiteral("BarYosanColor"), BarYosanColor);
    else if (index >= 0 && index <= 30)
        saveColor(kBar, BarColor[index], static_cast<int>(index));
}

void SaveGraphColors(qint64 a, qint64 b)
{
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    SaveGraphColors(a);
    SaveGraphColors(b);
}

// alpha counts transparency, not opacity: 0 gives an opaque colour, 55 an alpha of 200, 255 an
// invisible one. The alpha of c itself is dropped.
QColor getColorUsui(const QColor &c, qint64 alpha)
{
    QColor r(c.red(), c.green(), c.blue());
    r.setAlpha(255 - static_cast<int>(std::clamp<qint64>(alpha, 0, 255)));
    return r;
}

QColor GetInvertColor(const QColor &c, bool blackOrWhite)
{
    const QColor inverse(255 - c.red(), 255 - c.green(), 255 - c.blue());
    if (!blackOrWhite)
        return inverse;
    double h, s, v;
    HSVOf(inverse, h, s, v);
    // v is the greatest channel of the inverse, so black results only when every channel of c is
    // 128 or more: at 128 the inverse is 127, just under half.
    return v > 0.5 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor getColorKusumi(const QColor &c, double amount)
{
    double h, s, v;
    HSVOf(c, h, s, v);
    // ColorFromHSV clamps what falls below 0. Red (255, 0, 0) with amount 0.2 has saturation and
    // value 0.8 and becomes (204, 41, 41); a grey keeps saturation 0 and only darkens.
    QColor r = ColorFromHSV(h, s - amount, v - amount);
    // ColorFromHSV returns an opaque colour, so the transparency has to be put back.
    r.setAlpha(c.alpha());
    return r;
}

// These colours are not among those SaveGraphColors stores, so they have to be set by this call in
// each run.
void LoadTaisyakuDefaultColor(qint64 /*style: every caller asks for the standard palette*/)
{
    // The first ten fade from dark to light; the last two stand outside the fade. The array below
    // is built alike.
    static const quint32 sisan[12] = {0x296FAA, 0x3E7DB3, 0x548CBB, 0x699AC4, 0x7FA9CC, 0x94B7D5,
                                      0xA9C5DD, 0xBFD4E6, 0xD4E2EE, 0xEAF1F7, 0x88ACF3, 0x294CAA};
    static const quint32 husai[12] = {0xC4140E, 0xCA2C26, 0xD0433E, 0xD65B56, 0xDC726E, 0xE28A87,
                                      0xE7A19F, 0xEDB9B7, 0xF3D0CF, 0xF9E8E7, 0xDE9FB3, 0xC40E20};
    static const quint32 junsisan[4] = {0xFADCA4, 0xFADCA4, 0xF7A956, 0xF7A956};
    for (int i = 0; i < 12; ++i) {
        TaisyakuSisanColor[i] = rgb(sisan[i]);
        TaisyakuHusaiColor[i] = rgb(husai[i]);
    }
    for (int i = 0; i < 4; ++i)
        TaisyakuJunsisanColor[i] = rgb(junsisan[i]);
}

void SetZandakaEnRayoutMoji()
{
    // Layout 0 has an ideographic space before 凡例; layout 9 full-width
    // brackets; layouts 5 to 8 are 1 to 4 with " (縦)".
    ZandakaEnRayoutMoji = {
        QStringLiteral("資産 負債　凡例"),          QStringLiteral("資産 凡例 負債 凡例"),
        QStringLiteral("凡例 資産 凡例 負債"),      QStringLiteral("資産 凡例 凡例 負債"),
        QStringLiteral("凡例 資産 負債 凡例"),      QStringLiteral("資産 凡例 負債 凡例 (縦)"),
        QStringLiteral("凡例 資産 凡例 負債 (縦)"), QStringLiteral("資産 凡例 凡例 負債 (縦)"),
        QStringLiteral("凡例 資産 負債 凡例 (縦)"), QStringLiteral("資産 負債（四角）"),
    };
}

void SetZandakaEnRayoutMark()
{
    // Same order as ZandakaEnRayoutMoji; change both together. In layouts 5 to 8 a carriage return
    // replaces the space, putting the second mark on a line of its own.
    ZandakaEnRayoutMark = {
        QStringLiteral("○☰"),     QStringLiteral("○☰ ○☰"),  QStringLiteral("☰○ ☰○"),  QStringLiteral("○☰ ☰○"),
        QStringLiteral("☰○ ○☰"),  QStringLiteral("○☰\r○☰"), QStringLiteral("☰○\r☰○"), QStringLiteral("○☰\r☰○"),
        QStringLiteral("☰○\r○☰"), QStringLiteral("⎕⎕"),
    };
}

} // namespace GraphColorModule
