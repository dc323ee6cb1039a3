// The result window's bulk replacement: opening the replace dialogs and
// applying a run's outcome to the list rows, the title and the day page.
#include <QPushButton>
#include <functional>

#include "platform/Messages.h"
#include "storage/BookWriterLock.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/common/WindowModule.h"
#include "ui/main/MainWindow.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanDialogs.h"
#include "ui/search/TikanRun.h"

namespace R = FindResultRules;

namespace {

QList<qint64> rowIDs(const Kit::ListBox &lb)
{
    QList<qint64> ids;
    for (int r = 0; r < lb.ListCount(); ++r)
        ids.append(lb.Cell(r, 0).trimmed().toLongLong());
    return ids;
}

// Each row's cells as listed, for the run to replace a hit only while the book
// holds it so.
QList<QStringList> rowCells(const Kit::ListBox &lb)
{
    QList<QStringList> rows;
    rows.reserve(lb.ListCount());
    for (int r = 0; r < lb.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < lb.ColumnCount(); ++c)
            cells << lb.Cell(r, c);
        rows << cells;
    }
    return rows;
}

// Rewrites the counted rows from what the book now holds; a row without a
// code (skipped, or not reached) keeps its cells. A row that cannot be read
// back (the row, or a name it shows) is left blank beside its code: the
// replacement stands, and the first such failure is handed back.
template <class Cells> QString applyOutcome(Kit::ListBox &lb, const TikanRun::Outcome &o, int statusColumn, Cells cells)
{
    QString failure;
    FindRows::Names names;
    for (int r = 0; r < lb.ListCount() && r < o.codes.size(); ++r) {
        const int code = o.codes[r];
        if (code == 0)
            continue;
        // A hit that is now another copy's entry (or changed by it) is no
        // row of this list's search: it keeps the cells it was listed with.
        if (code == R::ChangedElsewhere) {
            R::setResultCode(lb, r, code);
            lb.setCell(r, statusColumn, R::resultText(code));
            continue;
        }
        for (int c = 1; c < lb.ColumnCount(); ++c)
            lb.setCell(r, c, QString());
        TikanRun::Stored s;
        QString error;
        const TikanRun::Read read =
            failure.isEmpty() ? TikanRun::readStored(lb.Cell(r, 0).toLongLong(), s, &error) : TikanRun::Read::Error;
        if (read == TikanRun::Read::Error && failure.isEmpty())
            failure = error;
        if (read == TikanRun::Read::Found) {
            const QStringList row = cells(s, names);
            if (names.failed() && failure.isEmpty())
                failure = names.failure();
            for (int c = 1; c < row.size() && c < lb.ColumnCount(); ++c)
                lb.setCell(r, c, row[c]);
        }
        R::setResultCode(lb, r, code);
        lb.setCell(r, statusColumn, R::resultText(code));
    }
    return failure;
}

void reloadDayPage()
{
    if (MainWindow *mw = MainWindow::current()) {
        mw->LoadDayFile();
        mw->OpenBrauz();
    }
}

// What a run leaves on the screen: its rows as the book now holds them, the
// title, the other list put away, and the day page. A run that failed has
// said so. One that was kept says in one box what it replaced where hits
// were left, or where its rows or the day page could not be shown again.
template <class Cells>
void showOutcome(Kit::ListBox &lb, const TikanRun::Outcome &o, int statusColumn, Cells cells,
                 const std::function<void()> &rest)
{
    const auto show = [&] {
        const QString failure = applyOutcome(lb, o, statusColumn, cells);
        // Said under the hold of the one box, as its reason.
        if (!failure.isEmpty() && !o.failed)
            HanyoMessageModule::MsgHanyoBox(failure);
        rest();
        reloadDayPage();
    };
    if (o.failed) {
        show();
        return;
    }
    Common::ShowAgainAfterDone(TikanRun::DoneWords(o), QStringLiteral("置換後のデータ"), show,
                               o.changedElsewhere + o.missing > 0);
}

} // namespace

// A book another running copy writes is replaced in there: refused before
// the replacement is asked for.
void FindResultWindow::PBTikanSyusi_Action()
{
    if (BookWriterLock::RefusesWrite(QStringLiteral("置換できませんでした。")))
        return;
    InputTikanSyusiWindow::instance().showFor(this, FRSyusiLB->ListCount() - 1);
}

void FindResultWindow::PBTikanIdou_Action()
{
    if (BookWriterLock::RefusesWrite(QStringLiteral("置換できませんでした。")))
        return;
    InputTikanIdouWindow::instance().showFor(this, FRidouLB->ListCount());
}

void FindResultWindow::retitleAfterReplace(const QString &newTitle)
{
    replaced_ = true;
    const QString old = windowTitle();
    const QString use = WindowModule::HenkouWinMenu(old, newTitle);
    if (use.isEmpty()) {
        setWindowTitle(newTitle);
        WindowModule::RemakeWinMenu(this);
    } else {
        setWindowTitle(use);
    }
}

void FindResultWindow::DoTikanSyusi()
{
    // The replacement, its read-back and the day page's reload are one
    // action: a failure they all meet is said once.
    HanyoMessageModule::OneAction action;
    if (FRSyusiLB->ListCount() == 0) {
        PBTikanSyusi->hide();
        reloadDayPage();
        return;
    }
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();
    const TikanRun::Outcome o = TikanRun::runSyusi(rowIDs(*FRSyusiLB), rowCells(*FRSyusiLB));
    showOutcome(*FRSyusiLB, o, 18, TikanRun::syusiCells, [&] {
        retitleAfterReplace(QStringLiteral("置換結果：収入・支出（%1件中%2件置換）").arg(o.selected).arg(o.replaced));
        if (!FRidouLB->isHidden()) {
            FRidouLB->DeleteAllRows();
            FRidouLB->hide();
            SetSizeOfLBox();
        }
        PBTikanSyusi->hide();
    });
}

void FindResultWindow::DoTikanIdou()
{
    // The replacement, its read-back and the day page's reload are one
    // action: a failure they all meet is said once.
    HanyoMessageModule::OneAction action;
    if (FRidouLB->ListCount() == 0) {
        PBTikanIdou->hide();
        reloadDayPage();
        return;
    }
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();
    const TikanRun::Outcome o = TikanRun::runIdou(rowIDs(*FRidouLB), rowCells(*FRidouLB));
    showOutcome(*FRidouLB, o, 17, TikanRun::idouCells, [&] {
        retitleAfterReplace(QStringLiteral("置換結果：口座入出金（%1件中%2件置換）").arg(o.selected).arg(o.replaced));
        if (!FRSyusiLB->isHidden()) {
            FRSyusiLB->DeleteAllRows();
            FRSyusiLB->hide();
            SetSizeOfLBox();
        }
        PBTikanIdou->hide();
    });
}
