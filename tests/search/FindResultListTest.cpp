// The result window's lists: which selection names a hit, key sorts with the
// total row kept last, the paint rules, and the monthly view's month steps.
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <memory>

#include "core/FindRun.h"
#include "platform/Clock.h"
#include "storage/AppearanceModule.h"
#include "support/DrawnText.h"
#include "support/BookFixture.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanRequest.h"

namespace R = FindResultRules;
namespace AM = AppearanceModule;

namespace {

// An income and expense row as the search writes it: ID, description key,
// item key, account key, date, income and expense keys, shown parts.
QStringList hit(const QString &id, const QString &date8, qint64 income, qint64 expense, const QString &naiyo)
{
    QStringList c(19);
    c[0] = id;
    c[1] = naiyo.isEmpty() ? QStringLiteral("!") : naiyo;
    c[2] = expense ? QStringLiteral("4001") : QStringLiteral("3001");
    c[4] = QStringLiteral("1001");
    c[6] = date8;
    c[7] = QString::number(income ? income + 800000000 : 0);
    c[8] = QString::number(expense ? expense + 800000000 : 0);
    c[9] = date8.left(4);
    c[10] = QString::number(date8.mid(4, 2).toInt());
    c[11] = QString::number(date8.mid(6, 2).toInt());
    c[13] = naiyo;
    c[15] = income ? QString::number(income) : QString();
    c[16] = expense ? QString::number(expense) : QString();
    c[17] = QStringLiteral("財布");
    return c;
}

class FindResultListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AM::SetSyokiColor(true);
        FindModule::ResetTikanProperties();
        w = new FindResultWindow();
        Kit::ListBox &lb = *w->FRSyusiLB;
        lb.setColumnCount(19);
        lb.AddRow(hit("11", "20240301", 0, 500, QStringLiteral("昼食")));
        lb.AddRow(hit("12", "20240301", 90000, 0, QStringLiteral("給与")));
        lb.AddRow(hit("13", "20240415", 0, 1200000000, QString()));
        lb.AddRow(hit("14", "20240302", 0, 70, QStringLiteral("水")));
        lb.AddRow(QStringLiteral("-1"));
        w->SaisyugyoTyosei(true);
    }
    void TearDown() override { delete w; }
    QStringList ids() const
    {
        QStringList out;
        for (int r = 0; r < w->FRSyusiLB->ListCount(); ++r)
            out << w->FRSyusiLB->Cell(r, 0);
        return out;
    }
    FindResultWindow *w = nullptr;
};

} // namespace

TEST_F(FindResultListTest, KeySortsKeepTheTotalRowLast)
{
    // First click descending, numbers by value (a ten-digit key included).
    EXPECT_TRUE(w->FRSyusiLB_SortColumn(16));
    EXPECT_EQ(ids(), (QStringList{"13", "11", "14", "12", "-1"}));
    EXPECT_TRUE(w->FRSyusiLB_SortColumn(16));
    EXPECT_EQ(ids(), (QStringList{"12", "14", "11", "13", "-1"}));
    // The four date headings share one direction.
    EXPECT_TRUE(w->FRSyusiLB_SortColumn(9));
    EXPECT_EQ(ids().first(), QStringLiteral("13"));
    EXPECT_TRUE(w->FRSyusiLB_SortColumn(10));
    EXPECT_EQ(ids().last(), QStringLiteral("-1"));
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 6), QStringLiteral("20240301"));
    // "備考" is left to the list; the total row still ends last after a key sort.
    EXPECT_FALSE(w->FRSyusiLB_SortColumn(18));
    EXPECT_TRUE(w->FRSyusiLB_SortColumn(13));
    EXPECT_EQ(ids().last(), QStringLiteral("-1"));
    // The transfer list has no total row and sorts the same way.
    Kit::ListBox &t = *w->FRidouLB;
    t.setColumnCount(18);
    for (const char *amount : {"800000300", "800000100", "800000200"}) {
        QStringList c(18);
        c[0] = QString::fromLatin1(amount).right(3);
        c[7] = QString::fromLatin1(amount);
        t.AddRow(c);
    }
    EXPECT_TRUE(w->FRidouLB_SortColumn(16));
    EXPECT_EQ(t.Cell(0, 0), QStringLiteral("300"));
    EXPECT_FALSE(w->FRidouLB_SortColumn(13));
}

TEST_F(FindResultListTest, SelectionNamesOneRealHitOnly)
{
    Kit::ListBox &lb = *w->FRSyusiLB;
    lb.setListIndex(0);
    EXPECT_EQ(R::selectedHit(lb), 11);
    lb.setListIndex(4); // the total row
    EXPECT_EQ(R::selectedHit(lb), 0);
    lb.setSelectionType(Kit::ListBox::SelectionType::Multiple);
    lb.setSelected(0, true);
    lb.setSelected(1, true);
    EXPECT_EQ(R::selectedHit(lb), 0);
    // A row whose transaction has gone has no date: it moves nothing.
    lb.setListIndex(2);
    lb.setCell(2, 6, QString());
    EXPECT_EQ(R::selectedHit(lb), 0);
    lb.setCell(2, 6, QStringLiteral("20241340"));
    EXPECT_EQ(R::selectedHit(lb), 0);
}

