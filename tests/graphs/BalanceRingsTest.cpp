// The balance breakdown rings: ring size, angles and slices, the laid-out
// rings and legends, and the clicks through to trends and histories.
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QToolTip>

#include "GraphFixture.h"
#include "support/DrawnText.h"
#include "platform/Keyboard.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceRings.h"
#include "ui/graphs/BalanceSheet.h"

namespace {

class Rings : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        BalanceRings::setScreenProvider([] { return QRect(0, 0, 1920, 1080); });
        App.ZandakaOresenGraphKankaku = 3;
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        App.OnHelp = true;
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        MainOpeners::openers().openZandakaRireki = [this](qint64 k, qint64 id, const QString &end, qint64) {
            histories_ << QStringLiteral("%1/%2/%3").arg(k).arg(id).arg(end);
        };
    }
    void TearDown() override
    {
        BalanceRings::setScreenProvider({});
        GraphTest::TearDown();
    }
    static void account(const char *table, qint64 id, const QString &name, qint64 opening)
    {
        addAccount(table, id, name, opening);
    }
    static QStringList titles()
    {
        QStringList t;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible())
                t << g->windowTitle();
        t.sort();
        return t;
    }
    GraphWindow *rings(qint64 layout)
    {
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::Breakdown;
        r.date = DateValue(2024, 1, 31);
        r.layout = layout;
        r.slices = 14;
        return BalanceGraphsInstall::open(r);
    }
    QStringList histories_;
};

TEST_F(Rings, RingSizeFollowsTheScreenWithAFloor)
{
    EXPECT_EQ(BalanceRings::ringSize(1920, 1080), 320);
    EXPECT_EQ(BalanceRings::ringSize(1280, 900), 320);
    EXPECT_EQ(BalanceRings::ringSize(1280, 775), 301);
    EXPECT_EQ(BalanceRings::ringSize(1024, 768), 173);
    EXPECT_EQ(BalanceRings::ringSize(800, 600), 120);
}

