// Copy lines of transactions and the lookups of account names and diary
// texts that the day page uses.
#include <QSqlError>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "storage/App.h"

namespace {

using PostingDb::toInt64;

struct ClassTable {
    const char *table;
    const char *idColumn;
};

const ClassTable *classTable(qint64 kanjo)
{
    static const ClassTable tables[] = {
        {"Sisan", "SisanID"}, {"Husai", "HusaiID"}, {"Syueki", "SyuekiID"}, {"Hiyo", "HiyoID"}};
    return kanjo >= 1 && kanjo <= 4 ? &tables[kanjo - 1] : nullptr;
}

QString kanjoName(qint64 kanjo)
{
    switch (kanjo) {
    case 1:
        return QStringLiteral("資産");
    case 2:
        return QStringLiteral("負債");
    case 3:
        return QStringLiteral("収益");
    case 4:
        return QStringLiteral("費用");
    default:
        return QString();
    }
}

} // namespace

QString TomekariApp::DoCopyIOLB(qint64 vededDataID, bool *unreadable)
{
    // A row that cannot be read is no row that is gone: no line, said once,
    // so the copy (or cut) stops.
    const auto fail = [unreadable](const QString &reason) {
        PostingDb::box(QStringLiteral("コピーできませんでした。") + reason);
        if (unreadable)
            *unreadable = true;
        return QString();
    };
    if (!PostingDb::connectBook()) {
        const QString reason = PostingDb::connectionError();
        return fail(reason.isEmpty() ? QStringLiteral("db接続できていない") : reason);
    }
    QSqlQuery q(PostingDb::book());
    // A statement that cannot be prepared gives the database's reason, not
    // the driver's complaint about its parameter.
    const bool prepared =
        q.prepare(QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                                 "KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData WHERE VededDataID = ?"));
    q.addBindValue(vededDataID);
    if (!prepared || !q.exec())
        return fail(PostingDb::errorText(q));
    if (!q.next()) {
        if (q.lastError().type() != QSqlError::NoError)
            return fail(PostingDb::errorText(q));
        return QString();
    }
    const qint64 kariKanjo = toInt64(q.value(0));
    const qint64 kariID = toInt64(q.value(1));
    const qint64 kariKingaku = TomekariApp::KingakuOfSql(q.value(2));
    const qint64 kasiKanjo = toInt64(q.value(3));
    const qint64 kasiID = toInt64(q.value(4));
    const qint64 kasiKingaku = TomekariApp::KingakuOfSql(q.value(5));
    const QString naiyo = q.value(6).toString();
    q.finish();
    // An amount stored as no whole number (said once by its read) is never
    // copied as another: no line.
    if (IsKeisanHuno(kariKingaku) || IsKeisanHuno(kasiKingaku)) {
        if (unreadable)
            *unreadable = true;
        return QString();
    }

    // A name that cannot be read is no empty name: no line, as for an
    // amount that cannot be read. A side outside the four classes keeps its
    // empty name (the line then does not read back).
    using KanjoKamokuModule::Lookup;
    const auto nameOf = [](qint64 kanjo, qint64 id) {
        if (classTable(kanjo))
            return KanjoKamokuModule::LookupKamokuMei(kanjo, id);
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    };
    const Lookup kari = nameOf(kariKanjo, kariID);
    if (kari.failed())
        return fail(kari.reason);
    const Lookup kasi = nameOf(kasiKanjo, kasiID);
    if (kasi.failed())
        return fail(kasi.reason);
    const QString kariMei = kari.name;
    const QString kasiMei = kasi.name;

    const QChar tab = u'\t';
    return kanjoName(kariKanjo) + tab + kariMei + tab + QString::number(kariKingaku) + tab + kanjoName(kasiKanjo) +
           tab + kasiMei + tab + QString::number(kasiKingaku) + tab + naiyo;
}

KanjoKamokuModule::Lookup TomekariApp::GetDiary(const DateValue &date)
{
    using KanjoKamokuModule::Lookup;
    const auto failed = [](const QString &reason) {
        Lookup l;
        l.state = Lookup::State::Failed;
        l.reason = reason;
        l.tag = QStringLiteral("/getDiary");
        return l;
    };
    if (!PostingDb::connectBook()) {
        const QString reason = PostingDb::connectionError();
        return failed(reason.isEmpty() ? QStringLiteral("db接続できていない") : reason);
    }
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ?"));
    q.bind(DateModule::Get8KetaFromDate(date).toLongLong());
    if (!q.exec())
        return failed(PostingDb::errorText(q.query()));
    Lookup l;
    if (q.query().next()) {
        l.state = Lookup::State::Found;
        l.name = q.query().value(0).toString();
    } else if (q.query().lastError().type() != QSqlError::NoError) {
        return failed(PostingDb::errorText(q.query()));
    } else {
        l.state = Lookup::State::NoRow;
    }
    return l;
}
