// Moving the day page: by step, to today, to a typed date, by the arrow and
// today label-buttons, by the date labels and their menus of dates; and the
// calendar openers.
#include <QAction>
#include <QMenu>
#include <optional>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/InputDateWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavSteps.h"

namespace {

void help(QLabel *line, const QString &text)
{
    if (App.OnHelp)
        line->setText(text);
}

DateValue today()
{
    DateValue d = DateValue::fromQDateTime(Platform::clock().now());
    return DateModule::JikanKirisute(d);
}

// The words of a page move that did not happen.
QString moveFailed()
{
    return QStringLiteral("ページを移動できませんでした。");
}

} // namespace

// A diary that cannot be stored on a book that takes writes keeps the page:
// the typed text stays in the field for another try, said once. On a book
// that takes none it is kept with its day and the page moves.
void MainWindow::GoPrevNext(qint64 step, bool backward)
{
    if (!diaryKeptFor(moveFailed()))
        return;
    Nav::stepPage(DateModule::NowPagedate, step, backward);
    LoadDayFile();
    OpenBrauz();
}

void MainWindow::GoToday()
{
    if (!diaryKeptFor(moveFailed()))
        return;
    DateModule::NowPagedate = today();
    LoadDayFile();
    OpenBrauz();
}

void MainWindow::DoInDate()
{
    if (!diaryKeptFor(moveFailed()))
        return;
    const DateValue d = DateModule::getInputDate(QStringLiteral("移動する日付を入力してください。"), this,
                                                 DateModule::NowPagedate, 180, 0);
    if (d < DateValue(9999, 12, 31) && !(d == DateModule::NowPagedate)) {
        DateModule::NowPagedate = d;
        LoadDayFile();
        OpenBrauz();
    }
}

bool MainWindow::_MPrev_Action()
{
    GoPrevNext(Nav::Day, true);
    return true;
}

bool MainWindow::_MNext_Action()
{
    GoPrevNext(Nav::Day, false);
    return true;
}

bool MainWindow::_MNiniPrev_Action()
{
    GoPrevNext(App.SelInterval, true);
    return true;
}

bool MainWindow::_MNiniNext_Action()
{
    GoPrevNext(App.SelInterval, false);
    return true;
}

bool MainWindow::_MNow_Action()
{
    GoToday();
    return true;
}

bool MainWindow::_MinDate_Action()
{
    DoInDate();
    return true;
}

// ---- arrows and today ----

void MainWindow::ArrowBtn_MouseEnter(Kit::LabelButton *arrow)
{
    arrow->setTextColor(AppearanceModule::MouseEnterColor);
    help(HelpStaticText, Nav::arrowHelp(arrow == RightArrowBtn, App.SelInterval));
}

void MainWindow::ArrowBtn_MouseExit(Kit::LabelButton *arrow)
{
    arrow->setTextColor(AppearanceModule::MainFontColor);
    help(HelpStaticText, QString());
}

bool MainWindow::ArrowBtn_MouseDown(Kit::LabelButton *arrow, const Kit::Press &p)
{
    arrow->setTextColor(AppearanceModule::MouseDownColor);
    if (p.contextual)
        return false; // the arrow's menu follows
    const bool backward = arrow == LeftArrowBtn;
    GoPrevNext(Platform::isShiftDown() ? App.SelInterval : qint64(Nav::Day), backward);
    return false;
}

bool MainWindow::ArrowBtn_ConstructContextualMenu(Kit::LabelButton *arrow, QMenu &menu)
{
    const bool forward = arrow == RightArrowBtn;
    menu.addAction(forward ? QStringLiteral("次の記帳") : QStringLiteral("前の記帳"))
        ->setData(qint64(Nav::PageWithEntries));
    menu.addSeparator();
    menu.addAction(forward ? QStringLiteral("一週間後") : QStringLiteral("一週間前"))->setData(qint64(Nav::Week));
    menu.addAction(forward ? QStringLiteral("一ヶ月後") : QStringLiteral("一ヶ月前"))->setData(qint64(Nav::Month));
    menu.addAction(forward ? QStringLiteral("一年後") : QStringLiteral("一年前"))->setData(qint64(Nav::Year));
    return true;
}

bool MainWindow::ArrowBtn_ContextualMenuAction(Kit::LabelButton *arrow, QAction *item)
{
    if (item && item->data().isValid())
        GoPrevNext(item->data().toLongLong(), arrow == LeftArrowBtn);
    return true;
}

