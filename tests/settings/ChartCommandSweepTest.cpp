// The chart window's commands (the clean-up of unused accounts, the
// liability's use check, showing, hiding and moving a row, the graph
// colours, the opening), each run with every read failing once in turn and,
// where it writes, with its commit held off by another program reading the
// book: the book and the palette are what the intact run left, or as they
// were, said in one box that names the command.
#include <QColorDialog>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "SettingsWindowFixture.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "storage/GraphColorModule.h"
#include "ui/common/HanyoMessage.h"

namespace {

// The graph palette in memory and as the book keeps it.
QString paletteText()
{
    QStringList shown;
    for (const QColor &c : GraphColorModule::BarColor)
        shown << c.name();
    shown << GraphColorModule::BarKyouchouColor.name() << GraphColorModule::BarNodataColor.name()
          << GraphColorModule::BarYosanColor.name();
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs WHERE PrefKey LIKE 'Bar%' ORDER BY PrefKey"));
    QStringList kept;
    while (q.next())
        kept << q.value(0).toString() + u'=' + q.value(1).toString();
    return QStringLiteral("shown ") + shown.join(u',') + QStringLiteral("\nkept ") + kept.join(u',');
}

// The palette the fixture starts from (entry i the grey i).
void startPalette()
{
    for (size_t i = 0; i < 31; ++i)
        GraphColorModule::BarColor[i] = QColor(int(i), int(i), int(i));
    GraphColorModule::BarKyouchouColor = QColor(0x30, 0x4A, 0x76);
    GraphColorModule::BarNodataColor = QColor(0xFF, 0xF8, 0xE5);
    GraphColorModule::BarYosanColor = QColor(0xF8, 0xB5, 0x00);
}

// The chart as stored (ID, order, hidden flag of every row of the four
// classes) and the graph palette, then the four lists as shown, apart by a
// line "--".
QString chartText()
{
    QStringList rows;
    for (const auto &[table, id] : {std::pair{"Sisan", "SisanID"}, std::pair{"Husai", "HusaiID"},
                                    std::pair{"Syueki", "SyuekiID"}, std::pair{"Hiyo", "HiyoID"}}) {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT %1, Junban, Sakujo FROM %2 ORDER BY %1")
                   .arg(QLatin1String(id), QLatin1String(table)));
        QStringList cells;
        while (q.next())
            cells << q.value(0).toString() + u':' + q.value(1).toString() + u':' + q.value(2).toString();
        rows << QLatin1String(table) + u' ' + cells.join(u',');
    }
    return rows.join(u'\n') + u'\n' + paletteText();
}

QString listsText(const SettingKanjoKamokuWindow &w)
{
    QStringList out;
    for (const Kit::ListBox *l : {w.LBSisan, w.LBHusai, w.LBSyueki, w.LBHiyo}) {
        QStringList cells;
        for (int r = 0; r < l->ListCount(); ++r)
            cells << l->Cell(r, 0) + u':' + l->Cell(r, 3);
        // The selected row: a command that did not happen leaves it.
        out << cells.join(u',') + QStringLiteral(" sel ") + QString::number(l->ListIndex());
    }
    return out.join(u'\n');
}

const QString kLists = QStringLiteral("\n--\n");

// The four lists of the open window, none when it is closed.
QString shownLists()
{
    const SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current();
    return w ? listsText(*w) : QStringLiteral("\n\n\n");
}

// The lists of the default chart with 支出費目 2 hidden.
QString defaultChartLists()
{
    QStringList hiyo;
    for (int i = 1; i <= 15; ++i)
        hiyo << QString::number(i) + (i == 2 ? QStringLiteral(":1") : QStringLiteral(":0"));
    return QStringLiteral("1:0,2:0 sel -1\n1:0,2:0 sel -1\n1:0,2:0,3:0,4:0 sel -1\n") + hiyo.join(u',') +
           QStringLiteral(" sel -1");
}

// A statement whose prepare met the failed read is said with the read's own
// reason, never as a count of bound values that does not fit.
void countUnprepared(int &count)
{
    QCoreApplication::processEvents();
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        if ((m.message + m.explanation).contains(QStringLiteral("Parameter count mismatch")))
            ++count;
}

} // namespace

