// The per-item detail window's header labels: the year, month and item menus,
// the budget edit, the hints, and the period and item arrows.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/TextModule.h"
#include "storage/operationDB.h"
#include "ui/reports/budgets/YosanModule.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

// Reacts to the mouse on the header labels of the detail window. Each menu is first made as a list
// of MenuEntry; fillMenu keeps that list in menuEntries_ and gives each action its index, and
// chosen turns the picked action back into its entry. The handler then changes KTNen, KTTuki or
// KTKamoku and calls SakuseiNentuki to rebuild the window. The arrows do the same through
// IdouNengetu and IdouHimoku. A hidden lblPrevOrNextKamoku[0] marks a balance history, where the
// item menu and the budget edit are switched off.
QString marker(bool current)
{
    return current ? TextModule::AtariMoji : TextModule::AtariJanaiMoji;
}

} // namespace

QList<KamokuTukiWindow::MenuEntry> KamokuTukiWindow::yearMenu(qint64 nen)
{
    QList<MenuEntry> out;
    // Seven years with the current one in the middle: 2024 gives 2021 to 2027.
    for (qint64 y = nen - 3; y <= nen + 3; ++y) {
        MenuEntry e;
        e.current = y == nen;
        e.text = marker(e.current) + QString::number(y) + QStringLiteral("年");
        e.nen = y;
        out.append(e);
    }
    return out;
}

QList<KamokuTukiWindow::MenuEntry> KamokuTukiWindow::monthMenu(qint64 nen, qint64 tuki, qint64 simeTuki)
{
    QList<MenuEntry> out;
    qint64 m = simeTuki;
    // The list starts at the closing month before the shown month; a shown month that is itself
    // the closing month belongs to the year it ends. With closing month 3, May 2024 gives a list
    // from March 2024 to April 2025, while March 2024 gives one from March 2023 to April 2024.
    qint64 y = tuki <= simeTuki ? nen - 1 : nen;
    for (int j = 0; j <= 13; ++j) {
        // Carries into the next year. With closing month 12 this happens on the second entry, so
        // December 2023 is followed by January 2024.
        if (m == 13) {
            m = 1;
            y += 1;
        }
        MenuEntry e;
        // The year has to match too: the list is fourteen months long, so two month numbers occur
        // twice in it.
        e.current = y == nen && m == tuki;
        e.text = marker(e.current) + QStringLiteral("%1年%2月").arg(y).arg(m);
        e.nen = y;
        e.tuki = m;
        out.append(e);
        // Sets the twelve months of the accounting year apart from the month before and the month
        // after. The separators are entries of the list and count in its indexes.
        if (j == 0 || j == 12) {
            MenuEntry sep;
            sep.separator = true;
            out.append(sep);
        }
        m += 1;
    }
    return out;
}

QList<KamokuTukiWindow::MenuEntry> KamokuTukiWindow::itemMenu() const
{
    QList<MenuEntry> out;
    if (!operationDB::VededDB.isOpen())
        return out;
    QSqlQuery q(operationDB::VededDB);
    // Any kanjo but 4 reads the income table. The accounts of a balance history do not get this
    // far, because the label's handler returns first.
    const QString sql =
        KTKanjo == 4 ? QStringLiteral("SELECT HiyoID, Kamoku FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban;")
                     : QStringLiteral("SELECT SyuekiID, Kamoku FROM Syueki WHERE Sakujo IS NOT 1 ORDER BY Junban;");
    if (!q.exec(sql)) {
        // No menu is no list without items: the user learns why none opens.
        HanyoMessageModule::CommandFailed(QStringLiteral("費目の一覧を表示できませんでした。"),
                                          operationDB::ErrorText(q.lastError()));
        return out;
    }
    while (q.next()) {
        MenuEntry e;
        // The ID is what the choice is carried out by; the text only serves for display, and two
        // items may share a name.
        e.id = operationDB::IntOf(q.value(0));
        e.current = e.id == KTKamoku;
        e.text = marker(e.current) + q.value(1).toString();
        out.append(e);
    }
    // Part of the items is never offered as all of them.
    if (!operationDB::ReadToEnd(q))
        out.clear();
    return out;
}

