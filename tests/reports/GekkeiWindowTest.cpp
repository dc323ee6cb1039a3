/*
 * Drives the monthly report window by calling its handlers directly and reading back titles,
 * fields, geometry and list cells. The fixture's `open` sets the global page date, calls the
 * opener and takes the front window. Steps to other windows go through shared function tables,
 * `ReportHooks` and `GekkeiWindow::views()`, where the tests put recorders that note what was
 * asked for. Settings in `App` are written straight before the call that depends on them, so the
 * order of assignment and call matters throughout.
 */
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

#include "ReportsFixture.h"
#include "platform/Keyboard.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/RectangleControl.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"

namespace {

class GekkeiWindowTest : public ReportsTest {
protected:
    // Years handed to the yearly report hook, in call order; tests look at the last one.
    QList<qint64> nenkei;
    // One text per run of the comparison view, as shown month/compared month, for example
    // "2024-3/2024-2".
    QList<QString> hikakuBuilds;

    void SetUp() override
    {
        ReportsTest::SetUp();
        monthlyFrame();
        // The lambda holds `this`, so it must be gone before the fixture is destroyed; `TearDown`
        // resets the hooks for that reason.
        ReportHooks::OpenNenKei = [this](qint64 y) { nenkei.append(y); };
    }
    void TearDown() override
    {
        ReportHooks::reset();
        // `views()` hands out a shared table by reference. Emptying it drops the lambda from
        // `installComparison`, which also captures this fixture, and gives the next test a table
        // without views.
        GekkeiWindow::views() = {};
        ReportsTest::TearDown();
    }
    // A stand-in comparison page: switches the page and names the window.
    void installComparison()
    {
        // Both months are read when the view runs, so the recorded text also proves that the
        // window had set `HikakuMonth` before calling it.
        GekkeiWindow::views().hikaku = [this](GekkeiWindow &w) {
            hikakuBuilds << QStringLiteral("%1-%2/%3-%4")
                                .arg(w.NowMonth.Year())
                                .arg(w.NowMonth.Month())
                                .arg(w.HikakuMonth.Year())
                                .arg(w.HikakuMonth.Month());
            w.setPage(1);
            w.setWindowTitle(QStringLiteral("月間比較：%1年%2月").arg(w.NowMonth.Year()).arg(w.NowMonth.Month()));
        };
        // The budget view records nothing, which lets a test show by an unchanged `hikakuBuilds`
        // that the comparison was not built again.
        GekkeiWindow::views().yosan = [](GekkeiWindow &w) {
            w.setPage(2);
            w.setWindowTitle(QStringLiteral("月間予算：%1年%2月").arg(w.NowMonth.Year()).arg(w.NowMonth.Month()));
        };
    }
    // Returns the front window of the registry, or null if that is another kind of window.
    // `EXPECT_NE` only notes the failure and goes on, so a test should follow with `ASSERT_TRUE`
    // before using the pointer.
    GekkeiWindow *open(const DateValue &page, qint64 kind = 0)
    {
        // Must come before the opener, which takes its month from this global.
        DateModule::NowPagedate = page;
        MainOpeners::openers().openTuki(kind);
        auto *w = qobject_cast<GekkeiWindow *>(Kit::windows().front());
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Year and month without zero padding, so April 2024 reads "2024-4".
    static QString month(const GekkeiWindow *w)
    {
        return QStringLiteral("%1-%2").arg(w->NowMonth.Year()).arg(w->NowMonth.Month());
    }
};

TEST_F(GekkeiWindowTest, MonthStepsThisMonthAndYearlyReport)
{
    GekkeiWindow *w = open(DateValue(2024, 1, 20));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間集計：2024年1月"));
    EXPECT_EQ(w->NenField->text(), QStringLiteral("2024年"));
    EXPECT_EQ(w->TukiField->text(), "1");
    EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（1月1日〜1月31日）"));
    // The middle button reads "●" while another month than the current one is shown, and "-" once
    // the current one is reached.
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("●"));
    // Button 0 steps back, 2 steps forward and 1 goes to the current month. From January the step
    // back crosses the year: 2024-1 becomes 2023-12, and two steps forward give 2024-2.
    w->MButton_MouseDown(0, {});
    EXPECT_EQ(month(w), "2023-12");
    w->MButton_MouseDown(2, {});
    w->MButton_MouseDown(2, {});
    EXPECT_EQ(month(w), "2024-2");
    {
        // The held Shift key lives as long as this block and turns the month step into a year
        // step: 2024-2 becomes 2023-2.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w->MButton_MouseDown(0, {});
        EXPECT_EQ(month(w), "2023-2");
    }
    // Closing day 25: on 15 May the accounting month is April's.
    App.SimeBi = 25;
    w->_MNow_Action();
    EXPECT_EQ(month(w), "2024-4");
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("-"));
    EXPECT_TRUE(w->showsThisMonth());
    w->MButton_MouseDown(1, {});
    EXPECT_EQ(month(w), "2024-4") << "\"-\" moves nothing";
    App.SimeBi = 0;
    // With closing day 0 the accounting month is the calendar month, so the same 15 May now
    // belongs to May.
    w->Kongetu();
    EXPECT_EQ(month(w), "2024-5");

