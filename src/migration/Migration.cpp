// The migration run: confirmation, temporary data folder, one book per old
// user folder, the rename into place and the closing summary.
#include "migration/Migration.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "core/DateModule.h"
#include "migration/LegacyPaths.h"
#include "migration/LegacyPrefs.h"
#include "platform/Messages.h"
#include "platform/TextCut.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace Migration {

void Report::add(const QString &user, const QString &problem)
{
    if (users_.isEmpty() || users_.last().first != user)
        users_.append({user, QStringList()});
    users_.last().second.append(problem);
}

void Report::renamed(const QString &folder, const QString &book)
{
    renamed_.append({folder, book});
}

void Report::readTwoWays(const QString &bytes, const QString &taken, const QString &other)
{
    twoWays_ << QStringLiteral("・フォルダ（%1）は「%2」とも「%3」とも読めます。「%2」として移行しました。")
                    .arg(bytes, taken, other);
}

QString Report::summary() const
{
    constexpr int shown = 5;
    QStringList lines;
    if (!twoWays_.isEmpty()) {
        lines << QStringLiteral("名前を二通りに読めるフォルダがあったため、一方の読み方で移行しました。");
        lines << twoWays_;
    }
    if (!renamed_.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("同じ名前のフォルダがあったため、別の名前で移行した家計簿があります。");
        for (const auto &[folder, book] : renamed_)
            lines << QStringLiteral("・フォルダ%1は「%2」という名前で移行しました。").arg(folder, book);
    }
    if (users_.isEmpty())
        return lines.join(u'\n');
    if (!lines.isEmpty())
        lines << QString();
    lines << QStringLiteral("移行できなかったデータがあります。");
    for (const auto &[user, problems] : users_) {
        lines << QString();
        lines << (user.isEmpty() ? QStringLiteral("全体") : QStringLiteral("「%1」").arg(user));
        for (int i = 0; i < problems.size() && i < shown; ++i)
            lines << QStringLiteral("・") + problems.at(i);
        if (problems.size() > shown)
            lines << QStringLiteral("ほか %1 件").arg(problems.size() - shown);
    }
    return lines.join(u'\n');
}

