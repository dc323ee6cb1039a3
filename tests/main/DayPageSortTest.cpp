// Sorting the day list by its headings: keys compare as numbers, the kind
// decides the second level, the direction flips with every press and the
// total row stays last.
#include <QHeaderView>

#include "MainWindowFixture.h"

namespace {

class DayPageSortTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString day = QStringLiteral("20240515");
        addEntry(day, 4, 1, 1200, 1, 1, QStringLiteral("b-lunch"));       // A 食費 4001, 財布 1001
        addEntry(day, 1, 2, 300000000, 3, 1, QStringLiteral("salary"));   // B 給料 3001, ○○銀行 1002
        addEntry(day, 4, 9, 500, 2, 1, QStringLiteral("a-book"));         // C 教育費 4009, ○○カード 2001
        addEntry(day, 1, 1, 7, 3, 4, QStringLiteral("interest"));         // D 利子 3004, 財布 1001
        addEntry(day, 4, 15, 80, 2, 2, QString::fromUcs4(U"\U0002FA1D")); // E その他 4015, △△ローン 2002
        addEntry(day, 4, 10, 3000, 1, 2, QStringLiteral("（外食）"));     // F 交際費 4010, ○○銀行 1002
    }

    // Rows by letter, the total row as "合".
    static QString order(const MainWindow &w)
    {
        static const QStringList names{QStringLiteral("b-lunch"),        QStringLiteral("salary"),
                                       QStringLiteral("a-book"),         QStringLiteral("interest"),
                                       QString::fromUcs4(U"\U0002FA1D"), QStringLiteral("（外食）")};
        QString out;
        for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r) {
            const QString text = w.BrauzHyojiListBox->Cell(r, 0);
            const int i = names.indexOf(text);
            out += i >= 0 ? QChar(u'A' + i) : (text == QStringLiteral("合") ? QChar(u'合') : QChar(u'?'));
        }
        return out;
    }
};

TEST_F(DayPageSortTest, EveryHeadingInBothDirections)
{
    MainWindow &w = openMain();
    ASSERT_EQ(order(w), QStringLiteral("ABCDEF合"));

    // Each press flips the one direction flag, so pressing a heading twice
    // sorts it ascending and then descending.
    struct Step {
        int heading;
        const char16_t *expected;
    };
    const Step steps[] = {
        {0, u"CADBFE合"}, {0, u"EFBDAC合"}, // 内容: code point order, U+FF08 and U+2FA1D last
        {1, u"BDACFE合"}, {1, u"EFCADB合"}, // 費目
        {2, u"DBEFCA合"}, {2, u"BDEFCA合"}, // 収入: 7 before 300,000,000, then incomes first
        {3, u"ECAFBD合"}, {3, u"FACEBD合"}, // 支出: expenses first
        {4, u"ADFBCE合"}, {4, u"ECFBAD合"}, // 口座
    };
    for (const Step &s : steps) {
        EXPECT_TRUE(w.BrauzHyojiListBox_HeaderPressed(s.heading));
        EXPECT_EQ(order(w), QString::fromUtf16(s.expected))
            << "heading " << s.heading << " ascending " << w.dai1sortDireciton;
        // The visible total row keeps its caption and is still the total row
        // of the hidden list.
        const int last = w.BrauzHyojiListBox->ListCount() - 1;
        EXPECT_EQ(w.BrauzHyojiListBox->Cell(last, 1), QStringLiteral("計"));
        EXPECT_EQ(w.BrauzListBox->Cell(last, 0), QStringLiteral("-1"));
        EXPECT_EQ(w.BrauzHyojiListBox->Cell(last, 2), QStringLiteral("300,000,007"));
        // Visible row r still shows hidden row r.
        for (int r = 0; r < last; ++r)
            EXPECT_EQ(w.BrauzHyojiListBox->Cell(r, 4), w.BrauzListBox->Cell(r, 8));
    }

    // A reload keeps the chosen sort, here 口座 descending.
    showPage(w, DateValue(2024, 5, 14));
    showPage(w, DateValue(2024, 5, 15));
    EXPECT_EQ(order(w), QStringLiteral("ECBFAD合"));
}

TEST_F(DayPageSortTest, AHeadingPressOnTheListSortsAndSwallowsTheNextPress)
{
    MainWindow &w = openShown();
    QHeaderView *h = w.BrauzHyojiListBox->horizontalHeader();
    const QPoint income(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
    mouse(h->viewport(), QEvent::MouseButtonPress, income, Qt::LeftButton);
    mouse(h->viewport(), QEvent::MouseButtonRelease, income, Qt::LeftButton);
    EXPECT_EQ(order(w), QStringLiteral("DBACEF合"));
    EXPECT_EQ(w.dai1sortColumn, 11);
    EXPECT_EQ(w.dai2sortColumn, 3);
    EXPECT_TRUE(w.BoolDblClickHeader);

    // The next plain press only clears the flag; it is no first click.
    press(w.BrauzHyojiListBox, emptySpace(w.BrauzHyojiListBox));
    EXPECT_FALSE(w.BoolDblClickHeader);
    EXPECT_FALSE(w.Bclick);
    press(w.BrauzHyojiListBox, emptySpace(w.BrauzHyojiListBox));
    EXPECT_TRUE(w.Bclick);
}

// Every list of the window claims its header presses, so none sorts by
// itself even where the list would: the day list sorts its own way, the
// others keep their order.
TEST_F(DayPageSortTest, NoListSortsByItselfOnAHeaderPress)
{
    const QString day = QStringLiteral("20240515");
    addEntry(day, 1, 2, 900, 1, 1, QStringLiteral("to bank"));
    addEntry(day, 1, 1, 100, 1, 2, QStringLiteral("to wallet"));
    MainWindow &w = openMain();
    w.ZanListBox->setListIndex(0);
    for (Kit::ListBox *lb : {w.BrauzListBox, w.BrauzHyojiListBox, w.IdouListBox, w.ZanListBox, w.ZanRBListBox}) {
        SCOPED_TRACE(lb->objectName().toStdString());
        lb->setHeaderSorts(true);
        QStringList before;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            before << column(lb, c).join(u'|');
        for (int c = 0; c < lb->ColumnCount(); ++c)
            emit lb->horizontalHeader()->sectionPressed(c);
        EXPECT_EQ(lb->HeadingIndex(), -1);
        if (lb == w.BrauzHyojiListBox)
            continue;
        QStringList after;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            after << column(lb, c).join(u'|');
        EXPECT_EQ(after, before);
    }
}

} // namespace
