// The search request of an import's listing, kept in one place: the request
// globals of the search and the run itself.
#include "ui/csv/CsvImportSearch.h"

#include <QLocale>

#include "core/FindRun.h"
#include "platform/DateValue.h"
#include "storage/FindModuleGlobals.h"

namespace CsvImportSearch {

namespace {

// Sets the request: only the entries whose Memo2 contains stamp.
bool setMemo2Request(const QString &stamp, const QString &joken)
{
    FindModule::ResetFindProperties();
    FindModule::BoolFindMemo2 = true;
    FindModule::strFindMemo2 = stamp;
    FindModule::strFindJokenMemo2 = joken;
    return true;
}

} // namespace

QString JokenText(const DateValue &moment)
{
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    const QDateTime t(moment.toQDate(), QTime(int(moment.Hour()), int(moment.Minute()), int(moment.Second())));
    return QStringLiteral("CSV読み込み（") + ja.toString(t.date(), QLocale::ShortFormat) + u' ' +
           ja.toString(t.time(), QLocale::ShortFormat) + QStringLiteral(" 実行分）");
}

void ListImported(const QString &stamp, const DateValue &moment)
{
    if (!setMemo2Request(stamp, JokenText(moment)))
        return;
    FindModule::DoFind(QStringLiteral("CSV読み込み処理結果"), true, false, 0, false);
}

} // namespace CsvImportSearch
