/*
 * Turns step codes and date labels into dates and Japanese texts, keeping no state between calls.
 * The code that shiftPressStep returns is worded by arrowHelp and carried out by stepPage, so a
 * new code has to be handled in all three. stepPage alters the caller's date in place, and for
 * PageWithEntries it also looks the page up through DateModule and may show a message. shiftMenu
 * puts a finished date into each entry, so picking one needs no further arithmetic.
 */
#include "ui/main/NavSteps.h"

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/TextModule.h"

namespace Nav {

bool stepPage(DateValue &d, qint64 code, bool backward)
{
    // Kept so that the result compares dates instead of assuming that a step moved: a step that
    // ends on the same date gives false.
    const DateValue before = d;
    const qint64 sign = backward ? -1 : 1;
    switch (code) {
    case Week:
        d.addDays(7 * sign);
        break;
    case Month:
        d.addMonths(sign);
        break;
    case Year:
        d.addYears(sign);
        break;
    case PageWithEntries: {
        const KanjoKamokuModule::Lookup found =
            DateModule::LookupPrevNextPage8keta(DateModule::Get8KetaFromDate(d), backward);
        // A book that cannot be read is no book without such a page.
        if (found.failed()) {
            HanyoMessageModule::CommandFailed(backward ? QStringLiteral("前の記帳ページへ移動できませんでした。")
                                                       : QStringLiteral("次の記帳ページへ移動できませんでした。"),
                                              found.failureText());
            return false;
        }
        // A name that is not eight characters long counts as no page, so the conversion below gets
        // full-length keys only. d is assigned after both checks, which is why either early return
        // leaves it as it was.
        if (!found.found() || found.name.size() != 8) {
            HanyoMessageModule::MsgHanyoBox(backward ? QStringLiteral("これより前に記帳されたページはありません。")
                                                     : QStringLiteral("これより後に記帳されたページはありません。"),
                                            QString(), QString(), 440, 204);
            return false;
        }
        d = DateModule::GetDateFrom8keta(found.name);
        break;
    }
    default: // Day, and a damaged step code
        d.addDays(sign);
        break;
    }
    return !(d == before);
}

QString menuDateText(const DateValue &d)
{
    return QString::number(d.Year()) + QStringLiteral("年") + QString::number(d.Month()) + QStringLiteral("月") +
           QString::number(d.Day()) + QStringLiteral("日");
}

QList<ShiftEntry> shiftMenu(const DateValue &page, ShiftUnit unit)
{
    struct Shape {
        int range;
        const char *before;
        const char *after;
    };
    // The zeroed start covers a unit outside the enum: range 0 runs the loop once, for n = 0, and
    // that entry never reads the null suffixes.
    Shape s{};
    switch (unit) {
    case ShiftUnit::Year:
        s = {5, "年前）", "年後）"};
        break;
    case ShiftUnit::Month:
        s = {12, "ヶ月前）", "ヶ月後）"};
        break;
    case ShiftUnit::Day:
        s = {16, "日前）", "日後）"};
        break;
    case ShiftUnit::Week:
        s = {8, "週間前）", "週間後）"};
        break;
    }
    QList<ShiftEntry> entries;
    for (int n = -s.range; n <= s.range; ++n) {
        ShiftEntry e;
        // Each entry starts again from the page, so carries do not pile up: from 31 January 2021,
        // +1 month is 3 March and +2 is 31 March, where two single steps would end on 3 April.
        e.date = page;
        switch (unit) {
        case ShiftUnit::Year:
            e.date.addYears(n);
            break;
        case ShiftUnit::Month:
            e.date.addMonths(n);
            break;
        case ShiftUnit::Day:
            e.date.addDays(n);
            break;
        case ShiftUnit::Week:
            e.date.addDays(7 * n);
            break;
        }
        e.current = n == 0;
        if (e.current) {
            e.caption = TextModule::AtariMoji + menuDateText(e.date);
        } else {
            // The suffix brings the closing bracket and tells the direction, so the number goes
            // without its sign: months with n = -2 end in （2ヶ月前）.
            e.caption = TextModule::AtariJanaiMoji + menuDateText(e.date) + QStringLiteral("（") +
                        QString::number(qAbs(n)) + QString::fromUtf8(n < 0 ? s.before : s.after);
        }
        entries.append(e);
    }
    return entries;
}

QString arrowHelp(bool forward, qint64 selInterval)
{
    QString hint;
    switch (selInterval) {
    case Week:
        hint = forward ? QStringLiteral("一週間後のページ") : QStringLiteral("一週間前のページ");
        break;
    case Month:
        hint = forward ? QStringLiteral("一か月後のページ") : QStringLiteral("一か月前のページ");
        break;
    case Year:
        hint = forward ? QStringLiteral("一年後のページ") : QStringLiteral("一年前のページ");
        break;
    case PageWithEntries:
        hint = forward ? QStringLiteral("次の記帳されたページ") : QStringLiteral("前の記帳されたページ");
        break;
    default:
        break;
    }
    QString text = forward ? QStringLiteral("翌日のページ") : QStringLiteral("前日のページ");
    // Day and unknown codes leave the hint empty, and the text shrinks to 翌日のページを開きます。 or its 前日
    // form.
    if (!hint.isEmpty())
        text += QStringLiteral("（シフトキー押しながらクリックで") + hint + QStringLiteral("）");
    return text + QStringLiteral("を開きます。");
}

qint64 shiftPressStep(DateLabel label, qint64 current)
{
    qint64 own = PageWithEntries;
    switch (label) {
    case DateLabel::Nen:
        own = Year;
        break;
    case DateLabel::Tuki:
    case DateLabel::Gatu:
        own = Month;
        break;
    case DateLabel::Youbi:
        own = Week;
        break;
    case DateLabel::Niti:
    case DateLabel::NitiCaption:
        return PageWithEntries;
    }
    // The year label turns a current step of 2 or 5 into 4, and 4 back into 5.
    return current == own ? qint64(PageWithEntries) : own;
}

} // namespace Nav
