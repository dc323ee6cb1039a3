// The chart window's ↑ and ↓ on rows without a display order (NULL, as a
// book of an older build or another tool leaves it): the row moves, the rows
// moved take orders and the others keep theirs, and a row another program
// changed since the list read it is still left as it is.
#include <QPushButton>
#include <QTabWidget>

#include "SettingsWindowFixture.h"
#include "ui/settings/KamokuListData.h"

namespace {

using KamokuListData::ListedOrder;

// "id:order" per row, "N" for no order, in the listed order.
QList<ListedOrder> rowsOf(const QString &text)
{
    QList<ListedOrder> rows;
    for (const QString &r : text.split(u' ')) {
        const QString order = r.section(u':', 1, 1);
        rows.append({r.section(u':', 0, 0).toLongLong(),
                     order == QLatin1String("N") ? QVariant() : QVariant(order.toLongLong())});
    }
    return rows;
}

TEST(ChartMovePlanTest, TheTwoRowsChangePlacesAndTheOthersKeepTheirOrders)
{
    const struct {
        const char *listed;
        int s, n;
        const char *writes; // "id:order" per written row, "none" where the move cannot be made
    } cases[] = {
        {"1:1 2:2 3:3", 0, 1, "1:2 2:1"},
        // One row without an order, listed first: its ↓, and ↑ from the row below.
        {"2:N 1:1 3:5", 0, 1, "2:1 1:0"},
        {"2:N 1:1 3:5", 1, 0, "2:1 1:0"},
        // Rows without an order below the two take the orders that keep them listed below.
        {"1:N 2:N 3:N 4:5", 0, 1, "2:0 1:1 3:2"},
        {"1:N 2:N 3:N 4:5", 2, 1, "3:0 2:1"},
        {"1:N 2:N 3:N 4:5", 2, 3, "3:5 4:0"},
        // Two rows of one order.
        {"1:3 2:3 3:4", 0, 1, "1:4"},
        {"2:N 1:0 3:1", 0, 1, "2:0"},
        {"1:9223372036854775807 2:9223372036854775807", 0, 1, "none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " " + std::to_string(c.s) + "→" + std::to_string(c.n));
        const QList<ListedOrder> listed = rowsOf(QString::fromLatin1(c.listed));
        const auto plan = KamokuListData::PlanMove(listed, c.s, c.n);
        QStringList writes;
        if (plan)
            for (const KamokuListData::OrderWrite &w : *plan)
                writes << QStringLiteral("%1:%2").arg(listed[w.row].id).arg(w.junban);
        else
            writes << QStringLiteral("none");
        EXPECT_EQ(writes.join(u' '), QString::fromLatin1(c.writes));
        if (!plan)
            continue;
        // The book's own sort (the order, a NULL first, then the ID) lists the
        // two changed over and every other row where it was.
        QList<ListedOrder> after = listed;
        for (const KamokuListData::OrderWrite &w : *plan)
            after[w.row].junban = w.junban;
        std::stable_sort(after.begin(), after.end(), [](const ListedOrder &a, const ListedOrder &b) {
            if (a.junban.isNull() != b.junban.isNull())
                return a.junban.isNull();
            if (!a.junban.isNull() && a.junban.toLongLong() != b.junban.toLongLong())
                return a.junban.toLongLong() < b.junban.toLongLong();
            return a.id < b.id;
        });
        QList<qint64> ids, wanted;
        for (const ListedOrder &l : after)
            ids << l.id;
        for (const ListedOrder &l : listed)
            wanted << l.id;
        wanted.swapItemsAt(c.s, c.n);
        EXPECT_EQ(ids, wanted);
    }
}

using W = SettingKanjoKamokuWindow;

struct ListCase {
    const char *name;
    int tab;
    Kit::ListBox *W::*list;
    QPushButton *W::*up, *W::*down;
    const char *table, *idColumn;
    void (W::*load)();
};

class ChartNullOrdersTest : public SettingsWindowTest {
protected:
    static QString bookOrder(const ListCase &c)
    {
        return bookRows(QStringLiteral("SELECT %1 FROM %2 ORDER BY Junban, %1")
                            .arg(QLatin1String(c.idColumn), QLatin1String(c.table)))
            .value_or(QStringList{QStringLiteral("unread")})
            .join(u',');
    }
    // The orders of every row but rows 1 and 2.
    static QString otherOrders(const ListCase &c)
    {
        return bookRows(QStringLiteral("SELECT %1 || ':' || IFNULL(Junban, 'NULL') FROM %2 WHERE %1 > 2 ORDER BY %1")
                            .arg(QLatin1String(c.idColumn), QLatin1String(c.table)))
            .value_or(QStringList{QStringLiteral("unread")})
            .join(u',');
    }
    static QString listed(const Kit::ListBox *l) { return column(l, 0).join(u','); }
    static QString firstTwo(const Kit::ListBox *l) { return column(l, 0).mid(0, 2).join(u','); }
    static bool saidElsewhere()
    {
        for (const QString &m : messages())
            if (m.contains(QStringLiteral("ほかで")))
                return true;
        return false;
    }
};

TEST_F(ChartNullOrdersTest, UpAndDownMoveARowWithoutAnOrder)
{
    const ListCase cases[] = {
        {"資産", 0, &W::LBSisan, &W::BtnSisanUp, &W::BtnSisanDown, "Sisan", "SisanID", &W::LoadSisanKouza},
        {"負債", 0, &W::LBHusai, &W::BtnHusaiUp, &W::BtnHusaiDown, "Husai", "HusaiID", &W::LoadHusaiKouza},
        {"支出費目", 1, &W::LBHiyo, &W::BtnHiyoUp, &W::BtnHiyoDown, "Hiyo", "HiyoID", &W::LoadHiyoKamoku},
        {"収入費目", 1, &W::LBSyueki, &W::BtnSyuekiUp, &W::BtnSyuekiDown, "Syueki", "SyuekiID", &W::LoadSyuekiKamoku},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString nullOrder = QStringLiteral("UPDATE %1 SET Junban = NULL WHERE %2 = 2")
                                      .arg(QLatin1String(c.table), QLatin1String(c.idColumn));
        execBook(nullOrder);
        const QString others = otherOrders(c);
        W &w = openAll();
        w.TabPanel1->setCurrentIndex(c.tab);
        Kit::ListBox *l = w.*c.list;
        ASSERT_EQ(firstTwo(l), QStringLiteral("2,1"));

        // ↓ on the row without an order, then ↑ back from the row below.
        const struct {
            QPushButton *W::*button;
            int row;
            const char *after;
        } moves[] = {{c.down, 0, "1,2"}, {c.up, 1, "2,1"}};
        for (const auto &m : moves) {
            SCOPED_TRACE(m.after);
            Platform::recordedMessages().clear();
            l->setListIndex(m.row);
            (w.*m.button)->click();
            EXPECT_FALSE(saidElsewhere()) << messages().join(u'|').toStdString();
            EXPECT_EQ(firstTwo(l), QLatin1String(m.after));
            EXPECT_EQ(bookOrder(c), listed(l));
            EXPECT_EQ(l->ListIndex(), 1 - m.row);
            EXPECT_EQ(otherOrders(c), others);
        }

        // Listed without an order, then given one by another program: the
        // move is refused and nothing moves.
        execBook(nullOrder);
        (w.*c.load)();
        ASSERT_EQ(firstTwo(l), QStringLiteral("2,1"));
        execBook(QStringLiteral("UPDATE %1 SET Junban = 0 WHERE %2 = 2")
                     .arg(QLatin1String(c.table), QLatin1String(c.idColumn)));
        const QString before = bookRows(QStringLiteral("SELECT Junban FROM %1 ORDER BY %2")
                                            .arg(QLatin1String(c.table), QLatin1String(c.idColumn)))
                                   ->join(u',');
        Platform::recordedMessages().clear();
        l->setListIndex(0);
        (w.*c.down)->click();
        EXPECT_TRUE(saidElsewhere()) << messages().join(u'|').toStdString();
        EXPECT_EQ(bookRows(QStringLiteral("SELECT Junban FROM %1 ORDER BY %2")
                               .arg(QLatin1String(c.table), QLatin1String(c.idColumn)))
                      ->join(u','),
                  before);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
