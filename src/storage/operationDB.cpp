#include "storage/operationDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <cerrno>
#include <sqlite3.h>
#include <utility>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace detail {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

} // namespace detail

namespace {

// A write refused because the book's file is no longer at its path: no
// permission the user could mend, the way on goes under it in every box
// (MovedWayOn). A book left read-only meets the same move as the plain
// refusal of a read-only file, which no way on would mend.
bool refusedForMove(const QSqlError &e)
{
    return fileMoved(e) || (e.nativeErrorCode().toInt() == kReadOnly && ReadOnlyBookMoved());
}

// The system's reason for what stands at a moved book's path, in its
// words: nothing there, or a folder; none for a file.
QString movedSystemText(const QSqlError &e)
{
    switch (MovedBookPath(e)) {
    case InPlace::Nothing:
        return Platform::SystemErrorText(ENOENT);
    case InPlace::Folder:
        return Platform::SystemErrorText(EISDIR);
    case InPlace::EmptyFile:
    case InPlace::OtherFile:
        break;
    }
    return QString();
}

// The words of a failed constraint, by SQLite's extended code: the change
// broke a rule of the file's tables (a value the table holds already, one
// left empty, one outside what the column takes, a row another refers to).
QString constraintWords(const QSqlError &e)
{
    switch (e.nativeErrorCode().toInt()) {
    case kConstraintUnique:
    case kConstraintPrimaryKey:
        return QStringLiteral("同じ値がすでに記録されているため、書き込めません");
    case kConstraintNotNull:
        return QStringLiteral("値のない項目があるため、書き込めません");
    case kConstraintCheck:
        return QStringLiteral("データのファイルの決まりに合わない値のため、書き込めません");
    case kConstraintForeignKey:
        return QStringLiteral("関連するデータが見つからないため、書き込めません");
    default:
        return QStringLiteral("データのファイルの決まりに合わないため、書き込めません");
    }
}

// The words of SQLite's results that tell of no state of the file a user
// could mend (the program's own use of the database, or SQLite's own
// limits), by the primary code; empty for a code of the others.
QString otherCodeWords(int code)
{
    switch (code) {
    case kInternal:
        return QStringLiteral("データベースの内部でエラーが起きました");
    case kAbort:
        return QStringLiteral("データベースが処理を途中で取り消しました");
    case kInterrupt:
        return QStringLiteral("データベースの処理が中断されました");
    case kNotFound:
        return QStringLiteral("データベースが必要なものを見つけられませんでした");
    case kProtocol:
        return QStringLiteral("データのファイルを使う順番を取れなかったため、続けられませんでした");
    case kEmpty:
        return QStringLiteral("データベースが空でした");
    case kSchema:
        return QStringLiteral("データのファイルの構造が途中で変わったため、続けられませんでした");
    case kTooBig:
        return QStringLiteral("データが大きすぎるため、扱えません");
    case kMismatch:
        return QStringLiteral("値の種類が合わないため、書き込めません");
    case kMisuse:
        return QStringLiteral("データベースの使い方に誤りがありました");
    case kNoLfs:
        return QStringLiteral("大きなファイルを扱えないディスクのため、続けられません");
    case kAuth:
        return QStringLiteral("データベースの使用が認められませんでした");
    case kFormat:
        return QStringLiteral("データのファイルの形式に誤りがあります");
    case kRange:
        return QStringLiteral("データベースに渡した値の番号が範囲を外れています");
    case kNotice:
    case kWarning:
        return QStringLiteral("データベースから注意がありました");
    default:
        return QString();
    }
}

// What happened, in the user's words, for every failure a user can meet:
// by its kind, or SQLite's general error by its text; a failure of the
// program's own statement (or of the driver, without SQLite's code) in
// general words. The words name no book: the application database meets
// the same failures.
QString kindWords(const QSqlError &e)
{
    if (fullDisk(e))
        return QStringLiteral("ディスクの空きがなくなったため書き込めません");
    if (folderUnwritable(e))
        return QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません");
    if (const QString words = unopenedFileWords(e); !words.isEmpty())
        return words;
    if (refusedForMove(e))
        return MovedFileWords(e);
    switch (primaryCode(e)) {
    case kCorrupt:
        return HanyoMessageModule::DamagedFileWords();
    case kNotADb:
        return HanyoMessageModule::NotOurFileWords();
    case kReadOnly:
        // A book another running copy holds is read-only here for that
        // alone: that is the reason, and the way on.
        if (BookWriterLock::HeldElsewhere())
            return BookWriterLock::RefusedWords();
        return QStringLiteral("データのファイルまたはフォルダに書き込めない状態です");
    case kPerm:
        return QStringLiteral("データのファイルを使う権限がありません");
    case kFull:
        return QStringLiteral("ディスクの空きがなくなったため書き込めません");
    case kIoErr:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case kBusy:
    case kLocked:
        return QStringLiteral("データのファイルがほかのプログラムに使われています");
    case kCantOpen:
        // A statement's: a file the write makes beside the book (its
        // journal), for a reason the system did not say.
        return failedOpen(e) ? QStringLiteral("データのファイルを開けません")
                             : QStringLiteral("変更を記録するためのファイルを作成できません");
    case kNoMem:
        return OutOfMemoryWords();
    case kConstraint:
        return constraintWords(e);
    default:
        if (const QString words = otherCodeWords(primaryCode(e)); !words.isEmpty())
            return words;
        break;
    }
    // SQLite's general error: the few of its messages a book meets in use
    // are told apart by their text.
    const QString db = e.databaseText();
    if (db.startsWith(QLatin1String("no such table")) || db.startsWith(QLatin1String("no such column")) ||
        db.contains(QLatin1String(" has no column named "))) {
        // The open book's own file cut to nothing by another program reads
        // as a database without tables: said as what happened to it.
        if (WhoHoldsBook(VededDB) == BookHeld::Emptied)
            return HanyoMessageModule::EmptiedInPlaceWords();
        return QStringLiteral("データのファイルに必要な表または列がありません");
    }
    // The database ended the transaction itself (a write or read that failed
    // on the way), so what was written in it is gone and the end finds none.
    if (db.startsWith(QLatin1String("cannot commit")) || db.startsWith(QLatin1String("cannot rollback")) ||
        db.startsWith(QLatin1String("no such savepoint")))
        return QStringLiteral("データベースが途中で変更を取り消したため、変更を記録できませんでした");
    // No failure at all has no words either.
    if (e.type() == QSqlError::NoError && e.text().trimmed().isEmpty())
        return QString();
    return QStringLiteral("データベースの処理でエラーが起きました");
}

// The few of SQLite's own texts a user meets in a box (a book that can only be
// read, a table or column missing from a damaged file, a file that does not
// open) are given in Japanese; the name SQLite gives stays as it is.
QString ownTextInJapanese(const QString &own)
{
    if (own == QLatin1String("attempt to write a readonly database"))
        return QStringLiteral("読み取り専用のデータベースに書き込もうとしました");
    if (own == QLatin1String("unable to open database file"))
        return QStringLiteral("データベースのファイルを開けませんでした");
    for (const auto &[english, japanese] :
         {std::pair{QLatin1String("no such table: "), QStringLiteral("表「%1」がありません")},
          std::pair{QLatin1String("no such column: "), QStringLiteral("列「%1」がありません")}})
        if (own.startsWith(english))
            return japanese.arg(own.mid(english.size()));
    static const QRegularExpression noColumn(QStringLiteral("^table (.+) has no column named (.+)$"));
    if (const QRegularExpressionMatch m = noColumn.match(own); m.hasMatch())
        return QStringLiteral("表「%1」に列「%2」がありません").arg(m.captured(1), m.captured(2));
    return own;
}

} // namespace

