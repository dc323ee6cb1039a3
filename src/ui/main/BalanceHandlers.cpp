// The balance panel of the day page: its two lists, the chosen balance
// series, the heading that switches between the page date and today, and the
// three graph buttons with the balance-graph menu commands.
#include <QPainter>
#include <QToolButton>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/BalanceGraphs.h"
#include "ui/main/BalancePanel.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainPictures.h"
#include "ui/main/MainWindow.h"

namespace {

// The name of an account or item the help names; a name that cannot be read
// is empty and leaves its reason in *failure (the first kept).
QString checkedName(qint64 kanjo, qint64 id, QString *failure)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (l.failed() && failure->isEmpty())
        *failure = l.failureText();
    return l.name;
}

// A help text that needs a name that cannot be read is no text with the
// name blank: the line is emptied and the read failure said once.
bool helpWithoutName(QLabel *line, const QString &failure)
{
    // With no failure the caller goes on to write its text; true tells it to stop.
    if (failure.isEmpty())
        return false;
    line->clear();
    HanyoMessageModule::ReadBrokeOff(failure);
    return true;
}

// Writes to the help line, or clears it with an empty text, only while help is on; otherwise the
// line keeps what it shows.
void help(QLabel *line, const QString &text)
{
    if (App.OnHelp)
        line->setText(text);
}

void openGraph(const BalanceGraphs::Request &r)
{
    // Without an installed opener the request is dropped, so callers such as the menu commands
    // need no check of their own.
    if (const auto &open = MainOpeners::openers().openBalanceGraph)
        open(r);
}

QString layoutName(qint64 layout)
{
    // The lower bound matters as much as the upper: a negative layout cast to size_t would become
    // a huge index.
    return layout >= 0 && layout < qint64(GraphColorModule::ZandakaEnRayoutMoji.size())
               ? GraphColorModule::ZandakaEnRayoutMoji[size_t(layout)]
               : QString();
}

// The breakdown as the menu command and a plain click draw it: rings in the
// chosen layout, or the balance sheet without highlights in layout 9.
BalanceGraphs::Request breakdown()
{
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.date = DateModule::NowPagedate;
    r.layout = App.ZandakaEnGraphRayout;
    r.slices = 14;
    return r;
}

BalanceGraphs::Request balanceSheet(const std::array<qint64, 4> &highlight)
{
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::BalanceSheet;
    r.date = DateModule::NowPagedate;
    r.mode = 2;
    r.limit = 99;
    r.highlight = highlight;
    return r;
}

// The series stay at the request's defaults, code1 -3 (all accounts) and code2 -4 (no second
// series), unless the caller fills them in.
BalanceGraphs::Request trend(qint64 unit, qint64 periods)
{
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Trend;
    // The page's own period is the last one drawn: 12 monthly periods start 11 accounting months
    // before the page date.
    r.start = BalanceGraphs::trendStart(DateModule::NowPagedate, unit, periods);
    r.initialStart = r.start;
    r.periods = periods;
    r.unit = unit;
    return r;
}

qint64 periodsOf(qint64 unit)
{
    // The array is indexed by the unit itself, so monthly reads element 3; a unit outside 1 to 4
    // gives 0 periods.
    return unit >= 1 && unit <= 4 ? App.ZanGraphKaisu[size_t(unit)] : 0;
}

} // namespace

bool MainWindow::graphsAvailable() const
{
    // One opener serves both the breakdown and the trend, so their two buttons are switched
    // together.
    return bool(MainOpeners::openers().openBalanceGraph);
}

void MainWindow::CalkZandakaTujo()
{
    BalancePanel::fillPlain(*ZanListBox, *LblZandaka);
    // The plain list leaves the choice to its selection, but a button whose
    // window is not installed is off from the first build on.
    if (!graphsAvailable()) {
        PBtnEnGraphZandaka->setEnabled(false);
        PBtnZandakaSuiiGraph->setEnabled(false);
    }
    if (!MainOpeners::openers().openZandakaRireki)
        PBtnZandakaRireki->setEnabled(false);
}

void MainWindow::CalkZandakaBtn()
{
    BalancePanel::fillChecked(*ZanRBListBox, *LblZandaka, true);
    // Also after a failed read: the chosen series must not name rows the
    // emptied list no longer has.
    CheckZanListButton();
}

