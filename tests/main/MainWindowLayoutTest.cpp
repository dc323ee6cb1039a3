// The proportional pane layout and the divider, on a 640 x 480 window: the
// list is 600 wide (half 300), the balance rows 18 high (font size 12).
#include <QLabel>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "support/ReadSweep.h"
#include "ui/main/ElidingLabelButton.h"

namespace {

class MainWindowLayoutTest : public MainWindowTest {
protected:
    static QRect geo(const QWidget *w) { return w->geometry(); }

    // No control the layout places ever gets a negative size.
    static void expectNoNegativeSizes(const MainWindow &w)
    {
        for (const QWidget *c :
             {static_cast<const QWidget *>(w.BrauzHyojiListBox), static_cast<const QWidget *>(w.ZanListBox),
              static_cast<const QWidget *>(w.ZanRBListBox), static_cast<const QWidget *>(w.IdouListBox),
              static_cast<const QWidget *>(w.NikkiField)})
            EXPECT_GE(c->height(), 0) << c->objectName().toStdString();
    }
};

TEST_F(MainWindowLayoutTest, DiaryBelowTheListsWithStandardHeadings)
{
    // Four shown accounts: 4 + 2 = 6 rows, no more than the threshold, so the
    // diary goes below even when asked beside.
    App.intNikkiHyoji = 1;
    MainWindow &w = openMain();
    EXPECT_TRUE(App.BoolJidoutekiNikkiSita);

    // D = 480 - 80 = 400; Hb = 400 - 8 - 63 - 108 - 20 - 16; Tz = 63 + Hb + 32.
    EXPECT_EQ(geo(w.DivLine).topLeft(), QPoint(20, 400));
    EXPECT_TRUE(w.DivLine->isVisibleTo(&w));
    EXPECT_EQ(geo(w.BrauzHyojiListBox), QRect(20, 63, 600, 185));
    EXPECT_EQ(geo(w.ZanListBox), QRect(20, 280, 300, 115));
    EXPECT_EQ(geo(w.IdouListBox), QRect(336, 280, 284, 115));
    EXPECT_EQ(geo(w.NikkiField), QRect(20, 434, 600, 27));
    EXPECT_EQ(geo(w.ZanRBListBox), QRect(20, 280, 300, 115));
    EXPECT_EQ(w.LblSyusi->pos(), QPoint(20, 39));
    EXPECT_EQ(w.LblZandaka->pos(), QPoint(20, 256));
    EXPECT_EQ(w.Lblidou->pos(), QPoint(336, 256));
    EXPECT_EQ(w.LblNikki->pos(), QPoint(20, 410));
    EXPECT_TRUE(w.LblNikki->isVisibleTo(&w));
    EXPECT_EQ(w.PBtnEnGraphZandaka->pos(), QPoint(302, 256));
    EXPECT_EQ(w.PBtnZandakaSuiiGraph->pos(), QPoint(280, 256));
    EXPECT_EQ(w.PBtnZandakaRireki->pos(), QPoint(258, 256));
    EXPECT_EQ(w.OpenYobaraiButton->pos(), QPoint(604, 256));
    EXPECT_EQ(w.DeleteYobaraiButton->pos(), QPoint(584, 256));
    EXPECT_FALSE(w.ZanRBListBox->isVisibleTo(&w));
    EXPECT_TRUE(w.ZanListBox->isVisibleTo(&w));
    // The balance and transfer lists end 5 above the divider.
    EXPECT_EQ(w.ZanListBox->y() + w.ZanListBox->height(), 395);
}

TEST_F(MainWindowLayoutTest, PlacementsByAccountsStyleAndSettings)
{
    struct Case {
        const char *name;
        int assets, liabilities;
        qint64 style, nikki, rayout;
        bool radio;
        bool beside, automatic;
        QRect zan, idou, nikki_;
        int tb;
    };
    // Diary below: the lists end 5 above the divider at 400; beside and
    // hidden: 17 above the window bottom.
    const Case cases[] = {
        {"5 accounts beside", 3, 2, 0, 1, 1, false, true, false, //
         QRect(20, 330, 300, 133), QRect(336, 330, 284, 50), QRect(336, 413, 284, 50), 63},
        {"diary hidden", 2, 2, 0, 2, 1, false, false, true, //
         QRect(20, 348, 300, 115), QRect(336, 348, 284, 115), QRect(), 63},
        {"balance on the right", 3, 2, 0, 1, 2, false, true, false, //
         QRect(336, 330, 284, 133), QRect(20, 330, 300, 50), QRect(20, 413, 300, 50), 63},
        {"check boxes, 2 accounts", 1, 1, 0, 1, 1, true, false, true, //
         QRect(20, 280, 300, 115), QRect(336, 280, 284, 115), QRect(20, 434, 600, 27), 63},
        {"check boxes, 3 accounts", 2, 1, 0, 1, 1, true, true, false, //
         QRect(20, 330, 300, 133), QRect(336, 330, 284, 50), QRect(336, 413, 284, 50), 63},
        {"simpler, 4 accounts", 2, 2, 2, 1, 1, false, false, true, //
         QRect(20, 298, 300, 97), QRect(336, 298, 284, 97), QRect(20, 414, 600, 47), 43},
        {"simpler, 5 accounts", 3, 2, 2, 1, 1, false, true, false, //
         QRect(20, 348, 300, 115), QRect(336, 348, 284, 51), QRect(336, 412, 284, 51), 43},
        {"capped at 14 rows", 12, 8, 0, 1, 1, false, true, false, //
         QRect(20, 204, 300, 259), QRect(336, 204, 284, 113), QRect(336, 350, 284, 113), 63},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setShownAccounts(c.assets, c.liabilities);
        App.intMidasiKakusu = c.style;
        App.intNikkiHyoji = c.nikki;
        App.intMainRayout = c.rayout;
        App.BoolMainZandakaRadioBtn = c.radio;
        MainWindow &w = openMain();
        EXPECT_EQ(App.BoolJidoutekiNikkiSita, c.automatic);
        EXPECT_EQ(w.BrauzHyojiListBox->y(), c.tb);
        EXPECT_EQ(geo(w.ZanListBox), c.zan);
        EXPECT_EQ(geo(w.IdouListBox), c.idou);
        EXPECT_EQ(w.ZanRBListBox->isVisibleTo(&w), c.radio);
        EXPECT_EQ(w.ZanListBox->isVisibleTo(&w), !c.radio);
        EXPECT_EQ(w.DivLine->isVisibleTo(&w), !c.beside && c.nikki != 2);
        EXPECT_EQ(w.NikkiField->isVisibleTo(&w), c.nikki_.isValid());
        if (c.nikki_.isValid())
            EXPECT_EQ(geo(w.NikkiField), c.nikki_);
        // Headings and label-buttons of the simpler style have no height, the
        // heading rows and graph buttons go; the check-box list keeps its.
        EXPECT_EQ(w.LblZandaka->height(), c.style == 0 ? 20 : 0);
        EXPECT_EQ(w.CenterBtn->height(), c.style == 0 ? 24 : 0);
        EXPECT_EQ(w.BrauzHyojiListBox->HasHeading(), c.style != 2);
        EXPECT_TRUE(w.ZanRBListBox->HasHeading());
        EXPECT_EQ(w.PBtnZandakaRireki->isVisibleTo(&w), c.style == 0);
        EXPECT_TRUE(w.CenterBtn->isVisibleTo(&w));
        expectNoNegativeSizes(w);
        closeMain();
    }
}

TEST_F(MainWindowLayoutTest, DividerDragKeepsItsLimitsAndNoPaneGoesNegative)
{
    MainWindow &w = openShown();
    const int bar = w.content()->mapTo(&w, QPoint(0, 0)).y();
    ASSERT_EQ(w.content()->height(), 480);
    RectangleControl *d = w.DivLine;

    // Entering the divider arms the drag; a press elsewhere is the framework's.
    QEnterEvent enter(QPointF(5, 5), d->mapTo(&w, QPointF(5, 5)), d->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(d, &enter);
    EXPECT_TRUE(w.GrabDivLine);
    EXPECT_TRUE(w.Event_MouseDown(0, 0));

    struct Step {
        int y;       // pointer in the window
        int divider; // divider top afterwards
    };
    // Hz = 115: the divider stays between 211 and 460.
    for (const Step s : {Step{350, 346}, Step{470, 460}, Step{150, 211}, Step{215, 211}, Step{216, 212}}) {
        mouse(d, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        const QPoint local = d->mapFrom(w.content(), QPoint(30, s.y));
        mouse(d, QEvent::MouseMove, local, Qt::LeftButton);
        mouse(d, QEvent::MouseButtonRelease, local, Qt::LeftButton);
        EXPECT_EQ(d->y(), s.divider) << "pointer at " << s.y;
        EXPECT_EQ(App.TumamiH, 480 - s.divider);
        expectNoNegativeSizes(w);
    }

    // At the upper limit the day list has no room left (computed -4).
    mouse(d, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(d, QEvent::MouseMove, d->mapFrom(w.content(), QPoint(30, 100)), Qt::LeftButton);
    EXPECT_EQ(d->y(), 211);
    EXPECT_EQ(w.BrauzHyojiListBox->height(), 0);
    // At the lower limit the diary has none, and its heading goes.
    mouse(d, QEvent::MouseMove, d->mapFrom(w.content(), QPoint(30, 479)), Qt::LeftButton);
    mouse(d, QEvent::MouseButtonRelease, d->mapFrom(w.content(), QPoint(30, 479)), Qt::LeftButton);
    EXPECT_EQ(d->y(), 460);
    EXPECT_EQ(w.NikkiField->height(), 0);
    // The folded diary's heading stands beside the handle, inside the window.
    EXPECT_TRUE(w.LblNikki->isVisibleTo(&w));
    EXPECT_EQ(w.LblNikki->x(), d->x() + d->width() + 8);
    EXPECT_LE(w.LblNikki->geometry().bottom(), w.content()->height());
    EXPECT_GE(w.LblNikki->y(), w.ZanListBox->geometry().bottom());
    expectNoNegativeSizes(w);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d, &leave);
    EXPECT_FALSE(w.GrabDivLine);
    EXPECT_FALSE(w.Event_MouseDown(0, 0));

    // A shorter window pulls the divider up; a taller one puts it back where
    // the user left it, and leaves it there.
    w.resize(640, 450 + bar);
    QApplication::processEvents();
    ASSERT_EQ(w.content()->height(), 450);
    EXPECT_EQ(d->y(), 430);
    EXPECT_EQ(App.TumamiH, 20);
    w.resize(700, 600 + bar);
    QApplication::processEvents();
    EXPECT_EQ(d->y(), 460);
    EXPECT_EQ(w.BrauzHyojiListBox->width(), 660);
    EXPECT_EQ(w.HelpStaticText->width(), 415 + 250);
    EXPECT_EQ(w.RightArrowBtn->x(), 415 + 250);
    EXPECT_EQ(w.DateFieldNen->x(), 146);
}

TEST_F(MainWindowLayoutTest, EarlierLayoutKeptBeside)
{
    MainWindow &w = openMain();
    // Four accounts: n = 6, diary below; the lists end 11 above the divider.
    w.SizeAnbun_bk();
    EXPECT_EQ(geo(w.ZanListBox), QRect(20, 276, 300, 113));
    EXPECT_EQ(w.ZanListBox->y() + w.ZanListBox->height(), w.DivLine->y() - 11);
    closeMain();

    setShownAccounts(2, 2);
    App.intNikkiHyoji = 2;
    MainWindow &h = openMain();
    h.SizeAnbun_bk();
    EXPECT_EQ(h.ZanListBox->y() + h.ZanListBox->height(), 480 - 31);
    EXPECT_EQ(geo(h.IdouListBox), QRect(330, h.ZanListBox->y(), 290, 113));
    EXPECT_FALSE(h.NikkiField->isVisibleTo(&h));
    closeMain();

    setShownAccounts(3, 2);
    App.intNikkiHyoji = 0; // does not force the diary below here
    MainWindow &b = openMain();
    b.SizeAnbun_bk();
    // Beside: Hz = 7 * 18, the balance list ends 22 above the bottom.
    EXPECT_EQ(geo(b.ZanListBox), QRect(20, 480 - 126 - 22, 300, 126));
    EXPECT_EQ(geo(b.IdouListBox), QRect(336, 332, 284, 45));
    EXPECT_EQ(geo(b.NikkiField), QRect(336, 332 + 126 - 45, 284, 45));
}

} // namespace

namespace {

TEST_F(MainWindowLayoutTest, UnreadableAccountCountsKeepTheLayoutAndAreReportedOnce)
{
    // Eight asset accounts: the balance list takes the rows, the diary goes
    // beside; counted as none they would not.
    App.intNikkiHyoji = 1;
    setShownAccounts(8, 2);
    MainWindow &w = openMain();
    const QRect balances = geo(w.ZanListBox);
    const QRect diary = geo(w.NikkiField);
    const bool below = App.BoolJidoutekiNikkiSita;
    Platform::recordedMessages().clear();

    execBook(QStringLiteral("ALTER TABLE Sisan RENAME TO SisanGone"));
    w.SizeAnbun();
    w.SizeAnbun();
    EXPECT_EQ(geo(w.ZanListBox), balances);
    EXPECT_EQ(geo(w.NikkiField), diary);
    EXPECT_EQ(App.BoolJidoutekiNikkiSita, below);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("Sisan")));

    // Readable again: counted afresh.
    execBook(QStringLiteral("ALTER TABLE SisanGone RENAME TO Sisan"));
    w.SizeAnbun();
    EXPECT_EQ(geo(w.ZanListBox), balances);
    EXPECT_EQ(shownMessages().size(), 1);

    // No book open is no failure: nothing is reported, the layout stays.
    operationDB::CloseKakeiboDB();
    w.SizeAnbun();
    EXPECT_EQ(geo(w.ZanListBox), balances);
    EXPECT_EQ(shownMessages().size(), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
}

// The layout on more accounts than it was laid out for, with each read of the
// count failing once: the panes of the new count, or those it had, said once.
TEST_F(MainWindowLayoutTest, ALayoutWithEachReadFailingTakesTheNewCountOrKeepsItsPanes)
{
    App.intNikkiHyoji = 1;
    MainWindow &w = openMain();
    const auto panes = [&w] {
        QString text;
        for (const QWidget *c : {static_cast<const QWidget *>(w.ZanListBox), static_cast<const QWidget *>(w.NikkiField),
                                 static_cast<const QWidget *>(w.IdouListBox)}) {
            const QRect r = c->geometry();
            text += QStringLiteral("%1,%2 %3x%4 %5;")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(c->isVisibleTo(&w));
        }
        return text;
    };
    ReadSweep::Command c;
    c.setUp = [&w] {
        w.SizeAnbun();
        setShownAccounts(8, 2);
    };
    c.run = [&w] { w.SizeAnbun(); };
    c.result = panes;
    c.failureWords = QStringLiteral("口座の数を読み込めなかったため");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}
} // namespace

namespace {

// What the layout decides, for comparing one visit of a size with another.
struct PaneState {
    std::vector<std::pair<QRect, bool>> panes;
    bool operator==(const PaneState &) const = default;
};

PaneState paneState(const MainWindow &w)
{
    PaneState s;
    for (const QWidget *c : std::initializer_list<const QWidget *>{
             w.BrauzHyojiListBox, w.ZanListBox, w.IdouListBox, w.NikkiField, w.DivLine, w.LblZandaka, w.Lblidou,
             w.LblNikki, w.PBtnZandakaRireki, w.OpenYobaraiButton})
        s.panes.emplace_back(c->geometry(), c->isVisibleTo(&w));
    return s;
}

void PrintTo(const PaneState &s, std::ostream *os)
{
    for (const auto &[r, shown] : s.panes)
        *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << (shown ? "" : " hidden")
            << ") ";
}

TEST_F(MainWindowLayoutTest, ASizeTheWindowComesBackToShowsTheLayoutItHadThere)
{
    // The factory diary distance: the divider 20 above the bottom, the diary
    // folded away, as a new book opens.
    App.TumamiH = 20;
    {
        MainWindow &first = openShown();
        ASSERT_EQ(first.content()->size(), QSize(640, 480));
        // Its heading beside the divider's handle says where the diary is.
        ASSERT_TRUE(first.LblNikki->isVisibleTo(&first));
        ASSERT_EQ(first.LblNikki->y() + first.LblNikki->height() / 2, first.DivLine->y() + first.DivLine->height() / 2);
    }
    const PaneState firstOpen = paneState(openShown());
    closeMain();

    MainWindow &w = openShown();
    const int bar = w.content()->mapTo(&w, QPoint(0, 0)).y();
    const auto resizeContent = [&](int width, int height) {
        w.resize(width, height + bar);
        QApplication::processEvents();
        ASSERT_EQ(w.content()->size(), QSize(width, height));
    };
    // Through the minimum and back, then taller and back.
    for (const QSize s : {QSize(450, 450), QSize(640, 480), QSize(640, 677), QSize(640, 480)}) {
        resizeContent(s.width(), s.height());
        if (s == QSize(640, 480))
            EXPECT_EQ(paneState(w), firstOpen) << "after " << s.width() << " x " << s.height();
    }

    // A divider the user drags while the window is short stays where it was
    // left when the window grows again.
    resizeContent(640, 450);
    RectangleControl *d = w.DivLine;
    QEnterEvent enter(QPointF(5, 5), d->mapTo(&w, QPointF(5, 5)), d->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(d, &enter);
    mouse(d, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    const QPoint to = d->mapFrom(w.content(), QPoint(30, 404));
    mouse(d, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(d, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    ASSERT_EQ(d->y(), 400);
    resizeContent(640, 480);
    EXPECT_EQ(w.DivLine->y(), 400);
    EXPECT_EQ(App.TumamiH, 50);
}

TEST_F(MainWindowLayoutTest, NoHeadingTextLiesUnderAButtonAtAnySize)
{
    // A long date in the balance heading: "口座残高（2026年12月18日 現在）".
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(10, 30))));
    for (const qint64 rayout : {1, 2}) {
        App.intMainRayout = rayout;
        MainWindow &w = openShown();
        const int bar = w.content()->mapTo(&w, QPoint(0, 0)).y();
        const QString heading = w.LblZandaka->text();
        ASSERT_EQ(heading, QStringLiteral("口座残高（2026年12月18日 現在）"));
        const std::initializer_list<QWidget *> buttons{
            w.OpenButtons[0],      w.OpenButtons[1],    w.OpenButtons[2],     w.DeleteButton,
            w.OpenInputButton,     w.LeftArrowBtn,      w.CenterBtn,          w.RightArrowBtn,
            w.DeleteYobaraiButton, w.OpenYobaraiButton, w.PBtnEnGraphZandaka, w.PBtnZandakaSuiiGraph,
            w.PBtnZandakaRireki};
        for (const QSize s : {QSize(450, 450), QSize(451, 473), QSize(500, 480), QSize(640, 480), QSize(800, 600)}) {
            SCOPED_TRACE(testing::Message() << "balance column " << rayout << ", " << s.width() << " x " << s.height());
            w.resize(s.width(), s.height() + bar);
            QApplication::processEvents();
            ASSERT_EQ(w.content()->size(), s);
            for (QLabel *l : {static_cast<QLabel *>(w.LblZandaka), w.LblSyusi, w.Lblidou, w.LblNikki}) {
                // The text as drawn: cut to the label's width with "…", or
                // whole.
                const auto *eliding = dynamic_cast<const ElidingLabelButton *>(l);
                const QString shown = eliding ? eliding->shownText() : l->text();
                EXPECT_LE(l->fontMetrics().horizontalAdvance(shown), l->width()) << shown.toStdString();
                if (shown != l->text()) {
                    EXPECT_TRUE(shown.endsWith(u'…'));
                    EXPECT_TRUE(l->text().startsWith(shown.chopped(1)));
                }
                if (!l->isVisibleTo(&w))
                    continue;
                for (const QWidget *b : buttons)
                    if (b->isVisibleTo(&w))
                        EXPECT_FALSE(l->geometry().intersects(b->geometry()))
                            << l->objectName().toStdString() << " under " << b->objectName().toStdString();
            }
        }
        // With room enough the heading shows whole.
        const auto *zan = dynamic_cast<const ElidingLabelButton *>(w.LblZandaka);
        ASSERT_NE(zan, nullptr);
        EXPECT_EQ(zan->shownText(), heading);
        closeMain();
    }
}

} // namespace