void KamokuTukiWindow::fillMenu(QMenu &menu, const QList<MenuEntry> &entries)
{
    // The list has to outlive this call: the chosen action refers to it by index, and chosen
    // returns a pointer into it.
    menuEntries_ = entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].separator) {
            menu.addSeparator();
            continue;
        }
        // Menus show "&" only when doubled.
        QString text = entries[i].text;
        QAction *a = menu.addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The index counts separators as well, so it fits menuEntries_ without conversion.
        a->setData(i);
    }
}

const KamokuTukiWindow::MenuEntry *KamokuTukiWindow::chosen(QAction *item, QList<MenuEntry> &store)
{
    // No action means that nothing was picked.
    if (!item)
        return nullptr;
    bool ok = false;
    const int i = item->data().toInt(&ok);
    // Picking the current entry counts as no choice, which spares a needless rebuild. The range
    // check guards against an index that does not belong to this list.
    if (!ok || i < 0 || i >= store.size() || store[i].separator || store[i].current)
        return nullptr;
    // The pointer holds only until the list is filled again, so it must be used at once and not
    // kept.
    return &store[i];
}

// ---- year label ----

bool KamokuTukiWindow::lblNen_ConstructContextualMenu(QMenu &menu)
{
    HelpStaticText->clear();
    fillMenu(menu, yearMenu(KTNen));
    return true;
}

bool KamokuTukiWindow::lblNen_ContextualMenuAction(QAction *item)
{
    if (const MenuEntry *e = chosen(item, menuEntries_)) {
        // The month stays as it is; only the year changes.
        KTNen = e->nen;
        SakuseiNentuki();
    }
    return false;
}

// ---- month label ----

bool KamokuTukiWindow::lblTuki_MouseDown()
{
    // In the year view this label shows the year, so the hint speaks of years.
    HelpStaticText->setText(KTTuki == 13 ? QStringLiteral("右クリックで年を変更できます。")
                                         : QStringLiteral("右クリックで月を変更できます。"));
    return false;
}

bool KamokuTukiWindow::lblTuki_ConstructContextualMenu(QMenu &menu)
{
    HelpStaticText->clear();
    // The menu has to match what the label shows: years when KTTuki is 13, otherwise months around
    // the closing month.
    fillMenu(menu, KTTuki == 13 ? yearMenu(KTNen) : monthMenu(KTNen, KTTuki, App.SimeTuki));
    return true;
}

bool KamokuTukiWindow::lblTuki_ContextualMenuAction(QAction *item)
{
    if (const MenuEntry *e = chosen(item, menuEntries_)) {
        KTNen = e->nen;
        // Entries of the year menu carry no month. Taking tuki from one would end the year view,
        // so 13 is kept.
        if (KTTuki != 13)
            KTTuki = e->tuki;
        SakuseiNentuki();
    }
    return false;
}

void KamokuTukiWindow::lblTuki_MouseExit()
{
    HelpStaticText->clear();
}

// ---- item label ----

bool KamokuTukiWindow::lblHimoku_MouseDown()
{
    // In a balance history the item cannot be changed, so no hint promises it.
    if (!lblPrevOrNextKamoku[0]->isHidden())
        HelpStaticText->setText(QStringLiteral("右クリックで費目を変更できます。"));
    return false;
}

bool KamokuTukiWindow::lblHimoku_ConstructContextualMenu(QMenu &menu)
{
    if (lblPrevOrNextKamoku[0]->isHidden())
        return false;
    HelpStaticText->clear();
    fillMenu(menu, itemMenu());
    // False when no item could be listed, so that an empty menu is not reported as one to show.
    return !menu.isEmpty();
}

// The item travels with its menu entry by ID; an item that has gone leaves
// the window as it is.
bool KamokuTukiWindow::lblHimoku_ContextualMenuAction(QAction *item)
{
    if (lblPrevOrNextKamoku[0]->isHidden())
        return false;
    if (const MenuEntry *e = chosen(item, menuEntries_)) {
        // Checked before KTKamoku changes, so a failed read leaves the window on its present item.
        // Left to SakuseiNentuki, the same failure would close the window.
        const KanjoKamokuModule::Lookup chosenItem = KanjoKamokuModule::LookupKamokuMei(KTKanjo, e->id);
        if (chosenItem.failed()) {
            HanyoMessageModule::CommandFailed(QStringLiteral("費目を切り替えられませんでした。"),
                                              chosenItem.failureText());
            return false;
        }
        // An item without a name is treated like one that has gone, since title and label are made
        // from the name.
        if (!chosenItem.found() || chosenItem.name.isEmpty())
            return false;
        KTKamoku = e->id;
        SakuseiNentuki();
    }
    return false;
}

