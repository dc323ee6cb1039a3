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
bool openAppDB()
{
    operationDB::OpenAppDB();
    if (operationDB::AppDB.isOpen())
        return true;
    operationDB::CloseAppDB();
    return false;
}

// The largest value of an integer column plus 1, 1 for an empty list, -1 when
// that passes kLastNumber or the query fails.
qint64 nextOf(const char *column)
{
    QSqlQuery q(operationDB::AppDB);
    if (!q.exec(QStringLiteral("SELECT COUNT(*), MAX(%1) FROM KakeiboList;").arg(QLatin1String(column))) || !q.next())
        return -1;
    if (q.value(0).toLongLong() == 0)
        return 1;
    const qint64 n = qint64(q.value(1).toDouble()) + 1;
    return (n > 1 && n <= kLastNumber) ? n : -1;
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
    if (!openAppDB())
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

qint64 TomekariApp::MakeKakeiboSaiban()
{
    qint64 n = -1;
    if (openAppDB()) {
        n = nextOf("KakeiboID");
        // A folder left by an earlier book of that number (one whose deletion
        // could not move it away) must never become the new book's data.
        const QDir data(GetTomekariFolder());
        while (n > 0 && n <= kLastNumber && QFileInfo::exists(data.filePath(fileNameOf(n))))
            ++n;
        if (n > kLastNumber)
            n = -1;
    }
    MainModule::errpoint = 9990;
    operationDB::CloseAppDB();
    return n;
}

QString TomekariApp::MakeKakeiboFileName()
{
    const qint64 n = MakeKakeiboSaiban();
    return n > 0 ? fileNameOf(n) : QString();
}

qint64 TomekariApp::GetKakeiboMaxJunban()
{
    qint64 n = -1;
    if (openAppDB())
        n = nextOf("KakeiboJunban");
    MainModule::errpoint = 9995;
    operationDB::CloseAppDB();
    return n;
}

bool TomekariApp::CheckKakeiboName(const QString &name, bool *failed)
{
    if (failed)
        *failed = false;
    if (name.isEmpty())
        return false;
    if (!openAppDB()) {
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
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("Error: ") + operationDB::ErrorText(q.lastError()));
        if (failed)
            *failed = true;
    }
    q.finish();
    operationDB::CloseAppDB();
    return !taken && !unread;
}

QString TomekariApp::GetUserNameFromKakeiboName(const QString &name)
{
    QString fileName;
    if (!openAppDB())
        return fileName;
    QSqlQuery q(operationDB::AppDB);
    q.prepare(QStringLiteral("SELECT KakeiboFileName FROM KakeiboList WHERE KakeiboName = ?;"));
    q.addBindValue(name);
    if (q.exec()) {
        while (q.next())
            fileName = q.value(0).toString();
        if (!operationDB::ReadToEnd(q))
            fileName.clear();
    }
    q.finish();
    operationDB::CloseAppDB();
    return fileName;
}

QString TomekariApp::BookListName(const QString &fileName)
{
    QString name;
    if (!openAppDB())
        return name;
    QSqlQuery q(operationDB::AppDB);
    q.prepare(QStringLiteral("SELECT KakeiboName FROM KakeiboList WHERE KakeiboFileName = ?;"));
    q.addBindValue(fileName);
    if (q.exec() && q.next())
        name = q.value(0).toString();
    q.finish();
    operationDB::CloseAppDB();
    return name;
}

void TomekariApp::GetNumsOfKakeibo()
{
    if (!openAppDB()) {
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
