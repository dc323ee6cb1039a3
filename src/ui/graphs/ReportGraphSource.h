#pragma once
// What an item graph reads of the report window that asked for it: the rows
// of its list as cell texts, and the months and monthly totals it shows. The
// report windows fill one from their own lists (ReportGraphSources.cpp);
// tests fill one by hand, so the builders run without a report window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "platform/DateValue.h"

struct ReportGraphSource {
    // The list's rows in their current order, each the texts of its cells.
    QList<QStringList> rows;
    int RowCount() const { return int(rows.size()); }
    // The text of a cell; empty outside the table.
    QString Cell(int row, int column) const
    {
        if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
            return {};
        return rows[row][column];
    }

    DateValue NowMonth;    // the monthly report's accounting month
    DateValue HikakuMonth; // the month it is compared with
    qint64 NowYear = 0;    // the yearly report's accounting year
    // The yearly report's per-column totals (columns 5-16 the months, 17 the
    // year): net expenses, magnitudes of the negative expense amounts, income.
    std::array<qint64, 18> KeiShisyutsu{};
    std::array<qint64, 18> KeiShisyutsuMinus{};
    std::array<qint64, 18> KeiSyunyu{};
    // What the report said when it could not read the sums of its list (the
    // list then lacks them); empty when it read them. A graph of such a list
    // says it again and reads 計算不能, never that there is no data.
    QString failure;
};

class GekkeiWindow;
class NenkeiWindow;

namespace ReportGraphSources {
// The monthly report's per-item list (ItemsListBox) and its months.
ReportGraphSource fromGekkeiItems(const GekkeiWindow &w);
// Its comparison list (HikakuListBox) and budget list (YosanLB).
ReportGraphSource fromGekkeiHikaku(const GekkeiWindow &w);
ReportGraphSource fromGekkeiYosan(const GekkeiWindow &w);
// The yearly table (NListBox), its year and per-column totals.
ReportGraphSource fromNenkei(const NenkeiWindow &w);
} // namespace ReportGraphSources
