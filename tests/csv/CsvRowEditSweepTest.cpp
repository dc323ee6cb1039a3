// The CSV window's changes of one preview row with each of their reads
// failing once in turn: a row's item or account chosen from the chart is
// changed to the intact run's or kept as it was, said once; the date, the
// description and the amount read nothing of the book.
#include <QCoreApplication>
#include <functional>

#include "CsvWindowFixture.h"
#include "support/FailingReads.h"
#include "support/ReadSweep.h"
#include "ui/common/HanyoSentakuWindow.h"
#include "ui/common/InputDateWindow.h"

namespace {

class CsvRowEditSweepTest : public CsvWindowTest {
protected:
    void TearDown() override
    {
        FailingReads::Disarm();
        CsvWindowTest::TearDown();
    }
    // The window of mode (1 household, 2 card) with the file's rows read in
    // and its first row chosen.
    void openWith(int mode, const QString &path)
    {
        App.intCardCSVHusai = 1;
        App.intCardCSVHiyo = 5;
        CSVYomiWindow *w = CSVYomiWindow::Open(mode);
        ASSERT_NE(w, nullptr);
        Kit::Script::push(Kit::Script::file(path));
        w->PBSentaku->click();
        QCoreApplication::processEvents();
        ASSERT_GT(w->LBMeisai->ListCount(), 0);
        w->LBMeisai->setListIndex(0);
        Platform::recordedMessages().clear();
    }
    static void closeWindow()
    {
        if (CSVYomiWindow *w = CSVYomiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::begin();
    }
    // The first row's cells and the total the window shows.
    static QString firstRow()
    {
        CSVYomiWindow *w = CSVYomiWindow::current();
        if (!w)
            return QStringLiteral("(no window)");
        QStringList c;
        for (int k = 0; k < w->LBMeisai->ColumnCount(); ++k)
            c << w->LBMeisai->Cell(0, k);
        return c.join(u'|');
    }
    // The selection list's step choosing (kanjo, id) and OK.
    static Kit::ModalStep choose(qint64 kanjo, qint64 id)
    {
        return [kanjo, id](QDialog &d) {
            auto *h = qobject_cast<HanyoSentakuWindow *>(&d);
            if (!h) {
                d.reject();
                return d.result();
            }
            for (int r = 0; r < h->LBHanyo->ListCount(); ++r)
                if (h->LBHanyo->Cell(r, 0) == QString::number(kanjo) && h->LBHanyo->Cell(r, 1) == QString::number(id)) {
                    h->LBHanyo->setListIndex(r);
                    h->PBOK_Action();
                    return d.result();
                }
            // A list that could not be read offers nothing to choose.
            d.reject();
            return d.result();
        };
    }
};

} // namespace

TEST_F(CsvRowEditSweepTest, ARowsItemOrAccountIsChangedOrKeptSaidOnce)
{
    const QString household = writeFile(QStringLiteral("kakei.csv"),
                                        QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n").toUtf8());
    const QString card =
        writeFile(QStringLiteral("card.csv"), QStringLiteral("2024/5/10,レストラン,1200,食費\n").toUtf8());
    const struct {
        const char *name;
        int mode;
        QString path;
        int column;
        qint64 kanjo, id;
        const char *shows;
    } cases[] = {
        {"the household row's debit", 1, household, 11, 4, 2, "水道光熱費"},
        {"the household row's credit", 1, household, 13, 1, 2, "○○銀行"},
        {"the card row's item", 2, card, 12, 4, 2, "水道光熱費"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&] { openWith(c.mode, c.path); };
        cmd.run = [&c] {
            CSVYomiWindow *w = CSVYomiWindow::current();
            ASSERT_TRUE(w);
            Kit::Script::push(choose(c.kanjo, c.id));
            w->LBMeisai_CellClick(0, c.column);
        };
        cmd.result = [] { return firstRow(); };
        cmd.tearDown = [] { closeWindow(); };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}

// The row's date, description and amount are typed into their dialogs: with
// every read of the book failing from the first on, each is changed and
// nothing of the book is read.
TEST_F(CsvRowEditSweepTest, TheDateDescriptionAndAmountReadNothingOfTheBook)
{
    const QString household = writeFile(QStringLiteral("kakei.csv"),
                                        QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n").toUtf8());
    const struct {
        const char *name;
        int column;
        Kit::ModalStep answer;
        const char *shows;
    } cases[] = {
        {"date", 10,
         [](QDialog &d) {
             auto &sheet = static_cast<inputDateWindow &>(d);
             sheet.SetDate(DateValue(2024, 5, 3));
             sheet.OKBtn_Action();
             return sheet.result();
         },
         "20240503"},
        {"description", 15, Kit::Script::typeAndPress(QStringLiteral("食パン"), QStringLiteral("OK")), "食パン"},
        {"amount", 12, Kit::Script::typeAndPress(QStringLiteral("980"), QStringLiteral("OK")), "980"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openWith(1, household);
        CSVYomiWindow *w = CSVYomiWindow::current();
        Kit::Script::push(c.answer);
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(FailingReads::Arm(1, true));
            w->LBMeisai_CellClick(0, c.column);
            EXPECT_EQ(FailingReads::Reads(), 0);
        }
        EXPECT_TRUE(firstRow().contains(QString::fromUtf8(c.shows))) << firstRow().toStdString();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        closeWindow();
    }
}
