// The export of a search result (書き出し → 検索結果…) with each of its reads
// of the book failing once in turn: the file holds the intact run's rows or
// is not written, said in one box.
#include <QDir>
#include <QFile>

#include "CsvWindowFixture.h"
#include "core/FindMakeWhere.h"
#include "storage/FindModuleGlobals.h"
#include "support/ReadSweep.h"
#include "ui/csv/CSVKakidasiWindow.h"
#include "ui/main/MainOpeners.h"

namespace {

class SearchExportSweepTest : public CsvWindowTest {
protected:
    void TearDown() override
    {
        FindModule::ResetFindProperties();
        CsvWindowTest::TearDown();
    }
};

// The result window hands its search's statement to the export window, with
// the whole book's export turned off; the file is chosen and written.
TEST_F(SearchExportSweepTest, TheSearchResultFileHoldsTheIntactRowsOrIsNotWritten)
{
    addEntry(QStringLiteral("20240510"), 4, 1, 1500, 1, 1, QStringLiteral("昼食,外"));
    addEntry(QStringLiteral("20240511"), 1, 2, 800, 3, 1, QStringLiteral("給料日"));
    addEntry(QStringLiteral("20240512"), 4, 2, 300, 2, 1, QStringLiteral("昼食"));
    namespace FM = FindModule;
    FM::ResetFindProperties();
    FM::BoolFindContent = true;
    FM::BoolNaiyoAllSame = false;
    FM::strFindContent = QStringLiteral("昼食");
    ASSERT_TRUE(FM::MakeWhere(true));
    const FM::Query query = FM::SearchQuery();
    ASSERT_FALSE(query.isEmpty());
    const QString path = QDir(root()).filePath(QStringLiteral("found.csv"));
    ReadSweep::Command c;
    c.setUp = [path] { QFile::remove(path); };
    c.run = [path, query] {
        Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
        Kit::Script::push(Kit::Script::file(path));
        MainOpeners::openers().openCSVKakidasi(query, false);
        QCoreApplication::processEvents();
    };
    c.result = [path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no file)");
    };
    c.tearDown = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::begin();
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("昼食,外")) ||
                s.intactResult.contains(QStringLiteral("\"昼食,外\"")))
        << s.intactResult.toStdString();
    EXPECT_FALSE(s.intactResult.contains(QStringLiteral("給料日"))) << "only the search's rows";
}

} // namespace