QString OutOfMemoryWords()
{
    return QStringLiteral("メモリが足りないため、続けられませんでした");
}

QString ErrorText(const QSqlError &e)
{
    const QString db = e.databaseText();
    // SQLite's SUM stops at a total beyond 64 bits: the user reads why.
    if (db.contains(QLatin1String("integer overflow")))
        return HanyoMessageModule::TotalOutOfRangeMessage();
    // SQLite's word for a moved file is that the database may only be read,
    // which is no reason the user could act on: the system's word for what
    // the path holds now stands in its place, where it has one.
    QString own = refusedForMove(e) ? movedSystemText(e) : ownTextInJapanese(db.isEmpty() ? e.text() : db);
    if (primaryCode(e) == kReadOnly && !refusedForMove(e) && BookWriterLock::HeldElsewhere())
        own.clear();
    // The database's own words stay behind the user's, for support.
    const QString words = kindWords(e);
    const QString reason =
        words.isEmpty() || own.isEmpty() ? words + own : words + QStringLiteral("（") + own + QStringLiteral("）");
    // Every statement of an action that meets this failure says it through
    // this text; the action's first box says it, the others keep quiet.
    HanyoMessageModule::NoteFailureReason(reason);
    return reason;
}

QString OpenFailedMessage(const QString &reason, const QString &shownName, const QSqlError &e)
{
    return QStringLiteral("データベースの接続に失敗しました。") + reason + QChar(10) + QStringLiteral("（家計簿「") +
           shownName + QStringLiteral("」）") + QChar(10) + WayOut(e);
}

QString WayOut(const QSqlError &e)
{
    // A file that is whole but cannot be written or opened for now wants
    // the disk or its rights seen to, not a backup restored in its place.
    switch (primaryCode(e)) {
    case kBusy:
    case kLocked:
        return QStringLiteral("家計簿のファイルを使っているほかのプログラムを終了してから、もう一度開いてください。");
    case kFull:
        return QStringLiteral("ディスクの空きを作ってから、もう一度開いてください。");
    case kReadOnly:
    case kPerm:
        return QStringLiteral("家計簿のファイルとそのフォルダに読み書きできるかを確かめてから、もう一度開いてください。");
    default:
        return HanyoMessageModule::DamagedWayBack();
    }
}

