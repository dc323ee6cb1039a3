#pragma once
// Texts shared by the report windows: shares, month names and the marks of
// menu entries.
#include <QString>
#include <QtGlobal>

class DateValue;

namespace ReportText {

// The number pattern "#.0" of the reports' shares and rates: one decimal
// and no leading zero below 1 (".5", "100.0", "-.5", ".0"); with plus, a
// "+" before a positive value ("+25.0").
QString Tenth(double v, bool plus = false);
// Whether a share or rate can be taken of a and b: neither is a total that
// could not be formed (KeisanHuno). A share or rate of such a total is left
// blank; the total beside it reads 計算不能.
bool BothFormed(qint64 a, qint64 b);
// amount / base * 100 through Tenth while base is above 0, else "-"; blank
// unless BothFormed.
QString Share(qint64 amount, qint64 base);
// "2024年5月" for a date in May 2024.
QString YearMonth(const DateValue &d);

// The mark before the menu entry of what the window shows ("・" unless the
// user chose another), and the blank before every other entry ("　").
QString Atari();
QString AtariJanai();

} // namespace ReportText