TEST_F(SettingsWindowTest, TheChartsWritesKeepWhatTheyDidOrNothing)
{
    // The second row of each class is hidden and used nowhere; the first
    // ones are used by a purchase on the card.
    for (const char *table : {"Sisan", "Husai", "Syueki", "Hiyo"})
        execBook(QStringLiteral("UPDATE %1 SET Sakujo = 1 WHERE Junban = 2").arg(QLatin1String(table)));
    addVeded(QStringLiteral("20240301"), 4, 1, 2, 1, 100);
    addVeded(QStringLiteral("20240302"), 1, 1, 3, 1, 100);

    using W = SettingKanjoKamokuWindow;
    struct Case {
        const char *command;
        qint64 kanjo; // the list whose row is selected first (0: none)
        qint64 id;
        std::function<void(W &)> run;
        QString failureWords;
        QString intactAfter; // a part of the intact run's book
        QString done;        // the words that say the change was kept
    };
    const QList<Case> cases{
        {"BtnSeiriKouza", 0, 0, [](W &w) { w.BtnSeiriKouza->click(); }, "不使用口座費目整理ができませんでした",
         "Sisan 1:1:0\nHusai 1:1:0\nSyueki 1:1:0,3:3:0", "以下のとおり削除しました。"},
        {"BtnSentakuHusaiSeiri", 2, 2, [](W &w) { w.BtnSentakuHusaiSeiri->click(); }, "削除に失敗しました",
         "Husai 1:1:0\n", "削除しました。"},
        {"BtnSisanHihyouji", 1, 1, [](W &w) { w.BtnSisanHihyouji->click(); }, "非表示にできませんでした",
         "Sisan 1:1:1,", "非表示にしました。"},
        {"BtnSisanHyouji", 1, 2, [](W &w) { w.BtnSisanHyouji->click(); }, "表示に戻せませんでした", "2:2:0\nHusai",
         "表示に戻しました。"},
        {"LBSisan check box", 1, 1, [](W &w) { w.LBSisan_CellAction(rowOf(w.LBSisan, 1), 6); },
         "非表示にできませんでした", "Sisan 1:1:1,", "非表示にしました。"},
        {"BtnHusaiHihyouji", 2, 1, [](W &w) { w.BtnHusaiHihyouji->click(); }, "非表示にできませんでした",
         "Husai 1:1:1,", "非表示にしました。"},
        {"BtnSyuekiHihyouji", 3, 1, [](W &w) { w.BtnSyuekiHihyouji->click(); }, "非表示にできませんでした",
         "Syueki 1:1:1,", "非表示にしました。"},
        {"BtnHiyoHihyouji", 4, 1, [](W &w) { w.BtnHiyoHihyouji->click(); }, "非表示にできませんでした", "Hiyo 1:1:1,",
         "非表示にしました。"},
        {"BtnHiyoHyouji", 4, 2, [](W &w) { w.BtnHiyoHyouji->click(); }, "表示に戻せませんでした", "Hiyo 1:1:0,2:2:0,",
         "表示に戻しました。"},
        {"BtnHusaiHyouji", 2, 2, [](W &w) { w.BtnHusaiHyouji->click(); }, "表示に戻せませんでした",
         "Husai 1:1:0,2:2:0\n", "表示に戻しました。"},
        {"BtnSyuekiHyouji", 3, 2, [](W &w) { w.BtnSyuekiHyouji->click(); }, "表示に戻せませんでした",
         "Syueki 1:1:0,2:2:0,", "表示に戻しました。"},
        {"LBHusai check box", 2, 1, [](W &w) { w.LBHusai_CellAction(rowOf(w.LBHusai, 1), 7); },
         "非表示にできませんでした", "Husai 1:1:1,", "非表示にしました。"},
        {"LBSyueki check box", 3, 1, [](W &w) { w.LBSyueki_CellAction(rowOf(w.LBSyueki, 1), 4); },
         "非表示にできませんでした", "Syueki 1:1:1,", "非表示にしました。"},
        {"LBHiyo check box", 4, 2, [](W &w) { w.LBHiyo_CellAction(rowOf(w.LBHiyo, 2), 5); }, "表示に戻せませんでした",
         "Hiyo 1:1:0,2:2:0,", "表示に戻しました。"},
        {"BtnSisanUp", 1, 2, [](W &w) { w.BtnSisanUp->click(); }, "表示順を変更できませんでした", "Sisan 1:2:0,2:1:1",
         "表示順を変更しました。"},
        {"BtnHusaiUp", 2, 2, [](W &w) { w.BtnHusaiUp->click(); }, "表示順を変更できませんでした", "Husai 1:2:0,2:1:1",
         "表示順を変更しました。"},
        {"BtnSyuekiUp", 3, 2, [](W &w) { w.BtnSyuekiUp->click(); }, "表示順を変更できませんでした",
         "Syueki 1:2:0,2:1:1", "表示順を変更しました。"},
        {"BtnHiyoUp", 4, 2, [](W &w) { w.BtnHiyoUp->click(); }, "表示順を変更できませんでした", "Hiyo 1:2:0,2:1:1",
         "表示順を変更しました。"},
        {"BtnSisanDown", 1, 1, [](W &w) { w.BtnSisanDown->click(); }, "表示順を変更できませんでした",
         "Sisan 1:2:0,2:1:1", "表示順を変更しました。"},
        {"BtnHusaiDown", 2, 1, [](W &w) { w.BtnHusaiDown->click(); }, "表示順を変更できませんでした",
         "Husai 1:2:0,2:1:1", "表示順を変更しました。"},
        {"BtnSyuekiDown", 3, 1, [](W &w) { w.BtnSyuekiDown->click(); }, "表示順を変更できませんでした",
         "Syueki 1:2:0,2:1:1", "表示順を変更しました。"},
        {"BtnHiyoDown", 4, 1, [](W &w) { w.BtnHiyoDown->click(); }, "表示順を変更できませんでした", "Hiyo 1:2:0,2:1:1",
         "表示順を変更しました。"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        ReadSweep::Command c;
        c.setUp = [this, k] {
            startPalette();
            W &w = openAll();
            if (k.kanjo > 0) {
                Kit::ListBox *list = k.kanjo == 1   ? w.LBSisan
                                     : k.kanjo == 2 ? w.LBHusai
                                     : k.kanjo == 3 ? w.LBSyueki
                                                    : w.LBHiyo;
                w.TabPanel1->setCurrentIndex(k.kanjo <= 2 ? 0 : 1);
                list->setListIndex(rowOf(list, k.id));
            }
            Platform::scriptedQuestionAnswers() = {1};
        };
        auto unprepared = std::make_shared<int>(0);
        c.run = [k, unprepared] {
            k.run(*W::current());
            countUnprepared(*unprepared);
        };
        // result() is taken after each run only, the intact one first.
        const auto shown = [] { return chartText() + kLists + listsText(*W::current()); };
        auto intact = std::make_shared<QString>();
        c.nothing = shown;
        c.result = [shown, intact] {
            const QString text = shown();
            if (intact->isNull())
                *intact = text;
            return text;
        };
        // What was kept, with the lists that could not be read again after
        // it not shown, said once as done: never as nothing processed.
        c.alsoSound = [intact, k](const QString &result, const QStringList &boxes) {
            return result.section(kLists, 0, 0) == intact->section(kLists, 0, 0) && boxes.size() == 1 &&
                   boxes.first().startsWith(k.done) &&
                   boxes.first().contains(QStringLiteral("を表示できませんでした。")) &&
                   !boxes.first().contains(HanyoMessageModule::ReadBrokeOffMessage());
        };
        c.tearDown = [] {
            Platform::scriptedQuestionAnswers().clear();
            if (W *w = W::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = k.failureWords;
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(*unprepared, 0) << "a failed prepare said as its bound values' count";
        // Another program reading the book across the commit: nothing kept,
        // one box, and the same command stored once the reader is gone.
        EXPECT_TRUE(HeldCommit::Sweep(c));
        EXPECT_TRUE(s.intactResult.contains(k.intactAfter)) << s.intactResult.toStdString();
    }
}

// 口座・費目… opens the window with each read failing once in turn: every
// list is shown whole or not at all, the one that could not be read said
// once.
TEST_F(SettingsWindowTest, TheChartOpensWithEachListWholeOrEmpty)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    addVeded(QStringLiteral("20240301"), 4, 1, 2, 1, 100);
    ReadSweep::Command c;
    c.run = [this] { openAll(); };
    c.result = [] { return shownLists(); };
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        if (boxes != QStringList{HanyoMessageModule::ReadBrokeOffMessage()})
            return false;
        // Each list as the intact run showed it, or empty.
        const QStringList lists = result.split(u'\n');
        const QStringList whole = defaultChartLists().split(u'\n');
        if (lists.size() != whole.size())
            return false;
        for (qsizetype i = 0; i < lists.size(); ++i)
            if (lists[i] != QStringLiteral(" sel -1") && lists[i] != whole[i])
                return false;
        return true;
    };
    c.tearDown = [] {
        if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    c.nothing = [] { return QStringLiteral("\n\n\n"); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_EQ(s.intactResult, defaultChartLists());
}

// The colour commands of the items tab, each with every read failing once in
// turn and with its save held off: the palette is changed in memory and in
// the book, or in neither, said once.
TEST_F(SettingsWindowTest, TheGraphColoursAreShownAsTheBookKeepsThem)
{
    using W = SettingKanjoKamokuWindow;
    const auto picked = [](const QColor &c) {
        return [c](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(c);
            return int(QDialog::Accepted);
        };
    };
    struct Case {
        const char *command;
        int row; // the expense row selected, -1 none
        std::function<void(W &)> run;
        int pickers;
    };
    const QList<Case> cases{
        {"BtnGColorUp", -1, [](W &w) { w.BtnGColorUp->click(); }, 0},
        {"BtnGColorDown", -1, [](W &w) { w.BtnGColorDown->click(); }, 0},
        {"BtnGColorNomiUp", 1, [](W &w) { w.BtnGColorNomiUp->click(); }, 0},
        {"BtnGColorNomiDown", 1, [](W &w) { w.BtnGColorNomiDown->click(); }, 0},
        {"BtnGColorHenkou", 1, [](W &w) { w.BtnGColorHenkou->click(); }, 1},
        {"LBHiyo colour cell", 1, [](W &w) { w.LBHiyo_CellClick(1, 10); }, 1},
        {"BtnGColorShuffle", -1, [](W &w) { w.BtnGColorShuffle->click(); }, 0},
        {"Label5", -1, [](W &w) { w.Label5_MouseDown(); }, 1},
        {"Label6", -1, [](W &w) { w.Label6_MouseDown(); }, 1},
        {"Label7", -1, [](W &w) { w.Label7_MouseDown(); }, 1},
        {"BtnSetGraphSyokiColor", -1, [](W &w) { w.BtnSetGraphSyokiColor_MenuSelected(QStringLiteral("標準３")); }, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        ReadSweep::Command c;
        c.setUp = [this, k, picked] {
            startPalette();
            W &w = openAll();
            w.TabPanel1->setCurrentIndex(1);
            if (k.row >= 0)
                w.LBHiyo->setListIndex(k.row);
            int next = 0;
            W::RandomInt = [next](int, int) mutable { return (next++ * 5) % 22; };
            Kit::Script::begin();
            for (int i = 0; i < k.pickers; ++i)
                Kit::Script::push(picked(QColor(10, 200, 30)));
        };
        c.run = [k] { k.run(*W::current()); };
        c.tearDown = [] {
            Kit::Script::end();
            W::RandomInt = nullptr;
            if (W *w = W::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = QStringLiteral("設定を保存できませんでした");
        // The palette kept, and the list that could not be read again after
        // it not shown, said once.
        auto intact = std::make_shared<QString>();
        c.nothing = paletteText;
        c.result = [intact] {
            const QString text = paletteText();
            if (intact->isNull())
                *intact = text;
            return text;
        };
        c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
            return result == *intact && boxes == QStringList{HanyoMessageModule::ReadBrokeOffMessage()};
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.contains(QStringLiteral("kept Bar"))) << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

// 支払未済データ一括更新 with every read failing once in turn and with its
// commit held off: the card's purchases get their payment rows, or none does,
// said once. A write that meets the failed read, once counted as a row's error
// while the run went on outside its ended transaction, fails the whole run.
TEST_F(SettingsWindowTest, TheBulkPaymentUpdateIsWholeOrNothing)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    addVeded(QStringLiteral("20240310"), 4, 1, 2, 1, 1000);
    addVeded(QStringLiteral("20240320"), 4, 2, 2, 1, 700);
    execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
    ReadSweep::Command c;
    c.setUp = [this] {
        openAll();
        Kit::Script::begin();
        Kit::Script::push(Kit::Script::press(QStringLiteral("OK"))); // from the page date, 2024-03-05
    };
    c.run = [] { SettingKanjoKamokuWindow::current()->BtnSiharaiMisaiIkkatu->click(); };
    c.result = [] {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral(
            "SELECT VededDataID, SiharaiHiduke, SiharaiKingaku, SiharaiSisanID, HensaiHusaiID FROM SiharaiMisai "
            "ORDER BY VededDataID"));
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()}
                        .join(u'|');
        return rows.join(u'\n');
    };
    c.tearDown = [] {
        Kit::Script::end();
        if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult.count(u'\n'), 1) << s.intactResult.toStdString();
    EXPECT_TRUE(HeldCommit::Sweep(c));
}