void MainWindow::CalkZandakaBtn_bk()
{
    // Unlike CalkZandakaBtn, this does not call CheckZanListButton after the fill, so the chosen
    // series is not read again here.
    BalancePanel::fillChecked(*ZanRBListBox, *LblZandaka, false);
}

// Copies the choice from whichever list is in use into the four sel fields and returns how many
// series it holds. The graph, history and help handlers read those fields and not the lists, so
// they are only as fresh as the last call. A code of -4 or below means no series in that place.
qint64 MainWindow::getZanListSelKouza()
{
    const BalancePanel::Choice c = App.BoolMainZandakaRadioBtn ? BalancePanel::choiceFromTicks(*ZanRBListBox)
                                                               : BalancePanel::choiceFromSelection(*ZanListBox);
    selKanjo1 = c.kanjo1;
    selKamoku1 = c.kamoku1;
    selKanjo2 = c.kanjo2;
    selKamoku2 = c.kamoku2;
    return c.count();
}

void MainWindow::CheckZanListButton()
{
    // The fields must be refreshed first, as the history button is judged by them. The graph
    // buttons do not depend on the choice, since with nothing chosen they draw the totals.
    getZanListSelKouza();
    const BalancePanel::Choice c{selKanjo1, selKamoku1, selKanjo2, selKamoku2};
    PBtnZandakaRireki->setEnabled(BalancePanel::historyAvailable(c) && bool(MainOpeners::openers().openZandakaRireki));
    PBtnEnGraphZandaka->setEnabled(graphsAvailable());
    PBtnZandakaSuiiGraph->setEnabled(graphsAvailable());
}

void MainWindow::CheckZanRBLB()
{
    BalancePanel::limitTicks(*ZanRBListBox);
}

// The paint handlers of the two lists differ only in the list they pass and in the last argument,
// false for ZanListBox and true for ZanRBListBox.
bool MainWindow::ZanListBox_CellBackgroundPaint(Kit::CellPaint &c)
{
    c.fill(BalancePanel::backgroundColor(*ZanListBox, c.row, c.column, false));
    return false;
}

bool MainWindow::ZanListBox_CellTextPaint(Kit::CellPaint &c)
{
    c.g.setPen(BalancePanel::textColor(*ZanListBox, c.row, c.column, false));
    return false;
}

bool MainWindow::ZanRBListBox_CellBackgroundPaint(Kit::CellPaint &c)
{
    c.fill(BalancePanel::backgroundColor(*ZanRBListBox, c.row, c.column, true));
    return false;
}

bool MainWindow::ZanRBListBox_CellTextPaint(Kit::CellPaint &c)
{
    c.g.setPen(BalancePanel::textColor(*ZanRBListBox, c.row, c.column, true));
    return false;
}

bool MainWindow::ZanListBox_CellClick(int, int column)
{
    // Set only by a click in column 3; a click in another column clears it, as does losing the
    // focus.
    BoolZanChange = column == 3;
    return false;
}

void MainWindow::ZanListBox_LostFocus()
{
    BoolZanChange = false;
}

void MainWindow::ZanListBox_Change()
{
    CheckZanListButton();
}

void MainWindow::ZanRBListBox_Change()
{
    // Goes by the selected rows, not the ticks; the next CheckZanListButton replaces this state
    // with one judged by the ticks.
    PBtnZandakaRireki->setEnabled(ZanRBListBox->SelCount() <= 1 && bool(MainOpeners::openers().openZandakaRireki));
}

void MainWindow::ZanRBListBox_CellAction()
{
    // The ticks are limited before they are read, so that the chosen series matches the ticks that
    // remain.
    CheckZanRBLB();
    CheckZanListButton();
}

bool MainWindow::LblZandaka_MouseDown()
{
    // Any non-zero value becomes 0, and 0 becomes 1. The flip comes before CalkZandaka, which so
    // runs with the new setting.
    App.intGenzaidakaHyoji = App.intGenzaidakaHyoji != 0 ? 0 : 1;
    LblZandaka->setTextColor(AppearanceModule::TxtColorKyoutyou);
    CalkZandaka();
    return false;
}

// ---- breakdown ----