void MainWindow::CenterBtn_MouseEnter()
{
    if (CenterBtn->text() == QLatin1String("-"))
        return;
    CenterBtn->setTextColor(AppearanceModule::MouseEnterColor);
    help(HelpStaticText, QStringLiteral("今日のページを開きます。"));
}

void MainWindow::CenterBtn_MouseExit()
{
    CenterBtn->setTextColor(AppearanceModule::MainFontColor);
    help(HelpStaticText, QString());
}

bool MainWindow::CenterBtn_MouseDown(const Kit::Press &)
{
    GoToday();
    return false;
}

// ---- date labels ----

namespace {

std::optional<Nav::ShiftUnit> menuUnit(const MainWindow &w, const Kit::LabelButton *label)
{
    if (label == w.DateFieldNen)
        return Nav::ShiftUnit::Year;
    if (label == w.DateFieldTuki)
        return Nav::ShiftUnit::Month;
    if (label == w.DateFieldNiti)
        return Nav::ShiftUnit::Day;
    if (label == w.DateFieldYoubi)
        return Nav::ShiftUnit::Week;
    return std::nullopt;
}

Nav::DateLabel labelKind(const MainWindow &w, const Kit::LabelButton *label)
{
    if (label == w.DateFieldNen)
        return Nav::DateLabel::Nen;
    if (label == w.DateFieldTuki)
        return Nav::DateLabel::Tuki;
    if (label == w.DateFieldYoubi)
        return Nav::DateLabel::Youbi;
    if (label == w.lblGatu)
        return Nav::DateLabel::Gatu;
    if (label == w.lblNiti)
        return Nav::DateLabel::NitiCaption;
    return Nav::DateLabel::Niti;
}

} // namespace

bool MainWindow::DateField_MouseDown(Kit::LabelButton *label, const Kit::Press &p)
{
    // The date labels leave a contextual press to their menus; "月" and "日"
    // have none and take it as a press.
    if (p.contextual && menuUnit(*this, label))
        return false;
    if (Platform::isShiftDown()) {
        SetSelInterval(Nav::shiftPressStep(labelKind(*this, label), App.SelInterval));
        return false;
    }
    const QPoint corner = label->mapToGlobal(QPoint(p.x, label->height() + 16));
    ShowMiniCalendar(corner.x(), corner.y());
    return false;
}

void MainWindow::DateField_MouseEnter()
{
    // The labels keep their menus and Shift presses; the calendar they
    // promise only once it is there.
    if (MainOpeners::openers().showMiniCalendar)
        help(HelpStaticText, QStringLiteral("カレンダーを表示します。"));
}

void MainWindow::DateField_MouseExit()
{
    help(HelpStaticText, QString());
}

bool MainWindow::DateField_ConstructContextualMenu(Kit::LabelButton *label, QMenu &menu)
{
    const std::optional<Nav::ShiftUnit> unit = menuUnit(*this, label);
    if (!unit)
        return false;
    for (const Nav::ShiftEntry &e : Nav::shiftMenu(DateModule::NowPagedate, *unit)) {
        QAction *a = menu.addAction(e.caption);
        // The marked entry (the page itself) carries no date and does
        // nothing; the others carry their date.
        if (!e.current)
            a->setData(e.date.TotalSeconds());
    }
    return true;
}

bool MainWindow::DateField_ContextualMenuAction(QAction *item)
{
    if (!item || !item->data().isValid())
        return false;
    if (!diaryKeptFor(moveFailed()))
        return false;
    DateValue d = DateValue::fromTotalSeconds(item->data().toLongLong());
    DateModule::NowPagedate = DateModule::JikanKirisute(d);
    LoadDayFile();
    OpenBrauz();
    return false;
}

// ---- calendar ----

void MainWindow::ShowMiniCalendar(qint64 left, qint64 top)
{
    if (const auto &show = MainOpeners::openers().showMiniCalendar)
        show(left, top);
}

bool MainWindow::LblOpenCalendar_MouseDown(const Kit::Press &p)
{
    const QPoint corner = LblOpenCalendar->mapToGlobal(QPoint(p.x, LblOpenCalendar->height() + 16));
    ShowMiniCalendar(corner.x(), corner.y());
    return false;
}
