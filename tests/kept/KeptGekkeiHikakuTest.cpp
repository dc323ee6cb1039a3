/*
 * Checks the comparison of two months, from single texts up to the filled window page. The first
 * two tests call the rate, caption, title and row functions directly with fixed values. The window
 * test posts entries to the book, opens two month windows, sets the months on one and runs
 * GekkeiHikaku_bk, then reads the list, headings, captions and title back. That test depends on
 * global App settings and on an open book, which it closes towards its end and opens again.
 */
#include <QPointer>
#include <QStackedWidget>

#include "kept/KeptGekkeiHikaku.h"
#include "reports/ReportsFixture.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"

using namespace Kept;

TEST(KeptGekkeiHikaku, RatesPhrasesAndTitles)
{
    struct Rate {
        qint64 shown, compared;
        const char *want;
    };
    // The rate is (shown - compared) / compared in percent, so 2 against 3 gives -33.33. Growth
    // carries a plus sign, no change has no sign, and a zero before the point is dropped. A
    // compared amount of zero or below has no meaningful rate and gives a dash.
    for (const Rate &r :
         {Rate{12000, 10000, "+20.00"}, Rate{5000, 10000, "-50.00"}, Rate{0, 10000, "-100.00"},
          Rate{10050, 10000, "+.50"}, Rate{9950, 10000, "-.50"}, Rate{10000, 10000, ".00"}, Rate{2, 3, "-33.33"},
          Rate{1000000, 1, "+99999900.00"}, Rate{5000, 0, "-"}, Rate{5000, -200, "-"}})
        EXPECT_EQ(HikakuRate_bk(r.shown, r.compared), QString::fromUtf8(r.want)) << r.shown << "/" << r.compared;

    struct Phrase {
        qint64 t;
        const char *want;
    };
    // The argument counts months, split into years and the remainder: 14 = 12 + 2. A negative
    // count gives an empty phrase, and the caption then leaves out the brackets too.
    for (const Phrase &p :
         {Phrase{0, "同年同月"}, Phrase{1, "1か月前"}, Phrase{12, "1年前"}, Phrase{14, "1年2か月前"}, Phrase{-1, ""}})
        EXPECT_EQ(HikakuPhrase_bk(p.t), QString::fromUtf8(p.want)) << p.t;
    EXPECT_EQ(HikakuCaption_bk(2023, 5, 14), QStringLiteral("2023年5月（1年2か月前）との比較"));
    EXPECT_EQ(HikakuCaption_bk(2023, 5, 0), QStringLiteral("2023年5月（同年同月）との比較"));
    EXPECT_EQ(HikakuCaption_bk(2023, 5, -1), QStringLiteral("2023年5月との比較"));
    // The compared month comes first in the title and the shown month second.
    EXPECT_EQ(HikakuTitle_bk(2023, 5, 2023, 6), QStringLiteral("月間比較：2023年5月／2023年6月"));
}

