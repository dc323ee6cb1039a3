// A new book opens the per-item detail, the balance history and the search
// results wide enough for an ordinary month: every cell and every heading of
// their lists shows whole, in whole units and in the decimal sub-unit mode.
#include <QHeaderView>

#include "FindEngineFixture.h"
#include "storage/SettingsKeys.h"

namespace {

class FirstSizeTest : public FindEngineTest {
protected:
    // The book's factory settings after a save and a load, as at the next
    // login of a new book.
    void SetUp() override
    {
        FindEngineTest::SetUp();
        App.Init_();
        App.ShokikaProperties();
        App.SavePrefFile();
        App.Init_();
        ASSERT_TRUE(Settings::LoadBookSettings({}));
    }
    // An ordinary May: groceries from the bank, lunch from the wallet, the
    // salary into the bank, cash drawn and the card paid. In the decimal
    // sub-unit mode the same stored numbers are hundredths: 34.80, 2,500.00.
    static void ordinaryMonth()
    {
        entry(20240510, 4, 1, 1, 2, 3480, QStringLiteral("スーパー買物"));
        entry(20240512, 4, 1, 1, 1, 850, QStringLiteral("昼食"));
        entry(20240515, 4, 2, 1, 2, 6200, QStringLiteral("電気代"));
        entry(20240525, 1, 2, 3, 1, 250000, QStringLiteral("給与"));
        entry(20240527, 1, 1, 1, 2, 30000, QStringLiteral("引き出し"));
        entry(20240527, 2, 1, 1, 2, 45000, QStringLiteral("カード払い"));
    }
    // Every entry of May 2024 in the search results; the number of hits.
    static qint64 findMay()
    {
        FM::ResetFindProperties();
        FM::BoolFindKikanKaisi = true;
        FM::strFindKikanKaisi = QStringLiteral("20240501");
        FM::BoolFindKikanSyuryo = true;
        FM::strFindKikanSyuryo = QStringLiteral("20240531");
        return FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
    }
    // What of the list shows cut: "row,column text" for cells and
    // "heading column text" for headings.
    static QStringList cut(const Kit::ListBox *lb)
    {
        QStringList out;
        for (int c = 0; c < lb->ColumnCount(); ++c) {
            if (lb->columnWidth(c) == 0)
                continue;
            if (lb->horizontalHeader()->sectionSizeHint(c) > lb->columnWidth(c))
                out << QStringLiteral("heading %1 %2 in %3").arg(c).arg(lb->Heading(c)).arg(lb->columnWidth(c));
            for (int r = 0; r < lb->ListCount(); ++r)
                if (lb->CellElided(r, c))
                    out << QStringLiteral("%1,%2 %3 in %4").arg(r).arg(c).arg(lb->Cell(r, c)).arg(lb->columnWidth(c));
        }
        return out;
    }
};

} // namespace

