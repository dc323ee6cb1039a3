/*
 * Reads the account balances as of one date, writes them into one of two list layouts, and turns
 * ticks or selected rows back into a choice of series. Both fill functions pick the date, clear
 * and lay out the list, call read, add the account rows and totals, write the class captions and
 * finish with borders and alignments. Nothing else remembers the accounts: the row kind in column
 * 0 and the ID in column 4 are the link, and the choice and colour functions work from those
 * cells. A new row kind therefore has to be known to the fills, the choices and both colour
 * functions.
 */
#include "ui/main/BalancePanel.h"

#include <QHash>
#include <QLabel>
#include <QPair>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

#include "core/DateModule.h"
#include "core/PostingSums.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "ui/kit/ListBox.h"
#include "ui/main/NavDb.h"

namespace BalancePanel {

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;
using CellType = Kit::ListBox::CellType;

qint64 num(const QString &text)
{
    return TomekariApp::ValInt(text);
}

// Every shown account with its first transaction on either side; the index
// on class, account and date answers each MIN at once.
const char *const kAccountsSql =
    "SELECT a.k, a.id, a.Kamoku, "
    " (SELECT MIN(Hiduke) FROM VededData WHERE KarikataKanjo = a.k AND KarikataKamokuID = a.id), "
    " (SELECT MIN(Hiduke) FROM VededData WHERE KasikataKanjo = a.k AND KasikataKamokuID = a.id) "
    "FROM (SELECT 1 AS k, SisanID AS id, Kamoku, Junban FROM Sisan WHERE Sakujo IS NOT 1 "
    "      UNION ALL "
    "      SELECT 2, HusaiID, Kamoku, Junban FROM Husai WHERE Sakujo IS NOT 1) a "
    "ORDER BY a.k, a.Junban, a.id";

// A NULL becomes 0. For a date that would be earlier than every real day, so read tests the two
// first dates for NULL before converting them.
qint64 toWhole(const QVariant &v)
{
    return v.isNull() ? 0 : TomekariApp::ValInt(v.toString());
}

// Runs before read in both fills, so after a failed read the list stands empty under the right
// heading. Clearing the rows also drops their ticks, which is why fillChecked collects them before
// calling this.
void layOut(Kit::ListBox &list, QLabel &heading, const DateValue &date)
{
    list.DeleteAllRows();
    list.setColumnCount(5);
    // Columns 0 and 4 get no width: they carry the row kind and the account ID for the code, not
    // for the user.
    list.setColumnWidths(QStringLiteral("0,36,50%,*,0"));
    // Balances show whole, at any text size; the names give up the room.
    list.setColumnKeptWhole(3, true);
    list.setHeading(1, QStringLiteral(" "));
    list.setHeading(2, QStringLiteral("口座"));
    list.setHeading(3, QStringLiteral("残高"));
    heading.setText(headingText(date));
    for (int c = 1; c <= 3; ++c)
        list.setColumnAlignment(c, Align::Center);
}

int addAccountRow(Kit::ListBox &list, const Account &a, bool checkBox)
{
    list.AddRow(QString::number(a.kanjo));
    const int r = list.LastIndex();
    list.setCell(r, 2, a.name);
    if (checkBox)
        list.setCellType(r, 2, CellType::CheckBox);
    // Just the shown text of a liability goes through KingakuSa. The balance in the Account keeps
    // the book's sign, on which the sums in both fills depend.
    const qint64 shown = a.kanjo == 2 ? TomekariApp::KingakuSa(0, a.balance) : a.balance;
    list.setCell(r, 3, a.counts ? App.AddCommas(shown, false) : QStringLiteral("-"));
    list.setCell(r, 4, a.idText);
    return r;
}

// Expects a word of two characters: on two rows "資産" is split into "資" and "産", and anything after
// the second character would be dropped. An empty block gets no caption.
void writeCaption(Kit::ListBox &list, int start, int n, const QString &word)
{
    const QList<int> rows = captionRows(start, n);
    if (rows.size() == 1)
        list.setCell(rows[0], 1, word);
    else if (rows.size() == 2) {
        list.setCell(rows[0], 1, word.left(1));
        list.setCell(rows[1], 1, word.mid(1, 1));
    }
}

// Borders and alignments of a finished list; nameAlign is the alignment of
// the name column.
void finish(Kit::ListBox &list, Align nameAlign)
{
    // In both fills the last row is the total, so the dotted line drawn on its top edge sets it
    // apart from the accounts.
    const int last = list.ListCount() - 1;
    if (last < 0)
        return;
    for (int c = 1; c <= 4; ++c)
        list.setCellBorderTop(last, c, Border::ThinDotted);
    for (int r = 0; r <= last; ++r) {
        list.setCellBorderRight(r, 1, Border::ThinDotted);
        list.setCellBorderRight(r, 2, Border::ThinDotted);
        for (int c = 2; c < list.ColumnCount(); ++c)
            list.setCellAlignment(r, c, Align::Right);
        // Has to follow the loop above, which has just right-aligned column 2 along with the
        // others.
        list.setCellAlignment(r, 2, nameAlign);
    }
    // Takes back the divider the loop gave the total row between caption and name, so it must come
    // after the loop.
    list.setCellBorderRight(last, 1, Border::Default);
}

// Serves the plain list; the list with check boxes always has its names on the left. Any setting
// other than 1 and 3 centres.
Align listTextAlign()
{
    switch (MainModule::ListTextAlign) {
    case 1:
        return Align::Left;
    case 3:
        return Align::Right;
    default:
        return Align::Center;
    }
}

// Identifies a ticked row across a rebuild, when row numbers may change. Kind 0 means no tick was
// found, which works because the fills write no row of kind 0.
struct TickKey {
    qint64 kind = 0;
    qint64 id = 0;
};

} // namespace

