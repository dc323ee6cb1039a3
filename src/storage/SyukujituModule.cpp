/*
 * Stores, deletes and seeds the holiday rules through the shared connection operationDB::AppDB.
 * The default set goes row by row through the same insert that stores a single rule, wrapped in
 * one transaction, so a refusal of one row ends the whole run. Failures take one of two ways: into
 * the caller's failure string where one is given, otherwise into a message box. Deleting instead
 * compares the row with what the caller read earlier, and so can tell a database error from a rule
 * changed elsewhere.
 */
#include "storage/SyukujituModule.h"

#include <QSqlQuery>

#include "platform/Messages.h"
#include "storage/RowAsRead.h"
#include "storage/operationDB.h"

namespace SyukujituModule {

namespace {
// The box of a rule that could not be stored: what did not happen, then why.
QString StoreFailedMessage(const QString &reason)
{
    return QStringLiteral("祝日の設定を記録できませんでした。") + QChar(13) + reason;
}
} // namespace

bool AddDBSyukujitu(qint64 kind, qint64 month, qint64 day, qint64 occurrence, qint64 weekday, const QString &name,
                    qint64 firstYear, qint64 lastYear, qint64 hurikae, QString *failure)
{
    QSqlDatabase &db = operationDB::AppDB;
    // This exit leaves failure untouched and shows no box, so a caller that gets false may find no
    // reason.
    if (!db.isOpen() && !db.open())
        return false;

    const auto num = [](qint64 n) { return QString::number(n); };
    QSqlQuery q(db);
    bool prepared = false;
    // The kind picks the columns: a dated rule fills Niti, an n-th weekday rule fills Dainan and
    // Youbi. For example, the default {1, 7, 0, 3, 2, ...} binds month 7, occurrence 3 and weekday
    // 2, and its day 0 is never stored.
    if (kind == 0 || kind == 2) {
        prepared =
            q.prepare(QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(num(kind));
        q.addBindValue(num(month));
        q.addBindValue(num(day));
    } else {
        prepared =
            q.prepare(QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, "
                                     "Hurikae) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(num(1));
        q.addBindValue(num(month));
        q.addBindValue(num(occurrence));
        q.addBindValue(num(weekday));
    }
    // Both statements end in the same four columns, so these binds serve either branch. The
    // placeholders are positional: the order here must follow the column lists above.
    q.addBindValue(operationDB::TextParam(name));
    q.addBindValue(num(firstYear));
    q.addBindValue(num(lastYear));
    q.addBindValue(num(hurikae));
    // A prepare that met a failed read says that read's reason.
    if (!prepared || !q.exec()) {
        const QString reason = operationDB::ErrorText(q.lastError());
        // A lost rule would silently change which days are holidays.
        if (failure)
            *failure = reason;
        else
            HanyoMessageModule::MsgHanyoBox(StoreFailedMessage(reason), QString(), QString(), 440, 204);
        return false;
    }
    return true;
}

// Both failure and gone are written without a null test, so callers must pass valid pointers. gone
// is set on success too, while failure is written only when false is returned.
bool DeleteSyukujitu(qint64 id, const QSqlRecord &asRead, QString *failure, bool *gone)
{
    const RowAsRead::Result r = RowAsRead::Delete(operationDB::AppDB, QStringLiteral("Syukujitu"), QStringLiteral("ID"),
                                                  id, RowAsRead::Of(asRead));
    *gone = r.goneOrChanged();
    if (r.done())
        return true;
    *failure = *gone ? GoneElsewhereWords() : operationDB::ErrorText(r.error);
    return false;
}

QString GoneElsewhereWords()
{
    return QStringLiteral("この休日設定は、一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
           QStringLiteral("削除されたか、変更されていました。一覧を表示し直します。");
}

bool makeDefaultSyukujitu(QString *failure)
{
    struct Rule {
        qint64 kind, month, day, occurrence, weekday;
        const char16_t *name;
        qint64 first, last, hurikae;
    };
    // Year ranges include both ends, and a changed holiday is split into rows that meet without
    // overlap: 成人の日 is the 15th through 1999 and an n-th weekday from 2000. Where one year departs
    // from a lasting rule, the lasting row stays and a kind 2 row excludes its date: 海の日 of 2020
    // has July 20 excluded and July 23 added.
    static const Rule rules[] = {
        {0, 1, 1, 0, 0, u"元日", 1949, 9999, 1},
        {0, 1, 1, 0, 0, u"金融機関の休日", 0, 9999, 0},
        {0, 1, 2, 0, 0, u"金融機関の休日", 0, 9999, 0},
        {0, 1, 3, 0, 0, u"金融機関の休日", 0, 9999, 0},
        {0, 1, 15, 0, 0, u"成人の日", 1949, 1999, 1},
        {1, 1, 0, 2, 2, u"成人の日", 2000, 9999, 1},
        {0, 2, 11, 0, 0, u"建国記念の日", 1967, 9999, 1},
        {0, 2, 23, 0, 0, u"天皇誕生日", 2020, 9999, 1},
        {0, 4, 29, 0, 0, u"天皇誕生日", 1949, 1988, 1},
        {0, 4, 29, 0, 0, u"みどりの日", 1989, 2006, 1},
        {0, 4, 29, 0, 0, u"昭和の日", 2007, 9999, 1},
        {0, 5, 3, 0, 0, u"憲法記念日", 1949, 9999, 1},
        {0, 5, 4, 0, 0, u"みどりの日", 2007, 9999, 1},
        {0, 5, 5, 0, 0, u"こどもの日", 1949, 9999, 1},
        {0, 7, 20, 0, 0, u"海の日", 1996, 2002, 1},
        {1, 7, 0, 3, 2, u"海の日", 2003, 9999, 1},
        {0, 8, 11, 0, 0, u"山の日", 2016, 9999, 1},
        {0, 9, 15, 0, 0, u"敬老の日", 1966, 2002, 1},
        {1, 9, 0, 3, 2, u"敬老の日", 2003, 9999, 1},
        {0, 10, 10, 0, 0, u"体育の日", 1966, 1999, 1},
        {1, 10, 0, 2, 2, u"体育の日", 2000, 2019, 1},
        {1, 10, 0, 2, 2, u"スポーツの日", 2020, 9999, 1},
        {0, 11, 3, 0, 0, u"文化の日", 1948, 9999, 1},
        {0, 11, 23, 0, 0, u"勤労感謝の日", 1948, 9999, 1},
        {0, 12, 23, 0, 0, u"天皇誕生日", 1989, 2018, 1},
        {0, 12, 31, 0, 0, u"金融機関の休日", 0, 9999, 0},
        {0, 4, 30, 0, 0, u"国民の休日", 2019, 2019, 1},
        {0, 5, 1, 0, 0, u"新天皇即位日", 2019, 2019, 1},
        {0, 5, 2, 0, 0, u"国民の休日", 2019, 2019, 1},
        {0, 10, 22, 0, 0, u"即位礼正殿の儀", 2019, 2019, 1},
        {0, 7, 23, 0, 0, u"海の日（東京五輪対応）", 2020, 2020, 1},
        {0, 7, 24, 0, 0, u"スポーツの日（東京五輪対応）", 2020, 2020, 1},
        {0, 8, 10, 0, 0, u"山の日（東京五輪対応）", 2020, 2020, 1},
        {2, 7, 20, 0, 0, u"平日（東京五輪対応）", 2020, 2020, 0},
        {2, 8, 11, 0, 0, u"平日（東京五輪対応）", 2020, 2020, 0},
        {2, 10, 12, 0, 0, u"平日（東京五輪対応）", 2020, 2020, 0},
        // Decided after the rows above; appended so that those keep their IDs.
        {0, 2, 24, 0, 0, u"大喪の礼", 1989, 1989, 1},
        {0, 11, 12, 0, 0, u"即位礼正殿の儀", 1990, 1990, 1},
        {0, 6, 9, 0, 0, u"結婚の儀", 1993, 1993, 1},
        {0, 7, 22, 0, 0, u"海の日（東京五輪対応）", 2021, 2021, 1},
        {0, 7, 23, 0, 0, u"スポーツの日（東京五輪対応）", 2021, 2021, 1},
        {0, 8, 8, 0, 0, u"山の日（東京五輪対応）", 2021, 2021, 1},
        {2, 7, 19, 0, 0, u"平日（東京五輪対応）", 2021, 2021, 0},
        {2, 8, 11, 0, 0, u"平日（東京五輪対応）", 2021, 2021, 0},
        {2, 10, 11, 0, 0, u"平日（東京五輪対応）", 2021, 2021, 0},
    };
    QSqlDatabase &db = operationDB::AppDB;
    if (!db.isOpen() && !db.open())
        return false;
    // One transaction, so that the set is either complete or absent; a caller
    // that already runs one (a reset that empties the table first) keeps its own.
    const auto refused = [failure](const QSqlError &e) {
        // Reports a transaction that could not begin or commit, in the same two ways as a refused
        // insert, and returns false so that callers can return its result directly.
        const QString reason = operationDB::ErrorText(e);
        if (failure)
            *failure = reason;
        else
            HanyoMessageModule::MsgHanyoBox(StoreFailedMessage(reason), QString(), QString(), 440, 204);
        return false;
    };
    QSqlError notBegun;
    // Begin also fails to give an own transaction when the caller already runs one, so only a
    // false result with no transaction running is an error. own then decides who may commit or
    // roll back.
    const bool own = operationDB::Begin(db, operationDB::Tx::Writes, &notBegun);
    if (!own && !operationDB::InTransaction(db))
        return refused(notBegun);
    for (const Rule &r : rules) {
        if (!AddDBSyukujitu(r.kind, r.month, r.day, r.occurrence, r.weekday, QString::fromUtf16(r.name), r.first,
                            r.last, r.hurikae, failure)) {
            // In a caller's transaction, the rows inserted so far stay pending, and the caller
            // must roll them back.
            if (own)
                db.rollback();
            // The insert has already reported its reason, so nothing is said again here.
            return false;
        }
    }
    QSqlError commitFailure;
    if (own && !operationDB::Commit(db, &commitFailure))
        return refused(commitFailure);
    return true;
}

} // namespace SyukujituModule