TEST_F(FirstSizeTest, DetailBalanceHistoryAndResultsShowAnOrdinaryMonthWhole)
{
    for (const bool gaika : {false, true}) {
        SCOPED_TRACE(gaika ? "decimal sub-unit" : "whole units");
        execBook(QStringLiteral("DELETE FROM VededData"));
        App.Gaika = gaika;
        ordinaryMonth();

        const struct {
            const char *what;
            qint64 kanjo, id;
        } details[] = {{"expense detail", 4, 1}, {"income detail", 3, 1}};
        for (const auto &d : details) {
            SCOPED_TRACE(d.what);
            auto *w = new KamokuTukiWindow();
            w->KTKanjo = d.kanjo;
            w->KTKamoku = d.id;
            w->KTNen = 2024;
            w->KTTuki = 5;
            w->SakuseiNentuki();
            ASSERT_GE(w->LBMeisai->ListCount(), 1);
            EXPECT_EQ(cut(w->LBMeisai), QStringList()) << "window " << w->width();
            w->close();
        }

        const struct {
            const char *what;
            qint64 kanjo, id;
        } histories[] = {{"history of the bank", 1, 2}, {"history of all accounts", 0, 0}};
        for (const auto &h : histories) {
            SCOPED_TRACE(h.what);
            FM::DoFindZandakaRireki(h.kanjo, h.id, QStringLiteral("20240531"), FM::intKouzaZandakaRirekiJougen);
            KamokuTukiWindow *w = FM::WinKamoTuki;
            ASSERT_TRUE(w);
            ASSERT_GE(w->LBMeisai->ListCount(), 2);
            EXPECT_EQ(cut(w->LBMeisai), QStringList()) << "window " << w->width();
            w->close();
        }

        EXPECT_EQ(findMay(), 6);
        const QList<FindResultWindow *> ws = open<FindResultWindow>();
        ASSERT_EQ(ws.size(), 1);
        for (const Kit::ListBox *lb : {ws[0]->FRSyusiLB, ws[0]->FRidouLB}) {
            ASSERT_GE(lb->ListCount(), 2);
            EXPECT_EQ(cut(lb), QStringList()) << "window " << ws[0]->width();
        }
        closeAll();
    }
}

TEST_F(FirstSizeTest, LargeAmountsShowWholeInTheDetailAndTheResults)
{
    // Rent and a salary of an ordinary household; in the decimal sub-unit
    // mode the same stored numbers read 250,000.00 and 12,345,678.00.
    for (const bool gaika : {false, true}) {
        SCOPED_TRACE(gaika ? "decimal sub-unit" : "whole units");
        execBook(QStringLiteral("DELETE FROM VededData"));
        App.Gaika = gaika;
        const qint64 scale = gaika ? 100 : 1;
        entry(20240505, 4, 1, 1, 2, 250000 * scale, QStringLiteral("家賃"));
        entry(20240525, 1, 2, 3, 1, 12345678 * scale, QStringLiteral("給与"));
        entry(20240526, 1, 1, 1, 2, 1000000 * scale, QStringLiteral("引き出し"));

        auto *w = new KamokuTukiWindow();
        w->KTKanjo = 4;
        w->KTKamoku = 1;
        w->KTNen = 2024;
        w->KTTuki = 5;
        w->SakuseiNentuki();
        ASSERT_GE(w->LBMeisai->ListCount(), 1);
        for (int r = 0; r < w->LBMeisai->ListCount(); ++r)
            for (int c = 15; c < w->LBMeisai->ColumnCount(); ++c)
                EXPECT_FALSE(w->LBMeisai->CellElided(r, c)) << w->LBMeisai->Cell(r, c).toStdString();
        w->close();

        FM::DoFindZandakaRireki(1, 2, QStringLiteral("20240531"), FM::intKouzaZandakaRirekiJougen);
        ASSERT_TRUE(FM::WinKamoTuki);
        const Kit::ListBox *history = FM::WinKamoTuki->LBMeisai;
        for (int r = 0; r < history->ListCount(); ++r)
            for (int c = 15; c < history->ColumnCount(); ++c)
                EXPECT_FALSE(history->CellElided(r, c)) << history->Cell(r, c).toStdString();
        FM::WinKamoTuki->close();

        EXPECT_EQ(findMay(), 3);
        const QList<FindResultWindow *> ws = open<FindResultWindow>();
        ASSERT_EQ(ws.size(), 1);
        const struct {
            const Kit::ListBox *lb;
            QList<int> amounts;
        } lists[] = {{ws[0]->FRSyusiLB, {15, 16}}, {ws[0]->FRidouLB, {16}}};
        for (const auto &l : lists) {
            ASSERT_GE(l.lb->ListCount(), 1);
            for (int r = 0; r < l.lb->ListCount(); ++r)
                for (int c : l.amounts)
                    EXPECT_FALSE(l.lb->CellElided(r, c)) << l.lb->Cell(r, c).toStdString();
        }
        closeAll();
    }
}
