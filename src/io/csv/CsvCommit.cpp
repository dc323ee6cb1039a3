// The commit of the import preview and the older eight-column importer.
#include "io/csv/CsvCommit.h"

#include <QHash>
#include <tuple>
#include <utility>
#include <vector>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "core/TypedKingaku.h"
#include "platform/Messages.h"
#include "io/csv/CsvText.h"
#include "storage/App.h"

namespace CsvCommit {

namespace {

bool dateInRange(const QString &hiduke8)
{
    const double v = TomekariApp::Val(hiduke8);
    return v >= 10000101 && v <= 99999999;
}

// The older importer's date: the field with every "/" and "." removed must be
// exactly eight ASCII digits that make a real date. Other separators, short
// months and days, blanks and full-width digits are not read.
bool readOldDate(const QString &field, QString &hiduke8)
{
    QString code = field;
    code.remove(u'/');
    code.remove(u'.');
    if (code.size() != 8)
        return false;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    if (!dateInRange(code) || !DateModule::CheckDate(code))
        return false;
    hiduke8 = code;
    return true;
}

// The box of a commit that could not go on (a read, the batch's start or its
// commit): what did not happen, as the insert's own box says it, then the
// reason.
void commitError(const QString &reason)
{
    PostingDb::box(QStringLiteral("家計データを登録できませんでした。") + reason);
}

// Connects the book, or reports why it could not.
bool connectBook()
{
    if (PostingDb::connectBook())
        return true;
    commitError(PostingDb::connectionError());
    return false;
}

// Opens the batch's transaction, or reports why it could not.
bool openBatch(PostingDb::Savepoint &tx)
{
    if (tx.ok())
        return true;
    commitError(tx.error());
    return false;
}

bool closeBatch(PostingDb::Savepoint &tx)
{
    if (tx.release())
        return true;
    commitError(tx.error());
    return false;
}

// The account or item of class kanjo under id as this copy resolved it
// (name), read again inside the batch: true while it is still that one.
// Else said once, naming it (a read that failed as the commit's failure),
// and false.
bool stillResolved(qint64 kanjo, qint64 id, const QString &name)
{
    const KanjoKamokuModule::Lookup now = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (now.failed()) {
        commitError(now.failureText());
        return false;
    }
    if (now.found() && now.name == name)
        return true;
    PostingDb::box(QStringLiteral("「") + name + QStringLiteral("」（") + KanjoKamokuModule::GetKanjoMei(kanjo) +
                   QStringLiteral("）は、") + HanyoMessageModule::ElsewhereWords() +
                   (now.found() ? QStringLiteral("変更") : QStringLiteral("削除")) +
                   QStringLiteral("されていたため、家計データを読み込みませんでした。ファイルをもう一度読み込んで、"
                                  "口座・費目を確かめてください。"));
    return false;
}

// Whether every account and item the rows to post name is still the one
// resolved; said once (the first that is not) where not. Each account is
// read once, however many rows name it.
bool accountsAsResolved(const std::vector<const PostRow *> &rows)
{
    QHash<std::pair<qint64, qint64>, QString> checked;
    for (const PostRow *r : rows) {
        for (const auto &[kanjo, id, name] :
             {std::tuple<qint64, qint64, const QString &>{r->kariKanjo, r->kariID, r->kariMei},
              std::tuple<qint64, qint64, const QString &>{r->kasiKanjo, r->kasiID, r->kasiMei}}) {
            const auto it = checked.constFind({kanjo, id});
            if (it != checked.cend() && *it == name)
                continue;
            if (!stillResolved(kanjo, id, name))
                return false;
            checked.insert({kanjo, id}, name);
        }
    }
    return true;
}

} // namespace

PostResult Post(const QList<PostRow> &rows)
{
    PostResult res;
    if (!connectBook()) {
        res.ok = false;
        return res;
    }
    PostingDb::Savepoint tx;
    if (!openBatch(tx)) {
        res.ok = false;
        return res;
    }
    // The rows the batch books, each row's date checked once.
    std::vector<const PostRow *> posting;
    posting.reserve(size_t(rows.size()));
    for (const PostRow &r : rows) {
        if (!dateInRange(r.hiduke8))
            continue;
        res.lastStamp = r.stamp;
        if (r.kariKanjo > 0 && r.kasiKanjo > 0 && r.kariID > 0 && r.kasiID > 0)
            posting.push_back(&r);
    }
    if (!accountsAsResolved(posting)) {
        tx.rollback();
        res.ok = false;
        res.lastStamp.clear();
        return res;
    }
    for (const PostRow *r : posting) {
        // The row's own failure (its payment's included) is the import's.
        QString failure;
        if (!App.NyuryokuVededData(DateModule::GetDateFrom8keta(r->hiduke8), r->kariKanjo, r->kariID, r->kariGaku,
                                   r->kasiKanjo, r->kasiID, r->kasiGaku, r->naiyo, 0, QString(), r->stamp, &failure)) {
            commitError(failure);
            tx.rollback();
            res.ok = false;
            res.posted = 0;
            return res;
        }
        ++res.posted;
    }
    if (!closeBatch(tx)) {
        res.ok = false;
        res.posted = 0;
    }
    return res;
}

OldImportResult ImportOld(const QString &text, const QString &stamp, bool gaika)
{
    OldImportResult res;
    if (!connectBook()) {
        res.ok = false;
        return res;
    }
    PostingDb::Savepoint tx;
    if (!openBatch(tx)) {
        res.ok = false;
        return res;
    }
    const auto fail = [&] {
        tx.rollback();
        OldImportResult failed;
        failed.ok = false;
        return failed;
    };
    for (const QString &line : CsvText::SplitLines(text)) {
        const QStringList f = line.split(u',');
        const auto field = [&](int i) { return CsvText::Field(f, i); };
        QString hiduke8;
        if (!readOldDate(field(0), hiduke8)) {
            ++res.notRead;
            continue;
        }
        const qint64 kariKanjo = KanjoKamokuModule::GetKanjoID(field(1));
        const qint64 kasiKanjo = KanjoKamokuModule::GetKanjoID(field(4));
        if (kariKanjo < 1 || kariKanjo > 4 || kasiKanjo < 1 || kasiKanjo > 4) {
            ++res.notRead;
            continue;
        }
        // A name whose look-up fails is no missing name to add: the import
        // stops and leaves the book as it was.
        const KanjoKamokuModule::Lookup kari = KanjoKamokuModule::LookupKamokuID(kariKanjo, field(2), true);
        const KanjoKamokuModule::Lookup kasi =
            kari.failed() ? kari : KanjoKamokuModule::LookupKamokuID(kasiKanjo, field(5), true);
        if (kasi.failed()) {
            commitError(kasi.failureText());
            return fail();
        }
        qint64 kariID = kari.found() ? kari.number : -1;
        qint64 kasiID = kasi.found() ? kasi.number : -1;
        bool kariOk = true;
        bool kasiOk = true;
        qint64 kariGaku = 0;
        qint64 kasiGaku = 0;
        if (gaika) {
            kariGaku = CsvText::ConvTxtToGaika(field(3), &kariOk);
            kasiGaku = CsvText::ConvTxtToGaika(field(6), &kasiOk);
        } else {
            // A fraction the whole unit cannot hold leaves the line unread,
            // never booked as its whole part.
            kariGaku = TomekariApp::ValInt(field(3));
            kasiGaku = TomekariApp::ValInt(field(6));
            kariOk = TomekariApp::KingakuHaniNai(kariGaku) && !TypedKingaku::HasFraction(field(3));
            kasiOk = TomekariApp::KingakuHaniNai(kasiGaku) && !TypedKingaku::HasFraction(field(6));
        }
        if (!kariOk || !kasiOk || kariGaku != kasiGaku) {
            ++res.notRead;
            continue;
        }
        // A refused add is the import's failure, said in its box; nothing is
        // added after it.
        QString addFailed;
        {
            PostingDb::HeldBoxes held;
            if (kariID < 1) {
                kariID = KanjoKamokuModule::TuikaKamoku(kariKanjo, field(2));
                if (kariID >= 1)
                    ++res.added[kariKanjo];
            }
            if (kasiID < 1 && kariID >= 1) {
                kasiID = KanjoKamokuModule::TuikaKamoku(kasiKanjo, field(5));
                if (kasiID >= 1)
                    ++res.added[kasiKanjo];
            }
            addFailed = held.first();
        }
        if (kariID < 1 || kasiID < 1) {
            commitError(addFailed);
            return fail();
        }
        QString failure;
        if (!App.NyuryokuVededData(DateModule::GetDateFrom8keta(hiduke8), kariKanjo, kariID, kariGaku, kasiKanjo,
                                   kasiID, kasiGaku, field(7), 0, QString(), stamp, &failure)) {
            commitError(failure);
            return fail();
        }
        ++res.posted;
    }
    if (!closeBatch(tx))
        return OldImportResult{false, 0, 0, {}};
    return res;
}

QString OldImportMessage(const OldImportResult &r)
{
    QString m = ReadWords(r.posted) + u'\r' + NotReadWords(r.notRead);
    if (r.added[1] > 0 || r.added[2] > 0 || r.added[3] > 0 || r.added[4] > 0) {
        m += QStringLiteral("\r以下の口座又は費目を追加しました。");
        m += QStringLiteral("\r　資産口座：%1件").arg(r.added[1]);
        m += QStringLiteral("\r　負債口座：%1件").arg(r.added[2]);
        m += QStringLiteral("\r　収入費目：%1件").arg(r.added[3]);
        m += QStringLiteral("\r　支出費目：%1件").arg(r.added[4]);
    }
    return m;
}

} // namespace CsvCommit
