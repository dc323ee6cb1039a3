// The proportional re-split of a month's budget on a book whose items have
// no hidden flag (NULL, as a book of an older build or another tool leaves
// them): each such item takes its share as a shown one does.
#include <gtest/gtest.h>

#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

class YosanNullFlagTest : public BookTest {};

TEST_F(YosanNullFlagTest, AnItemWithoutAHiddenFlagTakesItsShareOfTheResplit)
{
    App.SimeTuki = 12;
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 1000 WHERE HiyoID IN (1, 2)"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 3000, Sakujo = 1 WHERE HiyoID = 3"));
    const auto shares = [] {
        execBook(QStringLiteral("DELETE FROM Yosan"));
        const qint64 count = YosanModule::SetTukiAnbunYosan(2024, 5, 6000, 2000);
        return QString::number(count) + u' ' +
               bookRows(QStringLiteral("SELECT HiyoID || ':' || Yosangaku FROM Yosan ORDER BY HiyoID"))
                   .value_or(QStringList{QStringLiteral("unread")})
                   .join(u',');
    };
    const QString shown = shares();
    EXPECT_EQ(shown, QStringLiteral("2 1:3000,2:3000"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = NULL WHERE HiyoID <> 3"));
    EXPECT_EQ(shares(), shown);
}

} // namespace
