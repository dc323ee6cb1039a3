// The per-item detail window on a real book: header placement, month and
// year details with their titles, periods and budgets, the label menus, the
// moves, the list's colours and sorts, and the balance history.
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <memory>

#include "support/DamagedChart.h"
#include "support/BrokenRead.h"
#include "core/FindRun.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "storage/DateModuleGlobals.h"
#include "ui/main/MainOpeners.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "storage/TextModule.h"
#include "support/DrawnText.h"
#include "support/BookFixture.h"
#include "ui/kit/Menus.h"
#include "ui/search/FindEngine.h"
#include "ui/search/KamokuTukiRules.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/ResultInstall.h"

namespace {

// Opens the per-item detail window on a test book under a fixed clock and checks what it shows,
// sorts and says. Most tests store entries with post, build the window with detail, which fills it
// through SakuseiNentuki, and then read its labels and its list LBMeisai. Balance histories come
// from FindModule::DoFindZandakaRireki instead, which leaves its window in WinKamoTuki. The window
// held in w is deleted by TearDown; a test that opens a second one deletes the first itself, and
// histories are deleted by the test that asked for them.
class KamokuTukiTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Today is fixed at 10 May 2024, because the emphasis of the year label and the move to
        // the current period depend on it.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 10), QTime(9, 0, 0))));
        // The search behind the detail runs through this hook. It is global, so TearDown empties
        // it again.
        FindModule::DoFindHook = FindModule::DoFindRun;
        // With closing month 12 the accounting year is the calendar year. Tests that need a year
        // from April to March set 3 before they open the window.
        App.SimeTuki = 12;
        App.SimeBi = 0;
        AppearanceModule::SetSyokiColor(true);
        // The menu markers as start-up sets them.
        TextModule::AtariMoji = QStringLiteral("・");
        TextModule::AtariJanaiMoji = QStringLiteral("　");
    }
    void TearDown() override
    {
        // The window goes before the hook, the clock and the book it works on. Deleting a null
        // pointer does nothing, so tests that never set w need no special care.
        delete w;
        FindModule::DoFindHook = nullptr;
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }
    // A tuki of 1 to 12 opens that month and 13 opens the whole accounting year. The call
    // overwrites w without deleting it, so a window already held there must be deleted first or it
    // leaks.
    KamokuTukiWindow *detail(qint64 kanjo, qint64 kamoku, qint64 nen, qint64 tuki)
    {
        w = new KamokuTukiWindow();
        w->KTKanjo = kanjo;
        w->KTKamoku = kamoku;
        w->KTNen = nen;
        w->KTTuki = tuki;
        w->SakuseiNentuki();
        return w;
    }
    // Stores an expense with the item (kanjo 4) on the debit side and account 1 of kanjo 1 on the
    // credit side, the same amount on both. A failed ASSERT_TRUE leaves only this helper; the
    // calling test is marked failed but runs on.
    void post(const DateValue &d, qint64 hiyo, qint64 amount)
    {
        ASSERT_TRUE(
            App.NyuryokuVededData(d, 4, hiyo, amount, 1, 1, amount, QStringLiteral("買物"), 1, QString(), QString()));
    }
    KamokuTukiWindow *w = nullptr;
};

// An item or account whose name cannot be read: the detail is titled and
// labelled by it, so none is shown and the failure is said once.
TEST_F(KamokuTukiTest, ANameThatCannotBeReadShowsNoDetail)
{
    // 600 items from ID 101 on take the IDs 101 to 700, the range Unreadable is asked about below.
    // The table has to be this large for damage in its middle to hit some items and spare others.
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    // The damage must really have cost an item, otherwise lost.first() below would be called on an
    // empty list.
    ASSERT_FALSE(lost.isEmpty());
    Platform::recordedMessages().clear();
    // Built by hand and not with detail, which drops the return value of SakuseiNentuki that is
    // checked here.
    w = new KamokuTukiWindow();
    w->KTKanjo = 4;
    w->KTKamoku = lost.first();
    w->KTNen = 2024;
    w->KTTuki = 5;
    EXPECT_FALSE(w->SakuseiNentuki());
    EXPECT_EQ(w->LBMeisai->ListCount(), 0);
    const QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1);
    // The box ends with SQLite's own error text for a damaged file, "database disk image is
    // malformed", and the closing bracket.
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
}

