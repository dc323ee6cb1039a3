// The application database: its file, its three tables and the two
// application settings that start-up needs before any book is open.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/DateValue.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/StartSettings.h"
#include "storage/SyukujituModule.h"
#include "storage/UnfinishedBook.h"
#include "storage/operationDB.h"
#include "storage/operationDBInternal.h"

namespace {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

const char *const kKakeiboListCreate =
    "CREATE TABLE KakeiboList (KakeiboID INTEGER, KakeiboFileName TEXT, KakeiboName TEXT, KakeiboJunban INTEGER, "
    "KakeiboTuikaNitiji TEXT, KakeiboLastOpenNitiji TEXT, KakeiboSakujoNitiji TEXT, KakeiboSakujoFrag INTEGER, "
    "KakeiboMemo TEXT, PRIMARY KEY(KakeiboID));";
const char *const kAppPrefsCreate =
    "CREATE TABLE AppPrefs (ID INTEGER, AppPrefKey TEXT, AppPrefValue TEXT, PRIMARY KEY(ID));";
const char *const kSyukujituCreate =
    "CREATE TABLE Syukujitu (ID INTEGER, Sitei INTEGER, Tuki INTEGER, Niti INTEGER, Dainan INTEGER, Youbi INTEGER, "
    "Nannohi TEXT, Kaisinen INTEGER, Syuryonen INTEGER, Hurikae INTEGER, PRIMARY KEY(ID));";

bool createTable(const char *sql)
{
    QSqlQuery q(operationDB::AppDB);
    if (q.exec(QString::fromLatin1(sql)))
        return true;
    message(QStringLiteral("アプリケーションのデータベースに表を作れませんでした。") + QChar(10) +
            operationDB::ErrorText(q.lastError()));
    return false;
}

// Opens the application database and connects it again, as the settings
// reader and writer do; true when the connection is up. When it is not, the
// box says what did not happen with the reason, once (the open's own box is
// not shown besides it).
bool openForSettings(const QString &what)
{
    // A first open that fails is tried once more before anything is said:
    // a box for an open that then came up would say a failure that was none.
    QString failure;
    if ((operationDB::OpenAppDB(&failure) && operationDB::AppDB.isOpen()) || operationDB::AppDB.open())
        return true;
    if (operationDB::AppDB.lastError().isValid())
        failure = operationDB::ErrorText(operationDB::AppDB.lastError());
    operationDB::CloseAppDB();
    HanyoMessageModule::MsgHanyoBox(what, QString(), failure, 440, 204);
    return false;
}

// The start settings read again from a list made anew (defined below).
void reloadStartSettings();

} // namespace

QString TomekariApp::GetAppPrefs()
{
    return QDir(GetTomekariFolder()).filePath(QStringLiteral("TomekariPrefs.sqlite"));
}

namespace operationDB {

namespace {

// SQLite's primary result code of a row a table's constraint refuses.
constexpr int kConstraint = 19;

// SQLite's result codes of a file that is no database or a damaged one.
bool isDamageCode(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("26") || code == QLatin1String("11");
}

// What a folder of the data folder gave the list made anew: a book to list
// (under the name its own settings keep, empty where it keeps none or it
// cannot be read; with the moment of its first save they keep, 14 digits,
// empty where none can be read), or why its book cannot be listed. A book
// whose file the system would not let the look read is listed all the same,
// `unlooked` saying why.
struct FoundBook {
    bool listed = false;
    QString name;
    QString made;
    QString why;
    QString unlooked;
};

// A stamp of 14 digits (yyyymmddhhmmss), as the list keeps its dates.
bool isStamp(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{14}$"));
    return form.match(text).hasMatch();
}

// Why a path that gives nothing to read leads nowhere: a link to nothing or
// a loop of links; empty where it is no link.
QString brokenLink(const QByteArray &path, int statError)
{
    if (statError == ELOOP)
        return QStringLiteral("リンクが循環していて、たどれません。");
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("リンクの先がありません（ドライブがつながっていないなど）。");
    return QString();
}

// What stands at a book's path in place of a file, as the user knows it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダ");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    if (S_ISREG(mode))
        return QStringLiteral("ファイル");
    return QStringLiteral("ファイルではないもの");
}

} // namespace

namespace detail {

QString notAFolderWords(mode_t mode)
{
    return QStringLiteral("家計簿のフォルダの場所にあるのは、フォルダではなく") + kindOf(mode) +
           QStringLiteral("です。");
}

} // namespace detail