// Joins two reads: the account list from SQL and the balances from PostingSums, matched by class
// and ID. If either fails, connected is false and both lists are empty, so callers test connected
// before using them.
Balances read(const QString &date8)
{
    Balances b;
    if (!NavDb::bookConnected())
        return b;
    b.connected = true;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kAccountsSql))) {
        // No accounts read: the panel shows nothing rather than zero totals.
        // Within the page's load a reason the load has said already is not
        // said again. A book whose own file another program emptied has no
        // balances to show from then on: said once for its connection, not
        // at every selection or click that asks for them again.
        static const void *emptiedSaid = nullptr;
        const void *connection = operationDB::Handle(operationDB::VededDB);
        const bool emptied = operationDB::WhoHoldsBook() == operationDB::BookHeld::Emptied;
        // The exchange stores the current handle and yields the previous one. For an emptied book
        // the first failure compares nullptr with the handle and shows the box; the next finds the
        // same handle and stays quiet. For other failures the test stops at !emptied, so the box
        // is called each time and the stored handle is untouched.
        if (!emptied || std::exchange(emptiedSaid, connection) != connection)
            NavDb::box(NavDb::withReason(QStringLiteral("残高を表示できませんでした。"),
                                         operationDB::ErrorText(q.lastError())));
        b.connected = false;
        return b;
    }
    // The balances of all accounts at once, from the posting core's month
    // totals and the days of the last month.
    QHash<QPair<qint64, qint64>, qint64> balances;
    // Tells a failed sum from a book that simply has no balances to list.
    bool summed = false;
    const QList<PostingSums::KamokuZandaka> all = PostingSums::GetKamokuBetuZandaka(date8, true, &summed);
    if (!summed) {
        // Reported by the sum; the panel shows no balances rather than zeros.
        b.connected = false;
        return b;
    }
    // The class is part of the key because asset and liability IDs come from separate tables:
    // asset 3 and liability 3 can both exist.
    for (const PostingSums::KamokuZandaka &z : all)
        balances.insert({z.kanjo, z.kamokuID}, z.zandaka);
    // Dates as yyyymmdd numbers sort like the days themselves: 20240305 is greater than 20240229.
    const qint64 day = date8.toLongLong();
    while (q.next()) {
        Account a;
        a.kanjo = toWhole(q.value(0));
        a.idText = q.value(1).toString();
        a.id = num(a.idText);
        a.name = q.value(2).toString();
        // Later than any real date, so an account without transactions, whose two MIN values are
        // NULL, never counts.
        qint64 first = 99999999;
        // The earlier of the first debit and first credit day wins. With no debit and a first
        // credit on 20240305, the account shows "-" for 20240304 and its balance from 20240305 on.
        for (int c : {3, 4})
            if (!q.value(c).isNull())
                first = qMin(first, toWhole(q.value(c)));
        a.counts = day >= first;
        // An account that does not count keeps balance 0, so the fills can add up all accounts
        // without testing counts. One that counts but is missing from the sums gets 0 as well.
        if (a.counts)
            a.balance = balances.value({a.kanjo, a.id});
        (a.kanjo == 1 ? b.assets : b.liabilities).append(a);
    }
    // next() gives false at the end of the rows and on an error alike, so the end of the loop
    // alone does not prove that all accounts were read.
    if (!operationDB::ReadToEnd(q)) {
        // Part of the accounts is no panel: nothing is shown, as when the
        // query fails, and the read has said why.
        b.assets.clear();
        b.liabilities.clear();
        b.connected = false;
    }
    return b;
}

