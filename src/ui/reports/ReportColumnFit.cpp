// Fitting the figures of the yearly and weekly lists: equal shares where
// everything fits, the room a long figure takes where it does not.
#include "ui/reports/ReportColumnFit.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QFontMetricsF>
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

WidestTexts FindWidest(const Kit::ListBox *lb, const QFont &f, int first)
{
    WidestTexts widest;
    if (lb->ListCount() == 0)
        return widest;
    // A large reference size keeps the widths of texts that differ by a
    // character apart.
    QFont reference = f;
    reference.setPixelSize(100);
    const QFontMetricsF fm(reference);
    for (int c = first; c < lb->ColumnCount(); ++c) {
        QList<std::pair<qreal, QString>> widths;
        widths.reserve(lb->ListCount());
        qreal most = 0;
        for (int r = 0; r < lb->ListCount(); ++r) {
            QString text = lb->Cell(r, c);
            const qreal w = fm.horizontalAdvance(text);
            most = std::max(most, w);
            widths.append({w, std::move(text)});
        }
        // Texts of one width (the same digits in another order) stay of one
        // width at every size: one of them is enough.
        std::sort(widths.begin(), widths.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList kept;
        qreal last = -1;
        for (const auto &[w, text] : std::as_const(widths)) {
            if (w < most * 0.95)
                break;
            if (w != last)
                kept << text;
            last = w;
        }
        widest.columns << kept;
    }
    return widest;
}

QList<int> TextNeeds(const WidestTexts &widest, const QFont &f)
{
    QList<int> needs;
    const QFontMetrics fm(f);
    for (const QStringList &texts : widest.columns) {
        int most = 0;
        for (const QString &text : texts)
            most = std::max(most, fm.horizontalAdvance(text));
        needs << most + 4;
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