void MainWindow::PBtnEnGraphZandaka_Action()
{
    // Tested before Shift alone, which would otherwise catch this click too. It opens the balance
    // sheet without highlights whatever the layout, and leaves the stored layout as it is.
    if (Platform::isShiftDown() && Platform::isCommandDown()) {
        HelpStaticText->clear();
        openGraph(balanceSheet({-1, -1, -1, -1}));
        return;
    }
    if (Platform::isShiftDown()) {
        // Shift steps through layouts 1 to 9 without opening a graph: 3 becomes 4, and 9 would
        // become 10 and so returns to 1.
        App.ZandakaEnGraphRayout = App.ZandakaEnGraphRayout + 1 == 10 ? 1 : App.ZandakaEnGraphRayout + 1;
        PBtnEnGraphZandaka->setIcon(
            MainPicture(App.ZandakaEnGraphRayout == 9 ? QStringLiteral("graph10") : QStringLiteral("graph7")));
        HelpStaticText->setText(layoutName(App.ZandakaEnGraphRayout) + QStringLiteral("　に設定"));
        return;
    }
    HelpStaticText->clear();
    // Layout 9 is the balance sheet, the one layout that uses the chosen series. With asset
    // account 5 and liability account 8 chosen, the highlights are 5, -1, 8, -1; a group among the
    // chosen series leaves all four at -1.
    if (App.ZandakaEnGraphRayout == 9)
        openGraph(balanceSheet(BalanceGraphs::sheetHighlight(selKanjo1, selKamoku1, selKanjo2, selKamoku2)));
    else
        openGraph(breakdown());
}

void MainWindow::PBtnEnGraphZandaka_MouseEnter()
{
    help(HelpStaticText, QStringLiteral("全残高の内訳グラフ（ ") + layoutName(App.ZandakaEnGraphRayout) +
                             QStringLiteral(" ）表示します。"));
}

void MainWindow::PBtnEnGraphZandaka_MouseExit()
{
    help(HelpStaticText, QString());
}

bool MainWindow::_MZandakaEnUtiwake_Action()
{
    // Unlike the button, the menu command sends a Breakdown request in layout 9 too, and ignores
    // the chosen series.
    openGraph(breakdown());
    return true;
}

// ---- trend ----

void MainWindow::PBtnZandakaSuiiGraph_Action()
{
    if (Platform::isShiftDown()) {
        // Shift only changes the unit, from 1 up to 4 and then back to 1; no graph is opened.
        const qint64 next = App.ZandakaOresenGraphKankaku + 1;
        App.ZandakaOresenGraphKankaku = next > 4 ? 1 : next;
        HelpStaticText->setText(BalanceGraphs::unitWord(App.ZandakaOresenGraphKankaku) + QStringLiteral("に設定"));
        return;
    }
    const qint64 unit = App.ZandakaOresenGraphKankaku;
    BalanceGraphs::Request r = trend(unit, periodsOf(unit));
    // With nothing chosen the request keeps its default series, all accounts. The second series is
    // looked at only when there is a first.
    if (selKanjo1 > -4) {
        r.code1 = selKanjo1;
        r.id1 = selKamoku1;
        if (selKanjo2 > -4) {
            r.code2 = selKanjo2;
            r.id2 = selKamoku2;
        }
    }
    openGraph(r);
}

void MainWindow::PBtnZandakaSuiiGraph_MouseEnter()
{
    if (!App.OnHelp)
        return;
    const QString u = QStringLiteral("（ ") + BalanceGraphs::unitWord(App.ZandakaOresenGraphKankaku) +
                      QStringLiteral(" ）を表示します。");
    if (selKanjo1 <= -4) {
        HelpStaticText->setText(QStringLiteral("全残高推移グラフ") + u);
        return;
    }
    QString failure;
    // Codes -3 to -1 are groups with fixed wording, and only other codes need a lookup that can
    // fail. Code -3 is worded differently in second place.
    const auto name = [&failure](qint64 code, qint64 id, bool second) {
        switch (code) {
        case -3:
            return second ? QStringLiteral("全残高") : QStringLiteral("全口座");
        case -2:
            return QStringLiteral("全負債");
        case -1:
            return QStringLiteral("全資産");
        default:
            return checkedName(code, id, &failure);
        }
    };
    QString text = name(selKanjo1, selKamoku1, false);
    if (selKanjo2 > -4)
        text += QStringLiteral("及び") + name(selKanjo2, selKamoku2, true);
    // Asked after both names are read, so a failure in either one empties the line instead of
    // leaving half a sentence.
    if (helpWithoutName(HelpStaticText, failure))
        return;
    HelpStaticText->setText(text + QStringLiteral("の残高推移グラフ") + u);
}