    // Closing month, shown month and the accounting year expected for it. With closing month 3 the
    // year 2024 starts in April 2024, so March 2024 still counts as 2023; with 12 it is the
    // calendar year.
    struct Case {
        qint64 simeTuki, year, month, fiscal;
    } cases[] = {{3, 2024, 4, 2024}, {3, 2024, 3, 2023}, {12, 2024, 1, 2024}};
    for (const Case &c : cases) {
        App.SimeTuki = c.simeTuki;
        // Written straight into the field without rebuilding the page; the action works out the
        // year from `NowMonth` and `App.SimeTuki` at the moment it is called.
        w->NowMonth = DateValue(c.year, c.month, 1);
        EXPECT_TRUE(w->_MNen_Action());
        EXPECT_EQ(nenkei.last(), c.fiscal) << c.simeTuki << " " << c.month;
    }
}

TEST_F(GekkeiWindowTest, YearAndMonthMenus)
{
    GekkeiWindow *w = open(DateValue(2024, 5, 10));
    ASSERT_TRUE(w);
    {
        QMenu m;
        w->NenField_ConstructContextualMenu(m);
        // Three years on either side of the shown one. "・" marks the shown year, a full-width
        // space keeps the others in line.
        EXPECT_EQ(menuTexts(m),
                  QStringList({"　2021年", "　2022年", "　2023年", "・2024年", "　2025年", "　2026年", "　2027年"}));
        w->NenField_ContextualMenuAction(m.actions()[3]);
        EXPECT_EQ(month(w), "2024-5");
        // Picking a year changes the year alone and keeps May.
        w->NenField_ContextualMenuAction(m.actions()[0]);
        EXPECT_EQ(month(w), "2021-5");
        EXPECT_EQ(w->windowTitle(), QStringLiteral("月間集計：2021年5月"));
    }
    w->NowMonth = DateValue(2024, 5, 1);
    {
        QMenu m;
        w->TukiField_ConstructContextualMenu(m);
        const QStringList t = menuTexts(m);
        // Twelve months of the accounting year, the month before it, the month after it and two
        // separators make 16. The months take places 2 to 13, so May is at 2 + 4 = 6.
        ASSERT_EQ(t.size(), 16);
        EXPECT_EQ(t[0], QStringLiteral("　2023年12月"));
        EXPECT_EQ(t[1], "-");
        EXPECT_EQ(t[6], QStringLiteral("・2024年5月"));
        EXPECT_EQ(t[14], "-");
        EXPECT_EQ(t[15], QStringLiteral("　2025年1月"));
    }
    App.SimeTuki = 3;
    // March 2024 closes the accounting year 2023, so the menu now runs from April 2023 at place 2
    // to March 2024 at place 13, with the neighbours March 2023 and April 2024 outside the
    // separators.
    w->NowMonth = DateValue(2024, 3, 1);
    {
        QMenu m;
        w->TukiField_ConstructContextualMenu(m);
        const QStringList t = menuTexts(m);
        EXPECT_EQ(t[0], QStringLiteral("　2023年3月"));
        EXPECT_EQ(t[2], QStringLiteral("　2023年4月"));
        EXPECT_EQ(t[13], QStringLiteral("・2024年3月"));
        EXPECT_EQ(t[15], QStringLiteral("　2024年4月"));
        // Separators count as actions too, which is why April 2023 is action 2 and not 1.
        w->TukiField_ContextualMenuAction(m.actions()[2]);
        EXPECT_EQ(month(w), "2023-4");
    }
}