namespace {

// Looks at the book of one folder of the data folder, making and writing
// nothing, and never waiting on what is no file: only a regular file is
// opened (a named pipe's open would wait for a writer for good), read-only,
// and only a book by its form is listed. A file the system will not let the
// look at, or read (no permission, a read error), or one whose form the look
// could not read (held by another program) is listed all the same, under the
// name the old list gives it or its folder's, with the system's reason for
// the box: the list never leaves out what may be the user's book, and its
// open says what it is once it can be read.
FoundBook lookAtBook(const QString &folder)
{
    FoundBook found;
    const QByteArray dir = QFile::encodeName(QDir(TomekariApp::GetTomekariFolder()).filePath(folder));
    const QString path = operationDB::KakeiboDBFile(folder);
    const QByteArray file = QFile::encodeName(path);
    const auto unlooked = [&found](const QString &reason) {
        found.listed = true;
        found.unlooked = reason;
        return found;
    };
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0) {
        const int error = errno;
        const QString link = brokenLink(dir, error);
        if (!link.isEmpty())
            found.why = QStringLiteral("フォルダへの") + link;
        else if (error != ENOENT)
            return unlooked(Platform::SystemErrorText(error));
        return found;
    }
    // A file of a book folder's name (a sync tool's conflict copy in the
    // folder's place) is no book folder: it is named, as the old list may
    // know it.
    if (!S_ISDIR(st.st_mode)) {
        found.why = detail::notAFolderWords(st.st_mode);
        return found;
    }
    // The book's path is looked at as every look at a book's path is.
    if (detail::lookAtPath(path, &st) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ELOOP)
            return unlooked(Platform::SystemErrorText(error));
        const QString link = brokenLink(file, error);
        found.why = link.isEmpty() ? QStringLiteral("家計簿のファイルがありません。")
                                   : QStringLiteral("家計簿のファイルへの") + link;
        return found;
    }
    if (!S_ISREG(st.st_mode)) {
        found.why = QStringLiteral("家計簿のファイルの場所にあるのは、ファイルではなく") + kindOf(st.st_mode) +
                    QStringLiteral("です。");
        return found;
    }
    if (st.st_size == 0) {
        found.why = QStringLiteral("家計簿のファイルは中身が空です。");
        return found;
    }
    // A file the system does not let this user read says so in its own
    // words, which the look's open would not give.
    if (const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
        ::close(fd);
    else
        return unlooked(Platform::SystemErrorText(errno));
    // The look writes nothing at the book's place, whatever journal mode
    // the file is in.
    QString failure;
    const std::optional<bool> book = operationDB::LookAtForm(
        path,
        [&found](const QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs WHERE PrefKey IN (?, 'SKD', 'SKT')"));
            q.addBindValue(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
            QHash<QString, QString> values;
            if (q.exec()) {
                while (q.next())
                    values.insert(q.value(0).toString(), q.value(1).toString());
                // Part of a key is no value: the folder's name stands in,
                // and the date is not known.
                if (operationDB::ReadBrokeOff(q))
                    values.clear();
            }
            found.name = values.value(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
            // The moment the book's settings were first saved: its making.
            const QString time = values.value(QStringLiteral("SKT"));
            const QString made =
                values.value(QStringLiteral("SKD")) + (time.isEmpty() ? QStringLiteral("000000") : time);
            if (isStamp(made))
                found.made = made;
        },
        &failure);
    if (!book)
        return unlooked(failure);
    found.listed = *book;
    if (!*book)
        found.why = QStringLiteral("家計簿のファイルではありません。");
    if (found.name.trimmed().isEmpty())
        found.name.clear();
    return found;
}

// What a table of the damaged file still gave: its rows in the order SQLite
// reads them, up to where the read broke off.
struct OldRows {
    QList<QVariantList> rows;
    bool whole = false;
};

OldRows readOld(const QString &file, const QString &sql, int columns)
{
    const QString connection = QStringLiteral("RemadeFrom");
    OldRows read;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(sql)) {
                while (q.next()) {
                    QVariantList row;
                    for (int c = 0; c < columns; ++c)
                        row << q.value(c);
                    read.rows << row;
                }
                read.whole = !operationDB::ReadBrokeOff(q);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return read;
}

// The books listed again: how many, whether every book found went in, and
// the reason of the write that failed; the book folders whose books could
// not be listed, each with why; the books listed without a look at their
// files, each with why; and the books whose date of making could not be
// read anywhere.
struct Relisted {
    int books = 0;
    bool whole = true;
    QString failure;
    QStringList left;
    QStringList unlooked;
    QStringList undated;
};

// The names the books found in the data folder are listed under again, by
// folder: each book's own name (what its file keeps), else the name the
// damaged list still gives it (a book that could never be written keeps
// none), else its folder name. Where two books claim one name (a copy
// restored by an older version keeps the name of the book it was copied
// from), the list's readable row decides: the book the old list names so
// keeps it, and the others take the name their rows give, else their
// folders; with no row to decide, the first folder keeps it. A name that is
// another book's folder name is never taken.
QHash<QString, QString> relistedNames(const QStringList &books, const QHash<QString, QString> &stored,
                                      const QHash<QString, QString> &listedAs)
{
    QHash<QString, QString> own, out;
    QHash<QString, QStringList> claims;
    for (const QString &folder : books) {
        QString name = stored.value(folder);
        if (name.isEmpty())
            name = listedAs.value(folder);
        own.insert(folder, name);
        if (!name.isEmpty() && !books.contains(name))
            claims[name] << folder;
    }
    QSet<QString> taken;
    QStringList second; // the books whose own name another book keeps
    for (const QString &folder : books) {
        const QString name = own.value(folder);
        const QStringList claimants = claims.value(name);
        if (claimants.isEmpty())
            continue;
        QString keeper = claimants.first();
        for (const QString &c : claimants)
            if (listedAs.value(c) == name) {
                keeper = c;
                break;
            }
        if (keeper == folder) {
            out.insert(folder, name);
            taken.insert(name);
        } else {
            second << folder;
        }
    }
    for (const QString &folder : books) {
        if (out.contains(folder))
            continue;
        QString name = second.contains(folder) ? listedAs.value(folder) : QString();
        if (name.isEmpty() || taken.contains(name) || claims.contains(name) || books.contains(name))
            name = folder;
        out.insert(folder, name);
        taken.insert(name);
    }
    return out;
}

// Lists again the books found in the data folder, in folder order, under
// the names relistedNames gives them; numbered by their folders. Each keeps
// the dates the damaged list's readable row gives it (its making and its
// last open); a book without one takes the moment its own settings were
// first saved as its making, else none, which the box says.
Relisted relistBooks(QSqlDatabase &db, const QString &aside)
{
    Relisted done;
    QHash<QString, QString> listedAs, madeAs, openedAs;
    for (const QVariantList &row :
         readOld(aside,
                 QStringLiteral("SELECT KakeiboFileName, KakeiboName, KakeiboTuikaNitiji, KakeiboLastOpenNitiji "
                                "FROM KakeiboList ORDER BY KakeiboID"),
                 4)
             .rows) {
        const QString folder = row.at(0).toString();
        if (!row.at(1).toString().trimmed().isEmpty())
            listedAs.insert(folder, row.at(1).toString());
        if (isStamp(row.at(2).toString()))
            madeAs.insert(folder, row.at(2).toString());
        if (isStamp(row.at(3).toString()))
            openedAs.insert(folder, row.at(3).toString());
    }
    // What is said of a folder starts with its name, and the book's the old
    // list gives it.
    const auto saidOf = [&listedAs](const QString &folder) {
        const QString known = listedAs.value(folder);
        return QStringLiteral("「") + folder + QStringLiteral("」") +
               (known.isEmpty() ? QString() : QStringLiteral("（家計簿「") + known + QStringLiteral("」）")) +
               QStringLiteral("：");
    };
    const QDir data(TomekariApp::GetTomekariFolder());
    QStringList books;
    QHash<QString, QString> stored, made;
    // Links to nothing are entries of the folder too: a book folder on a
    // drive not mounted is said, never passed over.
    for (const QString &folder : data.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // A book still marked was never whole: it is not listed again.
        if (!operationDB::IsKakeiboFileName(folder) || operationDB::IsUnfinishedBook(folder))
            continue;
        const FoundBook found = lookAtBook(folder);
        if (found.listed) {
            books << folder;
            stored.insert(folder, found.name);
            made.insert(folder, madeAs.value(folder, found.made));
            if (!found.unlooked.isEmpty())
                done.unlooked << saidOf(folder) + found.unlooked;
        } else if (!found.why.isEmpty()) {
            done.left << saidOf(folder) + found.why;
        }
    }
    const QHash<QString, QString> names = relistedNames(books, stored, listedAs);
    qint64 junban = 0;
    // Every book goes in or the list is not made: a list that leaves one
    // out, put in place, would take the book out of the user's reach.
    if (QSqlError failure; !operationDB::Begin(db, operationDB::Tx::Writes, &failure))
        return Relisted{0, false, operationDB::ErrorText(failure), {}, {}, {}};
    for (const QString &folder : std::as_const(books)) {
        const QString name = names.value(folder);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                                 "KakeiboTuikaNitiji, KakeiboLastOpenNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?);"));
        q.addBindValue(folder.mid(8).toLongLong());
        q.addBindValue(folder);
        q.addBindValue(operationDB::TextParam(name));
        q.addBindValue(QString::number(++junban));
        q.addBindValue(made.value(folder));
        q.addBindValue(openedAs.contains(folder) ? QVariant(openedAs.value(folder))
                                                 : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(QStringLiteral("0"));
        q.addBindValue(QStringLiteral(""));
        if (!q.exec()) {
            const QString reason = operationDB::ErrorText(q.lastError());
            q.finish();
            operationDB::EndTransaction(db);
            return Relisted{0, false, reason, {}, {}, {}};
        }
        // Named as the list now shows it.
        if (made.value(folder).isEmpty())
            done.undated << QStringLiteral("「") + folder + QStringLiteral("」") +
                                (name == folder ? QString()
                                                : QStringLiteral("（家計簿「") + name + QStringLiteral("」）"));
        ++done.books;
    }
    QSqlError failure;
    if (!operationDB::Commit(db, &failure))
        done = Relisted{0, false, operationDB::ErrorText(failure), {}, {}, {}};
    return done;
}

// Runs the inserts of rows into the new file as one write; false when it did
// not happen, with the reason in *reason and, in *byRows, whether the new
// table refused the rows themselves (rather than the disk the write).
bool insertRows(QSqlDatabase &db, const QString &clear, const QString &insert, const QList<QVariantList> &rows,
                QString *reason, bool *byRows)
{
    QSqlError failure;
    bool done = operationDB::Begin(db, operationDB::Tx::Writes, &failure);
    if (done && !clear.isEmpty()) {
        QSqlQuery q(db);
        done = q.exec(clear);
        if (!done)
            failure = q.lastError();
    }
    for (const QVariantList &row : rows) {
        if (!done)
            break;
        QSqlQuery q(db);
        q.prepare(insert);
        for (const QVariant &v : row)
            q.addBindValue(v);
        done = q.exec();
        if (!done)
            failure = q.lastError();
    }
    if (done)
        done = operationDB::Commit(db, &failure);
    else
        db.rollback();
    if (!done) {
        *reason = operationDB::ErrorText(failure);
        *byRows = (failure.nativeErrorCode().toInt() & 0xff) == kConstraint;
    }
    return done;
}

// The holiday rules and the application settings the damaged file still
// holds, carried into the new one: a table read whole replaces the new
// file's; of a table that broke off, the rows read before the break are
// kept (the holiday rules: those that are not among the default rules, which
// the new file has already). What they kept, for the box: Unwritten where the
// rows read could not be written into the new file, the first such write's
// reason in `failure`. A write the disk refused (rather than the new table
// the rows) is no row left out but the remake's failure, its reason in
// `refused`; nothing more is written after it.
struct CarriedOver {
    enum class Kept { All, Part, None, Unwritten };
    Kept rules = Kept::None;
    Kept settings = Kept::None;
    QString failure;
    QString refused;
};

const char *const kRuleColumns = "ID, Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, Hurikae";

CarriedOver carryOver(QSqlDatabase &db, const QString &aside)
{
    CarriedOver kept;
    // The rows written as one, and what came of it.
    const auto write = [&db, &kept](CarriedOver::Kept &k, CarriedOver::Kept done, const QString &clear,
                                    const QString &insert, const QList<QVariantList> &rows) {
        if (!kept.refused.isEmpty())
            return;
        QString reason;
        bool byRows = false;
        if (insertRows(db, clear, insert, rows, &reason, &byRows)) {
            k = done;
            return;
        }
        if (!byRows) {
            kept.refused = reason;
            return;
        }
        k = CarriedOver::Kept::Unwritten;
        if (kept.failure.isEmpty())
            kept.failure = reason;
    };
    const QString columns = QString::fromLatin1(kRuleColumns);
    const OldRows rules =
        readOld(aside, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Syukujitu ORDER BY ID"), 10);
    const QString insertRule =
        QStringLiteral("INSERT INTO Syukujitu (") + columns + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (rules.whole) {
        write(kept.rules, CarriedOver::Kept::All, QStringLiteral("DELETE FROM Syukujitu"), insertRule, rules.rows);
    } else if (!rules.rows.isEmpty()) {
        // The rules read are matched against the defaults by their content;
        // the others get new numbers after them.
        const OldRows defaults =
            readOld(db.databaseName(), QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Syukujitu"), 10);
        const auto content = [](const QVariantList &row) {
            QStringList parts;
            for (qsizetype c = 1; c < row.size(); ++c)
                parts << row.at(c).toString();
            return parts.join(u'\x1f');
        };
        QStringList known;
        for (const QVariantList &row : defaults.rows)
            known << content(row);
        QList<QVariantList> added;
        for (QVariantList row : rules.rows) {
            if (known.contains(content(row)))
                continue;
            row[0] = QVariant();
            added << row;
        }
        if (defaults.whole)
            write(kept.rules, CarriedOver::Kept::Part, QString(), insertRule, added);
    }
    const OldRows settings =
        readOld(aside, QStringLiteral("SELECT ID, AppPrefKey, AppPrefValue FROM AppPrefs ORDER BY ID"), 3);
    if (!settings.rows.isEmpty() || settings.whole)
        write(kept.settings, settings.whole ? CarriedOver::Kept::All : CarriedOver::Kept::Part,
              QStringLiteral("DELETE FROM AppPrefs"),
              QStringLiteral("INSERT INTO AppPrefs (ID, AppPrefKey, AppPrefValue) VALUES (?, ?, ?)"), settings.rows);
    return kept;
}

// The box of a list made anew: every book of the data folder is in it, and
// what of the rest was kept. A list made anew needs no way back.
QString remadeText(const QString &lead, const Relisted &books, const CarriedOver &kept, const QString &aside)
{
    QString t = lead;
    if (books.left.isEmpty()) {
        t += QStringLiteral("データフォルダにある家計簿は、すべて一覧に戻しました（") + QString::number(books.books) +
             QStringLiteral("冊）。");
    } else {
        t += QStringLiteral("データフォルダにある家計簿を一覧に戻しました（") + QString::number(books.books) +
             QStringLiteral("冊）。次のフォルダの家計簿は一覧に戻せませんでした。フォルダはそのまま残してあります。");
        for (const QString &folder : books.left)
            t += QChar(10) + folder;
        t += QChar(10);
    }
    // A book whose file could not be read is in the list all the same, under
    // the old list's name or its folder's; the user learns why, and what to
    // do, once.
    if (!books.unlooked.isEmpty()) {
        t += QStringLiteral("次の家計簿は、ファイルを読めなかったため、元の一覧にあった名前（ないときはフォルダの名前）"
                            "で一覧に戻しました。ファイルを読めるようにしてから（ファイルの読み取りの許可を戻す、"
                            "ディスクをつなぎ直すなど）開いてください。フォルダの名前で戻した家計簿は、読めるように"
                            "してから、もう一度「一覧を作り直す」を押すと、家計簿の名前に戻ります。");
        for (const QString &folder : books.unlooked)
            t += QChar(10) + folder;
        t += QChar(10);
    }
    if (!books.undated.isEmpty()) {
        t += QStringLiteral("次の家計簿は作成日を確かめられなかったため、作成日を空けてあります。");
        for (const QString &folder : books.undated)
            t += QChar(10) + folder;
        t += QChar(10);
    }
    // The list's own rows are not carried: what they alone kept is said.
    t += QStringLiteral("隠していた家計簿も表示される状態で戻り、一覧の並び順とメモは引き継いでいません。");
    const auto said = [](const QString &what, CarriedOver::Kept k, const QString &otherwise) {
        switch (k) {
        case CarriedOver::Kept::All:
            return what + QStringLiteral("は元のファイルから引き継ぎました。");
        case CarriedOver::Kept::Part:
            return what +
                   QStringLiteral("は元のファイルから途中までしか読めなかったため、読めた分だけを引き継ぎました。"
                                  "読めなかった分は") +
                   otherwise + QStringLiteral("になっています。");
        case CarriedOver::Kept::Unwritten:
            return what + QStringLiteral("は新しいファイルに書き込めなかったため引き継げず、") + otherwise +
                   QStringLiteral("になっています。");
        case CarriedOver::Kept::None:
            break;
        }
        return what + QStringLiteral("は元のファイルから読めなかったため引き継げず、") + otherwise +
               QStringLiteral("になっています。");
    };
    t += QChar(10) + said(QStringLiteral("祝日の設定"), kept.rules, QStringLiteral("最初からある祝日の設定"));
    t += QChar(10) + said(QStringLiteral("アプリケーションの設定"), kept.settings,
                          QStringLiteral("最初の設定（起動時に開く家計簿など）"));
    t += QChar(10) + QStringLiteral("元のファイルは「") + QFileInfo(aside).fileName() +
         QStringLiteral("」として残してあります。");
    // What a write into the new file met, once, after the words.
    if (!kept.failure.isEmpty())
        t += QChar(10) + kept.failure;
    return t;
}

// A list made anew from the damaged file: where the damaged file was kept,
// what came back, and why it could not be made.
struct Remade {
    QString aside;
    Relisted books;
    CarriedOver kept;
    QString failure;
    // The new list in place, what could not be made sure of after it: the
    // data folder's sync (its reason), the work folder's removal (the
    // folder's name and the reason).
    QString unsynced;
    QString workLeft;
    QString workLeftWhy;
};

// What the box of a list in place adds of what met it after it went in.
QString afterPlaced(const Remade &r)
{
    QString t;
    if (!r.unsynced.isEmpty())
        t += QChar(10) +
             QStringLiteral(
                 "ただし、一覧を置きかえたことをディスクに書き込めたか確かめられませんでした。作り直した一覧は"
                 "このまま使えますが、このあと電源が突然切れると、元の一覧に戻ることがあります。そのときは、"
                 "もう一度一覧を作り直してください。") +
             QChar(10) + r.unsynced;
    if (!r.workLeft.isEmpty())
        t += QChar(10) + QStringLiteral("作業用のフォルダ「") + r.workLeft +
             QStringLiteral(
                 "」を片付けられませんでした。一覧そのものは作り直したとおりです。このフォルダは、次に起動した"
                 "ときに片付けます。") +
             QChar(10) + r.workLeftWhy;
    return t;
}

// The name the damaged file is kept under, free in its folder.
QString asideName(const QString &file)
{
    const QString stamp = DateModule::Get8KetaFromDate(DateValue()) + DateModule::Get6KetaFromTime(DateValue());
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    return target;
}

// Makes the list anew from the damaged file `file`: the new list is built
// whole in a work folder of the data folder (the start removes one a kill
// left), the damaged file is kept under a name of its own (a second name of
// the same file, so that it never goes missing), and the new list takes its
// place in one rename. A kill at any step leaves the damaged list in place
// or the new one whole. AppDB is left open on the list in place.
Remade remakeFrom(const QString &file)
{
    Remade r;
    const QString data = QFileInfo(file).absolutePath();
    QTemporaryDir work(QDir(data).filePath(QStringLiteral(".restore-XXXXXX")));
    work.setAutoRemove(true);
    if (!work.isValid()) {
        r.failure = Platform::SystemErrorText(work.errorString());
        return r;
    }
    const QString built = QDir(work.path()).filePath(QFileInfo(file).fileName());
    {
        QSqlDatabase &db = ReplaceConnection(AppDB, AppDBConnectionName);
        db.setDatabaseName(built);
        db.setConnectOptions(BusyTimeoutOption());
        if (!db.open()) {
            r.failure = ErrorText(db.lastError());
            CloseAppDB();
            return r;
        }
        // A table that cannot be made is the remake's failure, said once by
        // its caller.
        HanyoMessageModule::HeldMessages held;
        const bool made = createTable(kKakeiboListCreate) && createTable(kAppPrefsCreate) &&
                          createTable(kSyukujituCreate) && SyukujituModule::makeDefaultSyukujitu();
        if (!made) {
            r.failure = held.held().isEmpty() ? ErrorText(db.lastError()) : held.firstText();
            CloseAppDB();
            return r;
        }
        // A write the disk refused while the new list is filled leaves the
        // damaged list in place, and its way back with it.
        r.books = relistBooks(db, file);
        if (r.books.whole)
            r.kept = carryOver(db, file);
        CloseAppDB();
        if (!r.books.whole || !r.kept.refused.isEmpty()) {
            r.failure = r.books.whole ? r.kept.refused : r.books.failure;
            return r;
        }
    }
    // The new list's name in the work folder is on the disk before it is
    // moved into place: its move is then the one change a power cut can undo.
    if (int error = 0; !Platform::SyncFolder(work.path(), &error)) {
        r.failure = QStringLiteral("作り直した一覧をディスクに書き込めたか確かめられませんでした。") + QChar(10) +
                    Platform::SystemErrorText(error);
        return r;
    }
    // The damaged file is kept before the new list replaces it; a journal
    // of the damaged file goes with it, never to roll the new list back.
    const QString aside = asideName(file);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0 &&
        !QFile::copy(file, aside)) {
        r.failure =
            QStringLiteral("「") + QFileInfo(file).fileName() + QStringLiteral("」を別の名前で残せませんでした。");
        return r;
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = file + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, aside + QLatin1String(suffix));
    }
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(file).constData()) != 0) {
        const int error = errno;
        r.failure = QStringLiteral("新しい一覧を「") + QFileInfo(file).fileName() +
                    QStringLiteral("」として置けませんでした。") + QChar(10) + Platform::SystemErrorText(error);
        QFile::remove(aside);
        return r;
    }
    r.aside = aside;
    // The new list is in place from here on: what the disk refuses after it
    // is said with it, never as a list not made.
    if (int error = 0; !Platform::SyncFolder(data, &error))
        r.unsynced = Platform::SystemErrorText(error);
    // The work folder holds nothing now; one that cannot be taken away is
    // taken by the next start.
    work.setAutoRemove(false);
    if (::rmdir(QFile::encodeName(work.path()).constData()) != 0) {
        const int error = errno;
        if (!(error == ENOTEMPTY && QDir(work.path()).removeRecursively())) {
            r.workLeft = QFileInfo(work.path()).fileName();
            r.workLeftWhy = Platform::SystemErrorText(error);
        }
    }
    QSqlDatabase &db = ReplaceConnection(AppDB, AppDBConnectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(BusyTimeoutOption());
    if (!db.open())
        r.failure = ErrorText(db.lastError());
    return r;
}

