// The commands of the book management window and the menu command that
// opens it.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>

#include "app/InstanceLock.h"
#include "app/KakeiboKanriWindow.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "core/DateModule.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/StartSettings.h"
#include "ui/main/MainOpeners.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainWindow.h"

namespace {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

const QString kOpenBook = QStringLiteral("現在開いている家計簿は削除できません。");
const QString kListUnread = QStringLiteral("家計簿の一覧を読み込めなかったため、一覧を表示できません。");

// Whether another running instance has the book of fileName open, or may
// have (its lock does not say which book it holds): said, with what did not
// happen, and the command goes no further. Its folder and its row stay as
// they are, so that the instance's next store finds its book.
bool openElsewhere(const QString &fileName, const QString &name, const QString &notDone)
{
    const QString locks = QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath();
    // The book's own writer's lock first: held there, the book is open
    // there, whatever the instances' locks say; a look at either that fails
    // counts as held, and is said with the system's reason.
    QString unlooked;
    bool noLocks = false;
    std::optional<QString> open;
    if (BookWriterLock::HeldByAnother(operationDB::KakeiboDBFile(fileName), &unlooked, &noLocks))
        open = fileName;
    else
        open = InstanceLock::bookOpenElsewhere(locks, fileName, &unlooked);
    if (!open)
        return false;
    const QString why =
        !unlooked.isEmpty()
            ? QStringLiteral("」は、ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（") +
                  unlooked + QStringLiteral("）、")
        : open->isEmpty() ? QStringLiteral("」は、ほかに起動しているトメカリで開いているかもしれないため、")
                          : QStringLiteral("」は、ほかに起動しているトメカリで開いているため、");
    // Where the book's disk takes no locks, no other copy's close changes
    // what the look finds.
    message(QStringLiteral("家計簿「") + name + why + notDone +
            (noLocks ? QStringLiteral(
                           "家計簿のファイルがあるディスクではファイルのロックが使えないため、確かめられません。") +
                           BookWriterLock::NoLocksWayOn() + QStringLiteral("。")
                     : QStringLiteral("そのトメカリで家計簿を閉じてから、もう一度お試しください。")));
    return true;
}

} // namespace

bool TomekariApp::_MKakeiboKanri_Action()
{
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();
    // A list that does not open or cannot be read is no window of books:
    // said once, and the window is not shown. Its commands open the list
    // themselves.
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    QString unread;
    w.MakeList(true, &unread);
    if (!unread.isEmpty()) {
        delete &w;
        HanyoMessageModule::CommandFailed(
            QStringLiteral("家計簿の一覧を読み込めなかったため、家計簿設定を開けませんでした。"), unread);
        return true;
    }
    w.showModal();
    return true;
}

bool KakeiboKanriWindow::passwordCheck(const QString &fileName)
{
    // Nothing is left of a book whose folder or file the user deleted: there
    // is no password to ask, and the command does what it says.
    if (operationDB::BookFileGone(fileName))
        return true;
    // Anything else at its path is looked at on a connection of its own, so
    // that the open book's stays on the open book whatever runs while the
    // password is asked (a quit, a session's end). A book that is not there
    // (a link that leads nowhere), holds no book or does not open was said
    // once by the look, and the command does not happen: its password
    // cannot be checked.
    const operationDB::OtherBook other(fileName);
    if (!other.isOpen())
        return false;
    // A book whose settings can't be read was said so once by the read, and
    // a password that could not be checked by the check: neither is a wrong
    // password.
    switch (PasswordModule::BookPassState(other.db())) {
    case PasswordModule::PassState::Unreadable:
        return false;
    case PasswordModule::PassState::Unprotected:
        return true;
    case PasswordModule::PassState::Protected:
        break;
    }
    PassDialog &d = PassDialog::instance();
    d.AskFor(other.connectionName());
    d.showModal();
    if (PasswordModule::IntOkPassWord == 1)
        return true;
    // A dialog ended by the program's end (a signal, the session's end) or
    // by every window closed was given no password: no wrong one is said.
    if (App.QuitRequested || PassDialog::closedByTheProgram())
        return false;
    if (PasswordModule::IntOkPassWord != PasswordModule::kPassNotChecked)
        message(QStringLiteral("パスワードが違います"));
    return false;
}

void KakeiboKanriWindow::deleteBtn_Action()
{
    SetSakujoFrag(true);
}
void KakeiboKanriWindow::hukugenBtn_Action()
{
    SetSakujoFrag(false);
}

