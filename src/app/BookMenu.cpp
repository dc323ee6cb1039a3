#include "app/BookMenu.h"

#include <QSqlQuery>
#include <QVariant>

#include "app/NewBook.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/UnfinishedBook.h"
#include "storage/operationDB.h"
#include "ui/kit/Menus.h"

namespace BookMenu {
QStringList MSelectedKakeibo{QStringLiteral("---")};

QString caption(qsizetype i)
{
    if (const Kit::MenuItem *item = Kit::MenuModel::instance().item(QStringLiteral("MSelectedKakeibo"), int(i)))
        return item->text();
    return (i >= 0 && i < MSelectedKakeibo.size()) ? MSelectedKakeibo.at(i) : QString();
}

bool OpensAgain()
{
    if (App.UserName.isEmpty() || !operationDB::VededDB.isOpen())
        return false;
    return BookWriterLock::HeldElsewhere() || (operationDB::OpenedReadOnly() && !operationDB::ReadOnlyBookMoved());
}

void EnableItems()
{
    Kit::MenuModel &m = Kit::menus();
    const bool again = OpensAgain();
    for (qint64 i = 0; i < App.NumsOfKakeibo; ++i) {
        Kit::MenuItem *it = m.item(QStringLiteral("MSelectedKakeibo"), int(i));
        if (!it)
            continue;
        const bool open = it->text() == App.KakeiboName;
        it->setChecked(open);
        it->setEnabled(!open || again);
    }
}

namespace {
// Puts the captions into the menu bar's book items, when the bar has them:
// item 0 stays, the others are made and removed to match.
void applyToMenuBar()
{
    Kit::MenuModel &m = Kit::MenuModel::instance();
    const QString name = QStringLiteral("MSelectedKakeibo");
    const QList<Kit::MenuItem *> items = m.arrayItems(name);
    if (items.isEmpty())
        return;
    for (Kit::MenuItem *item : items)
        if (item->index() > 0)
            m.removeItem(item);
    if (Kit::MenuItem *first = m.item(name, 0))
        first->setText(MSelectedKakeibo.value(0));
    for (qsizetype i = 1; i < MSelectedKakeibo.size(); ++i)
        m.appendArrayItem(name, MSelectedKakeibo.at(i), int(i));
}
} // namespace
} // namespace BookMenu

void TomekariApp::MakeSelectKakeiboMenu()
{
    // A new book's login leaves the menu to the making, which builds it once
    // the book is whole (NewBook::FillNewBook): the book is offered from
    // then on, and not before, while it still carries its mark.
    if (NewBook::MakingBook::active())
        return;
    // The shown books in their order, read whole or not at all; the list's
    // reason when it does not open or its read fails.
    QString reason;
    QStringList names;
    bool read = false;
    if (operationDB::OpenAppDB(&reason) && operationDB::AppDB.isOpen()) {
        QSqlQuery q(operationDB::AppDB);
        if (q.exec(QStringLiteral("SELECT KakeiboName, KakeiboFileName FROM KakeiboList WHERE KakeiboSakujoFrag "
                                  "<> '1' ORDER BY KakeiboJunban;"))) {
            // A book still being made (or cut short) is offered to no one.
            while (q.next())
                if (!operationDB::IsUnfinishedBook(q.value(1).toString()))
                    names << q.value(0).toString();
            read = !operationDB::ReadBrokeOff(q);
        }
        if (!read)
            reason = operationDB::ErrorText(q.lastError());
        q.finish();
    }
    operationDB::CloseAppDB();
    if (read) {
        NumsOfKakeibo = names.size();
        // No shown book at all leaves the menu as it was.
        if (!names.isEmpty())
            BookMenu::MSelectedKakeibo = names;
        BookMenu::applyToMenuBar();
        return;
    }
    // A list that cannot be read is said once, and is no "---": a menu
    // never made shows the open book, one made before keeps its books (names
    // the switch looks up again).
    const bool neverMade = BookMenu::MSelectedKakeibo == QStringList{QStringLiteral("---")};
    if (neverMade && !KakeiboName.isEmpty())
        BookMenu::MSelectedKakeibo = QStringList{KakeiboName};
    // The items shown are enabled by this count (the open book's ticked).
    NumsOfKakeibo =
        BookMenu::MSelectedKakeibo == QStringList{QStringLiteral("---")} ? -1 : BookMenu::MSelectedKakeibo.size();
    HanyoMessageModule::MsgHanyoBox(
        neverMade
            ? QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」には開いている家計簿だけを表示し"
                             "ています。")
            : QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の家計簿を新しくできませんでし"
                             "た。"),
        QString(), reason, 440, 204);
    BookMenu::applyToMenuBar();
}
