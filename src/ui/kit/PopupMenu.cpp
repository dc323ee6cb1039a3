/*
 * Wraps a combo box so that one callback, onChange, hears of each change of the chosen row once,
 * whether it came from the user, from code or from rows being added and removed. Two things can
 * move the row: Qt's signal, handled in indexChangedByQt, and the class's own operations, which
 * set internal_ to mute that signal while they work. Both paths compare the current row with
 * reported_, the last row told to onChange, and update it before runChange calls out. Code that
 * changes rows must therefore go through rowOperation.
 */
#include "ui/kit/PopupMenu.h"

#include <QPointer>
#include <QScopedValueRollback>

namespace Kit {

namespace {
// Roles above Qt::UserRole, because QComboBox stores its own item data under UserRole by default.
const int kTagRole = Qt::UserRole + 1;
const int kSeparatorRole = Qt::UserRole + 2;
} // namespace

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent)
{
    setInsertPolicy(NoInsert);
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::indexChangedByQt);
}

void PopupMenu::indexChangedByQt(int index)
{
    if (internal_)
        return;
    // The user's choice (or Qt's own move of the current row).
    if (index != reported_) {
        reported_ = index;
        runChange();
    }
}

void PopupMenu::runChange()
{
    if (!onChange)
        return;
    // The depth tells setListIndex that it was called from inside onChange. The guarded pointer
    // keeps the decrement from touching a popup destroyed during the call.
    ++changeDepth_;
    QPointer<PopupMenu> self(this);
    onChange();
    if (self)
        --changeDepth_;
}

// Qt chooses the first row by itself when rows arrive in an empty popup;
// the popup keeps "no row" instead. A change that moves or removes the
// chosen row is reported once the operation is done.
template <class F> void PopupMenu::rowOperation(F op)
{
    const int before = currentIndex();
    {
        QScopedValueRollback guard(internal_, true);
        op();
        if (before < 0 && currentIndex() >= 0)
            setCurrentIndex(-1);
    }
    // With row 2 chosen, inserting at row 0 moves the choice to 3, which differs from reported_,
    // so onChange runs once. A first row added to an empty popup is put back to -1 above, equals
    // reported_ and stays silent.
    if (currentIndex() != reported_) {
        reported_ = currentIndex();
        runChange();
    }
}

void PopupMenu::AddRow(const QString &text, const QVariant &tag)
{
    InsertRow(count(), text, tag);
}

void PopupMenu::AddRows(const QStringList &texts)
{
    for (const QString &t : texts)
        AddRow(t);
}

void PopupMenu::AddSeparator()
{
    rowOperation([&] {
        const int row = count();
        insertSeparator(row);
        setItemData(row, true, kSeparatorRole);
    });
}

void PopupMenu::InsertRow(int row, const QString &text, const QVariant &tag)
{
    rowOperation([&] {
        const int at = std::clamp(row, 0, count());
        insertItem(at, text);
        setItemData(at, tag, kTagRole);
    });
}

void PopupMenu::RemoveRow(int row)
{
    if (row < 0 || row >= count())
        return;
    // Removing the chosen row leaves no row chosen (Qt would pick a
    // neighbour).
    rowOperation([&] {
        // Read before the removal, since removeItem already moves the current row.
        const bool chosen = row == currentIndex();
        removeItem(row);
        if (chosen)
            setCurrentIndex(-1);
    });
}

void PopupMenu::DeleteAllRows()
{
    rowOperation([&] { clear(); });
}

QString PopupMenu::List(int row) const
{
    if (row < 0 || row >= count() || IsSeparator(row))
        return QString();
    return itemText(row);
}

bool PopupMenu::IsSeparator(int row) const
{
    return itemData(row, kSeparatorRole).toBool();
}

QVariant PopupMenu::RowTag(int row) const
{
    return row >= 0 && row < count() ? itemData(row, kTagRole) : QVariant();
}

void PopupMenu::setRowTag(int row, const QVariant &tag)
{
    if (row >= 0 && row < count() && !IsSeparator(row))
        setItemData(row, tag, kTagRole);
}

int PopupMenu::FindTag(const QVariant &tag) const
{
    for (int i = 0; i < count(); ++i)
        if (!IsSeparator(i) && itemData(i, kTagRole) == tag)
            return i;
    return -1;
}

void PopupMenu::setListIndex(int row)
{
    if (row >= 0 && row < count() && IsSeparator(row))
        return;
    if (row < 0 || row >= count())
        row = -1;
    {
        QScopedValueRollback guard(internal_, true);
        setCurrentIndex(row);
    }
    // reported_ is updated before the call, so a handler that sets the same row again finds no
    // difference and the recursion ends.
    const bool differs = currentIndex() != reported_;
    reported_ = currentIndex();
    if (differs || changeDepth_ == 0)
        runChange();
}

QString PopupMenu::Text() const
{
    return List(currentIndex());
}

} // namespace Kit