void KakeiboKanriWindow::SetSakujoFrag(bool hide)
{
    const int r = SelectListBox->ListIndex();
    if (r < 0)
        return;
    if (SelectListBox->Cell(r, 2).compare(App.UserName, Qt::CaseInsensitive) == 0) {
        message(kOpenBook);
        return;
    }
    const QString name = SelectListBox->Cell(r, 4);
    const qint64 id = SelectListBox->Cell(r, 0).toLongLong();
    const QString notDone = QStringLiteral("家計簿「") + name +
                            (hide ? QStringLiteral("」を非表示にできませんでした。")
                                  : QStringLiteral("」をリストに表示できませんでした。"));
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    // A book another instance has open stays in its list; showing one again
    // takes nothing from it. Said before its password is asked.
    if (hide && openElsewhere(SelectListBox->Cell(r, 2), name, QStringLiteral("非表示にできませんでした。")))
        return;
    if (!passwordCheck(SelectListBox->Cell(r, 2)))
        return;
    if (hide && openElsewhere(SelectListBox->Cell(r, 2), name, QStringLiteral("非表示にできませんでした。")))
        return;
    if (QString unopened; !operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen()) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(notDone, unopened);
        return;
    }
    const DateValue now;
    QSqlQuery u(operationDB::AppDB);
    u.prepare(
        QStringLiteral("UPDATE KakeiboList SET KakeiboSakujoNitiji = ?, KakeiboSakujoFrag = ? WHERE KakeiboID = ?;"));
    u.addBindValue(DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now));
    u.addBindValue(hide ? 1 : 0);
    u.addBindValue(id);
    if (!u.exec()) {
        const QString reason = operationDB::ErrorText(u.lastError());
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(notDone, reason);
        return;
    }
    operationDB::CloseAppDB();
    QString unread;
    MakeList(true, &unread);
    const QString done =
        hide ? QStringLiteral("家計簿「") + name + QStringLiteral("」は、家計簿リストに表示されなくなりました。")
             : QString();
    // The change is stored: a list that cannot be shown again is said with
    // it, in the one box.
    if (!unread.isEmpty())
        HanyoMessageModule::MsgHanyoBox((done.isEmpty() ? QString() : done + QChar(10)) + kListUnread, QString(),
                                        unread, 440, 204);
    else if (hide)
        message(done);
}

void KakeiboKanriWindow::delPermBtn_Action()
{
    const int r = SelectListBox->ListIndex();
    if (r < 0)
        return;
    const QString name = SelectListBox->Cell(r, 4);
    const QString fileName = SelectListBox->Cell(r, 2);
    const qint64 id = SelectListBox->Cell(r, 0).toLongLong();
    const QString notDone = QStringLiteral("家計簿「") + name + QStringLiteral("」を削除できませんでした。");
    // What refuses the command refuses it before its question.
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    if (fileName.compare(App.UserName, Qt::CaseInsensitive) == 0) {
        message(kOpenBook);
        return;
    }
    if (openElsewhere(fileName, name, QStringLiteral("削除できませんでした。")))
        return;
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(
        2, QStringLiteral("　家計簿「") + name +
               QStringLiteral("」を完全に削除します。復元できなくなりますのでご注意ください。"));
    if (answer != 1)
        return;
    if (!passwordCheck(fileName))
        return;
    // Another copy may have opened it while the question was asked.
    if (openElsewhere(fileName, name, QStringLiteral("削除できませんでした。")))
        return;
    if (QString unopened; !operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen()) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(notDone, unopened);
        return;
    }
    {
        QSqlQuery d(operationDB::AppDB);
        d.prepare(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboID = ?;"));
        d.addBindValue(id);
        if (!d.exec()) {
            const QString reason = operationDB::ErrorText(d.lastError());
            operationDB::CloseAppDB();
            HanyoMessageModule::CommandFailed(notDone, reason);
            return;
        }
    }
    operationDB::CloseAppDB();
    const QFileInfo data(TomekariApp::GetTomekariFolder());
    // Only a folder of the book's own form is ever moved.
    const QFileInfo folder(QDir(data.absoluteFilePath()).filePath(fileName));
    const QString deleted = QStringLiteral("「") + name + QStringLiteral("」を削除しました。");
    QString done;
    if (!data.isDir()) {
        done = QStringLiteral("トメカリフォルダ取得できず、完全削除に失敗しました。家計簿リストからは削除しました。");
    } else if (operationDB::BookFileGone(fileName)) {
        // The book's file is gone already: what else its folder holds is
        // none of the book's, and only an empty folder goes with the row.
        if (!folder.exists() || QDir().rmdir(folder.absoluteFilePath()))
            done = deleted;
        else
            done = QStringLiteral("家計簿「") + name +
                   QStringLiteral("」を家計簿リストから削除しました。家計簿のファイルがないため、フォルダ「") +
                   fileName + QStringLiteral("」にあるほかのファイルはそのまま残しました。");
    } else if (!operationDB::IsKakeiboFileName(fileName) || !folder.isDir()) {
        done = QStringLiteral("家計簿フォルダ取得できず、完全削除に失敗しました。家計簿リストからは削除しました。");
    } else {
        App.MoveToTrash(folder.absoluteFilePath());
        if (QFileInfo::exists(folder.absoluteFilePath()))
            done = QStringLiteral("「") + fileName +
                   QStringLiteral("」の削除に失敗しました。家計簿リストからは削除しました。");
        else
            done = deleted;
    }
    // What was done is said once, with a list that cannot be shown again.
    QString unread;
    MakeList(true, &unread);
    if (unread.isEmpty())
        message(done);
    else
        HanyoMessageModule::MsgHanyoBox(done + QChar(10) + kListUnread, QString(), unread, 440, 204);
}

