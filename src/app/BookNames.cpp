// Naming a new book and renaming the open one.
#include <QSqlQuery>
#include <QVariant>

#include "app/NewBook.h"
#include "platform/Beep.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/MainModule.h"
#include "storage/operationDB.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainWindow.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

constexpr qsizetype kLongestName = TomekariApp::kLongestKakeiboName;
} // namespace

QString TomekariApp::DoAddUser(bool *failed)
{
    if (failed)
        *failed = false;
    const QString question = QStringLiteral("　新しい家計簿を作成します。") + QChar(13) +
                             QStringLiteral("　作成する家計簿の名前を入力してください。") + QChar(10) +
                             QStringLiteral("　（家計簿の名前は後で変更することができます。）");
    const QString name = AllPurposeAnswerWindow::Ask(QStringLiteral("新規作成"), question);

    // A list that cannot be read is said once, as the new book's failure
    // (in the making's one box, where it says one).
    const QString notMade = QStringLiteral("新しい家計簿を作成できませんでした。") + QChar(10) +
                            QStringLiteral("家計簿の一覧を読み込めませんでした。");
    bool unread = false;
    QString why;
    if (!CheckKakeiboName(name, &unread, &why)) {
        if (unread && failed)
            *failed = true;
        if (unread)
            NewBook::SayNotMade(why, notMade);
        if (!name.isEmpty() && !unread)
            message(QStringLiteral("「") + name + QStringLiteral("」はすでに使われています。") + QChar(10) +
                    QStringLiteral("新規作成を中止します。"));
        return QString();
    }
    // Characters, not UTF-16 units: a name of 64 kanji or emoji is fine.
    if (name.toUcs4().size() > kLongestName) {
        Platform::beep();
        message(QStringLiteral("長いです…64文字以内でお願いしたいです…"));
        return QString();
    }
    // A number or an order that cannot be read is no free one: nothing is
    // made, and the list's failure is said once as the new book's.
    const AppLookup file = LookupKakeiboFileName();
    const AppLookup order = file.found() ? LookupKakeiboMaxJunban() : AppLookup();
    if (file.failed() || order.failed()) {
        NewBook::SayNotMade(file.failed() ? file.reason : order.reason, notMade);
        if (failed)
            *failed = true;
        return QString();
    }
    if (!file.found() || !order.found()) {
        message(QStringLiteral("新しい家計簿の番号を取得できませんでした。") + QChar(10) +
                QStringLiteral("新規作成を中止します。"));
        return QString();
    }
    const QString fileName = file.value;
    const qint64 junban = order.number;
    // The folder is marked before the book is listed: a book listed before it
    // is whole is known as such at the next start, and taken out.
    QString reason;
    if (!NewBook::MarkUnfinished(fileName, name, &reason)) {
        NewBook::SayNotMade(reason, NewBook::NotMadeMessage() + QChar(10) +
                                        QStringLiteral("家計簿のフォルダを作成できませんでした。"));
        if (failed)
            *failed = true;
        return QString();
    }
    if (!AddToKakeiboList(fileName, name, junban, DateValue(), QString(), &reason)) {
        NewBook::DropUnlisted(fileName);
        // A list that would not take the book (a full disk, say) or did not
        // open: nothing was made, and the caller goes no further.
        NewBook::SayNotMade(reason, QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。") + QChar(10) +
                                        QStringLiteral("新規作成を中止します。"));
        if (failed)
            *failed = true;
        return QString();
    }
    return fileName;
}

bool TomekariApp::DoChangeName()
{
    // A book another running copy writes is named there: refused before the
    // name is asked.
    if (BookWriterLock::RefusesWrite(QStringLiteral("家計簿の名前を変更できませんでした。")))
        return false;
    const QString name = AllPurposeAnswerWindow::Ask(QStringLiteral("家計簿名の変更"),
                                                     QStringLiteral("新しい名前を入力してください。"), KakeiboName);
    if (name.isEmpty())
        return false;
    const QString notDone = QStringLiteral("家計簿の名前を変更できませんでした。");

    // A list that does not open is said as this command's failure.
    if (QString reason; !operationDB::OpenAppDB(&reason) || !operationDB::AppDB.isOpen()) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(notDone, reason);
        return false;
    }
    {
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("SELECT KakeiboID FROM KakeiboList WHERE KakeiboName = ?;"));
        q.addBindValue(operationDB::TextParam(name));
        const bool ran = q.exec();
        const bool taken = ran && q.next();
        // A list that could not be read is no free name.
        if (!ran || (!taken && operationDB::ReadBrokeOff(q))) {
            HanyoMessageModule::CommandFailed(notDone, operationDB::ErrorText(q.lastError()));
            operationDB::CloseAppDB();
            return false;
        }
        if (taken) {
            q.finish();
            message(QStringLiteral("「") + name + QStringLiteral("」はすでに使われています。") + QChar(10) +
                    QStringLiteral("変更を中止します。"));
            operationDB::CloseAppDB();
            return false;
        }
    }
    // The name lives in the book's settings and in the list of books: the
    // book's store stays open until the list has the name, and the list gets
    // its old name back when the book's commit fails, so that the two never
    // disagree.
    const auto fail = [&](const QString &reason) {
        operationDB::EndTransaction(operationDB::VededDB);
        HanyoMessageModule::CommandFailed(notDone, reason);
        operationDB::CloseAppDB();
        return false;
    };
    if (QSqlError failure; !operationDB::Begin(operationDB::VededDB, operationDB::Tx::Writes, &failure))
        return fail(operationDB::ErrorText(failure));
    {
        HanyoMessageModule::HeldMessages held;
        bool stored = false;
        {
            PrefSave save(PrefSave::Table::Book);
            SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
            stored = save.finish();
        }
        if (!stored)
            return fail(held.held().isEmpty() ? QString() : held.held().first().explanation);
    }
    const auto rename = [this](const QString &to, QSqlError *failure) {
        QSqlQuery u(operationDB::AppDB);
        u.prepare(QStringLiteral("UPDATE KakeiboList SET KakeiboName = ? WHERE KakeiboFileName = ?;"));
        u.addBindValue(operationDB::TextParam(to));
        u.addBindValue(UserName);
        if (u.exec())
            return true;
        *failure = u.lastError();
        return false;
    };
    QSqlError failure;
    if (!rename(name, &failure))
        return fail(operationDB::ErrorText(failure));
    if (!operationDB::Commit(operationDB::VededDB, &failure)) {
        QSqlError ignored;
        rename(KakeiboName, &ignored);
        return fail(operationDB::ErrorText(failure));
    }
    KakeiboName = name;
    if (MainWindow *mw = MainWindow::current()) {
        mw->setWindowTitle(MainModule::StrMainTitle());
        if (Kit::MenuItem *item = WindowModule::mWin(0))
            item->setText(mw->windowTitle());
    }
    WindowModule::RemakeWinMenu(nullptr);
    MakeSelectKakeiboMenu();
    operationDB::CloseAppDB();
    return true;
}