TEST_F(GekkeiWindowTest, DividerRules)
{
    GekkeiWindow *w = open(DateValue(2024, 5, 10));
    ASSERT_TRUE(w);
    // `resize` takes the whole window height, so the part outside the content area is added to get
    // a content height of exactly 449.
    w->resize(553, 449 + (w->height() - w->contentHeight()));
    ASSERT_EQ(w->contentHeight(), 449);
    // The divider's top goes 4 above the pointer: 60 gives 56.
    w->Event_MouseDrag(0, 60);
    EXPECT_EQ(w->DivLine->y(), 56);
    w->Event_MouseUp(0, 60);
    EXPECT_EQ(w->DivLine->y(), 56);
    // One pixel higher the release no longer leaves the divider at 59 - 4 = 55 but snaps it to the
    // top stop, 32.
    w->Event_MouseUp(0, 59);
    EXPECT_EQ(w->DivLine->y(), 32);
    // A drag to 20 is dropped rather than clamped, since the divider stays at 32; 21 is the first
    // position that moves it, to 17. At the lower end 378 still gives 374 and 379 changes nothing.
    w->Event_MouseDrag(0, 20);
    EXPECT_EQ(w->DivLine->y(), 32) << "ignored";
    w->Event_MouseDrag(0, 21);
    EXPECT_EQ(w->DivLine->y(), 17);
    w->Event_MouseDrag(0, 378);
    EXPECT_EQ(w->DivLine->y(), 374);
    w->Event_MouseDrag(0, 379);
    EXPECT_EQ(w->DivLine->y(), 374);
    // Released near the bottom, the divider goes to its lower stop instead of 314 - 4 = 310. That
    // stop lies 96 above the content's lower edge: 449 - 96 = 353.
    w->Event_MouseUp(0, 314);
    EXPECT_EQ(w->DivLine->y(), 353);
    // A press starts a drag only while the pointer is over the grip.
    EXPECT_FALSE(w->Event_MouseDown(0, 0));
    // Sets by hand the flag that stands for the pointer being over the grip.
    w->GrabDivLine = true;
    EXPECT_TRUE(w->Event_MouseDown(0, 0));
    // Resizing brings the divider back into range.
    w->DivLine->move(w->DivLine->x(), 170);
    w->resize(w->width(), 300 + (w->height() - w->contentHeight()));
    // The lower stop moves with the height: 300 - 96 = 204.
    EXPECT_EQ(w->DivLine->y(), 204);
    w->DivLine->move(w->DivLine->x(), 40);
    // Only the width changes here, yet the divider at 40 is still brought to the top stop.
    w->resize(w->width() + 10, w->height());
    EXPECT_EQ(w->DivLine->y(), 32);
    // The help label click shows the old top and puts the divider at 300.
    w->DivLine->move(w->DivLine->x(), 250);
    w->helpLabel_MouseDown();
    EXPECT_EQ(w->helpLabel->text(), "250");
    EXPECT_EQ(w->DivLine->y(), 300);
}