// The balance history's offer to change the opening balance names the
// account: one whose name cannot be read is offered nothing.
TEST_F(KamokuTukiTest, AnAccountThatCannotBeReadIsOfferedNothing)
{
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    int opened = 0;
    // A reference to the global opener slot, so the assignment below replaces the opener for the
    // whole program. The copy in before is what restores it.
    auto &open = MainOpeners::openers().openAccountSettings;
    const auto before = open;
    open = [&opened](auto &&...) { ++opened; };
    Platform::recordedMessages().clear();
    Platform::recordedQuestions().clear();
    w = new KamokuTukiWindow();
    w->KTKanjo = 1;
    w->KTKamoku = lost.first();
    w->KTBoolKouzaZandakaSuii = true;
    w->LBMeisai_DoubleClick();
    // Restored before the checks: the counting lambda refers to the local variable opened, and an
    // ASSERT that ends the test early must not leave it in the slot.
    open = before;
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(opened, 0);
    const QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
}

} // namespace

TEST_F(KamokuTukiTest, HeaderPlacementAtTwoWidthsAndInBalanceMode)
{
    w = new KamokuTukiWindow();
    w->setContentSize(400, 400);
    w->SetLabelIti();
    // At width 400 the item name is 100 wide and centred: (400 - 100) / 2 = 150, and its line runs
    // from 150 to 250. The arrows stand at its two ends, the left one starting 12 before it.
    EXPECT_EQ(w->lblHimoku->x(), 150);
    EXPECT_EQ(w->Line1->x(), 150);
    EXPECT_EQ(w->Line1->x() + w->Line1->width(), 250);
    EXPECT_EQ(w->lblPrevOrNextKamoku[0]->x(), 138);
    EXPECT_EQ(w->lblPrevOrNextKamoku[1]->x(), 250);
    EXPECT_EQ(w->lblPrevOrNextNengetu[1]->x(), 124);
    EXPECT_EQ(w->lblGatu->x(), 102);
    EXPECT_EQ(w->lblTuki->x(), 72);
    EXPECT_EQ(w->lblPrevOrNextNengetu[0]->x(), 62);
    EXPECT_EQ(w->Line2->x(), 70);
    EXPECT_EQ(w->Line2->x() + w->Line2->width(), 124);

    // No call of SetLabelIti follows, so the resize itself must place the labels. (601 - 100) / 2
    // is 250 in whole numbers, and the month label moves along by the same 100, from 72 to 172.
    w->setContentSize(601, 400);
    EXPECT_EQ(w->lblHimoku->x(), 250);
    EXPECT_EQ(w->lblTuki->x(), 172);

    w->setContentSize(400, 400);
    w->lblPrevOrNextKamoku[0]->hide();
    w->KTBoolKouzaZandakaSuii = true;
    w->SetLabelIti();
    // In balance mode the name is no longer centred: it starts at 40 and is 180 wide, so its line
    // ends at 220. The help label ends 20 before the right edge, at 380.
    EXPECT_EQ(w->lblHimoku->x(), 40);
    EXPECT_EQ(w->lblHimoku->width(), 180);
    EXPECT_EQ(w->Line1->x() + w->Line1->width(), 220);
    EXPECT_TRUE(w->Line3->isHidden());
    EXPECT_EQ(w->LblSitaHelp->x() + w->LblSitaHelp->width(), 380);
    EXPECT_EQ(w->LBMeisai->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(KamokuTukiTest, MonthAndYearDetailsWithTitlesPeriodsAndBudgets)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
    post(DateValue(2024, 4, 3), 1, 1200);
    post(DateValue(2024, 4, 20), 1, 800);
    // Lies one day past the period, so the count of 2 below shows that April's end is kept.
    post(DateValue(2024, 5, 1), 1, 500);
    detail(4, 1, 2024, 4);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("費目別明細：食費 2024年4月"));
    EXPECT_EQ(FindModule::strFindKikanKaisi, QStringLiteral("20240401"));
    EXPECT_EQ(FindModule::strFindKikanSyuryo, QStringLiteral("20240430"));
    EXPECT_EQ(w->LBMeisai->ListCount(), 2);
    EXPECT_EQ(w->lblNen->text(), QStringLiteral("（2024年）"));
    EXPECT_EQ(w->lblTuki->text(), QStringLiteral("4"));
    EXPECT_EQ(w->lblGatu->text(), QStringLiteral("月"));
    EXPECT_EQ(w->lblGatu->width(), 22);
    EXPECT_EQ(w->LblYosan->text(), QStringLiteral("予算：30,000"));
    EXPECT_EQ(w->lblNen->textColor(), AppearanceModule::MainFontColor);

    // Year mode with the closing month 3: April to March, twelve budgets.
    delete w;
    // The closing month is read when the window is filled, so it is set before detail. Year 2023
    // then runs from 1 April 2023 to 31 March 2024, and the budget reads 12 × 30,000 = 360,000.
    App.SimeTuki = 3;
    detail(4, 1, 2023, 13);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("費目別明細：食費 2023年"));
    EXPECT_EQ(FindModule::strFindKikanKaisi, QStringLiteral("20230401"));
    EXPECT_EQ(FindModule::strFindKikanSyuryo, QStringLiteral("20240331"));
    EXPECT_EQ(w->lblTuki->text(), QStringLiteral("2023"));
    EXPECT_EQ(w->lblTuki->width(), 48);
    EXPECT_EQ(w->lblGatu->text(), QStringLiteral("年度"));
    EXPECT_EQ(w->lblGatu->width(), 36);
    EXPECT_TRUE(w->lblNen->isHidden());
    EXPECT_EQ(w->LblYosan->text(), QStringLiteral("予算：360,000"));
    // Today (10 May 2024) lies in accounting year 2024: 2023 is shown emphasised.
    EXPECT_EQ(w->lblNen->textColor(), AppearanceModule::TxtColorKyoutyou);

    // An income item has no budget label.
    delete w;
    detail(3, 1, 2024, 4);
    EXPECT_TRUE(w->LblYosan->isHidden());
    EXPECT_TRUE(w->LblYosan->text().isEmpty());

    // An item without a budget says 0 in its caption.
    delete w;
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0 WHERE HiyoID = 1"));
    detail(4, 1, 2024, 4);
    EXPECT_EQ(w->LblYosan->text(), QStringLiteral("予算：0"));
}

