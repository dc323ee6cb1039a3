// Naming a new book and renaming the open one.
#include <QSqlQuery>
#include <QVariant>

#include "platform/Beep.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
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

    // A list that cannot be read is said once, as the new book's failure.
    const QString notMade = QStringLiteral("新しい家計簿を作成できませんでした。") + QChar(10) +
                            QStringLiteral("家計簿の一覧を読み込めませんでした。");
    bool unread = false;
    QString why;
    if (!CheckKakeiboName(name, &unread, &why)) {
        if (unread && failed)
            *failed = true;
        if (unread)
            HanyoMessageModule::CommandFailed(notMade, why);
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
        HanyoMessageModule::CommandFailed(notMade, file.failed() ? file.reason : order.reason);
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
    QString reason;
    if (!AddToKakeiboList(fileName, name, junban, DateValue(), QString(), &reason)) {
        // A list that would not take the book (a full disk, say) or did not
        // open: nothing was made, and the caller goes no further.
        HanyoMessageModule::CommandFailed(QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。") +
                                              QChar(10) + QStringLiteral("新規作成を中止します。"),
                                          reason);
        if (failed)
            *failed = true;
        return QString();
    }
    return fileName;
}

bool TomekariApp::DoChangeName()
{
    const QString name = AllPurposeAnswerWindow::Ask(QStringLiteral("家計簿名の変更"),
                                                     QStringLiteral("新しい名前を入力してください。"), KakeiboName);
    if (name.isEmpty())
        return false;

    // A list that does not open, cannot be read or does not take the name
    // is said once, as the rename that did not happen.
    const auto notRenamed = [](const QString &reason) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(QStringLiteral("家計簿の名前を変更できませんでした。"), reason);
        return false;
    };
    if (QString unopened; !operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen())
        return notRenamed(unopened);
    {
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("SELECT KakeiboID FROM KakeiboList WHERE KakeiboName = ?;"));
        q.addBindValue(operationDB::TextParam(name));
        if (!q.exec())
            return notRenamed(operationDB::ErrorText(q.lastError()));
        const bool taken = q.next();
        // A read that failed is no free name.
        if (!taken && operationDB::ReadBrokeOff(q))
            return notRenamed(operationDB::ErrorText(q.lastError()));
        q.finish();
        if (taken) {
            operationDB::CloseAppDB();
            message(QStringLiteral("「") + name + QStringLiteral("」はすでに使われています。") + QChar(10) +
                    QStringLiteral("変更を中止します。"));
            return false;
        }
    }
    {
        QSqlQuery u(operationDB::AppDB);
        u.prepare(QStringLiteral("UPDATE KakeiboList SET KakeiboName = ? WHERE KakeiboFileName = ?;"));
        u.addBindValue(operationDB::TextParam(name));
        u.addBindValue(UserName);
        if (!u.exec())
            return notRenamed(operationDB::ErrorText(u.lastError()));
    }
    operationDB::CloseAppDB();
    KakeiboName = name;
    {
        // The book's own note of its name serves only a list made anew; one
        // that cannot be stored now is stored by the next login, which finds
        // it differing from the list.
        HanyoMessageModule::HeldMessages quiet;
        SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
    }
    if (MainWindow *mw = MainWindow::current()) {
        mw->setWindowTitle(MainModule::StrMainTitle());
        if (Kit::MenuItem *item = WindowModule::mWin(0))
            item->setText(mw->windowTitle());
    }
    WindowModule::RemakeWinMenu(nullptr);
    MakeSelectKakeiboMenu();
    return true;
}
