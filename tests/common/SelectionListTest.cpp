/*
 * Checks the window that offers accounts and items from the open book, using a small set of rows
 * written straight into the database. Globals carry the data both ways: position and preselection
 * are set before MakeKamokuList fills the list, and the chosen cells and the OK flag are read
 * after the window closes. The fixture resets the input globals and opens a temporary book for
 * each test, and choose() runs the whole round from queued script to closed window.
 */
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>

#include "DialogTestUtil.h"
#include "platform/Screens.h"
#include "storage/operationDB.h"
#include "support/TempDataFolder.h"
#include "ui/common/HanyoSentakuWindow.h"
#include "ui/kit/ListBox.h"

using namespace HanyoSentakuModule;

namespace {

// A book with a few accounts and items, some out of display order and one
// hidden asset.
class SelectionList : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        // The base class comes first, before the book is opened, and TearDown undoes the steps in
        // reverse: the book is closed before the base class cleans up.
        TempDataFolderTest::SetUp();
        Kit::Script::begin();
        ASSERT_TRUE(operationDB::OpenKakeiboDB("Kakeibo_0001"));
        // junban is the display order within a table and sakujo the hidden flag. Asset 2 has order
        // 1, so it is listed before asset 1.
        struct Row {
            const char *table, *id;
            qint64 key;
            const char *name;
            int junban, sakujo;
        } rows[] = {
            {"Sisan", "SisanID", 1, "現金", 2, 0},     {"Sisan", "SisanID", 2, "普通預金", 1, 0},
            {"Sisan", "SisanID", 3, "古い口座", 3, 1}, {"Husai", "HusaiID", 1, "カード", 1, 0},
            {"Syueki", "SyuekiID", 1, "給与", 1, 0},   {"Syueki", "SyuekiID", 2, "賞与", 2, 0},
            {"Hiyo", "HiyoID", 5, "食費", 2, 0},       {"Hiyo", "HiyoID", 6, "光熱費", 1, 0},
        };
        // Empties the tables of whatever the opened book already holds, so that exactly the rows
        // above can appear.
        for (const char *t : {"Sisan", "Husai", "Syueki", "Hiyo"})
            QSqlQuery(operationDB::VededDB).exec(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(t)));
        for (const Row &r : rows) {
            QSqlQuery q(operationDB::VededDB);
            // Table and column names can't be bound as SQL parameters, so they are put into the
            // text; the values are bound.
            q.prepare(QStringLiteral("INSERT INTO %1 (%2, Kamoku, Junban, Sakujo) VALUES (?, ?, ?, ?);")
                          .arg(QLatin1String(r.table), QLatin1String(r.id)));
            q.addBindValue(r.key);
            q.addBindValue(QString::fromUtf8(r.name));
            q.addBindValue(r.junban);
            q.addBindValue(r.sakujo);
            ASSERT_TRUE(q.exec());
        }
        // These globals outlive a test. -1 asks for no particular position and empty strings for
        // no preselection.
        HanyoSelWinX = HanyoSelWinY = -1;
        HanyoSelWinSelList = {};
    }
    void TearDown() override
    {
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
        EXPECT_EQ(Kit::Script::end(), 0);
        operationDB::CloseKakeiboDB();
        TempDataFolderTest::TearDown();
    }

    // Joins the four cells of each row with bars: class digit, key, class caption and name, as in
    // "1|2|資産|普通預金".
    static QStringList rowsOf(const Kit::ListBox &lb)
    {
        QStringList out;
        for (int r = 0; r < lb.ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << lb.Cell(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList answerCells() { return {HanyoSelStr.begin(), HanyoSelStr.end()}; }

    // Opens the list for digits, lets act work on it and closes it.
    void choose(qint64 digits, std::function<void(HanyoSentakuWindow &)> act)
    {
        // The script is queued before showModal, which runs it. It refers to act by reference,
        // which is fine because it runs before choose() returns. The cast relies on this window
        // being the next dialog to open.
        Kit::Script::push([&](QDialog &d) {
            auto &w = static_cast<HanyoSentakuWindow &>(d);
            w.show();
            act(w);
            return w.result();
        });
        HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
        w.MakeKamokuList(digits, true, false);
        w.showModal();
        EXPECT_EQ(HanyoSentakuWindow::current(), nullptr);
    }
};

// Sends the full press, release, double-click, release sequence that Qt delivers for a real double
// click. The events go to the viewport, because the cell rectangle is in its coordinates.
void doubleClick(Kit::ListBox *lb, int row)
{
    const QPointF p = lb->cellRect(row, 3).center();
    QWidget *vp = lb->viewport();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event, so a release reports no button
        // held.
        QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

} // namespace

TEST_F(SelectionList, ClassesInTheAskedOrderEachAGroup)
{
    HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
    // Each digit names a class and they are listed as written: 4 expenses, 1 assets, 2
    // liabilities. Within a class the display order counts, so item 6 precedes item 5. The hidden
    // asset is left out, and only the first row of a class has the caption.
    w.MakeKamokuList(412, true, false);
    EXPECT_EQ(rowsOf(*w.LBHanyo),
              QStringList({"4|6|支出|光熱費", "4|5||食費", "1|2|資産|普通預金", "1|1||現金", "2|1|負債|カード"}));
    // The class digit and the key stay in the row as data but have zero width.
    EXPECT_EQ(w.LBHanyo->ColumnWidths(), "0,0,48,*");
    using B = Kit::ListBox::Border;
    // A dotted line opens each class after the first, here at rows 2 and 4.
    const B borders[] = {B::Default, B::Default, B::ThinDotted, B::Default, B::ThinDotted};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(w.LBHanyo->CellBorderTop(r, c), borders[r]) << r << "," << c;
    EXPECT_EQ(w.LBHanyo->ListIndex(), -1);
    EXPECT_FALSE(HanyoBoolOK);

    // Digit 5 matches no class and gives no rows, and the minus sign of -2 adds nothing to class
    // 2. With hidden rows asked for, asset 3 appears last, as its order is 3.
    struct Case {
        qint64 digits;
        bool withHidden, caption;
        QStringList rows;
    } cases[] = {
        {34, false, true, {"3|1|収入|給与", "3|2||賞与", "4|6|支出|光熱費", "4|5||食費"}},
        // A class listed twice runs on as one group.
        {11, false, true, {"1|2|資産|普通預金", "1|1||現金", "1|2||普通預金", "1|1||現金"}},
        {1, true, false, {"1|2|資産|普通預金", "1|1||現金", "1|3||古い口座"}},
        {5, false, true, {}},
        {-2, false, true, {"2|1|負債|カード"}},
        {12341, false, true, {}}, // five characters: the list is not filled
    };
    for (const auto &c : cases) {
        HanyoSentakuWindow &again = HanyoSentakuWindow::instance();
        // The caption flag goes before the hidden flag here, the reverse of their order in Case.
        again.MakeKamokuList(c.digits, c.caption, c.withHidden);
        EXPECT_EQ(rowsOf(*again.LBHanyo), c.rows) << c.digits;
        // Row 2 is where the second copy of class 1 begins; it gets no dotted line and no caption.
        if (c.digits == 11)
            EXPECT_EQ(again.LBHanyo->CellBorderTop(2, 0), Kit::ListBox::Border::Default);
        if (!c.caption)
            EXPECT_EQ(again.LBHanyo->ColumnWidths(), "0,0,0,*");
        // Ends this use, so the next round gets a fresh window.
        again.PBCancel->click();
    }
}

TEST_F(SelectionList, EveryWayOfClosingLeavesItsAnswer)
{
    // Row 1 of class 4. Its caption cell is empty because row 0 carries the caption.
    const QStringList shoku = {"4", "5", "", "食費"};
    const QStringList none = {"", "", "", ""};
    // cells is filled even where ok is false: selecting a row already writes the answer cells, and
    // cancelling only turns the flag off. A caller therefore has to look at HanyoBoolOK before
    // using them.
    struct Case {
        const char *how;
        std::function<void(HanyoSentakuWindow &)> act;
        bool ok;
        QStringList cells;
    } cases[] = {
        {"OK",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             w.PBOK->click();
         },
         true, shoku},
        {"Return",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             pressReturn(w.LBHanyo);
         },
         true, shoku},
        {"double click", [](auto &w) { doubleClick(w.LBHanyo, 1); }, true, shoku},
        {"Return without a row", [](auto &w) { pressReturn(w.LBHanyo); }, false, none},
        {"Cancel",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             w.PBCancel->click();
         },
         false, shoku},
        {"Esc",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             pressEsc(w.LBHanyo);
         },
         false, shoku},
        {"window closed",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             w.close();
         },
         false, shoku},
        {"cleared, then Cancel",
         [](auto &w) {
             w.LBHanyo->setListIndex(1);
             // Taking the selection away must blank the cells that selecting row 1 had written.
             w.LBHanyo->setListIndex(-1);
             EXPECT_FALSE(w.PBOK->isEnabled());
             w.PBOK->click(); // does nothing without a row
             EXPECT_FALSE(w.isHidden());
             w.PBCancel->click();
         },
         false, none},
    };
    for (const auto &c : cases) {
        choose(4, c.act);
        EXPECT_EQ(HanyoBoolOK, c.ok) << c.how;
        EXPECT_EQ(answerCells(), c.cells) << c.how;
    }
}

