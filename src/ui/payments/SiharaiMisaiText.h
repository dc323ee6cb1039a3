#pragma once
// The texts and small rules of the outstanding-payments window that need no
// window: the card's rule text, the carried-over change date, the count and
// amount text, the date texts and the due test.
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/DateValue.h"

namespace SiharaiMisaiText {

// The stored rule of a card, as read from Husai.
struct CardRule {
    qint64 kessaiKouzaID = 0;
    qint64 simeBi = 0;
    qint64 simeDoniti = 0;
    qint64 kessaiBi = 0;
    qint64 kessaiDoniti = 0;
};

// The explanation of the card rules box; lines joined by "\n". sisanName is
// the name of the paying account.
QString CardRuleText(const CardRule &rule, const QString &sisanName);

// The date that the change group stands for: today when the account is -1
// (none), else year, month and day set on day 1 one after the other, each
// carrying over (2025/2/30 is 2 March 2025, day 0 the month before's last).
DateValue HenkouDate(const DateValue &today, qint64 account, qint64 y, qint64 m, qint64 d);

// "3件 12,345円": the count, "件 ", the amount as said in a caption (a zero
// reads "0") and the unit.
QString CountText(qint64 count, qint64 amount);

// The fixed short date "2024/3/5" and short time "10:30".
QString ShortDate(const DateValue &d);
QString ShortTime(const DateValue &d);

// A pay-date code as the date it stands for; none for the no-date code
// 99999999 and for any code that is no date the book handles (year
// 1900-2200), which is shown as not set, never carried into a later year.
std::optional<DateValue> PayDate(const QString &code);

// The pay date of the detail heading: "-" for the empty text, "未設定" for
// a code PayDate gives no date of, else "2024年1月5日（金）".
QString HeadingDateText(const QString &payDate);

// Whether a pay-date code is due by the reference date: its number is at most
// the reference's (an empty text reads 0).
bool IsDue(const QString &code, const QString &reference);

// The number at the start of a cell's text, 0 when there is none.
qint64 CellNumber(const QString &text);

} // namespace SiharaiMisaiText
