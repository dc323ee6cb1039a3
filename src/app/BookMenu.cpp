#include "app/BookMenu.h"

#include <QSqlQuery>
#include <QVariant>

#include "storage/App.h"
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
    GetNumsOfKakeibo();
    if (NumsOfKakeibo > 0)
        BookMenu::MSelectedKakeibo = BookMenu::MSelectedKakeibo.mid(0, 1);
    if (NumsOfKakeibo < 0) {
        BookMenu::applyToMenuBar();
        return;
    }
    // The menu stays as it was where the list does not open, as where its
    // query fails; the book in use is not touched by it.
    QString unopened;
    if (!operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen()) {
        NumsOfKakeibo = -1;
        operationDB::CloseAppDB();
        BookMenu::applyToMenuBar();
        return;
    }
    QStringList names;
    {
        QSqlQuery q(operationDB::AppDB);
        if (q.exec(QStringLiteral("SELECT KakeiboName FROM KakeiboList WHERE KakeiboSakujoFrag <> '1' "
                                  "ORDER BY KakeiboJunban;"))) {
            while (q.next())
                names << q.value(0).toString();
            // Part of the list is no menu of the books: the menu stays as a
            // failed query leaves it.
            if (!operationDB::ReadToEnd(q))
                names.clear();
        }
    }
    if (!names.isEmpty())
        BookMenu::MSelectedKakeibo = names;
    operationDB::CloseAppDB();
    BookMenu::applyToMenuBar();
}