TEST_F(Rings, ClockAnglesOnACanvas)
{
    struct Case {
        int w, x, y, angle;
    } cases[] = {{200, 100, 50, 0},  {200, 150, 100, 90}, {200, 100, 150, 180}, {200, 50, 100, 270},
                 {200, 99, 50, 359}, {200, 101, 50, 1},   {200, 100, 100, 90},  {200, 100, 0, -1},
                 {200, 1, 100, 270}, {200, 30, 30, 315},  {200, 29, 29, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(BalanceRings::clockAngle(c.w, c.w, c.x, c.y), c.angle) << c.x << "," << c.y;
}

TEST_F(Rings, LayoutLegendsAndSlices)
{
    for (int i = 1; i <= 20; ++i)
        account("Sisan", i, QStringLiteral("資産%1").arg(i), 100);
    account("Husai", 1, "カード", -300);
    account("Husai", 2, "ローン", -100);
    GraphWindow *w = rings(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "グラフ：残高内訳 2024年1月31日（水）");
    const Kit::Element *ring1 = w->el("GraphZandakaCanvas", 1);
    EXPECT_EQ(QRect(ring1->Left, ring1->Top, ring1->Width, ring1->Height), QRect(30, 30, 320, 320));
    EXPECT_EQ(w->el("ModelZanSisanRect", 0)->Left, 380);
    EXPECT_EQ(w->el("ModelZanSisanLabel", 0)->Left, 416);
    EXPECT_EQ(w->el("ModelZanSisanRect", 12)->Top, 342);
    EXPECT_EQ(w->el("ModelZanSisanRect", 13)->Left, 514);
    EXPECT_EQ(w->el("ModelZanSisanRect", 13)->Top, 30);
    // 14 accounts of their own, then the merged rest with its mark.
    EXPECT_EQ(w->el("ModelZanSisanLabel", 14)->Text, GraphColorModule::NameOfGassan);
    EXPECT_TRUE(w->el("ModelZanSonotaClickLabel", 1)->Visible);
    EXPECT_EQ(w->el("ModelZanSonotaClickLabel", 1)->Left, w->el("ModelZanSisanRect", 14)->Left);
    {
        // The mark keeps its row for the click, and the pointer on it shows no
        // tooltip: the legend's hover text is the window's own.
        Kit::Element *mark = w->el("ModelZanSonotaClickLabel", 1);
        mark->onMouseEnter(*mark);
        EXPECT_EQ(w->mZanHimokuKyouseiEnter, 14);
        w->mZanHimokuKyouseiEnter = -1;
        const QPoint at(mark->Left + 2, mark->Top + 2);
        ASSERT_EQ(w->view()->scene().hitTest(at), mark);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        QHelpEvent help(QEvent::ToolTip, at, w->view()->mapToGlobal(at));
        QCoreApplication::sendEvent(w->view(), &help);
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }
    EXPECT_EQ(w->el("GraphZandakaCapOval", 1)->Left, 126);
    EXPECT_EQ(w->el("GraphZandakaCapOval", 1)->Width, 128);
    // The centre disc is a hole in the ring: no outline around it.
    EXPECT_EQ(w->el("GraphZandakaCapOval", 1)->BorderWidth, 0);
    EXPECT_EQ(w->el("overLabel", 1)->Text, QStringLiteral("資産") + QChar(13) + "2,000円");
    // The liability ring follows the asset legend: 300 and 100 of 400.
    const Kit::Element *ring2 = w->el("GraphZandakaCanvas", 2);
    EXPECT_EQ(ring2->Left, 664);
    EXPECT_EQ(BalanceRings::sliceAt(*w, 2, 89), 1000);
    EXPECT_EQ(BalanceRings::sliceAt(*w, 2, 271), 1001);
    EXPECT_EQ(BalanceRings::sliceAt(*w, 2, 270), -1); // boundaries belong to neither
    EXPECT_EQ(BalanceRings::sliceAt(*w, 1, 10), 0);
    EXPECT_EQ(w->Height(), 380);
    // Stacked: the liability ring below, the window as wide as both.
    GraphWindow *s = rings(5);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->el("GraphZandakaCanvas", 2)->Top, 410);
    EXPECT_EQ(s->el("GraphZandakaCanvas", 2)->Left, 30);
    EXPECT_EQ(s->Width(), 634 + 30);
    EXPECT_EQ(s->Height(), 760);
}

TEST_F(Rings, HoverAndClicksOpenTrendsHistoriesAndTheRest)
{
    account("Sisan", 1, "財布", 100);
    account("Husai", 1, "カード", -300);
    account("Husai", 2, "ローン", -100);
    GraphWindow *w = rings(1);
    ASSERT_TRUE(w);
    Kit::Element *ring2 = w->el("GraphZandakaCanvas", 2);
    // Right of the centre: the card (0-270 degrees).
    ring2->onMouseMove(*ring2, 250, 160);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "カード 残高 300円");
    EXPECT_EQ(w->el("HelpStaticText")->Text,
              "クリックすると、カードの残高推移グラフ（〜2024/1/"
              "31）を表示します。シフトを押しながらクリックすると、残高増減履歴を表示します。");
    ring2->onMouseDown(*ring2, 250, 160);
    EXPECT_TRUE(titles().contains("グラフ：カード(負債)残高推移(月) 2022年2月 〜2024年1月"));
    {
        Platform::HeldKeys shift(Qt::ShiftModifier);
        ring2->onMouseDown(*ring2, 100, 60); // the loan, upper left
        ring2->onMouseDown(*ring2, 0, 0);    // the corner: nothing
    }
    EXPECT_EQ(histories_, QStringList{"2/2/20240131"});
    // The centre disc opens all liabilities, whatever was hovered.
    Kit::Element *disc = w->el("GraphZandakaCapOval", 2);
    disc->onMouseDown(*disc, 5, 5);
    EXPECT_TRUE(titles().contains("グラフ：全負債残高推移(月) 2022年2月 〜2024年1月"));
    // A legend name opens its row once and forgets it.
    Kit::Element *name = w->el("ModelZanSisanLabel", 0);
    name->onMouseDown(*name, 1, 1);
    EXPECT_TRUE(titles().contains("グラフ：財布(資産)残高推移(月) 2022年2月 〜2024年1月"));
    EXPECT_EQ(w->mZanHimokuKyouseiEnter, -1);
}