TEST_F(KamokuTukiTest, LabelMenusAndMoves)
{
    using E = KamokuTukiWindow::MenuEntry;
    auto texts = [](const QList<E> &es) {
        QStringList t;
        for (const E &e : es)
            t << (e.separator ? QStringLiteral("-") : e.text);
        return t;
    };
    const QStringList dec = texts(KamokuTukiWindow::monthMenu(2024, 4, 12));
    // Twelve months of the accounting year, the month before it, the month after it and two
    // separators make 16 entries. January is at index 2, so April, the marked one, is at 5.
    ASSERT_EQ(dec.size(), 16);
    EXPECT_EQ(dec[0], QStringLiteral("　2023年12月"));
    EXPECT_EQ(dec[1], QStringLiteral("-"));
    EXPECT_EQ(dec[2], QStringLiteral("　2024年1月"));
    EXPECT_EQ(dec[5], QStringLiteral("・2024年4月"));
    EXPECT_EQ(dec[14], QStringLiteral("-"));
    EXPECT_EQ(dec[15], QStringLiteral("　2025年1月"));
    // With closing month 3, February 2024 belongs to the year that starts in April 2023. April is
    // at index 2 and February ten further on, at 12; the neighbours are March 2023 and April 2024.
    const QStringList mar = texts(KamokuTukiWindow::monthMenu(2024, 2, 3));
    EXPECT_EQ(mar[0], QStringLiteral("　2023年3月"));
    EXPECT_EQ(mar[2], QStringLiteral("　2023年4月"));
    EXPECT_EQ(mar[12], QStringLiteral("・2024年2月"));
    EXPECT_EQ(mar[15], QStringLiteral("　2024年4月"));
    // May 2024 is already in the next accounting year, so the month before that year is March
    // 2024.
    EXPECT_EQ(texts(KamokuTukiWindow::monthMenu(2024, 5, 3))[0], QStringLiteral("　2024年3月"));
    const QStringList years = texts(KamokuTukiWindow::yearMenu(2024));
    EXPECT_EQ(years.first(), QStringLiteral("　2021年"));
    EXPECT_EQ(years[3], QStringLiteral("・2024年"));
    EXPECT_EQ(years.last(), QStringLiteral("　2027年"));

    // Period moves wrap the year; item moves wrap the list.
    detail(4, 1, 2024, 12);
    // An argument of 1 moves forward and 0 back. From December 2024 one step forward gives January
    // 2025, and two steps back give November 2024.
    w->IdouNengetu(1);
    EXPECT_EQ(std::pair(w->KTNen, w->KTTuki), std::pair(qint64(2025), qint64(1)));
    w->IdouNengetu(0);
    w->IdouNengetu(0);
    EXPECT_EQ(std::pair(w->KTNen, w->KTTuki), std::pair(qint64(2024), qint64(11)));
    EXPECT_EQ(w->LBKakusiKoumoku->ListCount(), 15);
    // Item 1 is the first of 15 rows, so a step back wraps to the last, ID 15, and the step
    // forward returns to 1.
    w->IdouHimoku(0);
    EXPECT_EQ(w->KTKamoku, 15);
    w->IdouHimoku(1);
    EXPECT_EQ(w->KTKamoku, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("費目別明細：食費 2024年11月"));
    // A hidden item is not in the list: the next move goes to the second row.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    w->KTKamoku = 99;
    w->IdouHimoku(1);
    EXPECT_EQ(w->KTKamoku, 2);

    // The item menu carries IDs; the shown item is marked and choosing it
    // changes nothing.
    w->KTKamoku = 3;
    const QList<E> items = w->itemMenu();
    // One of the 15 items is now hidden, which leaves 14. With ID 2 gone, ID 3 moves up to index
    // 1.
    EXPECT_EQ(items.size(), 14);
    EXPECT_TRUE(items[1].current);
    EXPECT_EQ(items[1].id, 3);

    // The year-mode "今年" is the accounting year that holds today.
    delete w;
    App.SimeTuki = 3;
    // On 10 February 2024 a year that closes in March is still accounting year 2023, so taking the
    // calendar year would give 2024 and fail.
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 2, 10), QTime(9, 0, 0))));
    detail(4, 1, 2020, 13);
    w->_MNow_Action();
    EXPECT_EQ(w->KTNen, 2023);
    EXPECT_EQ(w->KTTuki, 13);
}