// Empties the line whether or not help is on, so that a unit just set by a
// Shift-click does not linger.
void MainWindow::PBtnZandakaSuiiGraph_MouseExit()
{
    HelpStaticText->clear();
}

bool MainWindow::_MZandakaSuiiGraph_Action(int index)
{
    // The menu index serves as the unit and as the index into ZanGraphKaisu, so anything outside 1
    // to 4 must stop here.
    if (index <= 0 || index > 4)
        return true;
    const size_t unit = size_t(index);
    // Shift asks for a new number of periods first; the graph opens afterwards in either case.
    if (Platform::isShiftDown()) {
        static const char *const words[] = {"", "日数", "週数", "月数", "年数"};
        const QString answer =
            AllPurposeAnswerWindow::Ask(QStringLiteral("残高表示回数の変更"),
                                        QStringLiteral("残高表示する") + QString::fromUtf8(words[unit]) +
                                            QStringLiteral("を入力してください（4-50）。"),
                                        QString::number(App.ZanGraphKaisu[unit]));
        const double n = TomekariApp::Val(answer);
        // An answer of 3 or 51 is ignored and the old number stays; a fraction is cut off, so 12.7
        // is stored as 12.
        if (n > 3 && n < 51)
            App.ZanGraphKaisu[unit] = qint64(n);
    }
    // Draws the default series, not the one chosen in the list, and leaves the button's own unit
    // unchanged.
    openGraph(trend(index, App.ZanGraphKaisu[unit]));
    return true;
}

// ---- history ----

void MainWindow::PBtnZandakaRireki_Action()
{
    const auto &open = MainOpeners::openers().openZandakaRireki;
    if (!open)
        return;
    const QString end = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
    const qint64 limit = FindModule::intKouzaZandakaRirekiJougen;
    // No choice, or all accounts (-3) alone, asks for the history of the total, passed as 0 and 0.
    // A single asset or liability account with a positive ID is passed as it is. Two series, or
    // the group -1 or -2, open nothing.
    if (selKanjo1 <= -4 || (selKanjo2 <= -4 && selKanjo1 == -3))
        open(0, 0, end, limit);
    else if (selKanjo2 <= -4 && (selKanjo1 == 1 || selKanjo1 == 2) && selKamoku1 > 0)
        open(selKanjo1, selKamoku1, end, limit);
}

void MainWindow::PBtnZandakaRireki_MouseEnter()
{
    if (!App.OnHelp)
        return;
    if (selKanjo1 <= -4) {
        HelpStaticText->setText(QStringLiteral("全口座合計の残高履歴を表示します。"));
        return;
    }
    if (selKanjo2 > -4) {
        HelpStaticText->setText(
            QStringLiteral(" 選択された口座の残高履歴を表示します。資産又は負債口座を１口座だけ選択してください。"));
        return;
    }
    QString name;
    QString failure;
    // The groups -1 and -2 match neither branch, so the name stays empty and the text below asks
    // for a single account.
    if (selKanjo1 == 1 || selKanjo1 == 2)
        name = checkedName(selKanjo1, selKamoku1, &failure);
    else if (selKanjo1 == -3)
        name = QStringLiteral("全口座合計");
    // A failed lookup also leaves the name empty, so it must be caught before an empty name is
    // taken for a group.
    if (helpWithoutName(HelpStaticText, failure))
        return;
    HelpStaticText->setText(
        name.isEmpty()
            ? QStringLiteral(
                  " 選択された口座の残高履歴を表示します。資産口座又は負債口座を１口座だけ選択してください。")
            : name + QStringLiteral("の残高増減履歴を表示します。"));
}

void MainWindow::PBtnZandakaRireki_MouseExit()
{
    help(HelpStaticText, QString());
}