void KakeiboKanriWindow::KidouSetteiBtn_Action()
{
    const int r = SelectListBox->ListIndex();
    QString done;
    if (r >= 0) {
        const qint64 id = SelectListBox->Cell(r, 0).toLongLong();
        if (id == App.AppKidouKakeiboID && App.AppKidouji == 1) {
            App.AppKidouji = 0;
            done = QStringLiteral("トメカリ起動時に、自動的に開く家計簿の設定を解除しました。トメカリ起動時には家計簿"
                                  "選択リストが開きます。");
        } else {
            App.AppKidouji = 1;
            App.AppKidouKakeiboID = id;
            done = QStringLiteral("トメカリ起動時には、家計簿「") + SelectListBox->Cell(r, 4) +
                   QStringLiteral("」を自動的に開くようにしました。");
        }
        // What is said set is stored, whatever this run loaded.
        StartSettings::SetByUser();
    }
    // The rows go first, so that the mark moves and no row stays selected; a
    // list that cannot be shown again is said with what was set, in one box.
    SelectListBox->DeleteAllRows();
    QString unread;
    MakeList(true, &unread);
    if (!unread.isEmpty())
        HanyoMessageModule::MsgHanyoBox((done.isEmpty() ? QString() : done + QChar(10)) + kListUnread, QString(),
                                        unread, 440, 204);
    else if (!done.isEmpty())
        message(done);
}

void KakeiboKanriWindow::move(int step)
{
    const int i = SelectListBox->ListIndex();
    const int j = i + step;
    if (i < 0 || j < 0 || j >= SelectListBox->ListCount())
        return;
    const qint64 idI = SelectListBox->Cell(i, 0).toLongLong(), idJ = SelectListBox->Cell(j, 0).toLongLong();
    const qint64 junI = SelectListBox->Cell(i, 1).toLongLong(), junJ = SelectListBox->Cell(j, 1).toLongLong();
    // The two order numbers change together or not at all; a list that does
    // not open or take them is said once, and the list stays as it was.
    const QString notDone = QStringLiteral("家計簿の並び順を変更できませんでした。");
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    QString reason;
    QSqlDatabase &db = operationDB::AppDB;
    if (!operationDB::OpenAppDB(&reason) || !db.isOpen()) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(notDone, reason);
        return;
    }
    QSqlError notBegun;
    bool ok = operationDB::Begin(db, operationDB::Tx::Writes, &notBegun);
    if (!ok)
        reason = operationDB::ErrorText(notBegun);
    for (const auto &[id, junban] : {std::pair{idJ, junI}, std::pair{idI, junJ}}) {
        if (!ok)
            break;
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE KakeiboList SET KakeiboJunban = ? WHERE KakeiboID = ?;"));
        u.addBindValue(junban);
        u.addBindValue(id);
        if (!u.exec()) {
            reason = operationDB::ErrorText(u.lastError());
            ok = false;
            db.rollback();
        }
    }
    if (QSqlError failure; ok && !operationDB::Commit(db, &failure)) {
        reason = operationDB::ErrorText(failure);
        ok = false;
        db.rollback();
    }
    operationDB::CloseAppDB();
    if (!ok) {
        HanyoMessageModule::CommandFailed(notDone, reason);
        return;
    }
    QString unread;
    MakeList(true, &unread);
    if (!unread.isEmpty()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("家計簿の並び順を変更しました。") + QChar(10) + kListUnread,
                                        QString(), unread, 440, 204);
        return;
    }
    SelectListBox->setListIndex(j);
}

void KakeiboKanriWindow::BtnUp_Action()
{
    move(-1);
}
void KakeiboKanriWindow::BtnDown_Action()
{
    move(1);
}

// The public-holiday rules, shared by every book, in their own window.
void KakeiboKanriWindow::BtnSyukujitu_Action()
{
    if (const auto &open = MainOpeners::openers().openSyukujitu)
        open(this);
}