QString remakeFailedText()
{
    return QStringLiteral("家計簿の一覧を作り直せませんでした。");
}

QString &lastRemade()
{
    static QString text;
    return text;
}

} // namespace

bool OpenAppDB(QString *failure)
{
    if (failure)
        failure->clear();
    // A caller that serves a command of its own says the failure as that
    // command's; the others get the box of the connection here.
    const auto fail = [failure](const QString &reason) {
        if (failure)
            *failure = reason;
        else
            message(QStringLiteral("データベースの接続に失敗しました。") + reason);
        return false;
    };
    const QString file = TomekariApp::GetAppPrefs();
    const bool existed = QFileInfo::exists(file);
    QSqlDatabase *db = &ReplaceConnection(AppDB, AppDBConnectionName);
    db->setDatabaseName(file);
    db->setConnectOptions(BusyTimeoutOption());
    if (!db->open()) {
        return fail(ErrorText(db->lastError()));
    }
    QSqlQuery read(*db);
    QStringList present;
    bool readable = read.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (readable && read.next())
        present << read.value(0).toString();
    const QSqlError readError = read.lastError();
    read = QSqlQuery();
    if (readError.isValid() && !isDamageCode(readError)) {
        // Locked or unreadable for a passing reason: nothing is created
        // over a file that may be whole.
        db->close();
        return fail(ErrorText(readError));
    }
    // A file that is no database, or one without its list of books, is
    // damaged: it is moved aside, reported, made anew, and the books on disk
    // are listed again. A file without any table beside no book at all is
    // one whose making was cut short at the first start: it is made now, as
    // a new one.
    const bool noBookOnDisk =
        present.isEmpty() &&
        QDir(TomekariApp::GetTomekariFolder()).entryList({QStringLiteral("Kakeibo_*")}, QDir::Dirs).isEmpty();
    const bool damaged =
        readError.isValid() || (existed && !noBookOnDisk && !present.contains(QStringLiteral("KakeiboList")));
    if (damaged) {
        db->close();
        const QString reason = readError.isValid() ? ErrorText(readError)
                                                   : QStringLiteral("データのファイルに家計簿の一覧の表がありません");
        // What the damaged file still holds goes into the new one, and the
        // box says what came back; the damage itself is its reason.
        const Remade remade = remakeFrom(file);
        if (remade.aside.isEmpty()) {
            AppDB.close();
            // The damaged file stays, and the next start makes it anew.
            return fail(remade.failure.isEmpty()
                            ? reason
                            : reason + QChar(10) + remakeFailedText() + QChar(10) + remade.failure);
        }
        const QString remadeWords = remadeText(QStringLiteral("アプリケーションのデータベースが壊れていたため、") +
                                                   HanyoMessageModule::ListRemadeWords() + QStringLiteral("。"),
                                               remade.books, remade.kept, remade.aside) +
                                    afterPlaced(remade);
        // The new list is in place: an open of it that then failed is said
        // after what was made, never as a list not made.
        if (!AppDB.isOpen()) {
            AppDB.close();
            return fail(remadeWords + QChar(10) + QStringLiteral("作り直した一覧を開けませんでした。") +
                        remade.failure);
        }
        HanyoMessageModule::MsgHanyoBox(remadeWords, QString(), reason, 440, 204);
        return true;
    }
    if (!present.contains(QStringLiteral("KakeiboList")))
        createTable(kKakeiboListCreate);
    if (!present.contains(QStringLiteral("AppPrefs")))
        createTable(kAppPrefsCreate);
    if (!present.contains(QStringLiteral("Syukujitu")) && createTable(kSyukujituCreate))
        SyukujituModule::makeDefaultSyukujitu();
    return true;
}