bool Begin(const QSqlDatabase &db, Tx kind, QSqlError *failure)
{
    if (!db.isValid() || !db.isOpen()) {
        if (failure)
            *failure = db.lastError();
        return false;
    }
    if (InTransaction(db)) {
        if (failure)
            *failure = QSqlError(QString(), QStringLiteral("cannot start a transaction within a transaction"),
                                 QSqlError::TransactionError);
        return false;
    }
    QSqlQuery q(db);
    if (kind == Tx::Writes) {
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        // Only a file that may only be read is begun as a reader all the
        // same: its first write's refusal says what became of the file.
        // Another writer past the busy timeout has been waited for in full
        // already, and a reader's first write would wait the same again (or
        // be refused at once after a read); it, and any other failure (a
        // read of the file, the write of a new one's first page), is the
        // transaction's, said by the caller.
        if (primaryCode(q.lastError()) != kReadOnly) {
            if (failure)
                *failure = q.lastError();
            return false;
        }
    }
    if (q.exec(QStringLiteral("BEGIN")))
        return true;
    if (failure)
        *failure = q.lastError();
    return false;
}

bool Commit(const QSqlDatabase &db, QSqlError *failure)
{
    // QSqlDatabase::commit() hands its failure over without SQLite's code;
    // the statement keeps it, and ErrorText finds the words by it.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    if (failure)
        *failure = q.lastError();
    EndTransaction(db);
    return false;
}

sqlite3 *Handle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

bool InTransaction(const QSqlDatabase &db)
{
    sqlite3 *handle = Handle(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

void EndTransaction(const QSqlDatabase &db)
{
    if (InTransaction(db))
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

bool ReadBrokeOff(const QSqlQuery &q)
{
    return q.lastError().type() != QSqlError::NoError;
}

QString ReadSubject(const QSqlQuery &q)
{
    // What the tables hold, in the user's words.
    static const QHash<QString, QString> held{
        {QStringLiteral("sisan"), QStringLiteral("資産の口座")},
        {QStringLiteral("husai"), QStringLiteral("負債の口座")},
        {QStringLiteral("syueki"), QStringLiteral("収入の科目")},
        {QStringLiteral("hiyo"), QStringLiteral("費目")},
        {QStringLiteral("kamokugroup"), QStringLiteral("科目のグループ")},
        {QStringLiteral("tuka"), QStringLiteral("通貨")},
        {QStringLiteral("vededdata"), QStringLiteral("家計データ")},
        {QStringLiteral("siharaimisai"), QStringLiteral("支払未済データ")},
        {QStringLiteral("teiki"), QStringLiteral("定期の記帳")},
        {QStringLiteral("yokuaru"), QStringLiteral("いつもの記帳")},
        {QStringLiteral("yosan"), QStringLiteral("予算")},
        {QStringLiteral("diary"), QStringLiteral("日記")},
        {QStringLiteral("prefs"), QStringLiteral("設定")},
        {QStringLiteral("syukujitu"), QStringLiteral("祝日")},
        {QStringLiteral("kakeibolist"), QStringLiteral("家計簿の一覧")},
    };
    // The tables the statement itself reads (FROM and JOIN outside any
    // parentheses); a subquery's tables are read for each of their rows.
    const QString sql = q.lastQuery();
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z_0-9]*|[()]"));
    QStringList names;
    int depth = 0;
    bool tableNext = false;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString t = it.next().captured(0);
        if (t == QLatin1String("(")) {
            ++depth;
            tableNext = false;
            continue;
        }
        if (t == QLatin1String(")")) {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (tableNext) {
            const QString name = held.value(t.toLower());
            if (!name.isEmpty() && !names.contains(name))
                names << name;
            tableNext = false;
            continue;
        }
        tableNext = t.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 ||
                    t.compare(QLatin1String("JOIN"), Qt::CaseInsensitive) == 0;
    }
    return names.isEmpty() ? QString() : QStringLiteral("読み込めなかったもの：") + names.join(QStringLiteral("、"));
}

bool ReadToEnd(const QSqlQuery &q)
{
    if (!ReadBrokeOff(q))
        return true;
    const QString reason = ErrorText(q.lastError());
    if (reason == HanyoMessageModule::TotalOutOfRangeMessage()) {
        HanyoMessageModule::TotalOutOfRange();
    } else {
        const QString subject = ReadSubject(q);
        HanyoMessageModule::ReadBrokeOff(subject.isEmpty() ? reason : subject + QChar(13) + reason);
    }
    return false;
}

bool IsKakeiboFileName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^Kakeibo_[0-9]{4}$"));
    return form.match(name).hasMatch();
}

QString KakeiboDBFile(const QString &name)
{
    return QDir(QDir(TomekariApp::GetTomekariFolder()).filePath(name)).filePath(name + QStringLiteral(".sqlite"));
}

int BusyTimeoutMs = 5000;

QString BusyTimeoutOption()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(BusyTimeoutMs);
}

} // namespace operationDB
