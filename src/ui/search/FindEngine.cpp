// The search run: the condition, the query, the count-only run, and the
// result window's header, title, placement and Window-menu entry.
#include "ui/search/FindEngine.h"

#include <QLabel>
#include <QLocale>

#include "core/DateModule.h"
#include "core/FindMakeWhere.h"
#include "core/FindRows.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/ReportFind.h"
#include "ui/search/FindEngineInternal.h"
#include "ui/search/FindResultWindow.h"

namespace FindModule {

namespace {

using Kit::ListBox;

// Columns 0 to 8 get width 0 and carry data without showing it, such as the date code that
// resultWindowRun reads from column 6. The ten visible columns start at 9, which is why the
// headings below are set at 9 + i.
void prepareSyusi(ListBox *lb)
{
    lb->setColumnCount(19);
    lb->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,46,23,23,36,,,84,84,,72"));
    // Large amounts (and the decimal sub-unit's) show whole; the texts give
    // up the room.
    lb->setColumnKeptWhole(15, true);
    lb->setColumnKeptWhole(16, true);
    for (int c = 0; c < 19; ++c) {
        lb->setColumnAlignment(c, ListBox::Align::Center);
        lb->setHeading(c, QString());
    }
    const QStringList heads{QStringLiteral("年"),   QStringLiteral("月"),   QStringLiteral("日"),
                            QStringLiteral("曜日"), QStringLiteral("内容"), QStringLiteral("費目"),
                            QStringLiteral("収入"), QStringLiteral("支出"), QStringLiteral("口座"),
                            QStringLiteral("備考")};
    for (int i = 0; i < heads.size(); ++i)
        lb->setHeading(9 + i, heads[i]);
    // A window filled again still holds the rows of its previous run, and the new ones are
    // appended with AddRow.
    lb->DeleteAllRows();
    lb->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
}

// The transfer list has a single amount column, 16, where the income and expense list has 15 and
// 16; the right alignment passed to tidy must follow the same numbers. Column 13 is given a
// heading but width 0.
void prepareIdou(ListBox *lb)
{
    lb->setColumnCount(18);
    lb->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,46,23,23,36,0,"));
    lb->setColumnKeptWhole(16, true);
    for (int c = 0; c < 18; ++c) {
        lb->setColumnAlignment(c, ListBox::Align::Center);
        lb->setHeading(c, QString());
    }
    const QStringList heads{QStringLiteral("年"),     QStringLiteral("月"),   QStringLiteral("日"),
                            QStringLiteral("曜日"),   QStringLiteral("内容"), QStringLiteral("出金元"),
                            QStringLiteral("入金先"), QStringLiteral("金額"), QStringLiteral("備考")};
    for (int i = 0; i < heads.size(); ++i)
        lb->setHeading(9 + i, heads[i]);
    lb->DeleteAllRows();
    lb->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
}

// Right-aligned amounts and dotted right borders from column 9 to the last
// column but one.
void tidy(ListBox *lb, const QList<int> &rightColumns)
{
    // With 19 columns this is 17, so columns 9 to 17 get a right border and the outermost one, 18,
    // gets none.
    const int last = lb->ColumnCount() - 2;
    for (int r = 0; r < lb->ListCount(); ++r) {
        for (int c : rightColumns)
            lb->setCellAlignment(r, c, ListBox::Align::Right);
        for (int c = 9; c <= last; ++c)
            lb->setCellBorderRight(r, c, ListBox::Border::ThinDotted);
    }
}

QString shortDate(const QString &code)
{
    const DateValue d = DateModule::GetDateFrom8keta(code);
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .toString(QDate(int(d.Year()), int(d.Month()), int(d.Day())), QLocale::ShortFormat);
}

// With 12 hits, title "X" becomes "X：12件（time）" with both flags, "X：12件" with the count alone,
// "X：time" with the time alone, and stays "X" with neither. The result also serves as the key by
// which closeOtherWithTitle and the Window menu find the window.
QString composeTitle(const QString &title, bool showCount, bool showTime, qint64 count, const DateValue &now)
{
    QString t = title;
    if (showCount || showTime) {
        t += QStringLiteral("：");
        if (showCount) {
            t += QString::number(count) + QStringLiteral("件");
            if (showTime)
                t += QStringLiteral("（") + DateModule::tomekariJihunbyo(now, QStringLiteral(":")) +
                     QStringLiteral("）");
        } else {
            t += DateModule::tomekariJihunbyo(now, QStringLiteral(":"));
        }
    }
    return t;
}

// The frontmost window the Window menu lists, other than w.
QWidget *referenceWindow(QWidget *w)
{
    for (QWidget *o : Kit::windows().windows())
        if (o && o != w && o->isVisible() && WindowModule::CheckWinMenuType(o))
            return o;
    return nullptr;
}

// With posMode 1 and no reference window the top falls back to 40; with posMode 2 and none, as
// with any other value, the window is not moved. Frame geometry is used because move() places the
// frame, title bar included.
void place(QWidget *w, qint64 posMode)
{
    QWidget *ref = referenceWindow(w);
    if (posMode == 1) {
        const int top = ref ? ref->frameGeometry().top() + 10 : 40;
        w->move(5, top);
    } else if (posMode == 2 && ref) {
        const QRect g = ref->frameGeometry();
        w->move(g.left() + g.width(), g.top());
    }
}

// again: the window's own search run again into it (WinFindResult), its
// title's time kept, where it stands and without a word beside its rows.
qint64 resultWindowRun(const QString &title, bool showCount, bool showTime, qint64 posMode, bool showReplaceButtons,
                       const Query &query, const QList<FindRows::Hit> &hits, bool again)
{
    // The rows are built before any window is touched: a list with a name
    // that cannot be read shows nothing, and a month's window keeps its rows.
    const qint64 count = hits.size();
    FindRows::ResultLists lists;
    if (count > 0) {
        lists = FindRows::BuildResultLists(hits, BoolBikouNissu);
        if (!lists.failure.isEmpty()) {
            Internal::reportNamesFailure(lists.failure);
            return -1;
        }
    }
    FindResultWindow *w = WinFindResult ? WinFindResult.data() : new FindResultWindow();
    // The time and the period flag are taken before KeptRun is replaced below: a repeated run gets
    // both from the very record that is about to be overwritten.
    const DateValue at = again ? w->KeptRun.at : DateValue::fromQDateTime(Platform::clock().now());
    const bool reportPeriod = again ? w->KeptRun.reportPeriod : ReportFind::Running();
    // The request as it ran, for the window to run it again as the book
    // reads then (the monthly view runs again from its month).
    w->KeptRun = FindResultWindow::Run();
    w->KeptRun.kind = FindResultWindow::Run::Kind::Search;
    w->KeptRun.request = FindResultRequest::Taken();
    // The kept copy names no target window; RunAgain sets WinFindResult itself after putting the
    // request back.
    w->KeptRun.request.winFindResult.clear();
    w->KeptRun.title = title;
    w->KeptRun.showCount = showCount;
    w->KeptRun.showTime = showTime;
    w->KeptRun.showReplace = showReplaceButtons;
    w->KeptRun.at = at;
    w->KeptRun.reportPeriod = reportPeriod;
    w->VededSQL = query;
    prepareSyusi(w->FRSyusiLB);
    // fillHeader appends to what the list holds, so a reused window would otherwise show the old
    // summary above the new one.
    w->MidasiLB->DeleteAllRows();
    prepareIdou(w->FRidouLB);

    if (count > 0) {
        for (const QStringList &row : lists.syusi)
            w->FRSyusiLB->AddRow(row);
        for (const QStringList &row : lists.idou)
            w->FRidouLB->AddRow(row);
        if (w->FRSyusiLB->ListCount() > 0) {
            w->SaisyugyoTyosei(true);
            tidy(w->FRSyusiLB, {15, 16});
        }
        if (w->FRidouLB->ListCount() > 0)
            tidy(w->FRidouLB, {16});
    }

    Internal::fillHeader(w->MidasiLB, StrJoken);

    if (BoolGekkan) {
        w->BoolGekkanWindow = true;
        w->LabelJouken->hide();
        w->LblNen->show();
        w->LblTuki->show();
        w->LblTuki->setText(QString::number(w->GekkanTuki));
        w->LblNen->setText(QStringLiteral("月　") + QString::number(w->GekkanNen) + QStringLiteral("年（") +
                           shortDate(strFindKikanKaisi) + QStringLiteral("〜") + shortDate(strFindKikanSyuryo) +
                           QStringLiteral("）"));
        // This is the numbering of DoGekkanHyoji's kind: 1 income and expense, 2 transfers, 0
        // every entry. The income and expense flag wins if both are set.
        w->GekkanSyurui = BoolOnlyAndAllSyusi ? 1 : BoolOnlyAndAllSisanIdou ? 2 : 0;
    }

    // A list without rows is hidden, so a search with no hits shows neither list.
    w->FRSyusiLB->setVisible(w->FRSyusiLB->ListCount() > 0);
    w->FRidouLB->setVisible(w->FRidouLB->ListCount() > 0);

    const QString full = composeTitle(title, showCount, showTime, count, at);
    // The old title is saved before setWindowTitle replaces it, because the Window menu's entry is
    // looked up by it further down.
    const QString before = w->windowTitle();
    // Only a fresh run replaces another window of the same title; a repeated run leaves other
    // windows alone.
    if (!again)
        Internal::closeOtherWithTitle(full, w);
    w->setWindowTitle(full);
    w->SetSizeOfLBox();
    // One pixel wider and back: the window ends at its former size but has gone through a size
    // change.
    w->resize(w->width() + 1, w->height());
    w->resize(w->width() - 1, w->height());

    if (again) {
        w->BoolTikanBtnHyoji = showReplaceButtons;
        w->SetSizeOfLBox();
        w->update();
        // A title that contains the hit count changes when the count does, and the Window menu has
        // to follow. A non-empty answer from HenkouWinMenu becomes the window's title; an empty
        // one has the menu remade instead.
        if (before != full) {
            const QString use = WindowModule::HenkouWinMenu(before, full);
            if (use.isEmpty())
                WindowModule::RemakeWinMenu(w);
            else
                w->setWindowTitle(use);
        }
        // A repeated run ends here, so it neither moves the window, nor shows the day count, nor
        // brings the window to the front.
        return count;
    }

    place(w, posMode);

    // Shows the days from the date in the last row but one to today, for example 10 for 20240301
    // when today is 11 March 2024. The test for more than one row keeps the index from going below
    // 0.
    if (BoolBikouNissu && w->FRSyusiLB->ListCount() > 1) {
        const QString code = w->FRSyusiLB->Cell(w->FRSyusiLB->ListCount() - 2, 6);
        const DateValue last = DateModule::GetDateFrom8keta(code);
        const QDate today = Platform::clock().now().date();
        const qint64 days = QDate(int(last.Year()), int(last.Month()), int(last.Day())).daysTo(today);
        HanyoMessageModule::MsgHanyoBox(QString::number(days), QString(), QString(), 440, 204);
    }

    w->BoolTikanBtnHyoji = showReplaceButtons;
    w->SetSizeOfLBox();
    w->update();
    Kit::windows().bringToFront(w);
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return count;
}

} // namespace

namespace Internal {

// The fields are separated by carriage returns. Only non-empty ones advance k, so a blank field
// does not shift the pairing: "A", "B", "", "C" give one row with A and B and a second row with C
// in its first column.
void fillHeader(Kit::ListBox *lb, const QString &joken)
{
    int k = 0;
    for (const QString &field : joken.split(QChar(13))) {
        if (field.isEmpty())
            continue;
        const QString text = QStringLiteral("　") + field;
        if (k % 2 == 0)
            lb->AddRow(text);
        else
            lb->setCell(lb->ListCount() - 1, 1, text);
        ++k;
    }
}

void closeOtherWithTitle(const QString &title, QWidget *keep)
{
    // The title may already belong to the window being filled; without the comparison with keep
    // that window would be closed under its own run.
    QWidget *other = WindowModule::WinTitleCheck(title);
    if (other && other != keep)
        Kit::closeWindow(other);
}

void reportFailure(const QString &what, const QString &error)
{
    HanyoMessageModule::MsgHanyoBox(error.isEmpty() ? what : what + QStringLiteral("\r") + error, QString(), QString(),
                                    440, 204);
}

void reportNamesFailure(const QString &failure)
{
    reportFailure(FindRows::NamesFailedMessage(), failure);
}

} // namespace Internal

namespace {

qint64 searchRun(const QString &title, bool showCount, bool showTime, qint64 posMode, bool showReplaceButtons,
                 bool again)
{
    QString summaryFailure;
    const bool summarised = MakeWhere(!title.isEmpty(), &summaryFailure);
    // The empty condition is tested before the summary's failure, so a request without any
    // condition gives 0 and no box even when the summary could not be made. By the result alone a
    // caller cannot tell it from a search without hits.
    if (StrWhere.isEmpty())
        return 0;
    // The summary names the request's items and accounts above the hits (or
    // beside a diary list): one that cannot be read is no blank name, and the
    // search shows nothing.
    if (!summarised) {
        Internal::reportFailure(QStringLiteral("検索条件の科目名を読み込めなかったため、検索できませんでした。"),
                                summaryFailure);
        return -1;
    }
    // A word the book cannot search for is refused before the search, in
    // words the user can act on.
    if (const QString refused = RequestWordProblem(); !refused.isEmpty()) {
        HanyoMessageModule::MsgHanyoBox(refused, QString(), QString(), 440, 204);
        return -1;
    }
    const Query query = SearchQuery();

    // A search the book refuses is reported and fills no window: its rows
    // are unknown, never none.
    QString error;
    if (title.isEmpty()) {
        const qint64 n = FindRows::CountHits(query, &error);
        if (n < 0) {
            Internal::reportFailure(QStringLiteral("家計データを検索できませんでした。"), error);
            return -1;
        }
        // Taken over only after a successful count; a failed one leaves JokenKarioki as it was.
        JokenKarioki = StrJoken;
        return n;
    }

    QList<FindRows::Hit> hits;
    // A box appears only when ReadHits hands back a reason. Either way the result is -1 and no
    // window has been touched.
    if (!FindRows::ReadHits(query, hits, &error)) {
        if (!error.isEmpty())
            Internal::reportFailure(QStringLiteral("家計データを検索できなかったため、「") + title +
                                        QStringLiteral("」を表示できませんでした。"),
                                    error);
        return -1;
    }
    // The per-item branch answers 0 for success, not the number of hits, and takes no notice of
    // the count, time and placement arguments.
    if (BoolKamoTuki)
        return Internal::detailRun(title, hits) ? 0 : -1;
    return resultWindowRun(title, showCount, showTime, posMode, showReplaceButtons, query, hits, again);
}

} // namespace

qint64 DoFindRun(const QString &title, bool showCount, bool showTime, qint64 posMode, bool showReplaceButtons)
{
    return searchRun(title, showCount, showTime, posMode, showReplaceButtons, false);
}

bool RunAgain(FindResultWindow *w)
{
    // This must be a copy: resultWindowRun resets w->KeptRun while the title is still passed along
    // by reference, so a reference to the record would lose the title in mid-run.
    const FindResultWindow::Run run = w->KeptRun;
    FindResultRequest::Put(run.request);
    // Set after Put, since the kept request has its target window cleared; without it the run
    // would have no window to reuse and open a new one. A run that now finds nothing gives 0 and
    // still counts as success.
    WinFindResult = w;
    return searchRun(run.title, run.showCount, run.showTime, 0, run.showReplace, true) >= 0;
}

} // namespace FindModule