void CloseAppDB()
{
    AppDB.close();
}

QString ListedBookName(const QString &fileName)
{
    const QString list = TomekariApp::GetAppPrefs();
    if (fileName.isEmpty() || !QFileInfo::exists(list))
        return QString();
    const QString connection = QStringLiteral("ListedBookName");
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(list);
        // Only a name for a box already on its way: a list held by another
        // program is not waited for.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.prepare(QStringLiteral("SELECT KakeiboName FROM KakeiboList WHERE KakeiboFileName = ?;"))) {
                q.addBindValue(fileName);
                if (q.exec() && q.next())
                    name = q.value(0).toString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return name.trimmed().isEmpty() ? QString() : name;
}

QString RemakeAppDB()
{
    AppDB.close();
    const QString file = TomekariApp::GetAppPrefs();
    const Remade remade = remakeFrom(file);
    if (remade.aside.isEmpty()) {
        // The damaged list is the one in place, open as before.
        QSqlDatabase &db = ReplaceConnection(AppDB, AppDBConnectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(BusyTimeoutOption());
        db.open();
        HanyoMessageModule::CommandFailed(
            remakeFailedText() + QChar(13) +
                QStringLiteral("一覧は作り直す前のまま、家計簿のファイルもそのまま残っています。ディスクの空きや書き込"
                               "みの状態を確かめてから、もう一度「一覧を作り直す」を押してください。"),
            remade.failure);
        return QString();
    }
    // The new list is in place whether or not it opens now: a list that
    // does not open is a read of it that failed, which its reader says
    // (AppDB is left closed, its lastError the open's).
    // What this run made of the damaged list's start book gives way to what
    // the list made anew holds.
    reloadStartSettings();
    lastRemade() = remadeText(HanyoMessageModule::ListRemadeWords() + QStringLiteral("。"), remade.books, remade.kept,
                              remade.aside) +
                   afterPlaced(remade);
    return remade.aside;
}

QString RemadeListText()
{
    return lastRemade();
}

} // namespace operationDB

