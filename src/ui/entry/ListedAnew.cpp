// The lists of templates and recurring entries read again when the book
// changed under them.
#include "ui/entry/ListedAnew.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "storage/BookShownAnew.h"
#include "ui/kit/ListBox.h"

namespace ListedAnew {

namespace {

// A row by its id, or by every cell it shows.
QString keyOf(const Kit::ListBox *l, int r, bool asShown)
{
    if (!asShown)
        return l->Cell(r, 0);
    QStringList cells;
    for (int c = 0; c < l->ColumnCount(); ++c)
        cells << l->Cell(r, c);
    return cells.join(QChar(0x1f));
}

} // namespace

bool Relist(std::initializer_list<Kit::ListBox *> lists, const std::function<bool()> &reload, bool asShown)
{
    QList<QSet<QString>> selected;
    for (Kit::ListBox *l : lists) {
        QSet<QString> keys;
        for (int r = 0; r < l->ListCount(); ++r)
            if (l->Selected(r))
                keys.insert(keyOf(l, r, asShown));
        selected << keys;
    }
    const bool read = reload();
    int i = 0;
    for (Kit::ListBox *l : lists) {
        const QSet<QString> &keys = selected[i++];
        if (keys.isEmpty())
            continue;
        for (int r = 0; r < l->ListCount(); ++r)
            if (keys.contains(keyOf(l, r, asShown)))
                l->setSelected(r, true);
    }
    return read;
}

void Follow(QObject *window, std::function<void(bool asShown)> relist)
{
    BookAnew::OnChange(window, [relist = std::move(relist)](const BookAnew::Change &c) {
        if (c.amounts || c.elsewhere)
            relist(c.elsewhere);
    });
}

} // namespace ListedAnew