TEST(KeptGekkeiHikaku, RowsTotalsAndNumbering)
{
    App.Gaika = false;
    HikakuData d;
    // The amounts are given as shown, then compared, while the finished rows print the compared
    // month first.
    d.income = {{1, QStringLiteral("給料"), 12000, 10000},
                {2, QStringLiteral("賞与"), 0, 0},
                {3, QStringLiteral("返金"), 500, -300}};
    d.expense = {{1, QStringLiteral("食費"), 5000, 10000},
                 {2, QStringLiteral("住居費"), 0, 10000},
                 {3, QStringLiteral("雑費"), 100, 0},
                 {4, QStringLiteral("税"), 0, 0}};
    QStringList got;
    for (const QStringList &r : HikakuRows_bk(d))
        got << r.join(QLatin1Char('|'));
    // The cells are number within the group, kind, running number, an empty one, name, compared,
    // shown, difference and rate. Zero amounts print as empty cells, but the item keeps its row.
    // Totals are summed before the rate is taken: -300 lowers the compared income to 9,700, and
    // 2,800 / 9,700 gives +28.87. The last row is income minus expense, 9,700 - 20,000 = -10,300.
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("1|3|1||給料|10,000|12,000|+2,000|+20.00"),
                       QStringLiteral("2|3|2||賞与||||-"),
                       QStringLiteral("3|3|3||返金|-300|500|+800|-"),
                       QStringLiteral("|5|4||　収入計|9,700|12,500|+2,800|+28.87"),
                       QStringLiteral("1|4|5||食費|10,000|5,000|-5,000|-50.00"),
                       QStringLiteral("2|4|6||住居費|10,000||-10,000|-100.00"),
                       QStringLiteral("3|4|7||雑費||100|+100|-"),
                       QStringLiteral("4|4|8||税||||-"),
                       QStringLiteral("|6|9||　支出計|20,000|5,100|-14,900|-74.50"),
                       QStringLiteral("|7|10||　差引（収入−支出）|-10,300|7,400|+17,700|-"),
                   }));

    // No shown income item: no income total, the difference counts 0 income.
    d.income.clear();
    const QList<QStringList> rows = HikakuRows_bk(d);
    // Kind 4 in the first row shows that the income total of kind 5 went away together with its
    // items.
    EXPECT_EQ(rows.first()[1], QStringLiteral("4"));
    EXPECT_EQ(rows.last()[5], QStringLiteral("-20,000"));
    // Nothing shown at all: the difference row alone.
    EXPECT_EQ(HikakuRows_bk({}), (QList<QStringList>{{QString(), QStringLiteral("7"), QStringLiteral("1"), QString(),
                                                      QStringLiteral("　差引（収入−支出）"), QString(), QString(),
                                                      QString(), QStringLiteral("-")}}));
}