namespace {

// The texts of the application settings as this run loaded them (none for a
// key the database did not hold), or as it stored them since: the quit writes
// only what changed in this run, never a start book another instance stored
// meanwhile. Empty until they were loaded from the data folder in use.
QHash<QString, std::optional<QString>> &appTextsLoaded()
{
    static QHash<QString, std::optional<QString>> texts;
    static QString file;
    if (file != TomekariApp::GetAppPrefs()) {
        file = TomekariApp::GetAppPrefs();
        texts.clear();
    }
    return texts;
}

// The start settings the user set in this run (StartSettings::SetByUser),
// for the data folder in use.
bool &startSetByUser()
{
    static bool set = false;
    static QString file;
    if (file != TomekariApp::GetAppPrefs()) {
        file = TomekariApp::GetAppPrefs();
        set = false;
    }
    return set;
}

// Reads the start mode and the start book from the list open on AppDB into
// App and into what the quit compares with; false where they could not be
// read (`mode` gets the lookup that failed).
bool readStartSettings(TomekariApp::AppLookup *failed)
{
    const TomekariApp::AppLookup mode = App.LookupAppPrefKobetu(QStringLiteral("AppKidouji"));
    const TomekariApp::AppLookup book =
        mode.failed() ? mode : App.LookupAppPrefKobetu(QStringLiteral("AppKidouKakeiboID"));
    if (book.failed()) {
        *failed = book;
        return false;
    }
    for (const auto &[key, l] :
         {std::pair{QStringLiteral("AppKidouji"), mode}, std::pair{QStringLiteral("AppKidouKakeiboID"), book}})
        appTextsLoaded().insert(key, l.found() ? std::optional<QString>(l.value) : std::nullopt);
    App.AppKidouji = static_cast<qint8>(TomekariApp::ValInt(mode.value));
    // The whole book ID: any ID the book list can hold names its own book.
    App.AppKidouKakeiboID = TomekariApp::ValInt(book.value);
    App.AppPrefsUnread = false;
    return true;
}

void reloadStartSettings()
{
    // The start judged the start book by the damaged list (a row it could
    // not find there gave up the start mode, a list it could not read left
    // the settings unread); the list made anew carried the settings, and
    // they are the start settings again. What the user set in this run
    // stays theirs.
    if (startSetByUser() || !operationDB::AppDB.isOpen())
        return;
    // A read that fails leaves the list's settings as they are at the quit.
    if (TomekariApp::AppLookup failed; !readStartSettings(&failed))
        App.AppPrefsUnread = true;
}

} // namespace

