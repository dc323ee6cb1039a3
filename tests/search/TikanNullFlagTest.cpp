// The replace dialogs' popups on a book whose accounts, cards and items have
// no hidden flag (NULL, as a book of an older build or another tool leaves
// them): each such row is offered as a shown one, without the hidden mark.
#include "support/BookFixture.h"
#include "ui/search/TikanDialogs.h"

namespace {

QString rowsOf(const TikanDialogs::PopupFill &f)
{
    QStringList out;
    for (const TikanDialogs::PopupRow &r : f.rows)
        out << r.caption + u':' + QString::number(r.id);
    return out.join(u',') + QStringLiteral(" first group ") + QString::number(f.lastFirstGroup);
}

class TikanNullFlagTest : public BookTest {};

TEST_F(TikanNullFlagTest, TheReplacePopupsOfferARowWithoutAHiddenFlagAsAShownOne)
{
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1"));
    const QString accounts = rowsOf(TikanDialogs::accountRows()), items = rowsOf(TikanDialogs::itemRows());
    ASSERT_TRUE(accounts.contains(QStringLiteral("○○銀行:2")));
    for (const char *t : {"Husai", "Syueki", "Hiyo"})
        execBook(QStringLiteral("UPDATE %1 SET Sakujo = NULL").arg(QLatin1String(t)));
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = NULL WHERE SisanID = 2"));
    EXPECT_EQ(rowsOf(TikanDialogs::accountRows()), accounts);
    EXPECT_EQ(rowsOf(TikanDialogs::itemRows()), items);
}

} // namespace
