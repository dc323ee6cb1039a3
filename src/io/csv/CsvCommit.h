#pragma once
// Posting the chosen rows of an import, and the older eight-column importer
// that reads a transactions file straight into the book. Each runs in one
// transaction: a database failure leaves the book as it was.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

namespace CsvCommit {

// A checked row of the preview as its hidden cells hold it.
struct PostRow {
    QString hiduke8;
    qint64 kariKanjo = 0, kariID = 0, kariGaku = 0;
    qint64 kasiKanjo = 0, kasiID = 0, kasiGaku = 0;
    QString naiyo;
    QString stamp;
    // The names the read (or the user's choice) found under the two IDs: the
    // accounts the rows are to be booked on, as this copy resolved them.
    QString kariMei, kasiMei;
};

struct PostResult {
    bool ok = true;    // false: a database failure; nothing was posted
    qint64 posted = 0; // rows written
    QString lastStamp; // the batch stamp of the last row that was tried
};

// Posts every row whose date code lies from 10000101 to 99999999 and whose
// classes and IDs are above 0 (others are skipped without a word), with the
// row's stamp in Memo2. The insert reports a database failure itself; the
// whole batch is then undone. Within the batch's transaction, each account
// and item the rows name must still be the one resolved (its class and
// name under its ID): one deleted or changed elsewhere since is said, naming
// it, and nothing is posted.
PostResult Post(const QList<PostRow> &rows);

struct OldImportResult {
    bool ok = true; // false: a database failure; nothing stays posted or added
    qint64 posted = 0;
    qint64 notRead = 0;
    std::array<qint64, 5> added{}; // accounts added per class 1..4
};

// The older importer's lines: the first eight comma-separated fields of each
// line (quotes have no meaning), an eight-digit date with "/" and "." removed,
// class names, names added to the chart when missing, equal amounts read as
// written (a fraction the mode cannot hold leaves the line unread).
OldImportResult ImportOld(const QString &text, const QString &stamp, bool gaika);

// The older importer's closing message.
QString OldImportMessage(const OldImportResult &r);

// The words of how many lines an import read and how many it left out.
inline QString ReadWords(qint64 posted)
{
    return QString::number(posted) + QStringLiteral("件のデータを読み込みました。");
}
inline QString NotReadWords(qint64 notRead)
{
    return QString::number(notRead) + QStringLiteral("件のデータを読み込みませんでした。");
}

// The message after a commit: the lines of the list it did not post (lines
// it could not read, rows left unchecked) are counted too, where there are.
inline QString PostMessage(qint64 posted, qint64 notRead)
{
    return notRead > 0 ? ReadWords(posted) + u'\r' + NotReadWords(notRead) : ReadWords(posted);
}

} // namespace CsvCommit
