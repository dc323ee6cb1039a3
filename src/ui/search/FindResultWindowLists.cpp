// The result window's lists: selection turns the day page to the hit,
// painting follows FindResultRules, headings sort by hidden key columns with
// the total row kept last.
#include "platform/Appearance.h"
#include "storage/DateModuleGlobals.h"
#include "ui/main/MainWindow.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"

#include <QPainter>
#include <QPlainTextEdit>

namespace R = FindResultRules;

namespace {

// Turns the day page to the date of an 8-digit code (already checked). A
// diary typed on the page that cannot be stored keeps the page, with the
// text in its field, said once as the page's own moves say it; false then.
bool turnDayPage(const QString &date8)
{
    MainWindow &mw = MainWindow::instance();
    if (!mw.diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return false;
    DateModule::NowPagedate = DateModule::GetDateFrom8keta(date8);
    mw.LoadDayFile();
    mw.OpenBrauz();
    return true;
}

void showMainWindow()
{
    MainWindow &mw = MainWindow::instance();
    mw.show();
    mw.raise();
    mw.activateWindow();
}

bool paintBackground(Kit::CellPaint &p, const QColor &c)
{
    if (c.isValid())
        p.fill(c);
    return false;
}

bool paintText(Kit::CellPaint &p, const QColor &c)
{
    if (c.isValid())
        p.g.setPen(c);
    return false;
}

// Flips a key column's direction (first click descending) and sorts by it.
void sortByKey(Kit::ListBox *lb, int key, const std::function<void(bool)> &beforeSort = {})
{
    const bool ascending = lb->ColumnSortDirectionAt(key) == -1;
    if (beforeSort)
        beforeSort(ascending);
    lb->setColumnSortDirectionAt(key, ascending ? 1 : -1);
    lb->setHeadingIndex(key);
}

} // namespace

// ---- income and expense hits ----

void FindResultWindow::FRSyusiLB_Change()
{
    const qint64 id = R::selectedHit(*FRSyusiLB);
    if (id <= 0)
        return;
    if (turnDayPage(FRSyusiLB->Cell(FRSyusiLB->ListIndex(), 6)))
        MainWindow::instance().SelSyusiVededID(id);
}

void FindResultWindow::FRSyusiLB_DoubleClick()
{
    showMainWindow();
}

bool FindResultWindow::FRSyusiLB_CellBackgroundPaint(Kit::CellPaint &p)
{
    return paintBackground(p, R::syusiBackground(*FRSyusiLB, p.row, p.column, Platform::isDarkAppearance()));
}

bool FindResultWindow::FRSyusiLB_CellTextPaint(Kit::CellPaint &p)
{
    return paintText(p, R::syusiText(*FRSyusiLB, p.row, p.column, Platform::isDarkAppearance()));
}

bool FindResultWindow::FRSyusiLB_SortColumn(int column)
{
    if (FRSyusiLB->ListCount() == 0)
        return false;
    const int key = R::syusiKeyColumn(column);
    if (key < 0)
        return false;
    sortByKey(FRSyusiLB, key, [this](bool ascending) { SaisyugyoTyosei(ascending); });
    return true;
}

void FindResultWindow::SaisyugyoTyosei(bool ascending)
{
    int r = -1;
    for (int i = FRSyusiLB->ListCount() - 1; i >= 0; --i)
        if (FRSyusiLB->Cell(i, 0) == QLatin1String("-1")) {
            r = i;
            break;
        }
    if (r < 0)
        return;
    // The list itself keeps the row last in either direction; the key cells
    // say the same for anyone reading them.
    FRSyusiLB->setRowKeptLast(r, true);
    const QString hi9 = ascending ? QStringLiteral("999999999") : QString();
    FRSyusiLB->setCell(r, 7, hi9);
    FRSyusiLB->setCell(r, 8, hi9);
    FRSyusiLB->setCell(r, 2, ascending ? QStringLiteral("9999") : QString());
    FRSyusiLB->setCell(r, 4, ascending ? QStringLiteral("9999") : QString());
    FRSyusiLB->setCell(r, 6, ascending ? QStringLiteral("99999999") : QString());
    FRSyusiLB->setCell(r, 1, ascending ? QString::fromUcs4(U"\U0002FA07").repeated(6) : QString(QChar(1)));
}

// ---- transfer hits ----

void FindResultWindow::FRidouLB_Change()
{
    const qint64 id = R::selectedHit(*FRidouLB);
    if (id <= 0)
        return;
    const QString idText = FRidouLB->Cell(FRidouLB->ListIndex(), 0);
    if (!turnDayPage(FRidouLB->Cell(FRidouLB->ListIndex(), 6)))
        return;
    Kit::ListBox *day = MainWindow::instance().IdouListBox;
    for (int i = 0; i < day->ListCount(); ++i)
        if (day->Cell(i, 0) == idText) {
            day->setListIndex(i);
            break;
        }
}

void FindResultWindow::FRidouLB_DoubleClick()
{
    showMainWindow();
}

bool FindResultWindow::FRidouLB_CellBackgroundPaint(Kit::CellPaint &p)
{
    return paintBackground(p, R::idouBackground(*FRidouLB, p.row, p.column));
}

bool FindResultWindow::FRidouLB_CellTextPaint(Kit::CellPaint &p)
{
    return paintText(p, R::idouText(*FRidouLB, p.row, p.column));
}

bool FindResultWindow::FRidouLB_SortColumn(int column)
{
    if (FRidouLB->ListCount() == 0)
        return false;
    const int key = R::idouKeyColumn(column);
    if (key < 0)
        return false;
    sortByKey(FRidouLB, key);
    return true;
}

// ---- diary hits and condition header ----

void FindResultWindow::NikkiListBox_Open()
{
    NikkiListBox->setColumnsResizable(false);
}

void FindResultWindow::NikkiListBox_Change()
{
    if (NikkiListBox->SelCount() != 1)
        return;
    const QString code = NikkiListBox->Cell(NikkiListBox->ListIndex(), 0);
    if (code.toLongLong() <= 0 || !R::isDate8(code))
        return;
    if (turnDayPage(code))
        MainWindow::instance().NikkiField->setFocus();
}

void FindResultWindow::NikkiListBox_DoubleClick()
{
    showMainWindow();
}

bool FindResultWindow::NikkiListBox_SortColumn(int column)
{
    if (column < 1 || column > 4)
        return false;
    const bool ascending = NikkiListBox->ColumnSortDirectionAt(0) != 1;
    NikkiListBox->setColumnSortDirectionAt(0, ascending ? 1 : -1);
    NikkiListBox->setHeadingIndex(0);
    return true;
}

bool FindResultWindow::NikkiListBox_CellBackgroundPaint(Kit::CellPaint &p)
{
    return paintBackground(p, R::stripe(p.row));
}

bool FindResultWindow::NikkiListBox_CellTextPaint(Kit::CellPaint &p)
{
    return paintText(p, R::nikkiText(*NikkiListBox, p.row, p.column));
}

bool FindResultWindow::MidasiLB_CellBackgroundPaint(Kit::CellPaint &p)
{
    return paintBackground(p, R::midasiBackground(p.row, p.column));
}
