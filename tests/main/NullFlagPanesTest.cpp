// The main window's balance list and the count its panes are sized by, on a
// book whose accounts have no hidden flag (NULL, as a book of an older build
// or another tool leaves them): each such account is listed and counted as a
// shown one, so that the panes hold every row the list shows.
#include <QLabel>
#include <gtest/gtest.h>

#include "core/DateModule.h"
#include "core/PostingFixture.h"
#include "ui/kit/ListBox.h"
#include "ui/main/BalancePanel.h"
#include "ui/main/BankModuleCounts.h"

namespace {

class NullFlagPanesTest : public PostingTest {};

TEST_F(NullFlagPanesTest, AnAccountWithoutAHiddenFlagIsListedAndCountedAsAShownOne)
{
    App.Gaika = false;
    App.intGenzaidakaHyoji = 0;
    DateModule::NowPagedate = DateValue(2024, 3, 5);
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1 WHERE HusaiID = 2"));
    const auto seen = [] {
        Kit::ListBox list;
        QLabel heading;
        EXPECT_TRUE(BalancePanel::fillPlain(list, heading));
        QStringList names;
        for (int r = 0; r < list.ListCount(); ++r)
            names << list.Cell(r, 2);
        const KanjoKamokuModule::Lookup count = BankModule::LookupHyojiNumOfKouza();
        EXPECT_TRUE(count.found());
        return names.join(u',') + QStringLiteral(" counted ") + QString::number(count.number);
    };
    const QString shown = seen();
    EXPECT_EQ(shown, QStringLiteral("財布,○○銀行,○○カード,合計　　　 counted 3"));
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = NULL"));
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = NULL WHERE HusaiID = 1"));
    EXPECT_EQ(seen(), shown);
}

} // namespace
