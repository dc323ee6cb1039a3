#include "ui/graphs/GraphsInstall.h"

#include <QApplication>
#include <QPointer>

#include "platform/Messages.h"
#include "storage/BookShownAnew.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace GraphsInstall {

namespace {

// A graph is drawn once, from the figures and periods of the report that
// asked for it: once the book's unit of amounts or its periods changed (this
// copy's switch or settings, or another copy's), no graph open shows them,
// and none is left showing the old ones: they close, said once for all.
void closeGraphsOnChange()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    BookAnew::OnChange(nullptr, [](const BookAnew::Change &c) {
        if (!(c.amounts || c.periods))
            return;
        QList<QPointer<GraphWindow>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible())
                open << g;
        if (open.isEmpty())
            return;
        for (const QPointer<GraphWindow> &g : open)
            if (g)
                Kit::closeWindow(g);
        HanyoMessageModule::MsgHanyoBox(
            (c.amounts ? QStringLiteral("金額の単位が変わったため、") : QStringLiteral("集計期間が変わったため、")) +
            QStringLiteral("開いていたグラフを閉じました。") + QChar(13) +
            QStringLiteral("もう一度開くと、今の家計簿のとおりに表示します。"));
    });
}

} // namespace

void install()
{
    closeGraphsOnChange();
    // A click on an item opens a new per-item detail window.
    GraphHooks::openKamokuTuki = [](qint64 kanjo, qint64 kamoku, qint64 nen, qint64 tuki) {
        auto *w = new KamokuTukiWindow();
        w->KTKanjo = kanjo;
        w->KTKamoku = kamoku;
        w->KTNen = nen;
        w->KTTuki = tuki;
        if (!w->SakuseiNentuki())
            return;
        w->show();
        WindowModule::RemakeWinMenu(w);
        WindowModule::TukeruCheckWinMenu(w->windowTitle());
    };
    ItemBarGraphs::install();
    // A balance-trend bar turns the main window to its day.
    GraphHooks::jumpToDay = [](const DateValue &day) {
        MainWindow &mw = MainWindow::instance();
        // The day page leaves its day only once its typed diary is stored;
        // one that cannot be stored keeps the page, said once.
        if (!mw.diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
            return;
        DateModule::NowPagedate = day;
        mw.LoadDayFile();
        mw.OpenBrauz();
        Kit::windows().bringToFront(&mw);
    };
    BalanceGraphsInstall::install();
}

} // namespace GraphsInstall
