// The per-item detail list: stripes and colours, turning the day page to a
// selected entry, the balance history's opening-balance shortcut, and sorts
// by the hidden key columns.
#include <QPainter>

#include "core/FindRows.h"
#include "core/KanjoKamokuModule.h"
#include "core/SiharaiModule.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/search/KamokuTukiRules.h"
#include "ui/search/KamokuTukiWindow.h"

namespace AM = AppearanceModule;

namespace KamokuTukiRules {

namespace {

// Works out how LBMeisai is coloured and sorted, and acts on selections and double clicks in it.
// The free functions read nothing but cell texts, the row and the mode passed in, and the window's
// paint handlers hand them the list and return false. Selecting a single dated row turns the main
// window to that day. A double click then brings that window forward or, in a balance history, on
// a row without a date, offers to change the account's opening balance. A clicked heading is
// mapped to a hidden key column, whose direction is flipped.
QColor stripe(int row)
{
    return row % 2 == 0 ? AM::MainBackSubColor : AM::MainBackColor;
}

} // namespace

QColor background(const Kit::ListBox &lb, int row, int column)
{
    // The row check keeps the empty stripes below the last entry from reading a cell that does not
    // exist.
    if (row < lb.ListCount() && lb.Cell(row, column) == QLatin1String("-"))
        return AM::MainFontColor;
    return stripe(row);
}

// The rules run in order and the last one that matches wins, so hiding a repeated date also
// overrides its weekend or holiday colour. Rows past the end keep the default.
QColor text(const Kit::ListBox &lb, int row, int column, bool balance, qint64 kanjo)
{
    QColor c = AM::NenZanMojiColor;
    const int n = lb.ListCount();
    if (row >= n)
        return c;
    if (column == 12) {
        const QString key = lb.Cell(row, 1);
        // The last character of the row key is the holiday code: "800000012_2" gives 2, which is
        // above 1 and so decides the colour before the weekday is looked at. An empty key or a
        // last character that is no digit counts as 0.
        const int h = key.isEmpty() ? 0 : key.right(1).toInt();
        if (h > 1)
            c = AM::NenDeMojiColor;
        else if (lb.Cell(row, 12) == QStringLiteral("土"))
            c = AM::NenIriMojiColor;
        else if (lb.Cell(row, 12) == QStringLiteral("日"))
            c = AM::NenDeMojiColor;
    }
    if (!balance && n > 0 && row == n - 1) {
        if (column == 15)
            c = AM::NenDeMojiColor;
        else if (column == 16)
            c = lb.Cell(row, 16).contains(QLatin1Char('-')) ? AM::NenDeMojiColor : AM::NenIriMojiColor;
    }
    // Repeated date parts are drawn in the row's own stripe colour, which hides them while the
    // cells keep their text. After 2024/5/3, a row of 2024/5/7 hides only the year, since month
    // and day show together; a second row of 2024/5/7 hides columns 9 to 12.
    if (row >= 1) {
        const auto same = [&](int col) { return lb.Cell(row, col) == lb.Cell(row - 1, col); };
        if ((column == 9 && same(9) && same(10)) || (column >= 10 && column <= 12 && same(9) && same(10) && same(11)))
            c = stripe(row);
    }
    // For KTKanjo 2 the sign reads the other way round: -500 takes NenIriMojiColor there, but
    // NenDeMojiColor for 0 or 1. Row 0 keeps the default colour.
    if (balance && row >= 1 && (column == 15 || column == 16)) {
        const bool minus = lb.Cell(row, column).contains(QLatin1Char('-'));
        if (kanjo == 1 || kanjo == 0)
            c = minus ? AM::NenDeMojiColor : AM::NenIriMojiColor;
        else if (kanjo == 2)
            c = minus ? AM::NenIriMojiColor : AM::NenDeMojiColor;
    }
    return c;
}

int keyColumn(int column)
{
    // The four date columns share the row key in 1, so clicking any of them sorts by the whole
    // date; 16 and 17 both sort by the total key.
    switch (column) {
    case 15:
        return 7;
    case 16:
    case 17:
        return 8;
    case 9:
    case 10:
    case 11:
    case 12:
        return 1;
    default:
        return -1;
    }
}

QString sortKey(const Kit::ListBox &lb, int row, int column, bool balance)
{
    const QString key = lb.Cell(row, column);
    return !balance && column == 7 ? FindRows::AmountSortKey(key) : key;
}

} // namespace KamokuTukiRules

