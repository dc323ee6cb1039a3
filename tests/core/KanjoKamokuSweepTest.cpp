// The checked look-ups of the chart under a disk that fails each read in
// turn: a caller that says the failure as its own shows the intact answer or
// nothing, said once.
#include <functional>

#include "core/KanjoKamokuModule.h"
#include "support/BookFixture.h"
#include "support/ReadSweep.h"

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
