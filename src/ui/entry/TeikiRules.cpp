// The shared rules of the template and recurring entry windows.
#include "ui/entry/TeikiRules.h"

#include <algorithm>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/DateValue.h"
#include "storage/App.h"

namespace TeikiRules {

QString kamokuName(qint64 kanjo, qint64 id, QString *failure)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (l.failed()) {
        // Only the first failure is kept, so one string can serve several lookups. The caller must
        // pass a valid pointer to a string that starts empty.
        if (failure->isEmpty())
            *failure = l.failureText();
        return QString();
    }
    return l.name;
}

SyusiCells syusiCells(qint64 d, qint64 kariID, qint64 c, qint64 kasiID, qint64 amount, QString *failure)
{
    SyusiCells cells;
    // Classes 1 and 2 are accounts, 3 income items and 4 expense items. Only an account paired
    // with an item fills the cells.
    const bool accountD = d == 1 || d == 2;
    const bool accountC = c == 1 || c == 2;
    if (accountD && c == 3) {
        cells.item = kamokuName(3, kasiID, failure);
        cells.income = App.AddCommas(amount);
        cells.account = kamokuName(d, kariID, failure);
    } else if (d == 4 && accountC) {
        cells.item = kamokuName(4, kariID, failure);
        cells.expense = App.AddCommas(amount);
        cells.account = kamokuName(c, kasiID, failure);
    } else if (accountD && c == 4) {
        // The reverse of an expense: the item is on the credit side. It stays in the expense
        // column, but its amount goes through KingakuSa from 0 and not as it is.
        cells.item = kamokuName(4, kasiID, failure);
        cells.expense = App.AddCommas(TomekariApp::KingakuSa(0, amount));
        cells.account = kamokuName(d, kariID, failure);
    } else if (d == 3 && accountC) {
        cells.item = kamokuName(3, kariID, failure);
        cells.income = App.AddCommas(TomekariApp::KingakuSa(0, amount));
        cells.account = kamokuName(c, kasiID, failure);
    }
    // Other pairs, such as a transfer between classes 1 and 2, return empty cells without any
    // lookup.
    return cells;
}

QString dayText(const QString &kessaiBi, const QString &doniti)
{
    // 32 is the code for the month's end. "32" with rule "1" gives 末(前), and "25" with rule "0"
    // just 25.
    QString text = kessaiBi == QStringLiteral("32") ? QStringLiteral("末") : kessaiBi;
    if (doniti == QStringLiteral("1"))
        text += QStringLiteral("(前)");
    else if (doniti == QStringLiteral("2"))
        text += QStringLiteral("(後)");
    return text;
}