DateValue balanceDate()
{
    DateValue d = DateValue::fromQDateTime(Platform::clock().now());
    DateModule::JikanKirisute(d);
    if (App.intGenzaidakaHyoji == 0)
        d = DateModule::NowPagedate;
    return d;
}

QString headingText(const DateValue &d)
{
    return QStringLiteral("口座残高（") + QString::number(d.Year()) + QStringLiteral("年") +
           QString::number(d.Month()) + QStringLiteral("月") + QString::number(d.Day()) + QStringLiteral("日 現在）");
}

// An even block puts the characters on its two middle rows, an odd one leaves the middle row free
// between them. From row 3, n = 4 gives rows 4 and 5; n = 5 gives 3 + 2 - 1 = 4 and 3 + 2 + 1 = 6,
// with row 5 blank.
QList<int> captionRows(int start, int n)
{
    if (n <= 0)
        return {};
    if (n == 1)
        return {start};
    return {start + n / 2 - 1, start + n / 2 + n % 2};
}

bool fillPlain(Kit::ListBox &list, QLabel &heading)
{
    const DateValue date = balanceDate();
    layOut(list, heading, date);
    const Balances b = read(DateModule::Get8KetaFromDate(date));
    if (!b.connected)
        return false;
    // Large assets against a large debt: the net worth fits though the assets
    // alone may not.
    TomekariApp::KingakuRuikei net;
    for (const Account &a : b.assets) {
        addAccountRow(list, a, false);
        net.add(a.balance);
    }
    // Debts are negative, so adding them gives the net worth: assets of 300000 and a debt of
    // -120000 total 180000.
    for (const Account &a : b.liabilities) {
        addAccountRow(list, a, false);
        net.add(a.balance);
    }
    list.AddRow(QStringLiteral("-3"));
    const int total = list.LastIndex();
    list.setCell(total, 3, App.AddCommas(net.value(), false));
    list.setCell(total, 2, QStringLiteral("合計　　　"));
    writeCaption(list, 0, int(b.assets.size()), QStringLiteral("資産"));
    // No subtotal row separates the classes here, so the liabilities start right at the number of
    // assets.
    writeCaption(list, int(b.assets.size()), int(b.liabilities.size()), QStringLiteral("負債"));
    finish(list, listTextAlign());
    return true;
}