namespace {

class KeptGekkeiWindowTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // Runs before each test, so changes a test makes to these global settings, such as its
        // closing day, do not reach the next one.
        ReportsTest::SetUp();
        App.TukiWinLeft = 0;
        App.TukiWinTop = 0;
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 450;
        App.TukiWinTumami = 150;
        App.TukiWinUeCon = true;
        App.SimeBi = 0;
        App.SimeTuki = 12;
    }
    GekkeiWindow *open(const DateValue &page)
    {
        // The page date is set before the window is opened. The new window is then taken from the
        // front of the registry, and the cast gives null if a window of another type stands there,
        // so callers must check the result.
        DateModule::NowPagedate = page;
        MainOpeners::openers().openTuki(0);
        return qobject_cast<GekkeiWindow *>(Kit::windows().front());
    }
    static void post(const QString &date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        // The amount is the last parameter but is bound twice, as the fourth and the seventh
        // value, so both sides of the entry are equal.
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                                "SyuseiNitiji, Junban, Memo1, Memo2) VALUES (?,?,?,?,?,?,?,'',1,'20240101000000',"
                                "'20240101000000',0,'','')"),
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    // Reads the nine cells of each row, including those in columns of zero width. Headings are not
    // part of the result.
    static QStringList rows(const Kit::ListBox *lb)
    {
        QStringList out;
        for (int r = 0; r < lb->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << lb->Cell(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

TEST_F(KeptGekkeiWindowTest, FillsTheComparisonPageFromTheBook)
{
    showItems(2, 1);
    // The months compared below are one apart, so a caption saying three months can only come from
    // this setting.
    App.intGekkeiHikakuTaisyo = 3;                       // the phrase follows the setting, not the months
    post(QStringLiteral("20230610"), 1, 1, 3, 1, 12000); // salary in June
    post(QStringLiteral("20230510"), 1, 1, 3, 1, 10000); // and in May
    post(QStringLiteral("20230520"), 4, 2, 1, 1, 4000);
    // The expense item stands on the credit side here, so the 1,000 is taken off the 4,000 posted
    // the day before and 3,000 remain in May.
    post(QStringLiteral("20230521"), 1, 1, 4, 2, 1000); // a refund
    post(QStringLiteral("20230701"), 4, 1, 1, 1, 999);  // outside both months

    GekkeiWindow *other = open(DateValue(2023, 3, 1));
    GekkeiWindow *w = open(DateValue(2024, 1, 10));
    ASSERT_TRUE(other && w && other != w);
    // Gives the first window the very title the second is about to take, which is the condition
    // for it to be closed.
    other->setWindowTitle(QStringLiteral("月間比較：2023年5月／2023年6月"));
    // A QPointer turns null when its object is destroyed, so the later check holds for a deleted
    // window as well as for a hidden one.
    QPointer<GekkeiWindow> otherAlive = other;

    // Both months are inputs to GekkeiHikaku_bk and must be set before the call. They replace the
    // page date the window was opened with.
    w->NowMonth = DateValue(2023, 6, 1);
    w->HikakuMonth = DateValue(2023, 5, 1);
    GekkeiHikaku_bk(*w);
    // Without a running event loop, objects marked with deleteLater are destroyed only when these
    // events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // 食費 has no amount in either month but keeps its row, and the 999 posted in July appears
    // nowhere. The difference row shows a dash for its rate even though its compared amount,
    // 7,000, is positive.
    EXPECT_EQ(rows(w->HikakuListBox), (QStringList{QStringLiteral("1|3|1||給料|10,000|12,000|+2,000|+20.00"),
                                                   QStringLiteral("|5|2||　収入計|10,000|12,000|+2,000|+20.00"),
                                                   QStringLiteral("1|4|3||食費||||-"),
                                                   QStringLiteral("2|4|4||水道光熱費|3,000||-3,000|-100.00"),
                                                   QStringLiteral("|6|5||　支出計|3,000||-3,000|-100.00"),
                                                   QStringLiteral("|7|6||　差引（収入−支出）|7,000|12,000|+5,000|-")}));
    Kit::ListBox *lb = w->HikakuListBox;
    // The first four columns, with the numbers and the kind, have no width, and the visible five
    // add up to 100%.
    EXPECT_EQ(lb->ColumnWidths(), QStringLiteral("0,0,0,0,30%,20%,20%,15%,15%"));
    EXPECT_EQ(lb->Heading(5), QStringLiteral("2023年5月"));
    EXPECT_EQ(lb->Heading(6), QStringLiteral("2023年6月"));
    EXPECT_EQ(lb->Heading(8), QStringLiteral("増減率"));
    // Row 2 is an ordinary expense item, so the bold type in the shown month's column is not
    // limited to totals.
    EXPECT_TRUE(lb->CellBold(2, 6));
    EXPECT_EQ(lb->CellAlignment(0, 8), Kit::ListBox::Align::Right);
    EXPECT_EQ(w->TukiPagePanel->currentIndex(), 1);
    EXPECT_EQ(App.TukiWinSyurui, 1);
    EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（6月1日〜6月30日）"));
    EXPECT_EQ(w->HikakuSt->text(), QStringLiteral("2023年5月（3か月前）との比較"));
    EXPECT_EQ(w->NenField->text(), QStringLiteral("2023年"));
    EXPECT_EQ(w->TukiField->text(), QStringLiteral("6"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間比較：2023年5月／2023年6月"));
    EXPECT_TRUE(otherAlive.isNull() || !otherAlive->isVisible()) << "the other window with the title is closed";
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("●"));

    // The calendar month of today (May 2024), and a month crossing the year
    // end is captioned with both years.
    App.SimeBi = 20;
    w->NowMonth = DateValue(2024, 5, 1);
    w->HikakuMonth = DateValue(2024, 1, 1);
    GekkeiHikaku_bk(*w);
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("-"));
    // With 20 as closing day the period runs from the 21st to the 20th of the next month, so
    // December ends in January of the following year.
    w->NowMonth = DateValue(2023, 12, 1);
    GekkeiHikaku_bk(*w);
    EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（2023年12月21日〜2024年1月20日）"));

    // Without the book: headings only, no rows.
    operationDB::CloseKakeiboDB();
    GekkeiHikaku_bk(*w);
    // The six rows of the earlier runs must be gone, not left standing under the new headings.
    EXPECT_EQ(lb->ListCount(), 0);
    EXPECT_EQ(lb->Heading(4), QStringLiteral("費目"));
    // Opens the book again, so the fixture gets it back in the state in which the test found it.
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
}
