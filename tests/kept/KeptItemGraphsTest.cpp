#include "core/KanjoKamokuModule.h"
#include "graphs/GraphFixture.h"
#include "kept/KeptItemGraphs.h"
#include "ui/graphs/ItemBarGraphs.h"

namespace {

QStringList hikakuRow(const char *kind, const QString &name, qint64 a, qint64 b)
{
    return {"", QString::fromLatin1(kind), "", "", name, App.AddCommas(a, false), App.AddCommas(b, false)};
}

class KeptItemGraphTest : public GraphTest {
protected:
    static ReportGraphSource hikaku(const QList<std::pair<qint64, qint64>> &items)
    {
        ReportGraphSource s;
        s.NowMonth = DateValue(2024, 3, 1);
        s.HikakuMonth = DateValue(2024, 2, 1);
        s.rows << hikakuRow("3", "給料", 1, 1) << hikakuRow("5", "　収入計", 1, 1);
        qint64 l = 0, r = 0;
        for (int i = 0; i < items.size(); ++i) {
            s.rows << hikakuRow("4", KanjoKamokuModule::GetHiyoMei(i + 1), items[i].first, items[i].second);
            l += items[i].first;
            r += items[i].second;
        }
        s.rows << hikakuRow("6", "　支出計", l, r) << hikakuRow("7", "　差引（収入−支出）", 0, 0);
        return s;
    }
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
                       .arg(e->BorderColor.name(QColor::HexArgb));
        out << w.windowTitle() << QString::number(w.Width());
        for (const QString &k : w.strHelpBarRect)
            out << k;
        return out;
    }
};

} // namespace

// The kept comparison graph, with its faults mended, is the live one; the
// shared palette is left as it was.
TEST_F(KeptItemGraphTest, ComparisonGraphIsTheLiveOne)
{
    App.BoolGraphZeroSita = false;
    QList<std::pair<qint64, qint64>> many;
    for (int i = 0; i < 15; ++i)
        many.append({1000 * (i + 1), 900 * (i + 1)});
    const QList<QList<std::pair<qint64, qint64>>> cases = {
        {{80000, 50000}, {20000, 30000}}, {{80000, -5000}, {-12000, 3000}, {0, 0}}, many, {}};
    const auto palette = GraphColorModule::BarColor;
    for (const auto &items : cases) {
        GraphWindow *live = newWindow();
        ItemBarGraphs::MakeBouGraphHikakuTuki(*live, hikaku(items));
        const QStringList want = picture(*live);
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GraphWindow *kept = newWindow();
        Kept::MakeBouGraphHikakuTuki_bk(*kept, hikaku(items));
        EXPECT_EQ(picture(*kept), want) << items.size();
        EXPECT_TRUE(GraphColorModule::BarColor == palette);
        kept->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
