#pragma once
// The condition builder of the search request: the only place where the
// criteria of FindModule become SQL. It writes StrWhere (fixed fragments
// with "?" placeholders), WhereParams (their values in order) and the
// readable summary StrJoken.
#include <QString>

#include "core/FindQuery.h"

namespace FindModule {

// Rebuilds StrWhere, WhereParams and StrJoken from the request. withSummary
// only decides whether a single-day criterion is summarised by its own date
// line (true) or by the period line (false). False, with the failed look-up's
// reason in *failure, when a name of the summary cannot be read: the
// condition stands, the summary is not to be shown.
bool MakeWhere(bool withSummary, QString *failure = nullptr);

// The longest contains-pattern ("%" + word + "%") SQLite runs, in bytes of
// UTF-8: a longer one fails as "LIKE or GLOB pattern too complex".
constexpr int LikePatternLimit = 50000;

// Why word cannot be searched for as part of a text ("" when it can): SQLite
// refuses a pattern over LikePatternLimit and reads one only up to its first
// NUL, which would drop the rest of the word and find every row.
QString ContainsWordProblem(const QString &word);
// The same for the texts the current request searches as parts of a
// description, a remark or a stamp.
QString RequestWordProblem();

// The search statement over the last condition: every column of VededData
// under StrWhere by date, with WhereParams. Empty when StrWhere is empty.
Query SearchQuery();
// The statement text for a condition: each pair of blanks taken down to one
// (the values are bound, so no value is touched).
QString SearchStatement(const QString &strWhere);

} // namespace FindModule