bool fillChecked(Kit::ListBox &list, QLabel &heading, bool keepTicks)
{
    const DateValue date = balanceDate();

    TickKey first, second;
    // Must run before layOut deletes the rows. The search ends at the second tick. After a failed
    // read the list has no rows, so the next call finds no ticks to carry over.
    if (keepTicks) {
        for (int r = 0; r < list.ListCount(); ++r) {
            if (!list.CellCheck(r, 2))
                continue;
            const TickKey k{num(list.Cell(r, 0)), num(list.Cell(r, 4))};
            if (first.kind == 0) {
                first = k;
            } else {
                second = k;
                break;
            }
        }
    }

    layOut(list, heading, date);
    const Balances b = read(DateModule::Get8KetaFromDate(date));
    if (!b.connected)
        return false;

    // Leaves the ID cell unset, since a total belongs to no account. Its check box lets the total
    // be chosen as a series of its own.
    const auto addTotal = [&list](const char *kind, const char *label, const char *name, qint64 amount) {
        list.AddRow(QString::fromLatin1(kind));
        const int r = list.LastIndex();
        list.setCell(r, 2, QString::fromUtf8(name));
        list.setCell(r, 1, QString::fromUtf8(label));
        list.setCellType(r, 2, CellType::CheckBox);
        list.setCell(r, 3, App.AddCommas(amount, false));
    };
    TomekariApp::KingakuRuikei assets, debts, net;
    for (const Account &a : b.assets) {
        addAccountRow(list, a, true);
        assets.add(a.balance);
        net.add(a.balance);
    }
    addTotal("-1", "小計", "全資産", assets.value());
    for (const Account &a : b.liabilities) {
        addAccountRow(list, a, true);
        // Subtracting turns the debts into a positive subtotal, while net adds the same signed
        // balance: 300000 and -120000 show as 300000, 120000 and 180000.
        debts.sub(a.balance);
        net.add(a.balance);
    }
    addTotal("-2", "小計", "全負債", debts.value());
    addTotal("-3", "合計", "純資産", net.value());
    const int a = int(b.assets.size());
    writeCaption(list, 0, a, QStringLiteral("資産"));
    // One row further than in the plain list, because the asset subtotal lies between: three
    // assets fill rows 0 to 2, the subtotal is row 3 and the liabilities start at row 4.
    writeCaption(list, a + 1, int(b.liabilities.size()), QStringLiteral("負債"));

    // Both keys are looked for wherever their rows now stand: a reorder of
    // the accounts may have put the second above the first.
    if (first.kind != 0) {
        int ticked = 0;
        for (int r = 0; r < list.ListCount(); ++r) {
            const TickKey k{num(list.Cell(r, 0)), num(list.Cell(r, 4))};
            const bool isFirst = k.kind == first.kind && k.id == first.id;
            const bool isSecond = second.kind != 0 && k.kind == second.kind && k.id == second.id;
            if (isFirst || isSecond) {
                list.setCellCheck(r, 2, true);
                ++ticked;
            }
        }
        // An account that is no longer listed matches no row. With fewer than two ticks restored,
        // the check boxes just set on all rows can stay.
        if (ticked >= 2)
            limitTicks(list);
    }
    finish(list, Align::Left);
    return true;
}

Choice choiceFromTicks(const Kit::ListBox &list)
{
    Choice c;
    // Hidden by the panel (the other list is in use); a list that was merely
    // never shown still counts.
    const bool hidden = list.isHidden() && list.testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (hidden || list.ListCount() == 0)
        return c;
    bool haveFirst = false;
    for (int r = 0; r < list.ListCount(); ++r) {
        if (!list.CellCheck(r, 2))
            continue;
        if (!haveFirst) {
            c.kanjo1 = num(list.Cell(r, 0));
            c.kamoku1 = num(list.Cell(r, 4));
            haveFirst = true;
        } else {
            c.kanjo2 = num(list.Cell(r, 0));
            c.kamoku2 = num(list.Cell(r, 4));
            break;
        }
    }
    return c;
}

// No selected row means all accounts (-3), while the total row alone, or three or more rows, means
// all assets against all liabilities (-1 and -2).
Choice choiceFromSelection(const Kit::ListBox &list)
{
    Choice c;
    const QList<int> rows = list.selectedRowList();
    if (rows.isEmpty()) {
        c.kanjo1 = -3;
    } else if (rows.size() == 1) {
        const qint64 kind = num(list.Cell(rows[0], 0));
        if (kind == 1 || kind == 2) {
            c.kanjo1 = kind;
            c.kamoku1 = num(list.Cell(rows[0], 4));
        } else if (kind == -3) {
            c.kanjo1 = -1;
            c.kanjo2 = -2;
        } else {
            c.kanjo1 = -3;
        }
    } else if (rows.size() == 2) {
        // Sorts the two rows so that the upper one is the first series, whatever order the
        // selection comes in. Kinds are taken as they stand: the total row chosen with another row
        // stays -3 and is not split into -1 and -2.
        const int upper = qMin(rows[0], rows[1]), lower = qMax(rows[0], rows[1]);
        c.kanjo1 = num(list.Cell(upper, 0));
        c.kamoku1 = num(list.Cell(upper, 4));
        c.kanjo2 = num(list.Cell(lower, 0));
        c.kamoku2 = num(list.Cell(lower, 4));
    } else {
        c.kanjo1 = -1;
        c.kanjo2 = -2;
    }
    return c;
}

