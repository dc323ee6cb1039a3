// The search commands on a disk that fails each of their reads in turn: the
// result window, the per-item detail, the balance history, the bulk
// replacement and the list of a recurring posting show, list or store the
// intact run's rows or nothing, said in one box. Never a row with a name left
// blank or sorted as if its account had no display order.
#include <functional>

#include "FindEngineFixture.h"
#include "support/FailingReads.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/search/TikanRequest.h"

namespace {

class SearchReadSweepTest : public FindEngineTest {
protected:
    void SetUp() override
    {
        FindEngineTest::SetUp();
        // A few entries of May: an expense with a budget, a refund, an income
        // and a transfer, so that every kind of row names its accounts.
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
        execBook(QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 5, 1, 25000)"));
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
        entry(20240502, 4, 1, 1, 1, 1200, QStringLiteral("昼食"));
        entry(20240503, 1, 1, 4, 1, 200, QStringLiteral("返品"));
        entry(20240510, 1, 2, 3, 1, 250000, QStringLiteral("給料"));
        entry(20240512, 1, 1, 1, 2, 30000, QStringLiteral("引き出し"));
        entry(20240514, 4, 1, 2, 1, 800, QStringLiteral("夕食"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        FM::ResetTikanProperties();
        PostingHooks::ShowRegularBatch = nullptr;
        FindEngineTest::TearDown();
    }

    // What the open result windows list: title, header and both lists.
    static QString resultWindows()
    {
        QStringList out;
        for (FindResultWindow *w : open<FindResultWindow>())
            out << w->windowTitle() + u'\n' + listedCells(w->MidasiLB) + u'\n' + listedCells(w->FRSyusiLB) + u'\n' +
                       listedCells(w->FRidouLB);
        return out.join(QStringLiteral("\n--\n"));
    }
    // What the open per-item windows show: title, labels and the list.
    static QString detailWindows()
    {
        QStringList out;
        for (KamokuTukiWindow *w : open<KamokuTukiWindow>())
            out << w->windowTitle() + u'\n' + w->lblHimoku->text() + u'\n' + w->LblYosan->text() + u'\n' +
                       w->LblSitaHelp->text() + u'\n' + listedCells(w->LBMeisai);
        return out.join(QStringLiteral("\n--\n"));
    }
    static QString bookRows()
    {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                          "KasikataKanjo, KasikataKamokuID, KarikataKingaku, Naiyo, Memo2 "
                                          "FROM VededData ORDER BY VededDataID")));
        while (q.next()) {
            QStringList c;
            for (int k = 0; k < 9; ++k)
                c << q.value(k).toString();
            out << c.join(u'|');
        }
        return out.join(u'\n');
    }
    static void mayRequest()
    {
        FM::ResetFindProperties();
        FM::BoolFindKikanKaisi = true;
        FM::strFindKikanKaisi = QStringLiteral("20240501");
        FM::BoolFindKikanSyuryo = true;
        FM::strFindKikanSyuryo = QStringLiteral("20240531");
    }
};

} // namespace

// The search into the result window, with a summary that names an item and
// an account: its every cell is the intact run's, or no window opens.
TEST_F(SearchReadSweepTest, TheResultWindowListsEveryNameOrNothing)
{
    const struct {
        const char *name;
        std::function<void()> request;
    } cases[] = {
        {"a period", [] { mayRequest(); }},
        {"an item and an account named in the summary",
         [] {
             mayRequest();
             FM::BoolFindKasiKariRyouhou = true;
             FM::intFindKasiKariPLKanjo = 4;
             FM::intFindKasiKariPLKamoku = 1;
             FM::intFindKasiKariBSKanjo = 1;
             FM::intFindKasiKariBSKamoku = 1;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = c.request;
        cmd.run = [] { FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true); };
        cmd.result = [] { return resultWindows(); };
        cmd.tearDown = [] { closeAll(); };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QStringLiteral("|食費|"))) << s.intactResult.toStdString();
    }
}

