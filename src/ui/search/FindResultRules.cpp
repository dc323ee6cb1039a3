// Colours, keys and selection rules of the result lists.
#include "ui/search/FindResultRules.h"

#include <QDate>

#include "core/FindRows.h"
#include "storage/AppearanceModule.h"
#include "ui/kit/ListBox.h"
#include "ui/search/TikanRequest.h"

namespace FindResultRules {

namespace AM = AppearanceModule;

// A tag that does not convert to a number reads as 0, which is NotRun.
int resultCode(const Kit::ListBox &lb, int row)
{
    return lb.CellTag(row, 1).toInt();
}

void setResultCode(Kit::ListBox &lb, int row, int code)
{
    lb.setCellTag(row, 1, code);
}

QString resultText(int code)
{
    switch (code) {
    case Replaced:
        return QStringLiteral("置換済");
    case Failed:
        return QStringLiteral("置換失敗");
    case NotReplaced:
        return QStringLiteral("置換せず");
    case Missing:
        return QStringLiteral("存在せず");
    case ChangedElsewhere:
        return QStringLiteral("変更されていた");
    // NotRun and unknown codes have no text.
    default:
        return QString();
    }
}

int keyClass(const QString &key)
{
    // The total row's "-1" and an empty description's "!" do not start with a digit and so have
    // class 0. In the colour rules below 1 is an asset and 2 a liability.
    if (key.isEmpty() || !key.at(0).isDigit())
        return 0;
    return key.at(0).digitValue();
}

bool isDate8(const QString &text)
{
    if (text.size() != 8)
        return false;
    // Checked digit by digit because toInt() would also take a sign or leading spaces. "20240230"
    // passes here and is refused by QDate.
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()).isValid();
}

// Callers can use 0 as "no hit" because an ID of 0 or less is refused, which also rules out the
// total row with its "-1".
qint64 selectedHit(const Kit::ListBox &lb)
{
    if (lb.SelCount() != 1)
        return 0;
    const int r = lb.ListIndex();
    bool ok = false;
    const qint64 id = lb.Cell(r, 0).trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        return 0;
    if (!isDate8(lb.Cell(r, 6)))
        return 0;
    return id;
}

QColor stripe(int row)
{
    return row % 2 == 0 ? AM::MainBackSubColor : AM::MainBackColor;
}

namespace {

bool inRange(const Kit::ListBox &lb, int row)
{
    return row >= 0 && row < lb.ListCount();
}

// Only the columns the replace request changes are reversed, plus the result text in column 18.
// The flags are read from FindModule at each call, not kept with the row.
bool syusiReversed(const Kit::ListBox &lb, int row, int column)
{
    if (resultCode(lb, row) != Replaced)
        return false;
    return (column == 13 && FindModule::BoolTikanNaiyo) || (column == 14 && FindModule::BoolTikanHimoku) ||
           (column == 17 && FindModule::BoolTikanKouza) || column == 18;
}

bool idouReversed(const Kit::ListBox &lb, int row, int column)
{
    if (resultCode(lb, row) != Replaced)
        return false;
    return (column == 14 && FindModule::BoolTikanSyukkinKouza) || (column == 15 && FindModule::BoolTikanNyukinKouza) ||
           column == 17;
}

// The account class of an income and expense row: the asset or liability
// digit of either key.
int syusiAccountClass(const Kit::ListBox &lb, int row)
{
    // An asset on either side wins over a liability: keys starting with 1 and 2 give 1, whichever
    // column holds which.
    const int a = keyClass(lb.Cell(row, 2)), b = keyClass(lb.Cell(row, 4));
    if (a == 1 || b == 1)
        return 1;
    if (a == 2 || b == 2)
        return 2;
    return 0;
}

} // namespace

// Each step overrides the one before: stripe, account class, total row, then replaced cells.
// syusiText must pick its colours under the same conditions, or text and background could come out
// alike.
QColor syusiBackground(const Kit::ListBox &lb, int row, int column, bool dark)
{
    if (!inRange(lb, row))
        return QColor();
    QColor c = stripe(row);
    if (column == 17 && !lb.Cell(row, 17).isEmpty()) {
        const int k = syusiAccountClass(lb, row);
        if (k == 1)
            c = row % 2 == 0 ? AM::BackColorSisan : AM::BackColorSisanSub;
        else if (k == 2)
            c = row % 2 == 0 ? AM::BackColorHusai : AM::BackColorHusaiSub;
    }
    // In the light look the total cells take the income and expense text colours as their
    // background, and syusiText then writes them in the main background colour.
    if (lb.Cell(row, 0) == QLatin1String("-1")) {
        if (column == 15)
            c = dark ? AM::BackColorSisan : AM::NenIriMojiColor;
        else if (column == 16)
            c = dark ? AM::BackColorHusai : AM::NenDeMojiColor;
    }
    if (syusiReversed(lb, row, column))
        c = AM::MainFontColor;
    return c;
}

