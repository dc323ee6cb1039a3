// The result window's bulk replacement: opening the replace dialogs and
// applying a run's outcome to the list rows, the title and the day page.
#include <QPushButton>

#include "platform/Messages.h"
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
// replacement stands, and the first such failure is said once as a list that
// could not be shown.
template <class Cells> void applyOutcome(Kit::ListBox &lb, const TikanRun::Outcome &o, int statusColumn, Cells cells)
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
    // A run that failed has said so; its rows are shown as the book holds
    // them where they can be read.
    if (!failure.isEmpty() && !o.failed)
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("置換は実行しましたが、置換後のデータを読み込めなかったため、"
                                                       "一覧に表示できませんでした。\r") +
                                            failure,
                                        QString(), QString(), 440, 204);
}

// The hits another copy of the program changed or deleted since the list was
// shown, said in the run's one box.
void sayElsewhere(const TikanRun::Outcome &o)
{
    const QString words = TikanRun::ElsewhereWords(o);
    if (!words.isEmpty())
        HanyoMessageModule::MsgHanyoBox(words, QString(), QString(), 440, 204);
}

void reloadDayPage()
{
    if (MainWindow *mw = MainWindow::current()) {
        mw->LoadDayFile();
        mw->OpenBrauz();
    }
}

} // namespace

void FindResultWindow::PBTikanSyusi_Action()
{
    InputTikanSyusiWindow::instance().showFor(this, FRSyusiLB->ListCount() - 1);
}

void FindResultWindow::PBTikanIdou_Action()
{
    InputTikanIdouWindow::instance().showFor(this, FRidouLB->ListCount());
}

void FindResultWindow::retitleAfterReplace(const QString &newTitle)
{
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
    if (FRSyusiLB->ListCount() > 0) {
        if (MainWindow *mw = MainWindow::current())
            mw->SaveDiary();
        const TikanRun::Outcome o = TikanRun::runSyusi(rowIDs(*FRSyusiLB), rowCells(*FRSyusiLB));
        applyOutcome(*FRSyusiLB, o, 18, TikanRun::syusiCells);
        sayElsewhere(o);
        retitleAfterReplace(QStringLiteral("置換結果：収入・支出（%1件中%2件置換）").arg(o.selected).arg(o.replaced));
        if (!FRidouLB->isHidden()) {
            FRidouLB->DeleteAllRows();
            FRidouLB->hide();
            SetSizeOfLBox();
        }
    }
    PBTikanSyusi->hide();
    reloadDayPage();
}

void FindResultWindow::DoTikanIdou()
{
    // The replacement, its read-back and the day page's reload are one
    // action: a failure they all meet is said once.
    HanyoMessageModule::OneAction action;
    if (FRidouLB->ListCount() > 0) {
        if (MainWindow *mw = MainWindow::current())
            mw->SaveDiary();
        const TikanRun::Outcome o = TikanRun::runIdou(rowIDs(*FRidouLB), rowCells(*FRidouLB));
        applyOutcome(*FRidouLB, o, 17, TikanRun::idouCells);
        sayElsewhere(o);
        retitleAfterReplace(QStringLiteral("置換結果：口座入出金（%1件中%2件置換）").arg(o.selected).arg(o.replaced));
        if (!FRSyusiLB->isHidden()) {
            FRSyusiLB->DeleteAllRows();
            FRSyusiLB->hide();
            SetSizeOfLBox();
        }
    }
    PBTikanIdou->hide();
    reloadDayPage();
}
