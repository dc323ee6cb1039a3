// The list of books: table KakeiboList of the application database. Every
// operation opens the application database and closes it before it returns.
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/MainModule.h"
#include "storage/operationDB.h"

namespace {

constexpr qint64 kLastNumber = 9999;

// Opens the application database; false (and closed again) when it is not up.
// With reason given the failure is handed back in it instead of said.
bool openAppDB(QString *reason = nullptr)
{
    if (operationDB::OpenAppDB(reason) && operationDB::AppDB.isOpen())
        return true;
    operationDB::CloseAppDB();
    return false;
}

using AppLookup = TomekariApp::AppLookup;

AppLookup failedLookup(const QSqlQuery &q)
{
    AppLookup r;
    r.error = q.lastError();
    r.reason = operationDB::ErrorText(r.error);
    return r;
}

// The largest value of an integer column plus 1 in number, 1 for an empty
// list; NoRow when that passes kLastNumber.
AppLookup nextOf(const char *column)
{
    QSqlQuery q(operationDB::AppDB);
    if (!q.exec(QStringLiteral("SELECT COUNT(*), MAX(%1) FROM KakeiboList;").arg(QLatin1String(column))) || !q.next())
        return failedLookup(q);
    AppLookup r;
    const bool empty = q.value(0).toLongLong() == 0;
    const qint64 n = empty ? 1 : qint64(q.value(1).toDouble()) + 1;
    r.state = (empty || (n > 1 && n <= kLastNumber)) ? AppLookup::State::Found : AppLookup::State::NoRow;
    if (r.found())
        r.number = n;
    return r;
}

QString fileNameOf(qint64 number)
{
    return QStringLiteral("Kakeibo_") + TomekariApp::zerozerozeroSet(quint64(number));
}

} // namespace

bool TomekariApp::AddToKakeiboList(const QString &fileName, const QString &name, qint64 junban,
                                   const DateValue &created, const QString &memo, QString *error)
{
    if (error)
        error->clear();
    // Where the caller takes the reason, a list that does not open is said by
    // it too, as what did not happen.
    if (!openAppDB(error))
        return false;
    QSqlQuery q(operationDB::AppDB);
    // The book's number is the number in its file name, so that the two agree
    // even when numbering skipped a number whose folder was still there.
    q.prepare(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                             "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) VALUES (?, ?, ?, ?, ?, ?, ?);"));
    q.addBindValue(operationDB::IsKakeiboFileName(fileName) ? QVariant(fileName.mid(8).toLongLong())
                                                            : QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(fileName);
    q.addBindValue(operationDB::TextParam(name));
    q.addBindValue(QString::number(junban));
    q.addBindValue(DateModule::Get8KetaFromDate(created) + DateModule::Get6KetaFromTime(created));
    q.addBindValue(QStringLiteral("0"));
    q.addBindValue(operationDB::TextParam(memo));
    const bool ok = q.exec();
    if (!ok && error)
        *error = operationDB::ErrorText(q.lastError());
    operationDB::CloseAppDB();
    return ok;
}

TomekariApp::AppLookup TomekariApp::LookupKakeiboFileName()
{
    // A list that does not open is this look-up's failure with its reason,
    // said by the caller as what did not happen.
    AppLookup r;
    if (openAppDB(&r.reason)) {
        r = nextOf("KakeiboID");
        // A folder left by an earlier book of that number (one whose deletion
        // could not move it away) must never become the new book's data.
        const QDir data(GetTomekariFolder());
        qint64 n = r.number;
        while (r.found() && n <= kLastNumber && QFileInfo::exists(data.filePath(fileNameOf(n))))
            ++n;
        if (r.found() && n > kLastNumber) {
            r.state = AppLookup::State::NoRow;
            n = 0;
        }
        r.number = n;
        if (r.found())
            r.value = fileNameOf(n);
    }
    MainModule::errpoint = 9990;
    operationDB::CloseAppDB();
    return r;
}

TomekariApp::AppLookup TomekariApp::LookupKakeiboMaxJunban()
{
    AppLookup r;
    if (openAppDB(&r.reason))
        r = nextOf("KakeiboJunban");
    MainModule::errpoint = 9995;
    operationDB::CloseAppDB();
    return r;
}

bool TomekariApp::CheckKakeiboName(const QString &name, bool *failed, QString *reason)
{
    if (failed)
        *failed = false;
    if (reason)
        reason->clear();
    if (name.isEmpty())
        return false;
    if (!openAppDB(reason)) {
        if (failed)
            *failed = true;
        return false;
    }
    QSqlQuery q(operationDB::AppDB);
    q.prepare(QStringLiteral("SELECT KakeiboID FROM KakeiboList WHERE KakeiboName = ?;"));
    q.addBindValue(name);
    const bool ran = q.exec();
    const bool taken = ran && q.next();
    // A list that could not be read is no taken name: it is said as what
    // it is, and the caller makes nothing.
    const bool unread = !ran || operationDB::ReadBrokeOff(q);
    if (unread) {
        if (reason)
            *reason = operationDB::ErrorText(q.lastError());
        else
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("家計簿の名前を確かめられませんでした。") +
                                            operationDB::ErrorText(q.lastError()));
        if (failed)
            *failed = true;
    }
    q.finish();
    operationDB::CloseAppDB();
    return !taken && !unread;
}

namespace {

// The text of column 0 of the last row that sql with value gives.
AppLookup lookUpText(const QString &sql, const QString &value)
{
    AppLookup r;
    // An unopened list is this look-up's failure, said by its caller.
    if (!openAppDB(&r.reason))
        return r;
    QSqlQuery q(operationDB::AppDB);
    q.prepare(sql);
    q.addBindValue(value);
    bool any = false;
    if (q.exec()) {
        while (q.next()) {
            any = true;
            r.value = q.value(0).toString();
        }
        if (!operationDB::ReadBrokeOff(q))
            r.state = any ? AppLookup::State::Found : AppLookup::State::NoRow;
    }
    if (r.failed()) {
        r = failedLookup(q);
    } else if (!r.found()) {
        r.value.clear();
    }
    q.finish();
    operationDB::CloseAppDB();
    return r;
}

} // namespace

TomekariApp::AppLookup TomekariApp::LookupUserNameFromKakeiboName(const QString &name)
{
    return lookUpText(QStringLiteral("SELECT KakeiboFileName FROM KakeiboList WHERE KakeiboName = ?;"), name);
}

TomekariApp::AppLookup TomekariApp::LookupBookListName(const QString &fileName)
{
    return lookUpText(QStringLiteral("SELECT KakeiboName FROM KakeiboList WHERE KakeiboFileName = ?;"), fileName);
}

void TomekariApp::GetNumsOfKakeibo()
{
    // Only the book menu counts on it, and a menu that cannot be read keeps
    // what it showed: an unopened list is as quiet as an unread count.
    QString unopened;
    if (!openAppDB(&unopened)) {
        NumsOfKakeibo = -1;
        return;
    }
    QSqlQuery q(operationDB::AppDB);
    // A count that could not be read is no count of 0: -1, as when the
    // database did not open, and the callers stop.
    NumsOfKakeibo =
        (q.exec(QStringLiteral("SELECT COUNT(*) FROM KakeiboList WHERE KakeiboSakujoFrag <> '1';")) && q.next())
            ? q.value(0).toLongLong()
            : -1;
    q.finish();
    operationDB::CloseAppDB();
}