QColor syusiText(const Kit::ListBox &lb, int row, int column, bool dark)
{
    QColor c = AM::MainFontColor;
    if (!inRange(lb, row))
        return c;
    if (column == 15)
        c = AM::NenIriMojiColor;
    else if (column == 16)
        c = AM::NenDeMojiColor;
    if (column == 17 && !lb.Cell(row, 17).isEmpty()) {
        const int k = syusiAccountClass(lb, row);
        if (k == 1)
            c = AM::NenIriMojiColor;
        else if (k == 2)
            c = AM::NenDeMojiColor;
    }
    if (lb.Cell(row, 0) == QLatin1String("-1") && (column == 15 || column == 16))
        c = dark ? AM::MainFontColor : AM::MainBackColor;
    if (syusiReversed(lb, row, column))
        c = AM::MainBackColor;
    // A repeated date part is hidden by painting it in the row's stripe, which works because
    // columns 9 to 12 get no other background. The year goes when it repeats; month, day and
    // weekday go only when the whole date does. After 2024/05/01, a row of 2024/05/02 still shows
    // its month.
    if (row >= 1) {
        const auto same = [&](int col) { return lb.Cell(row, col) == lb.Cell(row - 1, col); };
        if ((column == 9 && same(9)) || ((column >= 10 && column <= 12) && same(9) && same(10) && same(11)))
            c = stripe(row);
    }
    return c;
}

QColor idouBackground(const Kit::ListBox &lb, int row, int column)
{
    if (!inRange(lb, row))
        return QColor();
    QColor c = stripe(row);
    const bool even = row % 2 == 0;
    if (column == 15) {
        const int k = keyClass(lb.Cell(row, 2));
        if (k == 1)
            c = even ? AM::BackColorSisan : AM::BackColorSisanSub;
        else if (k == 2)
            c = even ? AM::BackColorHusai : AM::BackColorHusaiSub;
    } else if (column == 14) {
        // The paying account uses the main and sub tints the other way round from the receiving
        // account, so two neighbouring cells of the same class still differ.
        const int k = keyClass(lb.Cell(row, 4));
        if (k == 1)
            c = even ? AM::BackColorSisanSub : AM::BackColorSisan;
        else if (k == 2)
            c = even ? AM::BackColorHusaiSub : AM::BackColorHusai;
    }
    if (idouReversed(lb, row, column))
        c = AM::MainFontColor;
    return c;
}

QColor idouText(const Kit::ListBox &lb, int row, int column)
{
    QColor c = AM::MainFontColor;
    if (!inRange(lb, row))
        return c;
    // Column 15 takes its class from key column 2 and column 14 from key column 4; other columns
    // get 0 and keep the main font colour.
    const int k = column == 15 ? keyClass(lb.Cell(row, 2)) : column == 14 ? keyClass(lb.Cell(row, 4)) : 0;
    if (k == 1)
        c = AM::NenIriMojiColor;
    else if (k == 2)
        c = AM::NenDeMojiColor;
    if (idouReversed(lb, row, column))
        c = AM::MainBackColor;
    if (row >= 1) {
        const auto same = [&](int col) { return lb.Cell(row, col) == lb.Cell(row - 1, col); };
        // Unlike the income and expense list, year and month vanish together: after 2024/05/01, a
        // row of 2024/05/02 shows only its day and weekday.
        if (((column == 9 || column == 10) && same(9) && same(10)) ||
            ((column == 11 || column == 12) && same(9) && same(10) && same(11)))
            c = stripe(row);
    }
    return c;
}

QColor nikkiText(const Kit::ListBox &lb, int row, int column)
{
    QColor c = AM::MainFontColor;
    // The month must match as well, so the year shows again on the first row of a new month. Row 0
    // has no row above to compare with.
    if (column == 1 && row >= 1 && row < lb.ListCount() && lb.Cell(row, 1) == lb.Cell(row - 1, 1) &&
        lb.Cell(row, 2) == lb.Cell(row - 1, 2))
        c = stripe(row);
    return c;
}

QColor midasiBackground(int row, int column)
{
    return (row + column) % 2 == 0 ? AM::MainBackSubColor : AM::MainBackColor;
}

// The date headings all sort by the yyyymmdd key, so a click on the day orders by full date and
// not by day number.
int syusiKeyColumn(int column)
{
    switch (column) {
    case 9:
    case 10:
    case 11:
    case 12:
        return 6;
    case 13:
        return 1;
    case 14:
        return 2;
    case 15:
        return 7;
    case 16:
        return 8;
    case 17:
        return 4;
    default:
        return -1;
    }
}

// The keys lie crossed to the visible order: the paying account in 14 sorts by 4, the receiving
// one in 15 by 2. Description and remarks have no key here.
int idouKeyColumn(int column)
{
    switch (column) {
    case 9:
    case 10:
    case 11:
    case 12:
        return 6;
    case 14:
        return 4;
    case 15:
        return 2;
    case 16:
        return 7;
    default:
        return -1;
    }
}

// The column is a key column as syusiKeyColumn returns it, not the clicked heading: for income
// pass 7, since 15 would give the shown text.
QString syusiSortKey(const Kit::ListBox &lb, int row, int column)
{
    const QString key = lb.Cell(row, column);
    return column == 7 || column == 8 ? FindRows::AmountSortKey(key) : key;
}

} // namespace FindResultRules