QString monthText(const QString &yyyymm)
{
    // Going through numbers drops the leading zero: "202504" becomes 2025年4月.
    const qint64 year = TomekariApp::ValInt(yyyymm.left(4));
    const qint64 month = TomekariApp::ValInt(yyyymm.right(2));
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

std::optional<qint64> firstMonth(qint64 kessaiBi, qint64 doniti, const QDate &today)
{
    const qint64 y = today.year();
    const qint64 m = today.month();
    // Any day outside 1 to 28, the code 32 included, becomes the last day of the current month.
    const qint64 day = kessaiBi >= 1 && kessaiBi <= 28 ? kessaiBi : TomekariApp::GetDayOfMonthEnd(y, m);
    const std::optional<DateValue> moved = DateModule::CheckedEigyoBi(DateValue(y, m, day), doniti);
    if (!moved)
        return std::nullopt;
    // The shifted date decides, and it must lie after today: a posting that falls on today starts
    // next month. The month returned is that of the unshifted day, even if the shift carries the
    // date into the next one.
    if (moved->toQDate() > today)
        return y * 100 + m;
    // December runs over into January: 2025 and 12 give 202601.
    return m == 12 ? (y + 1) * 100 + 1 : y * 100 + m + 1;
}

double share(qint64 upper, qint64 lower)
{
    // Two empty lists share the height equally; this also keeps the division below from a zero
    // divisor.
    if (upper + lower <= 0)
        return 0.5;
    // The limits keep the shorter list usable: 9 rows against 1 would give 0.9 and are cut to
    // 0.65.
    double r = double(upper) / double(upper + lower);
    if (r > 0.65)
        r = 0.65;
    if (r < 0.35)
        r = 0.35;
    return r;
}

Split teikiSplit(int h, qint64 r, qint64 t)
{
    Split s;
    s.top1 = 42;
    // 98 is the 42 above, the 36 between and the 20 below the lists. With h 498 and equal counts,
    // each list gets 200 and the second starts at 278. The second height is what remains, so
    // rounding loses no pixel.
    s.height1 = int((h - 98) * share(r, t));
    s.top2 = s.top1 + s.height1 + 36;
    s.height2 = h - s.top2 - 20;
    return s;
}

Split yokuaruSplit(int h, qint64 nS, qint64 nI)
{
    Split s;
    s.top1 = 42;
    // As in teikiSplit, but with a gap of only 4 between the lists.
    s.height1 = int((h - 42 - 20 - 4) * share(nS, nI));
    s.top2 = s.top1 + s.height1 + 4;
    s.height2 = h - s.top2 - 20;
    return s;
}

QPoint placeSyusiEditor(int w, int h, const QRect &t, int listTop, const QRect &s)
{
    int left = 0;
    int top = 0;
    // Left of t is tried first, then right of it, each overlapping t by 10: with t at 500 and w
    // 400, left is 110 and the editor ends at 510. With no room on either side it lies over t,
    // near its bottom.
    if (w < t.left()) {
        left = t.left() - w + 10;
        top = t.top() + listTop + 10;
    } else if (w < s.width() - t.left() - t.width() + 20) {
        left = t.left() + t.width() - 10;
        top = t.top() + listTop + 10;
    } else {
        left = t.left() - 10;
        top = t.top() + t.height() - h + 10;
    }
    // An editor that would run off the bottom is moved up to end 8 above it: height 800, h 600 and
    // top 300 give 192.
    if (s.height() < top + h)
        top = s.height() - h - 8;
    return QPoint(left, top);
}

QPoint placeIdouEditor(int w, int h, const QRect &t, const QPoint &listPos, const QRect &s)
{
    int left = 0;
    int top = 0;
    // The right side is tried first here, unlike in placeSyusiEditor, and both sides leave a gap.
    // The last choice puts the editor above the list, its bottom reaching 10 into it.
    if (w < s.width() + 20 - t.left() - t.width()) {
        left = t.left() + t.width() + 10;
        top = t.top() + listPos.y();
    } else if (w < t.left()) {
        left = t.left() - w - 8;
        top = t.top() + listPos.y();
    } else {
        left = t.left() + listPos.x() - 10;
        top = t.top() + listPos.y() - h + 10;
    }
    if (s.height() < top + h)
        top = s.height() - h - 8;
    return QPoint(left, top);
}

QString Faults::message(bool transfer) const
{
    QString m;
    if (transfer)
        m += QStringLiteral("【毎月の入出金エラー】\n");
    if (date)
        m += QStringLiteral("日付が不正です。\n");
    if (rule)
        m += QStringLiteral("休日時処理の選択が不正です。\n");
    // A specific refusal from the amount check replaces the general wording.
    if (amount)
        m += (amountRefusal.isEmpty() ? QStringLiteral("金額が正しく入力されていません。数字を入力してください。")
                                      : amountRefusal) +
             QStringLiteral("\n");
    if (range)
        m += App.KingakuHanigaiMessage() + QStringLiteral("\n");
    // The three ID lines only detail the account fault; an ID of -1 without that fault is not
    // mentioned.
    if (account) {
        m += QStringLiteral("口座又は費目の選択がうまくいってません。\n");
        if (kariID == -1)
            m += QStringLiteral("→借方科目IDが不正です。\n");
        if (kasiID == -1)
            m += QStringLiteral("→貸方科目IDが不正です。\n");
        if (tukaID == -1)
            m += QStringLiteral("→通貨IDが不正です。\n");
    }
    // Date, rule and account come from popups, so a fault there is unexpected and the text asks
    // the user to report it. Amount and range faults are ordinary typing mistakes and get no such
    // request.
    if (date || rule || account)
        m += QStringLiteral(
            "通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡いただければ幸いです。");
    return m;
}

} // namespace TeikiRules
