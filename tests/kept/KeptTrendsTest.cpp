#include "graphs/GraphFixture.h"
#include "kept/KeptTrends.h"
#include "ui/graphs/BalanceTrend.h"

namespace {

class KeptTrendTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        App.BoolGraphHusaiPlus = false;
        App.BoolGraphZeroSita = false;
        execBook("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1");
        execBook("UPDATE Husai SET KaisiZandaka = -20000 WHERE HusaiID = 1");
        entry(20240110, 1, 1, 2, 1, 3000);
        entry(20240305, 4, 1, 1, 1, 15000);
    }
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    // Everything a builder leaves in the window, one line per element.
    static QStringList picture(GraphWindow &w)
    {
        QStringList out;
        for (const auto &e : w.scene().elements())
            out << QStringLiteral("%1(%2) %3,%4 %5x%6 %7,%8-%9,%10 %11 %12 %13 %14")
                       .arg(e->name)
                       .arg(e->index)
                       .arg(e->Left)
                       .arg(e->Top)
                       .arg(e->Width)
                       .arg(e->Height)
                       .arg(e->X1)
                       .arg(e->Y1)
                       .arg(e->X2)
                       .arg(e->Y2)
                       .arg(e->Visible)
                       .arg(e->Text)
                       .arg(e->FillColor.name(QColor::HexArgb))
                       .arg(e->toolTip);
        out << w.windowTitle() << QString::number(w.Width()) << QString::number(w.GraphSyurui)
            << QString::number(w.GraphKaisuu) << QString::number(w.zanteiMax);
        for (const QString &k : w.strHelpBarRect)
            out << k;
        return out;
    }
};

} // namespace

// The kept one-series trend draws exactly what the live one draws, for
// every unit and series, whatever graph kind and spare flag it is given.
TEST_F(KeptTrendTest, OneSeriesTrendIsTheLiveTrend)
{
    struct Case {
        qint64 count, unit, kind, id, graphKind;
        bool spare;
        qint64 floor;
    };
    const DateValue start(2024, 1, 1);
    for (const Case &c :
         {Case{10, 1, 1, 1, 2, false, 0}, Case{7, 2, 2, 1, 1, true, 0}, Case{12, 3, -3, -1, 2, false, 0},
          Case{5, 4, -1, -1, 1, false, 50000}, Case{70, 3, -2, -1, 2, false, 0}}) {
        GraphWindow *live = newWindow();
        ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*live, start, start, c.count, c.unit, c.kind, c.id, 2,
                                                                true, false, c.floor));
        const QStringList want = picture(*live);
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GraphWindow *kept = newWindow();
        ASSERT_TRUE(Kept::MakeGraphZandakaSuii_1koumoku_bk(*kept, start, start, c.count, c.unit, c.kind, c.id,
                                                           c.graphKind, true, c.spare, c.floor));
        EXPECT_EQ(picture(*kept), want) << c.unit << " " << c.kind;
        EXPECT_EQ(kept->GraphSyurui, 2);
        EXPECT_EQ(kept->GraphKaisuu, c.count) << "stored as passed";
        kept->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
