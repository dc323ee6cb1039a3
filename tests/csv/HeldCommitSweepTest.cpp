// The CSV imports with another program reading the book across their commit:
// nothing is posted, one box names the import, the connection is out of its
// transaction, and the same import run again is posted and still there after
// the book is reopened.
#include <QSqlQuery>
#include <QSqlRecord>

#include "CsvWindowFixture.h"
#include "support/HeldCommit.h"

namespace {

class HeldCommitCsvSweep : public CsvWindowTest {
protected:
    // Every entry, its payment rows and the chart's items (an item the file
    // names is made by the import).
    static QString bookText()
    {
        QStringList out;
        for (const char *sql : {"SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                                "KasikataKamokuID, KasikataKingaku, Naiyo, Memo2 FROM VededData ORDER BY VededDataID",
                                "SELECT * FROM SiharaiMisai ORDER BY 1", "SELECT HiyoID, Kamoku FROM Hiyo ORDER BY 1",
                                "SELECT SyuekiID, Kamoku FROM Syueki ORDER BY 1"}) {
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
    static void closeWindows()
    {
        if (CSVYomiWindow *w = CSVYomiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
    }
};

TEST_F(HeldCommitCsvSweep, EachImportPostsEveryRowOrNone)
{
    // An earlier purchase gives the guess of the card line that names no item.
    addEntry(QStringLiteral("20240501"), 4, 3, 900, 2, 1, QStringLiteral("駅の売店"));
    const QString household =
        writeFile(QStringLiteral("kakei.csv"), QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                                                              "20240515,資産,○○銀行,800,収益,給料,800,給料日\n"
                                                              "2024/5/14,費用,日用品費,300,負債,○○カード,300,洗剤\n")
                                                   .toUtf8());
    const QString card = writeFile(QStringLiteral("card.csv"), QStringLiteral("2024/5/10,レストラン,1200,食費\n"
                                                                              "2024/5/11,駅の売店,300,\n"
                                                                              "2024/5/13,振替,1000,○○銀行\n")
                                                                   .toUtf8());
    const QString older =
        writeFile(QStringLiteral("old.csv"), QStringLiteral("20240515,費用,食費,1200,資産,財布,1200,パン\n"
                                                            "20240515,費用,新しい費目,800,資産,○○銀行,800,本\n")
                                                 .toUtf8());
    struct Case {
        const char *name;
        int mode; // the import window's mode; 0 the older importer
        QString path;
        const char *done;
    };
    const QList<Case> cases{
        {"household", 1, household, "パン"},
        {"card statement", 2, card, "レストラン"},
        {"older importer", 0, older, "新しい費目"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        if (k.mode > 0) {
            c.setUp = [k] {
                App.intCardCSVHusai = 1;
                App.intCardCSVHiyo = 5;
                ASSERT_NE(CSVYomiWindow::Open(k.mode), nullptr);
            };
            c.run = [k] {
                CSVYomiWindow *w = CSVYomiWindow::current();
                Kit::Script::push(Kit::Script::file(k.path));
                w->PBSentaku->click();
                Platform::scriptedQuestionAnswers() << 1;
                w->PBYomikomi->click();
                QCoreApplication::processEvents();
            };
        } else {
            c.run = [k] {
                Kit::Script::push(Kit::Script::file(k.path));
                Platform::scriptedQuestionAnswers() << 1;
                MainOpeners::openers().loadCSVFile();
                QCoreApplication::processEvents();
            };
        }
        c.result = bookText;
        c.tearDown = closeWindows;
        c.failureWords = QStringLiteral("家計データを登録できませんでした。");
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(k.done)));
    }
}

} // namespace
