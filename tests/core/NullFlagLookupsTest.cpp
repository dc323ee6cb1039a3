// The account and item look-ups of shown rows on a book whose rows have no
// hidden flag (NULL, as a book of an older build or another tool leaves
// them): each such row is found and counted as a shown one.
#include "core/KanjoKamokuModule.h"
#include "support/BookFixture.h"
#include "support/CheckedLookups.h"

namespace {

using namespace KanjoKamokuModule;

class NullFlagLookupsTest : public BookTest {};

TEST_F(NullFlagLookupsTest, AShownRowLookUpFindsARowWithoutAHiddenFlag)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 700 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -300, Sakujo = 1 WHERE HusaiID = 2"));
    const auto seen = [] {
        QStringList out;
        out << QString::number(CheckedLookups::number(LookupKamokuID(1, QStringLiteral("○○銀行"), false)))
            << QString::number(CheckedLookups::number(LookupKamokuID(4, QStringLiteral("食費"), false)))
            << QString::number(CheckedLookups::number(LookupKouzaTukaID(1, 2, false)));
        for (const qint64 kanjo : {1, 2}) {
            bool ok = false;
            out << QString::number(GetKaisiZandakaAll(kanjo, false, ok));
            EXPECT_TRUE(ok);
        }
        return out.join(u',');
    };
    const QString shown = seen();
    EXPECT_EQ(shown.toStdString(), "2,1,1,700,0");
    for (const char *t : {"Sisan", "Hiyo"})
        execBook(QStringLiteral("UPDATE %1 SET Sakujo = NULL").arg(QLatin1String(t)));
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = NULL WHERE HusaiID = 1"));
    EXPECT_EQ(seen().toStdString(), shown.toStdString());
}

} // namespace