void StartSettings::SetByUser()
{
    // No longer as loaded: the store compares them with the list alone,
    // read in its own transaction.
    for (const QString &key : {QStringLiteral("AppKidouji"), QStringLiteral("AppKidouKakeiboID")})
        appTextsLoaded().remove(key);
    startSetByUser() = true;
}

void TomekariApp::LoadAppPrefs()
{
    appTextsLoaded().clear();
    startSetByUser() = false;
    if (!openForSettings(QStringLiteral("アプリケーションの設定を読み込めませんでした。")))
        return;
    // A start mode that cannot be read is no start mode left unset: it is
    // said once, and the start offers the chooser (the stored mode stays
    // as it is, for the next start that can read it).
    AppLookup failed;
    const bool read = readStartSettings(&failed);
    operationDB::CloseAppDB();
    if (!read) {
        AppKidouji = 0;
        AppKidouKakeiboID = 0;
        AppPrefsUnread = true;
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("アプリケーションの設定を読み込めませんでした。"), QString(),
                                        failed.reason, 440, 204);
    }
}

namespace {

// Whether every row of an application setting holds text (none at all does
// not); false with the reason where the rows cannot be read.
bool appPrefHolds(const QString &key, const QString &text, bool *holds, QString *reason)
{
    QSqlQuery q(operationDB::AppDB);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT AppPrefValue FROM AppPrefs WHERE AppPrefKey = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        *reason = operationDB::ErrorText(q.lastError());
        return false;
    }
    bool any = false, same = true;
    while (q.next()) {
        any = true;
        same = same && q.value(0).toString() == text;
    }
    if (operationDB::ReadBrokeOff(q)) {
        *reason = operationDB::ErrorText(q.lastError());
        return false;
    }
    *holds = any && same;
    return true;
}

} // namespace