TEST_F(KamokuTukiTest, ListColoursAndSorts)
{
    post(DateValue(2024, 3, 5), 1, 100); // Tuesday
    post(DateValue(2024, 3, 5), 1, 300); // same day
    post(DateValue(2024, 3, 9), 1, 200); // Saturday
    post(DateValue(2024, 3, 20), 1, 50); // holiday (Vernal Equinox)
    detail(4, 1, 2024, 3);
    Kit::ListBox &lb = *w->LBMeisai;
    ASSERT_EQ(lb.ListCount(), 4);
    using namespace KamokuTukiRules;
    namespace AM = AppearanceModule;
    // The two background colours alternate by row number. Row 5 is beyond the four rows filled, so
    // the colour does not depend on there being an entry.
    EXPECT_EQ(background(lb, 0, 9), AM::MainBackSubColor);
    EXPECT_EQ(background(lb, 5, 9), AM::MainBackColor);
    // Repeated date parts vanish, a new day shows month, day and weekday.
    EXPECT_EQ(text(lb, 1, 11, false, 4), AM::MainBackColor);
    // A repeated date part is hidden by painting it in the background colour of its own row. The
    // cell keeps its text, so sorting and reading it still work.
    EXPECT_EQ(text(lb, 2, 9, false, 4), AM::MainBackSubColor);
    EXPECT_EQ(text(lb, 2, 12, false, 4), AM::NenIriMojiColor);
    // The list draws a selected row's text in its highlighted text colour.
    EXPECT_EQ(DrawnText::colour(lb, 2, 12, false), AM::NenIriMojiColor);
    EXPECT_EQ(DrawnText::colour(lb, 2, 12, true), DrawnText::highlighted(lb));
    // 20 March 2024 is a Wednesday, so this colour can only come from the holiday, not from the
    // weekday.
    EXPECT_EQ(text(lb, 3, 12, false, 4), AM::NenDeMojiColor);
    // The last row carries the period total.
    EXPECT_EQ(text(lb, 3, 15, false, 4), AM::NenDeMojiColor);
    EXPECT_EQ(text(lb, 3, 16, false, 4), AM::NenIriMojiColor);
    // An amount above the last row has the plain colour, which shows that the colours of row 3
    // come from its being the last.
    EXPECT_EQ(text(lb, 1, 15, false, 4), AM::NenZanMojiColor);

    // "金額" sorts by the amount key, numbers as numbers; "日" by fill order.
    EXPECT_TRUE(w->LBMeisai_SortColumn(15));
    EXPECT_EQ(lb.Cell(0, 15), QStringLiteral("300"));
    EXPECT_TRUE(w->LBMeisai_SortColumn(15));
    EXPECT_EQ(lb.Cell(0, 15), QStringLiteral("50"));
    EXPECT_TRUE(w->LBMeisai_SortColumn(11));
    EXPECT_EQ(lb.Cell(0, 11), QStringLiteral("20"));
    EXPECT_FALSE(w->LBMeisai_SortColumn(13));
    // Columns 16 and 17, the running total and the budget rest, are filled from one key: the
    // budget rest has none of its own and sorts by column 8.
    EXPECT_EQ(keyColumn(17), 8);
    EXPECT_EQ(keyColumn(9), 1);

    // A balance history swaps the sign colours for a liability.
    EXPECT_EQ(text(lb, 1, 16, true, 2), AM::NenDeMojiColor);
    EXPECT_EQ(text(lb, 1, 16, true, 1), AM::NenIriMojiColor);
}