// The merged rest, pressed by its mark, its slice or its legend name, with or
// without Shift, opens the rings of every account one by one at this
// window's place; this window, of the same title, closes.
TEST_F(Rings, TheMergedRestOpensAllAccountsInPlace)
{
    for (int i = 1; i <= 20; ++i) {
        account("Sisan", i, QStringLiteral("資産%1").arg(i), 100);
        account("Husai", i, QStringLiteral("負債%1").arg(i), -100);
    }
    // Fourteen slices of 18 degrees each; the rest from 252 to 360.
    const QPoint restOfRing(79, 101);
    struct Case {
        const char *element;
        int index; // 0: the ⊕ mark of the side
        bool shift;
        bool liability;
    } cases[] = {
        {"ModelZanSonotaClickLabel", 0, false, false}, {"ModelZanSonotaClickLabel", 0, true, true},
        {"GraphZandakaCanvas", 1, false, false},       {"GraphZandakaCanvas", 2, true, true},
        {"ModelZanHusaiLabel", 14, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + std::to_string(c.index) + (c.shift ? " shift" : ""));
        QPointer<GraphWindow> w = rings(1);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->el(c.liability ? "MinusList" : "PlusList")->Cell(14, 3), "-1");
        w->move(140, 90);
        Kit::Element *e = nullptr;
        if (c.index > 0) {
            e = w->el(QString::fromLatin1(c.element), c.index);
        } else {
            for (int i = 1; i <= 2; ++i)
                if (Kit::Element *m = w->el("ModelZanSonotaClickLabel", i);
                    m && m->Visible && m->tag == (c.liability ? 1014 : 14))
                    e = m;
        }
        ASSERT_TRUE(e);
        if (c.index > 0 && QLatin1String(c.element) == QLatin1String("GraphZandakaCanvas"))
            ASSERT_EQ(BalanceRings::sliceAt(
                          *w, c.index, BalanceRings::clockAngle(e->Width, e->Height, restOfRing.x(), restOfRing.y())),
                      c.liability ? 1014 : 14);
        {
            Platform::HeldKeys keys(c.shift ? Qt::ShiftModifier : Qt::NoModifier);
            e->onMouseEnter(*e);
            e->onMouseDown(*e, restOfRing.x(), restOfRing.y());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w && w->isVisible());
        GraphWindow *all = nullptr;
        for (QWidget *x : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(x); g && g->isVisible())
                all = g;
        ASSERT_TRUE(all);
        EXPECT_EQ(all->windowTitle(), "グラフ：残高内訳 2024年1月31日（水）");
        EXPECT_EQ(all->pos(), QPoint(140, 90));
        EXPECT_EQ(all->el("PlusList")->ListCount(), 20);
        EXPECT_EQ(all->el("MinusList")->ListCount(), 20);
        EXPECT_EQ(all->el("MinusList")->Cell(19, 0), "負債20");
        all->close();
    }
    EXPECT_TRUE(histories_.isEmpty());
}

TEST_F(Rings, NoAccountsShowTheNoDataNotice)
{
    GraphWindow *w = rings(2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->el("lblnodata")->Visible || w->el("GraphZandakaCanvas", 1)->Visible);
    EXPECT_EQ(w->windowTitle(), "グラフ：残高内訳 2024年1月31日（水）");
}

TEST_F(Rings, LegendBoxesHighlightTheirSliceAndOpenTheirRow)
{
    account("Sisan", 1, "財布", 100);
    account("Sisan", 2, "口座", 300);
    account("Husai", 1, "カード", 200); // in credit: shown with the assets
    GraphWindow *w = rings(1);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->el("PlusList")->Cell(2, 0), "カード");
    EXPECT_EQ(w->el("PlusList")->Cell(2, 2), "-");
    Kit::Element *box = w->el("ModelZanSisanRect", 1);
    box->onMouseEnter(*box);
    EXPECT_EQ(w->mZanHimokuKyouseiEnter, 1);
    EXPECT_EQ(box->FillColor, GraphColorModule::TaisyakuSisanColor[10]);
    // 口座 spans 60 to 240 degrees: its middle points to six o'clock.
    EXPECT_EQ(w->KyoutyouZandakaSisanKakudo, 60);
    box->onMouseMove(*box, 10, 4);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "口座 残高 300円");
    EXPECT_EQ(w->el("HelpStaticText")->Text,
              "クリックすると、口座の残高推移グラフ（〜2024/1/"
              "31）を表示します。シフトを押しながらクリックすると、残高増減履歴を表示します。");
    box->onMouseDown(*box, 1, 1);
    EXPECT_TRUE(titles().contains("グラフ：口座(資産)残高推移(月) 2022年2月 〜2024年1月"));
    box->onMouseExit(*box);
    EXPECT_EQ(w->mZanHimokuKyouseiEnter, -1);
    EXPECT_EQ(box->FillColor, GraphColorModule::TaisyakuSisanColor[1]);
    EXPECT_FALSE(w->el("lblMiniHelp", 1)->Visible);
    // A liability in credit opens as a liability; the popup shows its mark.
    Kit::Element *credit = w->el("ModelZanSisanRect", 2);
    credit->onMouseEnter(*credit);
    credit->onMouseMove(*credit, 1, 1);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "カード 残高 -200円");
    credit->onMouseDown(*credit, 1, 1);
    EXPECT_TRUE(titles().contains("グラフ：カード(負債)残高推移(月) 2022年2月 〜2024年1月"));
    // The whole class of the row on request.
    w->mZanHimokuKyouseiEnter = 0;
    BalanceSheet::ClickZandakaSuii(*w, 1, true);
    EXPECT_TRUE(titles().contains("グラフ：全資産残高推移(月) 2022年2月 〜2024年1月"));
}