TEST_F(SelectionList, PreselectionNeedsBothCellsOfAShownRow)
{
    HanyoSelWinSelList = {"1", "1"};
    // Listing class 1 twice gives the keys 2, 1, 2, 1, so the pair "1", "1" matches rows 1 and 3.
    choose(11, [](HanyoSentakuWindow &w) {
        EXPECT_EQ(w.LBHanyo->ListIndex(), 1); // the first of the two copies
        EXPECT_TRUE(w.PBOK->isEnabled());
        // Preselecting a row already sets the flag, without a click; Esc has to take it back.
        EXPECT_TRUE(HanyoBoolOK);
        pressEsc(w.LBHanyo);
    });
    EXPECT_FALSE(HanyoBoolOK);
    EXPECT_EQ(answerCells(), QStringList({"1", "1", "", "現金"}));

    // Two half-filled pairs, then the hidden asset 3, then key 5 under class 3, although it exists
    // only under class 4. None may select a row.
    for (const auto &sel : std::vector<std::array<QString, 2>>{{"4", ""}, {"", "5"}, {"1", "3"}, {"3", "5"}}) {
        HanyoSelWinSelList = sel;
        choose(1234, [](HanyoSentakuWindow &w) {
            EXPECT_EQ(w.LBHanyo->ListIndex(), -1);
            w.PBCancel->click();
        });
        EXPECT_EQ(answerCells(), QStringList({"", "", "", ""}));
    }
}

