// The reports' item rows on a book whose items have no hidden flag (NULL, as
// a book of an older build or another tool leaves them): the monthly and
// yearly reports' items and the weekly table's rows list each such item as a
// shown one.
#include "ReportsFixture.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/SyuKeiData.h"

namespace {

class NullFlagItemsTest : public ReportsTest {};

TEST_F(NullFlagItemsTest, AnItemWithoutAHiddenFlagIsAReportRowAsAShownOne)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 3"));
    const auto rows = [] {
        QStringList out;
        for (const auto &[table, id] : {std::pair{"Hiyo", "HiyoID"}, std::pair{"Syueki", "SyuekiID"}}) {
            QList<ReportItems::Item> items;
            EXPECT_TRUE(ReportItems::shownItems(QLatin1String(table), QLatin1String(id), false, items));
            QStringList names;
            for (const ReportItems::Item &i : items)
                names << i.name;
            out << names.join(u',');
        }
        QStringList week;
        for (const SyuKeiData::Row &r : SyuKeiData::BuildWeek(DateValue(2024, 5, 12)).rows)
            week << r.kind + u':' + r.id;
        out << week.join(u',');
        return out;
    };
    const QStringList shown = rows();
    ASSERT_TRUE(shown.first().startsWith(QStringLiteral("食費,水道光熱費,通信費")));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = NULL WHERE HiyoID <> 3"));
    execBook(QStringLiteral("UPDATE Syueki SET Sakujo = NULL"));
    EXPECT_EQ(rows(), shown);
}

} // namespace