TEST_F(KamokuTukiTest, RefundsSortByTheirSignedAmount)
{
    // Expenses of 1,000 and 200 and refunds of 3,000 and 5,000 (the item on
    // the credit side) in one month.
    post(DateValue(2024, 3, 1), 1, 1000);
    // The item is on the credit side here, which makes the entry a refund, listed with a minus
    // sign.
    ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 3, 2), 1, 1, 3000, 4, 1, 3000, QStringLiteral("返品"), 1,
                                      QString(), QString()));
    ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 3, 3), 1, 1, 5000, 4, 1, 5000, QStringLiteral("返品"), 1,
                                      QString(), QString()));
    post(DateValue(2024, 3, 4), 1, 200);
    detail(4, 1, 2024, 3);
    Kit::ListBox &lb = *w->LBMeisai;
    ASSERT_EQ(lb.ListCount(), 4);
    // The stored key of this refund is -799,995,000. By the same formula 3,000 would give
    // -799,997,000, so sorting on the bare key would rank -5,000 above -3,000; the orders below
    // demand the signed amount.
    EXPECT_EQ(lb.Cell(2, 7), QString::number(5000 - 800000000));
    auto amounts = [&] {
        QStringList out;
        for (int r = 0; r < lb.ListCount(); ++r)
            out << lb.Cell(r, 15);
        return out;
    };
    EXPECT_TRUE(w->LBMeisai_SortColumn(15));
    EXPECT_EQ(amounts(), (QStringList{"1,000", "200", "-3,000", "-5,000"}));
    EXPECT_TRUE(w->LBMeisai_SortColumn(15));
    EXPECT_EQ(amounts(), (QStringList{"-5,000", "-3,000", "200", "1,000"}));
    // The running totals (1,000, -2,000, -7,000, -6,800) sort by value.
    EXPECT_TRUE(w->LBMeisai_SortColumn(16));
    // In descending order the totals are 1,000, -2,000, -6,800 and -7,000, and the rows that carry
    // them show the amounts 1,000, -3,000, 200 and -5,000.
    EXPECT_EQ(amounts(), (QStringList{"1,000", "-3,000", "200", "-5,000"}));
}