TEST_F(GekkeiWindowTest, FactoryLayoutAndWidthSwitches)
{
    showItems(5, 4); // 4 income + 5 expense + total: 10 item rows
    addEntry("20240502", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 1, 400, 1, 1, QStringLiteral("米"));
    // The stored height is taken up when the window opens, so it has to be set first.
    App.TukiWinHeight = 450;
    GekkeiWindow *w = open(DateValue(2024, 5, 10));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->contentHeight(), 450);
    ASSERT_EQ(w->ItemsListBox->ListCount(), 10);
    ASSERT_EQ(w->ContentsListBox->ListCount(), 2);
    EXPECT_EQ(w->ContentsListBox->geometry(), QRect(15, 76, w->ContentsListBox->width(), 59));
    EXPECT_EQ(w->NaiyoStaticText->y(), 56);
    // The lower list begins at 182. Its caption sits 20 above it, the graph button 22 and the swap
    // label 36; the later checks at 76 and 64 show the same distances.
    EXPECT_EQ(w->ItemsListBox->y(), 182);
    EXPECT_EQ(w->ItemsListBox->height(), 187);
    EXPECT_EQ(w->HimokuStaticText->y(), 162);
    EXPECT_EQ(w->PBtnGraphTujo->y(), 160);
    EXPECT_EQ(w->maximumHeight() - (w->height() - w->contentHeight()), 452);
    EXPECT_EQ(w->YosanLB->height(), 330);
    EXPECT_EQ(w->LblJougeirekae->pos(), QPoint(55, 146));
    // Columns 0 to 3 have width 0: they carry data that is read by code but not seen. The empty
    // entry is a column without a fixed width.
    EXPECT_EQ(w->ContentsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,,160,80,50,80,50"));
    EXPECT_EQ(w->ItemsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,160,,80,50,80,50"));

    // The swap puts the item table on top without moving the divider.
    w->LblJougeirekae_MouseDown();
    // False means that the item table is on top.
    EXPECT_FALSE(App.TukiWinUeCon);
    EXPECT_EQ(w->ItemsListBox->y(), 76);
    EXPECT_EQ(w->ContentsListBox->y(), 182);
    EXPECT_EQ(w->PBtnGraphTujo->y(), 54);
    // Swaps back, because the checks below expect the contents list above the divider.
    w->LblJougeirekae_MouseDown();

    // The divider snapped to the top: a negative height shows as 0.
    w->DivLine->move(w->DivLine->x(), 32);
    w->SizeAnbun(true, true);
    EXPECT_EQ(w->ContentsListBox->height(), 0);
    // `isVisibleTo` asks whether the caption would show together with the window, so the answer
    // does not depend on the window itself being on screen.
    EXPECT_FALSE(w->NaiyoStaticText->isVisibleTo(w));
    EXPECT_EQ(w->ItemsListBox->y(), 64);
    EXPECT_EQ(w->LblJougeirekae->y(), 28);

    // Width switches of the columns.
    w->ItemsListBox->resize(420, w->ItemsListBox->height());
    w->ContentsListBox->resize(500, w->ContentsListBox->height());
    w->SizeAnbun(false, true);
    EXPECT_EQ(w->ItemsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,,0,80,50,80,50"));
    EXPECT_EQ(w->ContentsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,,0,80,50,80,50"));
    w->ItemsListBox->resize(421, w->ItemsListBox->height());
    w->ContentsListBox->resize(501, w->ContentsListBox->height());
    w->SizeAnbun(false, true);
    EXPECT_EQ(w->ItemsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,160,,80,50,80,50"));
    EXPECT_EQ(w->ContentsListBox->ColumnWidths(), QStringLiteral("0,0,0,0,,160,80,50,80,50"));
}

TEST_F(GekkeiWindowTest, ViewSwitchSetsTheComparisonMonth)
{
    GekkeiWindow::views() = {};
    GekkeiWindow *w = open(DateValue(2024, 3, 10));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->PBtnHikaku->isEnabled()) << "no comparison view installed";
    // Called directly, past the disabled button: the page and the checked button must still stay
    // as they were.
    w->PBtnHikaku_Action();
    EXPECT_EQ(w->page(), 0);
    EXPECT_TRUE(w->PBtnTujo->isChecked());
    w->close();

    installComparison();
    w = open(DateValue(2024, 3, 10));
    EXPECT_TRUE(w->PBtnHikaku->isEnabled());
    w->PushHikaku();
    EXPECT_EQ(w->page(), 1);
    // The comparison is with the month before at this point; a year step moves both months
    // together.
    EXPECT_EQ(hikakuBuilds.last(), "2024-3/2024-2");
    EXPECT_TRUE(w->PBtnHikaku->isChecked());
    EXPECT_FALSE(w->PBtnTujo->isChecked());
    w->ZenNen();
    EXPECT_EQ(hikakuBuilds.last(), "2023-3/2023-2");
    // From here on the compared month lies twelve months back, so April 2023 is set against April
    // 2022.
    App.intGekkeiHikakuTaisyo = 12;
    w->YokuGetu();
    EXPECT_EQ(hikakuBuilds.last(), "2023-4/2022-4");
    // The pages go round in the order 0, 1, 2, 0, and backwards from 0 to 2.
    w->_MNiniNext_Action();
    EXPECT_EQ(w->page(), 2);
    w->_MNiniNext_Action();
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間集計：2023年4月"));
    w->_MNiniPrev_Action();
    EXPECT_EQ(w->page(), 2);
    EXPECT_TRUE(w->PBtnYosan->isChecked());
    const int builds = int(hikakuBuilds.size());
    // The budget page is already showing, so its button must stay checked and no comparison may be
    // built.
    w->PushYosan();
    EXPECT_EQ(hikakuBuilds.size(), builds);
    EXPECT_TRUE(w->PBtnYosan->isChecked());
}

TEST_F(GekkeiWindowTest, BuildWritesTheHiddenTotals)
{
    showItems(2, 1);
    addEntry("20240502", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 2, 900, 1, 1, QStringLiteral("電気"));
    addEntry("20240504", 4, 5, 70, 1, 1, QStringLiteral("hidden item")); // not listed, not in the totals
    addEntry("20240505", 1, 1, 1000, 3, 1, QStringLiteral("給料"));
    addEntry("20240605", 1, 1, 2000, 3, 1, QStringLiteral("給料"));
    addEntry("20240606", 4, 1, 500, 1, 1, QStringLiteral("外食"));
    GekkeiWindow *w = open(DateValue(2024, 5, 10));
    ASSERT_TRUE(w);
    // Reads the list afresh on every call and joins label and figure of each row.
    const auto kei = [w] {
        QStringList t;
        for (int r = 0; r < w->keiListBox->ListCount(); ++r)
            t << w->keiListBox->Cell(r, 0) + w->keiListBox->Cell(r, 1);
        return t;
    };
    // 400 + 900 = 1,300, without the 70 of the unlisted item; 1,000 - 1,300 = -300.
    EXPECT_EQ(kei(), QStringList(
                         {QStringLiteral("収入：1,000"), QStringLiteral("支出：1,300"), QStringLiteral("月計：-300")}));
    w->YokuGetu();
    EXPECT_EQ(kei(),
              QStringList({QStringLiteral("収入：2,000"), QStringLiteral("支出：500"), QStringLiteral("月計：1,500")}));
    w->YokuGetu(); // a month without entries
    EXPECT_EQ(kei(), QStringList({QStringLiteral("収入："), QStringLiteral("支出："), QStringLiteral("月計：")}));
    EXPECT_TRUE(w->keiListBox->isHidden());

    // Sums that cannot be read leave no figure, never a 0.
    execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataGone"));
    Platform::recordedMessages().clear();
    w->Gekkei();
    EXPECT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(kei(), QStringList({QStringLiteral("収入："), QStringLiteral("支出："), QStringLiteral("月計：")}));
}

TEST_F(GekkeiWindowTest, SameMonthClosesTheOtherWindow)
{
    GekkeiWindow *a = open(DateValue(2024, 4, 10));
    // Held by `QPointer` because the window may be deleted during the test; the pointer then turns
    // null instead of dangling.
    QPointer<GekkeiWindow> b = open(DateValue(2024, 5, 10));
    a->YokuGetu();
    // Runs pending `deleteLater` calls, which would otherwise wait for an event loop. The check
    // accepts a window that is deleted or merely closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull() || !b->isVisible());
    EXPECT_EQ(a->windowTitle(), QStringLiteral("月間集計：2024年5月"));
}

TEST_F(GekkeiWindowTest, SortsAndDrillDowns)
{
    showItems(2, 1);
    addEntry("20240502", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 2, 900, 1, 1, QStringLiteral("-"));
    addEntry("20240504", 1, 1, 100, 3, 1, QString());
    QList<QList<qint64>> detail;
    // Records kind, item, year and month of the requested detail.
    ReportHooks::OpenKamokuTuki = [&detail](qint64 k, qint64 id, qint64 y, qint64 m) { detail.append({k, id, y, m}); };
    GekkeiWindow *w = open(DateValue(2024, 5, 10));
    ASSERT_TRUE(w);
    Kit::ListBox *items = w->ItemsListBox;
    ASSERT_EQ(items->ListCount(), 4);
    // First click on 支出: expense rows from the largest; the second from
    // the smallest; the total row stays last both ways.
    EXPECT_TRUE(w->ItemsListBox_SortColumn(8));
    // The blank is the income row, which has no expense figure and stays between the expenses and
    // the total.
    EXPECT_EQ(column(items, 8), QStringList({"900", "400", "", "1,300"}));
    EXPECT_TRUE(w->ItemsListBox_SortColumn(8));
    EXPECT_EQ(column(items, 8), QStringList({"400", "900", "", "1,300"}));
    // 収入 after that: the shared flag is true again, so income from the
    // smallest, then expenses from the smallest.
    EXPECT_TRUE(w->ItemsListBox_SortColumn(6));
    EXPECT_EQ(column(items, 4), QStringList({QStringLiteral("給料"), QStringLiteral("食費"),
                                             QStringLiteral("水道光熱費"), QStringLiteral("合計")}));
    EXPECT_TRUE(w->ItemsListBox_SortColumn(8));
    // Column 5 has no sort, which the handler reports with false.
    EXPECT_FALSE(w->ItemsListBox_SortColumn(5));

    // Double clicks.
    searches.clear();
    items->setListIndex(-1);
    w->ItemsListBox_DoubleClick();
    EXPECT_TRUE(searches.isEmpty());
    // Row 3 is the total row under every sort, and it opens a search over the whole month instead
    // of one item.
    items->setListIndex(3);
    w->ItemsListBox_DoubleClick();
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].title, QStringLiteral("費目別明細：全収入及び全支出 2024年5月"));
    EXPECT_TRUE(searches[0].request.onlySyusi);
    EXPECT_EQ(searches[0].request.strKikanKaisi, "20240501");
    EXPECT_EQ(searches[0].request.strKikanSyuryo, "20240531");
    // The last sort put the smallest expense first, so row 0 is 食費 with 400.
    items->setListIndex(0);
    w->ItemsListBox_DoubleClick();
    ASSERT_EQ(detail.size(), 1);
    EXPECT_EQ(detail[0], QList<qint64>({4, 1, 2024, 5}));

    Kit::ListBox *contents = w->ContentsListBox;
    ASSERT_EQ(contents->ListCount(), 3);
    // Looked up by its text, so the test does not depend on the order of the contents list.
    const int dash = int(column(contents, 4).indexOf(QStringLiteral("-")));
    contents->setListIndex(dash);
    w->ContentsListBox_DoubleClick();
    // A content of "-" is searched as an empty one, matched whole and among expenses only, and the
    // title says （空欄）.
    EXPECT_EQ(searches.last().title, QStringLiteral("内容別明細：（空欄） 2024年5月"));
    EXPECT_TRUE(searches.last().request.content);
    EXPECT_TRUE(searches.last().request.allSame);
    EXPECT_EQ(searches.last().request.strContent, QString());
    EXPECT_TRUE(searches.last().request.onlySisyutu);
    contents->setListIndex(int(column(contents, 4).indexOf(QStringLiteral("外食"))));
    w->ContentsListBox_DoubleClick();
    EXPECT_EQ(searches.last().title, QStringLiteral("内容別明細：外食 2024年5月"));
}

} // namespace
