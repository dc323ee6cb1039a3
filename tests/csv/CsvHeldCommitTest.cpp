// The CSV imports with another program reading the book across their commit:
// nothing is posted, one box says in words that the import did not happen,
// and the next import is posted and still there after the book is opened
// again.
#include <QSqlQuery>
#include <QSqlRecord>

#include "CsvWindowFixture.h"
#include "io/csv/CsvCommit.h"
#include "support/HeldCommit.h"

namespace {

// Adds two static helpers that the sweep takes as plain callables: bookText reads what the book
// holds, and closeWindows cleans up after a run.
class CsvHeldCommitTest : public CsvWindowTest {
protected:
    // Flattens the entries, the card payment rows and the expense items into one text, a line per
    // row with cells joined by |. A query that fails returns a text starting with "unreadable: ",
    // so a failed read cannot pass for an empty table.
    static QString bookText()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
              "KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData ORDER BY VededDataID",
              "SELECT * FROM SiharaiMisai ORDER BY 1", "SELECT HiyoID, Kamoku FROM Hiyo ORDER BY 1"}) {
            QSqlQuery q(operationDB::VededDB);
            if (!q.exec(QString::fromLatin1(sql)))
                return QStringLiteral("unreadable: ") + q.lastError().text();
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.record().count(); ++c)
                    cells << q.value(c).toString();
                out << cells.join(u'|');
            }
        }
        return out.join(u'\n');
    }
    // A refused import leaves its window open, so it is closed here. Script steps and answers that
    // were not used are dropped too, or they would answer a dialog of the next run.
    static void closeWindows()
    {
        if (CSVYomiWindow *w = CSVYomiWindow::current())
            w->close();
        // Deferred deletions wait for an event loop, so they are sent by hand to destroy the
        // closed window now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
    }
};

TEST_F(CsvHeldCommitTest, AnImportWhoseCommitIsHeldOffPostsNothingAndTheNextIsPosted)
{
    const QString household =
        writeFile(QStringLiteral("kakei.csv"), QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                                                              "20240515,資産,○○銀行,800,収益,給料,800,給料日\n")
                                                   .toUtf8());
    const QString card = writeFile(QStringLiteral("card.csv"), QStringLiteral("2024/5/10,レストラン,1200,食費\n"
                                                                              "2024/5/11,駅の売店,300,食費\n")
                                                                   .toUtf8());
    const QString older =
        writeFile(QStringLiteral("old.csv"), QStringLiteral("20240515,費用,食費,1200,資産,財布,1200,パン\n"
                                                            "20240515,費用,新しい費目,800,資産,○○銀行,800,本\n")
                                                 .toUtf8());
    const auto window = [](int mode, const QString &path) {
        ReadSweep::Command c;
        c.setUp = [mode] {
            App.intCardCSVHusai = 1;
            App.intCardCSVHiyo = 5;
            ASSERT_NE(CSVYomiWindow::Open(mode), nullptr);
        };
        // Finds the window through current(), because setUp keeps no pointer to it. The file and
        // the answer are each queued before the click that asks for them.
        c.run = [path] {
            CSVYomiWindow *w = CSVYomiWindow::current();
            Kit::Script::push(Kit::Script::file(path));
            w->PBSentaku->click();
            Platform::scriptedQuestionAnswers() << 1;
            w->PBYomikomi->click();
            QCoreApplication::processEvents();
        };
        return c;
    };
    // The older importer has no window to open first, so there is no setUp, and one call uses up
    // both the file and the answer.
    ReadSweep::Command old;
    old.run = [older] {
        Kit::Script::push(Kit::Script::file(older));
        Platform::scriptedQuestionAnswers() << 1;
        MainOpeners::openers().loadCSVFile();
        QCoreApplication::processEvents();
    };
    // The posted text comes from the second line of each file, so finding it shows that the import
    // got past the first. For the older importer it is the name of a new item, which reaches
    // bookText through the Hiyo query.
    const struct {
        const char *what;
        ReadSweep::Command command;
        QString posted;
    } cases[] = {
        {"household", window(1, household), QStringLiteral("給料日")},
        {"card", window(2, card), QStringLiteral("駅の売店")},
        {"older", old, QStringLiteral("新しい費目")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ReadSweep::Command c = k.command;
        c.result = bookText;
        c.tearDown = closeWindows;
        c.failureWords = CsvCommit::ImportFailedMessage();
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(c, &s));
        // Without this, a sweep whose undisturbed import posted nothing could still look right.
        EXPECT_TRUE(s.intactResult.contains(k.posted)) << s.intactResult.toStdString();
    }
}

} // namespace
