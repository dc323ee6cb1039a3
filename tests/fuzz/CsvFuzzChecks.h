#pragma once
// The invariants the CSV readers keep for any input, shared by the libFuzzer
// targets and the test that replays their corpus: no crash, every readable
// row a real date with classes 1 to 4, IDs above 0 and equal amounts, the
// provisional reads writing nothing, and the older importer posting only
// sound lines inside one transaction that the check then undoes.
//
// Header-only: the fuzz targets and the test executable each compile it.
#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "io/csv/CsvCommit.h"
#include "io/csv/CsvImport.h"
#include "io/csv/CsvText.h"
#include "storage/operationDB.h"

namespace CsvFuzz {

enum class Target { Household, CardUtf8, CardCp932, OldImport };

inline qint64 transactionCount()
{
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

inline QString checkRows(const CsvImport::Result &r, qsizetype lines)
{
    if (r.rows.size() != lines)
        return QStringLiteral("one row per line");
    qint64 valid = 0;
    for (const CsvImport::Row &row : r.rows) {
        if (!row.readable()) {
            if (row.reason.isEmpty())
                return QStringLiteral("a defective row without its reason");
            continue;
        }
        ++valid;
        if (row.hiduke8.size() != 8 || !DateModule::CheckDate(row.hiduke8))
            return QStringLiteral("a readable row without a real date: ") + row.hiduke8;
        if (row.kariKanjo < 1 || row.kariKanjo > 4 || row.kasiKanjo < 1 || row.kasiKanjo > 4)
            return QStringLiteral("a readable row with a class out of range");
        if (row.kariID <= 0 || row.kasiID <= 0)
            return QStringLiteral("a readable row without its IDs");
        if (row.kariGaku != row.kasiGaku)
            return QStringLiteral("a readable row with unequal amounts");
    }
    if (valid != r.valid)
        return QStringLiteral("the valid count disagrees with the rows");
    return QString();
}

// Runs one input through the target's reader; the empty text when every
// invariant held, else what broke. The open book must hold no transactions.
inline QString Check(Target t, const QByteArray &input)
{
    const qint64 before = transactionCount();
    QString error;
    if (t == Target::OldImport) {
        const QString text = CsvText::Decode(input, false);
        PostingDb::Savepoint outer;
        const CsvCommit::OldImportResult r = CsvCommit::ImportOld(text, QStringLiteral("fuzz"), false);
        const qint64 lines = CsvText::SplitLines(text).size();
        if (r.ok && r.posted + r.notRead != lines)
            error = QStringLiteral("posted and not-read lines do not add up");
        QSqlQuery q(operationDB::VededDB);
        q.exec(
            QStringLiteral("SELECT COUNT(*) FROM VededData WHERE KarikataKingaku <> KasikataKingaku OR "
                           "KarikataKamokuID < 1 OR KasikataKamokuID < 1 OR Hiduke < 19000101 OR Hiduke > 22001231"));
        if (error.isEmpty() && q.next() && q.value(0).toLongLong() != 0)
            error = QStringLiteral("the older importer posted an unsound line");
        if (error.isEmpty() && transactionCount() != before + (r.ok ? r.posted : 0))
            error = QStringLiteral("the posted count disagrees with the book");
        outer.rollback();
    } else {
        const QString text = CsvText::Decode(input, t == Target::CardCp932);
        const qsizetype lines = CsvText::SplitLines(text).size();
        const CsvImport::Result r = t == Target::Household
                                        ? CsvImport::ReadHyojun(text, QStringLiteral("fuzz"), false)
                                        : CsvImport::ReadCard(text, 1, 1, QStringLiteral("fuzz"), false);
        error = checkRows(r, lines);
        // The sub-unit reading of the same text keeps the same invariants.
        if (error.isEmpty() && t == Target::Household)
            error = checkRows(CsvImport::ReadHyojun(text, QString(), true), lines);
    }
    if (error.isEmpty() && transactionCount() != before)
        error = QStringLiteral("the book changed");
    return error;
}

inline const char *CorpusName(Target t)
{
    switch (t) {
    case Target::Household:
        return "household";
    case Target::CardUtf8:
        return "card_utf8";
    case Target::CardCp932:
        return "card_cp932";
    case Target::OldImport:
        return "old_import";
    }
    return "";
}

} // namespace CsvFuzz