bool KamokuTukiWindow::LBMeisai_CellBackgroundPaint(Kit::CellPaint &p)
{
    p.fill(KamokuTukiRules::background(*LBMeisai, p.row, p.column));
    return false;
}

bool KamokuTukiWindow::LBMeisai_CellTextPaint(Kit::CellPaint &p)
{
    p.g.setPen(KamokuTukiRules::text(*LBMeisai, p.row, p.column, KTBoolKouzaZandakaSuii, KTKanjo));
    return false;
}

void KamokuTukiWindow::LBMeisai_Change()
{
    if (LBMeisai->SelCount() != 1)
        return;
    const int r = LBMeisai->ListIndex();
    const QString date8 = LBMeisai->Cell(r, 6);
    // Text that is not eight characters long is taken as no date, and the main window stays where
    // it is.
    if (date8.size() != 8)
        return;
    MainWindow &mw = MainWindow::instance();
    // A typed diary that cannot be stored keeps the page and its text.
    if (!mw.diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return;
    // The shared page date is set before the day is loaded, and the entry is picked last, by the
    // ID in column 0, once its day is on the page.
    DateModule::NowPagedate = DateModule::GetDateFrom8keta(date8);
    mw.LoadDayFile();
    mw.OpenBrauz();
    mw.SelSyusiVededID(LBMeisai->Cell(r, 0).toLongLong());
}

void KamokuTukiWindow::LBMeisai_DoubleClick()
{
    // The selection made by the click has already run LBMeisai_Change, so the page is turned, or
    // kept if the diary could not be stored; only the window has to come forward here.
    if (LBMeisai->SelCount() == 1 && LBMeisai->Cell(LBMeisai->ListIndex(), 6).size() == 8) {
        MainWindow &mw = MainWindow::instance();
        mw.show();
        mw.raise();
        mw.activateWindow();
        return;
    }
    if (!KTBoolKouzaZandakaSuii)
        return;
    // Nothing is asked while the account settings window is missing.
    auto &open = MainOpeners::openers().openAccountSettings;
    if (!open)
        return;
    // The question names the account: one whose name cannot be read is
    // asked nothing of.
    const KanjoKamokuModule::Lookup account = KanjoKamokuModule::LookupKamokuMei(KTKanjo, KTKamoku);
    if (account.failed()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("口座名を読み込めなかったため、口座設定を開けませんでした。\r") +
                                        account.failureText());
        return;
    }
    const QString name = account.name;
    const qint64 answer =
        HanyoMessageModule::MsgHanyoBox(2,
                                        QStringLiteral("【") + name + QStringLiteral("】\n　口座設定を開いて、") +
                                            name + QStringLiteral("の開始額を変更しますか。"),
                                        QString(), QString(), QStringLiteral("変更"), QStringLiteral("キャンセル"));
    if (answer != 1)
        return;
    // Raised only after every early return above, so a failed lookup or a cancelled question
    // leaves the flag as it was.
    SiharaiModule::BoolSiharaiSyuseiAri = true;
    // The account selected there, its editor open on the opening balance.
    open(false, false, 0, false, KTKanjo, KTKamoku, true);
}

bool KamokuTukiWindow::LBMeisai_SortColumn(int column)
{
    if (LBMeisai->ListCount() == 0)
        return false;
    const int key = KamokuTukiRules::keyColumn(column);
    if (key < 0)
        return false;
    // The direction is kept on the key column, not the clicked one: clicking 9 and then 12 flips
    // the same state. Any state but -1 becomes -1, and -1 becomes 1, so repeated clicks alternate.
    const int dir = LBMeisai->ColumnSortDirectionAt(key) == -1 ? 1 : -1;
    LBMeisai->setColumnSortDirectionAt(key, dir);
    LBMeisai->setHeadingIndex(key);
    return true;
}