// Two cash accounts of 5,000 entries at the limit each: their balances are
// whole, their total passes the 64-bit range. The asset ring has no slices
// and its centre says 計算不能, each account still reads its balance; the
// liabilities (100 entries at the limit) read their whole total.
TEST_F(Rings, ATotalBeyondTheRangeHasNoSlices)
{
    account("Sisan", 1, "現金", 0);
    account("Sisan", 2, "財布", 0);
    account("Husai", 1, "カード", 0);
    bulkEntries(5000, 20240101, 1, 1, 3, 1);
    bulkEntries(5000, 20240101, 1, 2, 3, 1);
    bulkEntries(100, 20240101, 4, 1, 2, 1);
    GraphWindow *w = rings(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->el("overLabel", 1)->Text, QStringLiteral("資産") + QChar(13) + "計算不能");
    EXPECT_EQ(w->el("overLabel", 2)->Text, QStringLiteral("負債") + QChar(13) + "99,999,999,999,999,900円");
    EXPECT_EQ(BalanceRings::sliceAt(*w, 1, 10), -1);
    EXPECT_EQ(BalanceRings::sliceAt(*w, 1, 200), -1);
    EXPECT_EQ(BalanceRings::sliceAt(*w, 2, 10), 1000);
    Kit::Element *box = w->el("ModelZanSisanRect", 1);
    box->onMouseEnter(*box);
    box->onMouseMove(*box, 2, 2);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "財布 残高 4,999,999,999,999,995,000円");
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    w->grab();
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());

    // The single ring: the totals of both sides failed, no band to point at.
    Platform::recordedMessages().clear();
    GraphWindow *one = rings(-1);
    ASSERT_TRUE(one);
    EXPECT_TRUE(TomekariApp::IsKeisanHuno(one->ZandakaKeiPlus));
    EXPECT_EQ(BalanceRings::sliceAt(*one, 0, 10), -1);
    Kit::Element *band = one->el("GraphZandakaSisanHusaiCanvas");
    band->onMouseMove(*band, band->Width / 2 + 20, band->Height / 2);
    EXPECT_FALSE(one->el("lblMiniHelp", 1)->Visible);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