TEST_F(FindResultListTest, PaintRules)
{
    Kit::ListBox &lb = *w->FRSyusiLB;
    EXPECT_EQ(R::syusiBackground(lb, 0, 13, false), AM::MainBackSubColor);
    EXPECT_EQ(R::syusiBackground(lb, 1, 13, false), AM::MainBackColor);
    EXPECT_FALSE(R::syusiBackground(lb, 9, 13, false).isValid());
    // The account's class comes from its key's class digit.
    EXPECT_EQ(R::syusiBackground(lb, 0, 17, false), AM::BackColorSisan);
    EXPECT_EQ(R::syusiBackground(lb, 1, 17, false), AM::BackColorSisanSub);
    EXPECT_EQ(R::syusiText(lb, 0, 17, false), AM::NenIriMojiColor);
    // A selected row keeps the list's highlighted text.
    EXPECT_EQ(DrawnText::colour(lb, 0, 17, false), AM::NenIriMojiColor);
    EXPECT_EQ(DrawnText::colour(lb, 0, 17, true), DrawnText::highlighted(lb));
    lb.setCell(1, 4, QStringLiteral("2003"));
    EXPECT_EQ(R::syusiBackground(lb, 1, 17, false), AM::BackColorHusaiSub);
    // Total row amounts, light and dark.
    EXPECT_EQ(R::syusiBackground(lb, 4, 15, false), AM::NenIriMojiColor);
    EXPECT_EQ(R::syusiBackground(lb, 4, 16, true), AM::BackColorHusai);
    EXPECT_EQ(R::syusiText(lb, 4, 15, false), AM::MainBackColor);
    // Repeated date parts take the row's shade.
    EXPECT_EQ(R::syusiText(lb, 1, 9, false), AM::MainBackColor);
    EXPECT_EQ(R::syusiText(lb, 1, 11, false), AM::MainBackColor);
    EXPECT_EQ(R::syusiText(lb, 3, 11, false), AM::MainFontColor);
    EXPECT_EQ(R::syusiText(lb, 3, 9, false), AM::MainBackColor);
    // Reverse cells follow the request flags on a replaced row.
    R::setResultCode(lb, 0, R::Replaced);
    FindModule::BoolTikanNaiyo = true;
    EXPECT_EQ(R::syusiBackground(lb, 0, 13, false), AM::MainFontColor);
    EXPECT_EQ(R::syusiText(lb, 0, 13, false), AM::MainBackColor);
    EXPECT_NE(R::syusiBackground(lb, 0, 14, false), AM::MainFontColor);
    // The transfer list: account colours in opposite phase.
    Kit::ListBox &t = *w->FRidouLB;
    t.setColumnCount(18);
    QStringList c(18);
    c[2] = QStringLiteral("1001");
    c[4] = QStringLiteral("2001");
    t.AddRow(c);
    EXPECT_EQ(R::idouBackground(t, 0, 15), AM::BackColorSisan);
    EXPECT_EQ(R::idouBackground(t, 0, 14), AM::BackColorHusaiSub);
    // The diary list hides a year repeated within a month, the header is a
    // checkerboard.
    Kit::ListBox &n = *w->NikkiListBox;
    n.setColumnCount(6);
    n.AddRow(QStringList{"20240503", "2024", "5", "3"});
    n.AddRow(QStringList{"20240509", "2024", "5", "9"});
    n.AddRow(QStringList{"20240601", "2024", "6", "1"});
    EXPECT_EQ(R::nikkiText(n, 1, 1), AM::MainBackColor);
    EXPECT_EQ(R::nikkiText(n, 2, 1), AM::MainFontColor);
    EXPECT_EQ(R::midasiBackground(0, 0), AM::MainBackSubColor);
    EXPECT_EQ(R::midasiBackground(0, 1), AM::MainBackColor);
    EXPECT_TRUE(w->NikkiListBox_SortColumn(3));
    EXPECT_EQ(n.Cell(0, 0), QStringLiteral("20240601"));
}

namespace {

class FindResultMonthTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        FindModule::DoFindHook = FindModule::DoFindRun;
        FindResultWindow::DoGekkanHyojiHook = [](FindResultWindow &w, qint64 kind) {
            FindModule::DoGekkanHyoji(&w, kind);
        };
        App.SimeBi = 25;
        App.SimeTuki = 12;
    }
    void TearDown() override
    {
        delete w;
        FindResultWindow::DoGekkanHyojiHook = nullptr;
        FindModule::DoFindHook = nullptr;
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }
    FindResultWindow *w = nullptr;
};

} // namespace

TEST_F(FindResultMonthTest, StepsWrapTheYearAndNowFollowsTheClosingDay)
{
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 6, 10), QTime(12, 0))));
    w = new FindResultWindow();
    w->GekkanNen = 2024;
    w->GekkanTuki = 1;
    w->Zengetu();
    EXPECT_EQ(std::pair(w->GekkanNen, w->GekkanTuki), std::pair(qint64(2023), qint64(12)));
    EXPECT_TRUE(w->BoolGekkanWindow);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間明細：2023年12月"));
    w->Yokugetu();
    EXPECT_EQ(std::pair(w->GekkanNen, w->GekkanTuki), std::pair(qint64(2024), qint64(1)));
    EXPECT_EQ(w->CenterBtn->text(), QStringLiteral("●"));
    // 10 June with closing day 25 lies in the accounting month of May.
    w->Kongetu();
    EXPECT_EQ(w->GekkanTuki, 5);
    EXPECT_EQ(w->CenterBtn->text(), QStringLiteral("-"));
    w->CenterBtn_MouseEnter();
    EXPECT_TRUE(w->HelpStaticText->text().isEmpty());
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 6, 28), QTime(12, 0))));
    w->_MNow_Action();
    EXPECT_EQ(w->GekkanTuki, 6);
    // Hover help follows the kind of the view.
    App.OnHelp = true;
    w->GekkanSyurui = 2;
    w->LeftArrowBtn_MouseEnter();
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("前月分の口座入出金を開きます。"));
    w->LeftArrowBtn_MouseExit();
    EXPECT_TRUE(w->HelpStaticText->text().isEmpty());
}