void TomekariApp::SaveAppPrefs(bool onlyChanged)
{
    if (!openForSettings(QStringLiteral("アプリケーションの設定を保存できませんでした。")))
        return;
    {
        PrefSave save(PrefSave::Table::App);
        // With onlyChanged a key is written only where it changed in this
        // run and the list does not hold its text already; a key that cannot
        // be read fails the save.
        QHash<QString, std::optional<QString>> &loaded = appTextsLoaded();
        QHash<QString, QString> texts;
        const auto put = [&](const QString &key, const QString &text) {
            texts.insert(key, text);
            if (const auto it = loaded.constFind(key); onlyChanged && it != loaded.cend() && *it && **it == text)
                return;
            bool holds = false;
            if (QString unread; onlyChanged && !appPrefHolds(key, text, &holds, &unread))
                save.fail(unread);
            else if (!holds)
                SaveAppPrefKobetu(key, text);
        };
        put(QStringLiteral("AppKidouji"), QString::number(AppKidouji));
        put(QStringLiteral("AppKidouKakeiboID"), QString::number(AppKidouKakeiboID));
        // The values stored now are the user's, whatever the start read.
        if (save.finish()) {
            AppPrefsUnread = false;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                loaded.insert(it.key(), it.value());
        }
    }
    operationDB::CloseAppDB();
}
