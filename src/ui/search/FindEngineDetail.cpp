// The per-item branch of the search run: the entries of one item with their
// running totals, or a balance history with the balance after each entry.
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindEngineInternal.h"
#include "ui/search/KamokuTukiWindow.h"

namespace FindModule::Internal {

bool detailRun(const QString &title, const QList<FindRows::Hit> &hits)
{
    // The rows are read before any window is touched: rows that cannot be read leave the window as it was (its
    // opener closes it) and open none.
    KamokuTukiWindow *w = WinKamoTuki ? WinKamoTuki.data() : nullptr;
    const qint64 kanjo = w ? w->KTKanjo : 0;
    FindRows::DetailRun run;
    run.layout = BoolKouzaZandakaSuii ? FindRows::Layout::BalanceHistory
                 : kanjo == 4         ? FindRows::Layout::ExpenseDetail
                                      : FindRows::Layout::Standard;
    // The budget was read by the window's builder, which shows it too.
    if (run.layout == FindRows::Layout::ExpenseDetail)
        run.budget = w->KTYosan;
    run.opening = w ? w->KTKaisigaku : 0;
    run.rowsBefore = w ? w->LBMeisai->ListCount() : 0;
    run.historyKanjo = intKouzaZandakaKanjo;
    run.historyKamoku = intKouzaZandakaKamoku;
    run.bsKanjo = intFindKasiKariBSKanjo;
    QList<QStringList> rows;
    if (!hits.isEmpty()) {
        QString failure;
        rows = FindRows::BuildDetailRows(hits, run, &failure);
        if (!failure.isEmpty()) {
            reportNamesFailure(failure);
            return false;
        }
    }

    if (w)
        w->setWindowTitle(QStringLiteral("科目月別"));
    else
        w = new KamokuTukiWindow();
    closeOtherWithTitle(title, w);
    w->setWindowTitle(title);

    Kit::ListBox *lb = w->LBMeisai;
    const int columns = FindRows::DetailColumnCount(run.layout);
    lb->setColumnCount(columns);
    QString h14 = QStringLiteral("口座／費目"), h15 = QStringLiteral("金額"), h16 = QStringLiteral("累計");
    switch (run.layout) {
    case FindRows::Layout::BalanceHistory:
        lb->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,46,23,23,36,*,*,80,90"));
        if (w->KTKanjo == 0)
            h14 = QStringLiteral("費目（入金口座／出金口座）");
        h15 = QStringLiteral("増減額");
        h16 = QStringLiteral("残高");
        break;
    case FindRows::Layout::ExpenseDetail:
        lb->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,46,23,23,36,*,*,60,60,60"));
        lb->setHeading(17, QStringLiteral("残高"));
        break;
    case FindRows::Layout::Standard:
        lb->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,46,23,23,36,*,*,60,60"));
        break;
    }
    // The amounts and balances show whole whatever their size; the
    // description and the account give up the room.
    for (int c = 15; c < columns; ++c)
        lb->setColumnKeptWhole(c, true);
    lb->setHeading(14, h14);
    lb->setHeading(15, h15);
    lb->setHeading(16, h16);
    const QStringList heads{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("曜日"),
                            QStringLiteral("内容")};
    for (int i = 0; i < heads.size(); ++i)
        lb->setHeading(9 + i, heads[i]);
    for (int c = 0; c < columns; ++c)
        lb->setColumnAlignment(c, Kit::ListBox::Align::Center);
    lb->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));

    if (!rows.isEmpty()) {
        for (const QStringList &row : std::as_const(rows))
            lb->AddRow(row);
        const int last = columns - 2;
        for (int r = 0; r < lb->ListCount(); ++r) {
            lb->setCellAlignment(r, 15, Kit::ListBox::Align::Right);
            lb->setCellAlignment(r, 16, Kit::ListBox::Align::Right);
            if (w->KTKanjo == 4)
                lb->setCellAlignment(r, 17, Kit::ListBox::Align::Right);
            for (int c = 9; c <= last; ++c)
                lb->setCellBorderRight(r, c, Kit::ListBox::Border::ThinDotted);
        }
    }

    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    Kit::windows().bringToFront(w);
    return true;
}

} // namespace FindModule::Internal