void KamokuTukiWindow::lblHimoku_MouseExit()
{
    HelpStaticText->clear();
}

// ---- budget label ----

bool KamokuTukiWindow::LblYosan_MouseDown()
{
    // Only expense items, kanjo 4, have a budget to edit.
    if (lblPrevOrNextKamoku[0]->isHidden() || KTKanjo != 4)
        return false;
    // The window is rebuilt only when the edit returns a positive number. The callback holds the
    // bare window pointer, so it must not run after the window is gone.
    if (YosanModule::HensyuYosan(KTNen, KTTuki, KTKamoku) > 0)
        YosanModule::ShowAgainAfterSet(false, QStringLiteral("明細"), [this] { SakuseiNentuki(); });
    return false;
}

void KamokuTukiWindow::LblYosan_MouseEnter()
{
    if (lblPrevOrNextKamoku[0]->isHidden() || KTKanjo != 4 || !App.OnHelp)
        return;
    // The hint for a year names no item, so it is done before the lookup and cannot fail on it.
    if (KTTuki == 13) {
        HelpStaticText->setText(QStringLiteral("クリックで、%1年の予算額を変更することができます。").arg(KTNen));
        return;
    }
    // A help that names an item that cannot be read is no help with the name
    // blank: the line is emptied and the failure said once.
    const KanjoKamokuModule::Lookup item = KanjoKamokuModule::LookupKamokuMei(KTKanjo, KTKamoku);
    if (item.failed()) {
        HelpStaticText->clear();
        HanyoMessageModule::ReadBrokeOff(item.failureText());
        return;
    }
    HelpStaticText->setText(QStringLiteral("クリックで、%1年%2月 ").arg(KTNen).arg(KTTuki) + item.name +
                            QStringLiteral("の予算額を変更することができます。"));
}

void KamokuTukiWindow::LblYosan_MouseExit()
{
    HelpStaticText->clear();
}

// ---- arrows ----

bool KamokuTukiWindow::lblPrevOrNextNengetu_MouseDown(int index)
{
    // The index of the arrow is also the direction: 0 is the left arrow and goes back, 1 goes
    // forward.
    IdouNengetu(index);
    return false;
}

void KamokuTukiWindow::lblPrevOrNextNengetu_MouseEnter(int index)
{
    // The arrow sign is there only while the pointer is over the label; the exit handler clears it
    // again.
    lblPrevOrNextNengetu[index]->setText(index == 0 ? QStringLiteral("◀") : QStringLiteral("▶"));
    if (App.OnHelp)
        HelpStaticText->setText(KTTuki == 13 ? QStringLiteral("表示する年を変更します。")
                                             : QStringLiteral("表示する月を変更します。"));
}

void KamokuTukiWindow::lblPrevOrNextNengetu_MouseExit(int index)
{
    lblPrevOrNextNengetu[index]->clear();
    HelpStaticText->clear();
}

bool KamokuTukiWindow::lblPrevOrNextKamoku_MouseDown(int index)
{
    // Index and direction agree here as well: 0 leads to the previous item, 1 to the next.
    IdouHimoku(index);
    return false;
}

void KamokuTukiWindow::lblPrevOrNextKamoku_MouseEnter(int index)
{
    lblPrevOrNextKamoku[index]->setText(index == 0 ? QStringLiteral("◀") : QStringLiteral("▶"));
    if (App.OnHelp)
        HelpStaticText->setText(QStringLiteral("表示する費目を変更します。"));
}

void KamokuTukiWindow::lblPrevOrNextKamoku_MouseExit(int index)
{
    // Takes away the sign set on entry, along with the hint.
    lblPrevOrNextKamoku[index]->clear();
    HelpStaticText->clear();
}