TEST_F(Rings, SingleLayoutRingBandAndLegendPlans)
{
    struct Case {
        int assets, debts, plan;
    } cases[] = {{8, 6, 3}, {8, 7, 2}, {3, 0, 4}, {0, 2, 1}};
    for (const Case &c : cases) {
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        execBook("DELETE FROM VededData");
        for (int i = 1; i <= c.assets; ++i)
            account("Sisan", i, QStringLiteral("資産%1").arg(i), 100);
        for (int i = 1; i <= c.debts; ++i)
            account("Husai", i, QStringLiteral("負債%1").arg(i), -100);
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceRings::MakeEnGraphZandaka_en2(*w, DateValue(2024, 3, 5), -1, 14));
        const auto box = [w](const char *n) {
            const Kit::Element *e = w->el(n);
            return QRect(e->Left, e->Top, e->Width, e->Height);
        };
        EXPECT_EQ(box("GraphZandakaCanvas"), QRect(40, 40, 337, 337));
        EXPECT_EQ(box("GraphZandakaSisanHusaiCanvas"), QRect(30, 30, 357, 357));
        EXPECT_EQ(box("GraphZandakaSakaime"), QRect(38, 38, 341, 341));
        EXPECT_EQ(w->el("capOval", 1)->Left, 141);
        EXPECT_EQ(w->el("capOval", 1)->Width, 134);
        EXPECT_EQ(w->windowTitle(), "グラフ：残高内訳 2024年3月5日（火）");
        const int x0 = 427, y0 = 30;
        switch (c.plan) {
        case 3:
            EXPECT_EQ(w->el("ModelZanHusaiRect")->Top, y0 + 208);
            EXPECT_EQ(w->el("ModelZanHusaiRect", 5)->Top, y0 + 338);
            EXPECT_EQ(w->Width(), x0 + 160);
            break;
        case 2:
            EXPECT_EQ(w->el("ModelZanSisanRect")->Left, x0 + 140);
            EXPECT_EQ(w->el("ModelZanSisanLabel")->Left, x0 + 176);
            EXPECT_EQ(w->Width(), x0 + 300);
            break;
        default:
            EXPECT_EQ(w->Width(), x0 + 160);
        }
        w->close();
    }
    // The separator between ring and band is the window's own background,
    // in the light palette and in the dark, with no outline of its own.
    for (const bool dark : {false, true}) {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(false);
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceRings::MakeEnGraphZandaka_en2(*w, DateValue(2024, 3, 5), -1, 14));
        EXPECT_EQ(w->el("GraphZandakaSakaime")->FillColor, w->view()->palette().color(QPalette::Window)) << dark;
        EXPECT_EQ(w->el("GraphZandakaSakaime")->FillColor, AppearanceModule::MainBackColor) << dark;
        EXPECT_EQ(w->el("GraphZandakaSakaime")->BorderWidth, 0);
        w->close();
    }
    Platform::setDarkAppearanceOverride([] { return false; });
    AppearanceModule::SetSyokiColor(false);
    // The band names the half under the pointer.
    execBook("DELETE FROM Sisan");
    execBook("DELETE FROM Husai");
    account("Sisan", 1, "財布", 300);
    account("Husai", 1, "カード", -100);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceRings::MakeEnGraphZandaka_en2(*w, DateValue(2024, 3, 5), -1, 14));
    Kit::Element *band = w->el("GraphZandakaSisanHusaiCanvas");
    band->onMouseMove(*band, 20, 178); // left of the centre: 270 degrees
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "負債残高 100円");
    band->onMouseMove(*band, 20, 182); // just below: 268
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "資産残高 300円");
}

} // namespace

namespace {
// Every text the scene draws: its text and the box it takes, in the font it
// is drawn in.
class TextRecorder : public DrawnText::PenRecorder {
public:
    struct Drawn {
        QString text;
        QRectF box;
    };
    QList<Drawn> drawn;
    void drawTextItem(const QPointF &at, const QTextItem &t) override
    {
        const QFontMetricsF fm(t.font());
        drawn.append({t.text(), QRectF(at.x(), at.y() - fm.ascent(), fm.horizontalAdvance(t.text()), fm.height())});
    }
};
class TextDevice : public DrawnText::FixedSizeDevice {
public:
    TextDevice(int w, int h) : FixedSizeDevice(w, h) {}
    mutable TextRecorder engine;
    QPaintEngine *paintEngine() const override { return &engine; }
};
} // namespace

TEST_F(Rings, ALargeTotalInTheCentreIsDrawnWholeWithinItsDisc)
{
    // 10,000,000,296,298.41円: sixteen digits of hundredths.
    App.Gaika = true;
    account("Sisan", 1, QStringLiteral("普通預金"), 999'999'999'999'999);
    account("Sisan", 2, QStringLiteral("財布"), 29'629'842);
    GraphWindow *w = rings(1);
    ASSERT_TRUE(w);
    const Kit::Element *cap = nullptr;
    for (int i = 0; i < 40 && !cap; ++i)
        if (const Kit::Element *e = w->el(QStringLiteral("overLabel"), i);
            e && e->Visible && e->Multiline && e->TextSize == 14)
            cap = e;
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->Text, QStringLiteral("資産\r10,000,000,296,298.41円"));
    TextDevice d(w->width() + 400, w->height() + 400);
    {
        QPainter p(&d);
        w->scene().paint(p);
    }
    QString inside;
    for (const TextRecorder::Drawn &t : d.engine.drawn) {
        if (t.box.center().y() < cap->Top || t.box.center().y() > cap->Top + cap->Height ||
            t.box.center().x() < cap->Left || t.box.center().x() > cap->Left + cap->Width)
            continue;
        inside += t.text;
        // Nothing of it runs past the disc's box, where the ring would hide it.
        EXPECT_GE(t.box.left(), cap->Left - 1) << t.text.toStdString();
        EXPECT_LE(t.box.right(), cap->Left + cap->Width + 1) << t.text.toStdString();
    }
    EXPECT_EQ(inside, QStringLiteral("資産10,000,000,296,298.41円"));
    App.Gaika = false;
}
