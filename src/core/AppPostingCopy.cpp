// Copy lines of transactions and the lookups of account names and diary
// texts that the day page uses.
#include <QSqlQuery>

#include "core/DateModule.h"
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

// The name lookup; *error receives the database's message of a failed select.
QString kamokuMei(qint64 kanjo, qint64 id, QString *error)
{
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return QString();
    // Kept prepared: the day page names both sides of every row it lists.
    PostingDb::Stmt q(
        PostingDb::book(),
        QStringLiteral("SELECT Kamoku FROM %1 WHERE %2 = ?").arg(QLatin1String(t->table), QLatin1String(t->idColumn)));
    q.bind(id);
    if (!q.exec()) {
        if (error)
            *error = PostingDb::errorText(q.query());
        return QString();
    }
    return q.query().next() ? q.query().value(0).toString() : QString();
}

} // namespace

QString TomekariApp::GetKamokuMei(qint64 kanjo, qint64 kamokuID)
{
    // Without an open book there is nothing to name; nothing is shown.
    if (!classTable(kanjo) || !PostingDb::book().isOpen())
        return QString();
    return kamokuMei(kanjo, kamokuID, nullptr);
}

QString TomekariApp::DoCopyIOLB(qint64 vededDataID, bool *unreadable)
{
    if (!PostingDb::connectBook())
        return QString();
    QSqlQuery q(PostingDb::book());
    q.prepare(QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                             "KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData WHERE VededDataID = ?"));
    q.addBindValue(vededDataID);
    if (!q.exec() || !q.next())
        return QString();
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

    QString error;
    const QString kariMei = kamokuMei(kariKanjo, kariID, &error);
    const QString kasiMei = kamokuMei(kasiKanjo, kasiID, &error);
    // A name that cannot be read is no empty name: no line, as for an
    // amount that cannot be read, so the copy (or cut) stops.
    if (!error.isEmpty()) {
        PostingDb::box(QStringLiteral("Error: ") + error + QStringLiteral("(コピー実行時)"));
        if (unreadable)
            *unreadable = true;
        return QString();
    }

    const QChar tab = u'\t';
    return kanjoName(kariKanjo) + tab + kariMei + tab + QString::number(kariKingaku) + tab + kanjoName(kasiKanjo) +
           tab + kasiMei + tab + QString::number(kasiKingaku) + tab + naiyo;
}

QString TomekariApp::GetDiary(const DateValue &date)
{
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return QString();
    }
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ?"));
    q.bind(DateModule::Get8KetaFromDate(date).toLongLong());
    if (!q.exec()) {
        PostingDb::box(PostingDb::errorText(q.query()) + QStringLiteral("/getDiary"));
        return QString();
    }
    return q.query().next() ? q.query().value(0).toString() : QString();
}
