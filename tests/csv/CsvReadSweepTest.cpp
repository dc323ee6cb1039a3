// The CSV imports and the export with each of their reads of the book failing
// once in turn: what they post or write is the intact run's or nothing, and
// nothing is said once.
#include <QCheckBox>
#include <QSqlQuery>
#include <QSqlRecord>

#include "CsvWindowFixture.h"
#include "io/csv/CsvExport.h"
#include "support/ReadSweep.h"
#include "ui/csv/CSVKakidasiWindow.h"

namespace {

class CsvReadSweepTest : public CsvWindowTest {
protected:
    // What an import leaves in the book: every entry, its payment rows and
    // the chart's items (an item made in place of one that could not be read
    // shows there).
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
        // A step of a dialog that a failed run never opened is not the next
        // run's.
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
    }
    // The import window of mode (1 household, 2 card) choosing path and
    // committing every readable row.
    ReadSweep::Command import(int mode, const QString &path) const
    {
        ReadSweep::Command c;
        c.setUp = [mode] {
            App.intCardCSVHusai = 1;
            App.intCardCSVHiyo = 5;
            ASSERT_NE(CSVYomiWindow::Open(mode), nullptr);
        };
        c.run = [path] {
            CSVYomiWindow *w = CSVYomiWindow::current();
            Kit::Script::push(Kit::Script::file(path));
            w->PBSentaku->click();
            Platform::scriptedQuestionAnswers() << 1;
            // A read that listed nothing leaves the button off, as the user
            // finds it.
            w->PBYomikomi->click();
            QCoreApplication::processEvents();
        };
        c.result = bookText;
        c.tearDown = closeWindows;
        return c;
    }
};

TEST_F(CsvReadSweepTest, TheHouseholdImport)
{
    const QString path =
        writeFile(QStringLiteral("kakei.csv"), QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                                                              "20240515,資産,○○銀行,800,収益,給料,800,給料日\n"
                                                              "2024/5/14,費用,日用品費,300,負債,○○カード,300,洗剤\n")
                                                   .toUtf8());
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(import(1, path), &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_EQ(s.intactBoxes, QStringList{QStringLiteral("3件のデータを読み込みました。")});
}

TEST_F(CsvReadSweepTest, TheCardStatementImport)
{
    // An earlier refund and purchase give the guesses of the lines that name
    // no item.
    addEntry(QStringLiteral("20240501"), 4, 3, 900, 2, 1, QStringLiteral("駅の売店"));
    addEntry(QStringLiteral("20240502"), 2, 1, 100, 3, 4, QStringLiteral("ポイント還元"));
    const QString path = writeFile(QStringLiteral("card.csv"), QStringLiteral("2024/5/10,レストラン,1200,食費\n"
                                                                              "2024/5/11,駅の売店,300,\n"
                                                                              "2024/5/12,ポイント還元,-50,\n"
                                                                              "2024/5/13,振替,1000,○○銀行\n")
                                                                   .toUtf8());
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(import(2, path), &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_EQ(s.intactBoxes, QStringList{QStringLiteral("4件のデータを読み込みました。")});
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("20240511|4|3|300|2|1|300|駅の売店")))
        << "the guess is part of what is swept";
}

TEST_F(CsvReadSweepTest, TheOlderImporter)
{
    const QString path =
        writeFile(QStringLiteral("old.csv"), QStringLiteral("20240515,費用,食費,1200,資産,財布,1200,パン\n"
                                                            "20240515,費用,新しい費目,800,資産,○○銀行,800,本\n")
                                                 .toUtf8());
    ReadSweep::Command c;
    c.run = [path] {
        Kit::Script::push(Kit::Script::file(path));
        Platform::scriptedQuestionAnswers() << 1;
        MainOpeners::openers().loadCSVFile();
        QCoreApplication::processEvents();
    };
    c.result = bookText;
    c.tearDown = closeWindows;
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("新しい費目"))) << "an item the file names is made";
}

TEST_F(CsvReadSweepTest, TheHouseholdExport)
{
    addEntry(QStringLiteral("20240510"), 4, 1, 1500, 1, 1, QStringLiteral("a,b"));
    addEntry(QStringLiteral("20240511"), 1, 2, 800, 3, 1, QStringLiteral("給料日"));
    addEntry(QStringLiteral("20240512"), 4, 2, 300, 2, 1, QStringLiteral("カード"));
    const QString path = QDir(root()).filePath(QStringLiteral("out.csv"));
    ReadSweep::Command c;
    c.setUp = [path] { QFile::remove(path); };
    c.run = [path] {
        Kit::Script::push([](QDialog &d) {
            auto &w = static_cast<CSVKakidasiWindow &>(d);
            w.CBComma->click();
            w.TFCommma->setText(QStringLiteral("・"));
            return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
        });
        Kit::Script::push(Kit::Script::file(path));
        MainOpeners::openers().openCSVKakidasi(CsvExport::WholeBook(), true);
        QCoreApplication::processEvents();
    };
    c.result = [path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no file)");
    };
    c.tearDown = closeWindows;
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("a・b")));
}

// The card statement's Shift_JIS box reads the chosen file again and guesses
// its items from the book again: with each read failing once in turn, the
// window lists the intact run's rows, or, said once, none.
TEST_F(CsvReadSweepTest, TheCardStatementReadAgainInTheOtherEncoding)
{
    addEntry(QStringLiteral("20240501"), 4, 3, 900, 2, 1, QStringLiteral("駅の売店"));
    // The same bytes read as Shift_JIS and as UTF-8 name the same store.
    const QString path = writeFile(QStringLiteral("card.csv"), QByteArray("2024/5/10,Store,1200,\n"
                                                                          "2024/5/11,Kiosk,300,\n"));
    ReadSweep::Command c;
    c.setUp = [path] {
        App.intCardCSVHusai = 1;
        App.intCardCSVHiyo = 5;
        ASSERT_NE(CSVYomiWindow::Open(2), nullptr);
        CSVYomiWindow *w = CSVYomiWindow::current();
        Kit::Script::push(Kit::Script::file(path));
        w->PBSentaku->click();
        QCoreApplication::processEvents();
        ASSERT_GT(w->LBMeisai->ListCount(), 0);
        // The other item guessed from now on, so that the new reading differs.
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) VALUES "
                                "(20240503, 4, 2, 300, 2, 1, 300, 'Kiosk')"));
    };
    c.run = [] {
        CSVYomiWindow::current()->CBShiftJIS->click();
        QCoreApplication::processEvents();
    };
    const auto rows = [] {
        CSVYomiWindow *w = CSVYomiWindow::current();
        if (!w)
            return QStringLiteral("(no window)");
        QStringList out;
        for (int r = 0; r < w->LBMeisai->ListCount(); ++r) {
            QStringList cells;
            for (int k = 0; k < w->LBMeisai->ColumnCount(); ++k)
                cells << w->LBMeisai->Cell(r, k);
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    };
    c.result = rows;
    c.tearDown = closeWindows;
    c.alsoSound = [](const QString &r, const QStringList &boxes) { return boxes.size() == 1 && r.isEmpty(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
}

} // namespace