TEST_F(KamokuTukiTest, BalanceHistoryOpeningRowTitleAndNote)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 5000 WHERE SisanID = 1"));
    post(DateValue(2024, 3, 1), 1, 1000);
    post(DateValue(2024, 3, 2), 1, 500);
    // The last argument is the most entries to list. Two entries stay well below 1,500, so nothing
    // is cut and the first row is the account's own opening balance.
    FindModule::DoFindZandakaRireki(1, 1, QStringLiteral("20240331"), 1500);
    KamokuTukiWindow *h = FindModule::WinKamoTuki;
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->KTBoolKouzaZandakaSuii);
    EXPECT_EQ(h->windowTitle(), QStringLiteral("残高履歴：財布 2024.3.31まで"));
    EXPECT_EQ(h->LBMeisai->Cell(0, 13), QStringLiteral("開始時残高"));
    EXPECT_EQ(h->LBMeisai->Cell(0, 9), QStringLiteral("-"));
    EXPECT_EQ(h->LBMeisai->Cell(0, 16), QStringLiteral("5,000"));
    // The opening row counts as a list row but not as an entry: 3 rows here, 2 in the label below.
    EXPECT_EQ(h->LBMeisai->ListCount(), 3);
    EXPECT_EQ(h->LblSitaHelp->text(), QStringLiteral("2 件"));
    EXPECT_EQ(h->LblYosan->text(), QStringLiteral("（資産）"));
    EXPECT_TRUE(h->lblTuki->isHidden());
    EXPECT_TRUE(h->lblPrevOrNextKamoku[0]->isHidden());
    delete h;

    // Cut to the limit: 1,500 of 1,600 entries, the opening row dated the
    // day before the first listed entry.
    execBook(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1600) "
        "INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
        "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban, Memo1, Memo2) "
        "SELECT 1000 + i, CAST(strftime('%Y%m%d', '2020-01-01', '+' || i || ' days') AS INTEGER), 4, 2, 10, 2, 2, 10, "
        "'x', 1, 0, '', '' FROM n"));
    FindModule::DoFindZandakaRireki(2, 2, QStringLiteral("20301231"), 1500);
    h = FindModule::WinKamoTuki;
    ASSERT_TRUE(h);
    EXPECT_EQ(h->LBMeisai->ListCount(), 1501);
    EXPECT_EQ(h->LblSitaHelp->text(),
              QStringLiteral("残高履歴上限設定に基づき、2030.12.31から遡って1,500 件だけ表示しています。"));
    EXPECT_TRUE(h->LBMeisai->Cell(0, 13).endsWith(QStringLiteral("時点残高")));
    // Entry i is dated i days after 1 January 2020. The limit drops the oldest 100 of the 1,600,
    // so the first listed is number 101, on 11 April 2020, and the opening row takes the day
    // before.
    EXPECT_EQ(h->LBMeisai->Cell(0, 6), QStringLiteral("20200410"));
    EXPECT_EQ(h->LblYosan->text(), QStringLiteral("（負債）"));
    delete h;
}

TEST_F(KamokuTukiTest, MenuCaptionsAndEnablingByMode)
{
    // The menu registry is shared by the whole program, so it is emptied before the test fills it
    // and again at the end.
    Kit::menus().clear();
    Kit::menus().addMenu(QStringLiteral("idouMenu"), QStringLiteral("移動"));
    for (const char *name : {"MPrev", "MNext", "MNiniPrev", "MNiniNext", "MNow", "MClose"})
        Kit::menus().addItem(QStringLiteral("idouMenu"), QString::fromLatin1(name), QString::fromLatin1(name));
    detail(4, 1, 2024, 13);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the captions can be read at once. It does
    // not take ownership, which is why the same event can be sent to the second window.
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_EQ(Kit::menus().item(QStringLiteral("MPrev"))->text(), QStringLiteral("前年"));
    EXPECT_EQ(Kit::menus().item(QStringLiteral("MNow"))->text(), QStringLiteral("今年"));
    EXPECT_EQ(Kit::menus().item(QStringLiteral("MNiniNext"))->text(), QStringLiteral("次の費目"));
    delete w;
    detail(3, 1, 2024, 4);
    // Activating a month detail must rewrite the captions the year detail left behind, or the menu
    // would still speak of years.
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_EQ(Kit::menus().item(QStringLiteral("MNext"))->text(), QStringLiteral("翌月"));
    // The "費目別明細" commands open a window once the slot is filled.
    MainOpeners::resetOpeners();
    SearchResultsInstall::install();
    ASSERT_TRUE(MainOpeners::openers().openKamoNenTuki);
    App.SelShiShutuKomoku = 1;
    // The month in the title comes from this page date; the clock stands in May.
    DateModule::NowPagedate = DateValue(2024, 4, 15);
    KamokuTukiWindow *o = SearchResultsInstall::OpenKamoNenTuki(4, 2);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("費目別明細：食費 2024年4月"));
    delete o;
    Kit::menus().clear();
}

// The budget label's help names the item: once its name can no longer be
// read, the help line names none and the failure is said once.
TEST_F(KamokuTukiTest, BudgetHelpOfAnItemThatCannotBeReadShowsNoName)
{
    App.OnHelp = true;
    // Opened while the item can still be read. The damage comes afterwards, so the one message
    // counted below belongs to the help line and not to the filling of the window.
    detail(4, 1, 2024, 4);
    ASSERT_FALSE(w->lblPrevOrNextKamoku[0]->isHidden());
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    w->KTKamoku = lost.first();
    Platform::recordedMessages().clear();
    // An old text is put in first, so that an empty label proves it was cleared and not merely
    // never set.
    w->HelpStaticText->setText(QStringLiteral("前の説明"));
    w->LblYosan_MouseEnter();
    EXPECT_TRUE(w->HelpStaticText->text().isEmpty()) << w->HelpStaticText->text().toStdString();
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}
