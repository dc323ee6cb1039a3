// The chart window's ↓ and ↑ with the disk giving out part-way through them
// (every read from the Nth on failing), and with each read failing once in
// turn: the orders move or stay, and a move that did not happen is one box
// naming the move, with the reason, never the move's box and the list's.
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "SettingsWindowFixture.h"
#include "support/ReadSweep.h"

namespace {

QString ordersAndLists()
{
    QStringList out;
    for (const auto &[table, id] : {std::pair{"Sisan", "SisanID"}, std::pair{"Husai", "HusaiID"},
                                    std::pair{"Syueki", "SyuekiID"}, std::pair{"Hiyo", "HiyoID"}}) {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Junban").arg(QLatin1String(id), QLatin1String(table)));
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        out << QLatin1String(table) + u' ' + ids.join(u',');
    }
    if (const SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
        for (const Kit::ListBox *l : {w->LBSisan, w->LBHusai, w->LBSyueki, w->LBHiyo}) {
            QStringList ids;
            for (int r = 0; r < l->ListCount(); ++r)
                ids << l->Cell(r, 0);
            out << ids.join(u',') + QStringLiteral(" sel ") + QString::number(l->ListIndex());
        }
    return out.join(u'\n');
}

} // namespace

TEST_F(SettingsWindowTest, AMoveThatDidNotHappenIsOneBoxWithItsReason)
{
    using W = SettingKanjoKamokuWindow;
    const struct {
        const char *command;
        int tab;
        Kit::ListBox *W::*list;
        QPushButton *W::*button;
        int row;
    } cases[] = {
        {"費目 ↓", 1, &W::LBHiyo, &W::BtnHiyoDown, 0},     {"費目 ↑", 1, &W::LBHiyo, &W::BtnHiyoUp, 1},
        {"収入 ↓", 1, &W::LBSyueki, &W::BtnSyuekiDown, 0}, {"資産 ↓", 0, &W::LBSisan, &W::BtnSisanDown, 0},
        {"負債 ↓", 0, &W::LBHusai, &W::BtnHusaiDown, 0},
    };
    for (const auto &k : cases) {
        for (const bool fromThenOn : {false, true}) {
            SCOPED_TRACE(std::string(k.command) + (fromThenOn ? " (the disk giving out)" : " (one read)"));
            ReadSweep::Command c;
            c.setUp = [this, k] {
                W &w = openAll();
                w.TabPanel1->setCurrentIndex(k.tab);
                (w.*k.list)->setListIndex(k.row);
            };
            auto reasonless = std::make_shared<QStringList>();
            c.run = [k, reasonless] {
                (W::current()->*k.button)->click();
                QCoreApplication::processEvents();
                for (const Platform::MessageRecord &m : Platform::recordedMessages())
                    if (!(m.message + m.explanation).contains(u'（'))
                        *reasonless << m.message;
            };
            auto intact = std::make_shared<QString>();
            c.nothing = ordersAndLists;
            c.result = ReadSweep::keepingIntact(ordersAndLists, intact);
            // The move kept, with the lists that could not be read again
            // after it not shown, said once as done.
            c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
                return result.section(u'\n', 0, 3) == intact->section(u'\n', 0, 3) && boxes.size() == 1 &&
                       boxes.first().startsWith(QStringLiteral("表示順を変更しました。")) &&
                       boxes.first().contains(QStringLiteral("を表示できませんでした。"));
            };
            c.tearDown = [] {
                if (W *w = W::current())
                    w->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            c.failureWords = QStringLiteral("表示順を変更できませんでした");
            c.failFromThenOn = fromThenOn;
            ReadSweep::Summary s;
            EXPECT_TRUE(ReadSweep::Sweep(c, &s));
            EXPECT_GT(s.nothingRuns, 0);
            EXPECT_TRUE(reasonless->isEmpty()) << reasonless->join(u'|').toStdString();
        }
    }
}
