// The checked look-ups of the chart under a disk that fails each read in
// turn: a caller that says the failure as its own shows the intact answer or
// nothing, said once.
#include <QSqlQuery>
#include <functional>

#include "core/KanjoKamokuModule.h"
#include "support/BookFixture.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"
#include "support/TriggerRefusal.h"

using namespace KanjoKamokuModule;

namespace {

class KanjoKamokuSweepTest : public BookTest {};

TEST_F(KanjoKamokuSweepTest, EachCheckedLookupGivesItsAnswerOrNothingSaidOnce)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunKessaiBi = 110, "
                            "KaisiZandaka = -5000 WHERE HusaiID = 1"));
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) "
                            "VALUES (20240301, 4, 3, 100, 2, 1, 100, 'コンビニ')"));
    const std::vector<std::pair<const char *, std::function<Lookup()>>> forms{
        {"name", [] { return LookupKamokuMei(4, 3); }},
        {"currency name", [] { return LookupTukaMei(1); }},
        {"ID", [] { return LookupKamokuID(2, QStringLiteral("○○カード"), true); }},
        {"currency ID", [] { return LookupTukaID(QStringLiteral("円")); }},
        {"account currency", [] { return LookupKouzaTukaID(2, 1, true); }},
        {"opening balance", [] { return LookupKaisiZandaka(2, 1); }},
        {"first date", [] { return LookupJissituKaisiDate(2, 1); }},
        {"card rule", [] { return LookupHusaiKessaiKouza(1); }},
        {"order", [] { return LookupKamokuJunban(4, 3); }},
        {"item guess", [] { return LookupKamokuFromNaiyo(4, QStringLiteral("コンビニ"), 2, false, 1); }},
    };
    for (const auto &[what, form] : forms) {
        SCOPED_TRACE(what);
        QString shown;
        ReadSweep::Command c;
        c.run = [&] {
            const Lookup l = form();
            if (l.failed())
                HanyoMessageModule::CommandFailed(QStringLiteral("表示できませんでした。"), l.failureText());
            else if (l.found())
                shown = l.name + u'#' + QString::number(l.number);
        };
        c.result = [&] { return shown; };
        c.tearDown = [&] { shown.clear(); };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
    }
}

} // namespace

namespace {

// The chart as stored: every name of the four classes and the currencies.
QString chartNames()
{
    QStringList out;
    for (const char *table : {"Sisan", "Husai", "Syueki", "Hiyo", "TukaKanri"}) {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Junban").arg(QLatin1String(table)));
        QStringList rows;
        while (q.next())
            rows << q.value(1).toString() + u':' + q.value(2).toString();
        out << QLatin1String(table) + u' ' + rows.join(u',');
    }
    return out.join(u'\n');
}

} // namespace

// A new book's chart with each read failing once in turn, with its commit
// held off, and on a book that refuses one of its rows: all 24 rows or none,
// said in one box.
TEST_F(KanjoKamokuSweepTest, ANewBooksChartIsWholeOrNoneSaidOnce)
{
    for (const char *table : {"Sisan", "Husai", "Syueki", "Hiyo", "TukaKanri"})
        execBook(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    ReadSweep::Command c;
    c.run = [] { SetDefaultKamoku(); };
    c.result = chartNames;
    c.failureWords = QStringLiteral("口座・費目を作成できませんでした");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("TukaKanri 円:")) &&
                s.intactResult.contains(QStringLiteral(",その他:")))
        << s.intactResult.toStdString();
    EXPECT_TRUE(HeldCommit::Sweep(c));

    // The liabilities refused: nothing at all, one box with the reason.
    execBook(
        QStringLiteral("CREATE TRIGGER no_liability BEFORE INSERT ON Husai BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    const QString before = chartNames();
    Platform::recordedMessages().clear();
    EXPECT_FALSE(SetDefaultKamoku());
    const QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("新しい家計簿の口座・費目を作成できませんでした。") +
                                    TriggerRefused(QStringLiteral("boom"))))
        << shown[0].toStdString();
    EXPECT_EQ(chartNames(), before);
}
