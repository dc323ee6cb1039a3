#pragma once
// The one reader of an amount the user typed into an amount field: taken as
// typed or refused with the reason, never cut to its whole part.
#include <QString>
#include <optional>
#include <utility>

namespace TypedKingaku {

struct Read {
    std::optional<qint64> amount;
    QString refusal; // why the text cannot be taken; empty when it was
};

// The amount of the amount field (the two fields of the decimal mode), read
// as TomekariApp::ToHankaku and GetGakuAndHojo read it: where a number typed,
// or a step of its arithmetic, leaves a fraction the field cannot hold
// (hundredths in the whole-unit mode, a fraction in either field of the
// decimal mode), amount is empty and refusal says why. The range check is
// the caller's.
Read ReadKingaku(const QString &mainPart, const QString &subPart, bool gaika);

// The text as every amount reader reads it: full-width digits, signs,
// operators and points mapped to plain ones (「．」 and 「。」 are the point),
// separators, blanks and quotes removed, "k" applied ("1.5k" is "1500").
QString Hankaku(const QString &text);

// Whether the number TomekariApp::ValInt reads from the start of text leaves
// out a fraction other than zeros ("12.50" does, "12.00" does not).
bool HasFraction(QStringView text);

// The texts of the amount field for the mode it is switched to, from the
// texts typed in the mode before (subPart only in the decimal mode): what
// the fields hold is kept, as the same amount where it reads as one, else as
// typed for the reader to refuse; nothing typed is dropped.
std::pair<QString, QString> ForMode(const QString &mainPart, const QString &subPart, bool toGaika);

} // namespace TypedKingaku