namespace {

// A run's work folder: QTemporaryDir puts six letters or digits after it.
QString workFolderPrefix()
{
    return QStringLiteral("Tomekari-migration-");
}

// The book name for an old user folder. The book menu opens books by name,
// so every book needs one of its own: a folder whose name a book has already
// (one written in UTF-8 and one in CP932 read alike) gets "name (2)",
// "name (3)" ..., cut to the length allowed for a book's name, and never the
// name of another folder, whose book takes it later.
QString bookName(const QString &folder, const QSet<QString> &given, const QSet<QString> &folders)
{
    if (!given.contains(folder))
        return folder;
    for (qint64 n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString name = Platform::leftChars(folder, TomekariApp::kLongestKakeiboName - suffix.size()) + suffix;
        if (!given.contains(name) && !folders.contains(name))
            return name;
    }
}

// How the summary tells a folder named in CP932 from one of the same text:
// a name written with other codes than its text's own (the NEC-selected
// extension codes for the IBM ones) is given by its bytes as well.
QString writtenIn(const LegacyPaths::FolderItem &item)
{
    if (!item.cp932Name)
        return QString();
    if (item.ownCodes)
        return QStringLiteral("（名前が Shift_JIS で書かれたもの）");
    return QStringLiteral("（名前が Shift_JIS で書かれたもの：%1）").arg(LegacyPaths::bytesWrittenOut(item.raw));
}

void okBox(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

void closeConnections()
{
    if (operationDB::VededDB.isOpen())
        operationDB::CloseKakeiboDB();
    if (operationDB::AppDB.isOpen())
        operationDB::CloseAppDB();
}

// A fatal stop: nothing of the run stays, so the next start offers the
// migration again.
Outcome fail(QTemporaryDir *tmp, const QString &why)
{
    closeConnections();
    App.UserName.clear();
    TomekariApp::SetTomekariFolderOverride(QString());
    LegacyPaths::setUserFolderPath(QString(), QString());
    LegacyPaths::setLinkFolder(QString());
    if (tmp)
        QDir(tmp->path()).removeRecursively();
    okBox(QStringLiteral("以前のバージョンのデータを移行できませんでした。") + QChar(13) + why + QChar(13) +
          QStringLiteral("次回の起動時に、もう一度移行を行います。"));
    return Outcome::Failed;
}

std::function<void()> &beforePlacing()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetBeforePlacingHook(std::function<void()> hook)
{
    beforePlacing() = std::move(hook);
}

Outcome ConvFromTextToDB(const Hooks &hooks)
{
    const QString question =
        QStringLiteral("移行処理を実施します。この処理には数分程度かかる場合もあります。") + QChar(13) +
        QStringLiteral("処理開始後は画面が固まったかのように見えますが、処理自体は進んでいますのでしばらくお待ちいた"
                       "だければと思います。");
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return Outcome::Refused;

    // The data folder is built beside its final place and renamed at the end,
    // so a run that stops half-way leaves no data folder behind.
    const QString target = TomekariApp::GetTomekariFolder();
    const QString parent = QFileInfo(target).absolutePath();
    QDir().mkpath(parent);
    QTemporaryDir tmp(QDir(parent).filePath(workFolderPrefix() + QStringLiteral("XXXXXX")));
    if (!tmp.isValid())
        return fail(nullptr, QStringLiteral("作業用のフォルダを作成できませんでした。"));
    tmp.setAutoRemove(false);
    TomekariApp::SetTomekariFolderOverride(tmp.path());

    const DateValue started = DateValue::fromQDateTime(QDateTime::currentDateTime());
    const QString stamp = DateModule::Get8KetaFromDate(started) + DateModule::Get6KetaFromTime(started);
    Report report;

    if (!LegacyPrefs::LoadAppPrefs_old())
        report.add(QString(), QStringLiteral("Tomekari Preferences：起動時の設定を最後まで読み込めませんでした。"));
    App.SaveAppPrefs();
    if (!QFileInfo(TomekariApp::GetAppPrefs()).isFile())
        return fail(&tmp, QStringLiteral("アプリケーションのデータベースを作成できませんでした。"));

    // Old folders whose names are CP932 bytes are reached through links kept
    // in the work folder, which are taken out again before it is put in place.
    const QString links = QDir(tmp.path()).filePath(QStringLiteral(".old-names"));
    LegacyPaths::setLinkFolder(links);
    const QList<LegacyPaths::FolderItem> items = LegacyPaths::folderItems(LegacyPaths::oldDataFolder());
    // The names given to books so far, which are all the names of the run's
    // book list (it starts empty), and the folders' own names, kept for their
    // folders.
    QSet<QString> given, folders;
    for (const LegacyPaths::FolderItem &item : items)
        if (item.isDir && item.readable())
            folders.insert(item.name);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isDir)
            continue;
        const QString &user = items.at(i).name;
        if (!items.at(i).readable()) {
            report.add(user, QStringLiteral("フォルダの名前を読み取れないため、移行しませんでした。"));
            continue;
        }
        // Taken even by a book that fails, so that no two folders report
        // under one name.
        const QString name = bookName(user, given, folders);
        given.insert(name);
        LegacyPaths::setUserFolderPath(user, items.at(i).path);
        const QString fileName = hooks.makeKakeiboFileName ? hooks.makeKakeiboFileName() : QString();
        if (fileName.isEmpty()) {
            report.add(name, QStringLiteral("家計簿の番号を割り当てられなかったため、移行しませんでした。"));
            continue;
        }
        App.UserName = fileName;
        const QString bookFolder = QDir(tmp.path()).filePath(fileName);
        if (!operationDB::OpenKakeiboDB(fileName)) {
            report.add(name, QStringLiteral("家計簿を作成できなかったため、移行しませんでした。"));
            closeConnections();
            QDir(bookFolder).removeRecursively();
            App.UserName.clear();
            continue;
        }
        // Each user starts from the factory settings, never from the last
        // user's.
        App.ShokikaProperties();
        UserRun run;
        run.user = user;
        run.name = name;
        run.stamp = stamp;
        run.hooks = &hooks;
        run.report = &report;
        QSqlError notBegun;
        bool ok = operationDB::Begin(operationDB::VededDB, operationDB::Tx::Writes, &notBegun);
        if (!ok)
            run.dbError = operationDB::ErrorText(notBegun);
        ok = ok && MigrateUser(run);
        if (QSqlError failure; ok && !operationDB::Commit(operationDB::VededDB, &failure)) {
            ok = false;
            run.dbError = operationDB::ErrorText(failure);
        }
        if (!ok)
            operationDB::VededDB.rollback();
        operationDB::CloseKakeiboDB();
        if (ok && hooks.addToKakeiboList && !hooks.addToKakeiboList(fileName, name, i + 1, started)) {
            ok = false;
            run.dbError = QStringLiteral("家計簿の一覧に登録できませんでした。");
        }
        if (!ok) {
            report.add(name, QStringLiteral("この利用者のデータは移行しませんでした。") + run.dbError);
            QDir(bookFolder).removeRecursively();
        } else if (name != user) {
            report.renamed(QStringLiteral("「%1」").arg(user) + writtenIn(items.at(i)), name);
        }
        if (ok && !items.at(i).otherReading.isEmpty())
            report.readTwoWays(LegacyPaths::bytesWrittenOut(items.at(i).raw), user, items.at(i).otherReading);
        App.UserName.clear();
    }

    closeConnections();
    TomekariApp::SetTomekariFolderOverride(QString());
    LegacyPaths::setUserFolderPath(QString(), QString());
    LegacyPaths::setLinkFolder(QString());
    QDir(links).removeRecursively(); // removes the links, never what they lead to
    if (beforePlacing())
        beforePlacing()();
    if (!QDir().rename(tmp.path(), target)) {
        // Another instance started at the same moment migrated the same old
        // data and put its folder in place first. A run's folder is put in
        // place only once the run has ended, so its books are all there and
        // listed: this run's copy goes and the start goes on with them.
        if (QFileInfo(target).isDir()) {
            QDir(tmp.path()).removeRecursively();
            okBox(QStringLiteral("以前のバージョンのデータは、同時に起動した別のトメカリが移行しました。") + QChar(13) +
                  QStringLiteral("そちらで移行された家計簿を使います。"));
            return Outcome::Migrated;
        }
        return fail(&tmp, QStringLiteral("データフォルダを作成できませんでした。"));
    }
    if (!report.isEmpty())
        okBox(report.summary());
    return Outcome::Migrated;
}

QStringList RemoveLeftoverWorkFolders()
{
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(workFolderPrefix() + QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir parent(QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath());
    QStringList kept;
    for (const QFileInfo &info :
         parent.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!name.match(info.fileName()).hasMatch())
            continue;
        // Links inside are removed as links: they may lead into the old data.
        if (!QDir(info.filePath()).removeRecursively())
            kept << info.filePath();
    }
    return kept;
}

} // namespace Migration