// Allows one account, all accounts or no choice. In the plain list an empty selection (-3)
// therefore passes, but the total row gives two series and does not; all assets or all liabilities
// alone do not either.
bool historyAvailable(const Choice &c)
{
    switch (c.count()) {
    case 0:
        return true;
    case 1:
        return c.kanjo1 == 1 || c.kanjo1 == 2 || c.kanjo1 == -3;
    default:
        return false;
    }
}

void limitTicks(Kit::ListBox &list)
{
    if (list.ListCount() == 0)
        return;
    int ticked = 0;
    for (int r = 0; r < list.ListCount() && ticked < 2; ++r)
        if (list.CellCheck(r, 2))
            ++ticked;
    const bool full = ticked >= 2;
    for (int r = 0; r < list.ListCount(); ++r) {
        // Ticked rows keep their check box, so a tick can still be taken back; the next call then
        // counts fewer than two and gives the other rows theirs again.
        if (list.CellCheck(r, 2))
            continue;
        list.setCellType(r, 2, full ? CellType::Normal : CellType::CheckBox);
        list.setCellIndent(r, 2, full ? 20 : 0);
    }
    if (list.ListIndex() >= 0)
        list.setListIndex(-1);
}

// Rows alternate by their number in the whole list, not within their class: after three assets in
// the plain list, the first liability is row 3 and takes the odd shade. Subtotal and total kinds
// have their own colours in the list with check boxes; in the plain list the total falls through
// to the last return.
QColor backgroundColor(const Kit::ListBox &list, int row, int column, bool checkList)
{
    using namespace AppearanceModule;
    if (row >= list.ListCount())
        return MainBackSubColor;
    const QString kind = list.Cell(row, 0);
    const bool even = row % 2 == 0;
    const bool balanceSide = column > 2;
    const QColor asset = even ? BackColorSisan : BackColorSisanSub;
    const QColor debt = even ? BackColorHusai : BackColorHusaiSub;
    if (kind == QLatin1String("1"))
        return asset;
    if (kind == QLatin1String("2"))
        return debt;
    if (checkList && kind == QLatin1String("-1"))
        return GraphColorModule::TaisyakuSisanColor[9];
    if (checkList && kind == QLatin1String("-2"))
        return GraphColorModule::TaisyakuHusaiColor[9];
    if (checkList && kind == QLatin1String("-3"))
        return GraphColorModule::getColorUsui(GraphColorModule::TaisyakuJunsisanColor[0], 150);
    // Rows marked by the earlier before-and-after calculation of transfers.
    if (kind == QLatin1String("4"))
        return balanceSide ? NenIriMojiColor : asset;
    if (kind == QLatin1String("5"))
        return balanceSide ? NenIriMojiColor : debt;
    if (kind == QLatin1String("6"))
        return balanceSide ? NenDeMojiColor : asset;
    if (kind == QLatin1String("7"))
        return balanceSide ? NenDeMojiColor : debt;
    return BackColorJunsisan;
}

// Has to stay in step with backgroundColor. For kinds 4 to 7 the two swap colours on the balance
// side: the background takes the text colour and the text takes the class's row colour, so the
// balance stands out inverted.
QColor textColor(const Kit::ListBox &list, int row, int column, bool checkList)
{
    using namespace AppearanceModule;
    if (row >= list.ListCount())
        return MainFontColor;
    const QString kind = list.Cell(row, 0);
    const bool balanceSide = column > 2;
    if (kind == QLatin1String("1") || (checkList && kind == QLatin1String("-1")))
        return NenIriMojiColor;
    if (kind == QLatin1String("2") || (checkList && kind == QLatin1String("-2")))
        return NenDeMojiColor;
    if (kind == QLatin1String("-3"))
        return NenZanMojiColor;
    if (kind == QLatin1String("4"))
        return balanceSide ? BackColorSisan : NenIriMojiColor;
    if (kind == QLatin1String("5"))
        return balanceSide ? BackColorHusai : NenIriMojiColor;
    if (kind == QLatin1String("6"))
        return balanceSide ? BackColorSisan : NenDeMojiColor;
    if (kind == QLatin1String("7"))
        return balanceSide ? BackColorHusai : NenDeMojiColor;
    return MainFontColor;
}

} // namespace BalancePanel