// The per-item detail of the expense item for the month and for the year,
// its budget included, and the balance history of the purse: the intact
// run's window or none.
TEST_F(SearchReadSweepTest, TheDetailAndTheBalanceHistoryShowTheirRowsOrNothing)
{
    const struct {
        const char *name;
        std::function<void()> open;
        const char *shows;
    } cases[] = {
        {"month",
         [] {
             auto *w = new KamokuTukiWindow();
             w->KTKanjo = 4;
             w->KTKamoku = 1;
             w->KTNen = 2024;
             w->KTTuki = 5;
             w->SakuseiNentuki();
         },
         "予算：25,000"},
        {"year",
         [] {
             auto *w = new KamokuTukiWindow();
             w->KTKanjo = 4;
             w->KTKamoku = 1;
             w->KTNen = 2024;
             w->KTTuki = 13;
             w->SakuseiNentuki();
         },
         "予算：355,000"},
        {"balance history", [] { FM::DoFindZandakaRireki(1, 1, QStringLiteral("20241231"), 100); }, "（入金）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.run = c.open;
        cmd.result = [] { return detailWindows(); };
        cmd.tearDown = [] { closeAll(); };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}

// The bulk replacement of the description, the item and the account of the
// May hits: the book holds every row replaced or none; a replacement kept
// whose rows cannot be read back is said as kept.
TEST_F(SearchReadSweepTest, TheBulkReplaceStoresAllOrNothingAndListsWhatItStored)
{
    const struct {
        const char *name;
        std::function<void()> request;
        int replaced; // rows the replacement stamps
    } cases[] = {
        {"description",
         [] {
             FM::BoolTikanNaiyo = true;
             FM::strTikanNaiyo = QStringLiteral("置換後");
         },
         4},
        {"item",
         [] {
             FM::BoolTikanHimoku = true;
             FM::intTikanHimoku = 2;
             FM::BoolTikanSyueki = false;
         },
         3},
        {"account",
         [] {
             FM::BoolTikanKouza = true;
             FM::intTikanKouza = 2;
             FM::BoolTikanSisan = true;
         },
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A replacement that did not happen leaves the book as it was; the
        // list then marks its rows as not replaced, which is no result.
        QString before;
        ReadSweep::Command cmd;
        cmd.setUp = [&c, &before] {
            before = bookRows();
            mayRequest();
            FM::BoolOnlySyusi = true;
            FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
            FM::ResetTikanProperties();
            c.request();
        };
        cmd.run = [] {
            const QList<FindResultWindow *> ws = open<FindResultWindow>();
            ASSERT_EQ(ws.size(), 1);
            ws.first()->DoTikanSyusi();
        };
        cmd.result = [&before] {
            const QString book = bookRows();
            return book == before ? book : book + QStringLiteral("\n==\n") + resultWindows();
        };
        cmd.tearDown = [] { closeAll(); };
        cmd.nothing = [] { return bookRows(); };
        cmd.alsoSound = [&c](const QString &result, const QStringList &boxes) {
            return boxes.size() == 1 &&
                   boxes.first().contains(QStringLiteral("ただし、置換後のデータを表示できませんでした。")) &&
                   result.section(QStringLiteral("\n==\n"), 0, 0).count(QStringLiteral("置換実行（")) == c.replaced;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult.section(QStringLiteral("\n==\n"), 0, 0).count(QStringLiteral("置換実行（")),
                  c.replaced);
    }
}

// The list of a recurring posting, shown once the posting is kept: the
// intact list or none, said once, never its rows without their item.
TEST_F(SearchReadSweepTest, TheRecurringPostingsListShowsEveryItemOrNothing)
{
    execBook(QStringLiteral("DELETE FROM VededData"));
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) VALUES (5, 0, 4, 11, 9000, 1, 2, 9000, '家賃', 1, 202405, 0), "
                            "(10, 0, 4, 4, 3000, 2, 1, 3000, '電話', 1, 202405, 0)"));
    ASSERT_TRUE(PostingHooks::ShowRegularBatch);
    const auto listing = PostingHooks::ShowRegularBatch;
    QString stamp, label;
    PostingHooks::ShowRegularBatch = [&](const QString &s, const QString &l) {
        stamp = s;
        label = l;
        return true;
    };
    App.DoRegular(0, QStringLiteral("毎月の記帳（20240515103005）"));
    ASSERT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(), 2);
    ASSERT_FALSE(stamp.isEmpty());
    PostingHooks::ShowRegularBatch = listing;
    Platform::recordedMessages().clear();

    ReadSweep::Command cmd;
    cmd.run = [&] { PostingHooks::ShowRegularBatch(stamp, label); };
    cmd.result = [] { return resultWindows(); };
    cmd.tearDown = [] { closeAll(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("|住居費|"))) << s.intactResult.toStdString();
}
