// Fitting the figures of the yearly and weekly lists: equal shares where
// everything fits, the room a long figure takes where it does not.
#include "ui/reports/ReportColumnFit.h"

#include <algorithm>

#include <QFontMetrics>
#include <QStringList>

#include "ui/kit/ListBox.h"

namespace ReportColumnFit {

namespace {

// What the list gives columns sharing rest: the whole part of an equal share
// each, the last one also what the division leaves.
void share(QList<int> &pixels, const QList<bool> &fixed, int rest)
{
    const auto shared = int(std::count(fixed.cbegin(), fixed.cend(), false));
    if (shared == 0)
        return;
    rest = std::max(rest, 0);
    int last = -1, given = 0;
    for (int i = 0; i < pixels.size(); ++i)
        if (!fixed[i]) {
            pixels[i] = rest / shared;
            given += pixels[i];
            last = i;
        }
    pixels[last] += rest - given;
}

} // namespace

QList<int> TextNeeds(const Kit::ListBox *lb, const QFont &f, int first)
{
    QList<int> needs;
    if (lb->ListCount() == 0)
        return needs;
    const QFontMetrics fm(f);
    for (int c = first; c < lb->ColumnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < lb->ListCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(lb->Cell(r, c)));
        needs << widest + 4;
    }
    return needs;
}

ColumnFit Fit(const QList<int> &needs, int avail, int first)
{
    const auto n = int(needs.size());
    ColumnFit fit;
    QStringList entries(first, QStringLiteral("0"));
    fit.widths = entries.join(u',') + u',';
    fit.pixels = QList<int>(n, 0);
    QList<bool> fixed(n, false);
    share(fit.pixels, fixed, avail);
    if (n == 0)
        return fit;
    const int equal = avail / n;
    QList<int> need = needs;
    need[0] = std::min(need[0], equal);
    for (const int w : std::as_const(need))
        fit.needed += w;
    if (*std::max_element(need.cbegin(), need.cend()) <= equal || fit.needed > avail)
        return fit;
    // Columns that do not fit the room left over take what they need, the
    // others share the rest.
    for (bool changed = true; changed;) {
        changed = false;
        int rest = avail, shared = n;
        for (int i = 0; i < n; ++i)
            if (fixed[i]) {
                rest -= need[i];
                --shared;
            }
        for (int i = 0; i < n && shared > 0; ++i)
            if (!fixed[i] && need[i] > rest / shared) {
                fixed[i] = true;
                changed = true;
            }
    }
    int rest = avail;
    for (int i = 0; i < n; ++i) {
        entries << (fixed[i] ? QString::number(need[i]) : QStringLiteral("*"));
        if (fixed[i]) {
            fit.pixels[i] = need[i];
            rest -= need[i];
        }
    }
    share(fit.pixels, fixed, rest);
    fit.widths = entries.join(u',');
    fit.equal = false;
    return fit;
}

ColumnFit Fit(const Kit::ListBox *lb, const QFont &f, int avail, int first)
{
    return Fit(TextNeeds(lb, f, first), avail, first);
}

int LeastRoom(const QList<int> &needs)
{
    if (needs.isEmpty())
        return 0;
    const auto n = int(needs.size());
    int others = 0;
    for (int i = 1; i < n; ++i)
        others += needs[i];
    // The names' share grows by a pixel for every n pixels of room, so the
    // room left over never shrinks as the room grows.
    int avail = others;
    while (others + std::min(needs[0], avail / n) > avail)
        ++avail;
    return avail;
}

} // namespace ReportColumnFit