TEST_F(SelectionList, PlacedInsideTheMainScreen)
{
    // A main screen whose usable part is 1440 x 875 below a menu bar.
    Platform::setScreenService(std::make_unique<Platform::FixedScreens>(
        QList<Platform::ScreenInfo>{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)}}));
    HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
    // The position the window takes by itself, compared at the end with a window opened without a
    // wish.
    const QPoint before = w.pos();
    HanyoSelWinX = 5000;
    HanyoSelWinY = 0;
    w.MakeKamokuList(4, true, false);
    // X is pulled back from 5000 so that the window ends at the right edge: 1276 leaves 164 of the
    // 1440 for its width. Y stays 0, although the usable part starts at 25.
    EXPECT_EQ(w.pos(), QPoint(1276, 0));
    HanyoSelWinX = 30;
    HanyoSelWinY = 100000;
    w.MakeKamokuList(4, true, false);
    // The lower limit is the usable height less the window height, 595; the 25 of the menu bar is
    // not added.
    EXPECT_EQ(w.pos(), QPoint(30, 875 - 280));
    w.PBCancel->click();

    // With both at -1 the window must ignore the positions used above.
    HanyoSelWinX = HanyoSelWinY = -1;
    HanyoSentakuWindow &fresh = HanyoSentakuWindow::instance();
    fresh.MakeKamokuList(4, true, false);
    EXPECT_EQ(fresh.pos(), before);
    fresh.PBCancel->click();
    // The screen service is global, so the fixed screen must not stay for later tests.
    Platform::setScreenService(nullptr);
}

TEST_F(SelectionList, NoBookLeavesTheListEmpty)
{
    operationDB::CloseKakeiboDB();
    // A default-constructed handle is invalid, so the list is filled with no connection at all.
    // TearDown closes the book once more after this, so closing twice has to work.
    operationDB::VededDB = QSqlDatabase();
    choose(1234, [](HanyoSentakuWindow &w) {
        EXPECT_EQ(w.LBHanyo->ListCount(), 0);
        w.PBOK->click();
        EXPECT_FALSE(w.isHidden());
        // Return without a row must not count as a choice.
        pressReturn(w.LBHanyo);
    });
    EXPECT_FALSE(HanyoBoolOK);
}

// A row without a hidden flag (NULL, as a book of an older build or another
// tool leaves it) is offered as a shown one.
TEST_F(SelectionList, ARowWithoutAHiddenFlagIsOfferedAsAShownOne)
{
    HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
    // Assets and expenses with their flags still set, as the list to compare with.
    w.MakeKamokuList(14, true, false);
    const QStringList shown = rowsOf(*w.LBHanyo);
    w.PBCancel->click();
    // The condition on Sisan keeps the hidden asset's flag at 1, so it must stay out of the list.
    // Hiyo has no hidden row, so all its flags can go.
    for (const char *sql : {"UPDATE Sisan SET Sakujo = NULL WHERE Sakujo = 0", "UPDATE Hiyo SET Sakujo = NULL"})
        ASSERT_TRUE(QSqlQuery(operationDB::VededDB).exec(QString::fromLatin1(sql)));
    HanyoSentakuWindow &again = HanyoSentakuWindow::instance();
    again.MakeKamokuList(14, true, false);
    EXPECT_EQ(rowsOf(*again.LBHanyo), shown);
    // Two assets and two expenses; without this count, two empty lists would also compare equal.
    EXPECT_EQ(shown.size(), 4);
    again.PBCancel->click();
}
