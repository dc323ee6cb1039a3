// Opening, closing, activation and the window's own events.
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <utility>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/MainModuleGlobals.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowMenuHooks.h"
#include "ui/main/RectangleControl.h"
#include "ui/main/TypedText.h"

namespace {

DateValue today()
{
    DateValue d = DateValue::fromQDateTime(Platform::clock().now());
    return DateModule::JikanKirisute(d);
}

// A stored page code that names a real date; anything else (empty, damaged,
// out of range) is no date at all.
bool isReadableCode(const QString &code)
{
    if (code.size() != 8)
        return false;
    for (QChar ch : code)
        if (ch < u'0' || ch > u'9')
            return false;
    return DateModule::CheckDate(code);
}

// The page shown when the window opens: the day before today, the page of
// the last exit, or today. A last-exit code that cannot be read opens today,
// so new entries never default to the undetermined date.
DateValue startPage()
{
    DateValue d = today();
    switch (App.KidoujiOpenDate) {
    case 1:
        d.addDays(-1);
        break;
    case 2:
        if (isReadableCode(App.KidoujiZenkaiSyuryoDate))
            d = DateModule::GetDateFrom8keta(App.KidoujiZenkaiSyuryoDate);
        break;
    default:
        break;
    }
    return d;
}

// The page the next opening shows, where one was given (OpenNextOn).
std::optional<DateValue> &nextPage()
{
    static std::optional<DateValue> day;
    return day;
}

} // namespace

void MainWindow::OpenNextOn(const std::optional<DateValue> &day)
{
    nextPage() = day;
}

void MainWindow::Event_Open()
{
    try {
        SetMainFont();
        setFrame(App.MainWinLeft, App.MainWinTop, App.MainWinWidth, App.MainWinHeight);
        DivLine->move(DivLine->x(), int(content_->height() - App.TumamiH));
        DateModule::NowPagedate = std::exchange(nextPage(), std::nullopt).value_or(startPage());
        DisplayDate(DateModule::NowPagedate);
        MainModule::errpoint = 4807;
        forgetShownPage();
        LoadDayFile();
        MainModule::errpoint = 4808;
        if (!MainModule::CLWMainBrauzLB.isEmpty())
            BrauzHyojiListBox->setColumnWidths(MainModule::CLWMainBrauzLB);
        else
            ResetColumnWidth();
        MainModule::errpoint = 4810;
        OpenBrauz();
        MainModule::errpoint = 4812;
        SizeAnbun();
        // Widths stored by versions up to 300000008 do not fit this list.
        if (App.lstver < 300000009)
            ResetColumnWidth();
    } catch (...) {
        // What did not happen first; the step's number is for support only.
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("日のページを開けませんでした。（") +
                                            QString::number(MainModule::errpoint) + QStringLiteral("）"),
                                        QString(), QString(), 440, 204);
    }
}

void MainWindow::Event_Close()
{
    SaveDiary();
    noteSettings();
}

void MainWindow::noteSettings()
{
    MainModule::CLWMainBrauzLB = BrauzHyojiListBox->ColumnWidths();
    const QRect f = frameValues();
    App.MainWinLeft = f.x();
    App.MainWinTop = f.y();
    App.MainWinWidth = f.width();
    App.MainWinHeight = f.height();
}

void MainWindow::Event_Activate()
{
    // An entry window left modifying an entry is abandoned unsaved when the
    // user comes back to the day page.
    MainOpeners::Slots &o = MainOpeners::openers();
    if (BoolSyuseiSyusi) {
        if (o.closeInput)
            o.closeInput();
        BoolSyuseiSyusi = false;
    }
    if (BoolSyuseiIdou) {
        if (o.closeYobarai)
            o.closeYobarai();
        BoolSyuseiIdou = false;
    }
    SetMainFont();
    GrabDivLine = false;
    MainMenuHooks::setMenuCaption(QStringLiteral("MNext"), QStringLiteral("翌日"));
    MainMenuHooks::setMenuCaption(QStringLiteral("MPrev"), QStringLiteral("前日"));
    MainMenuHooks::setMenuCaption(QStringLiteral("MNow"), QStringLiteral("今日"));
    SetSelInterval(App.SelInterval);
    MainMenuHooks::tickWindowMenu(windowTitle());
}

// Once closed, the window stores nothing more: the book may be closed by
// then.
void MainWindow::Event_Deactivate()
{
    if (!closed_)
        SaveDiary();
}

bool MainWindow::Event_KeyDown(const QString &)
{
    return false;
}

bool MainWindow::Event_MouseDown(int, int)
{
    return GrabDivLine;
}

void MainWindow::setFrame(qint64 left, qint64 top, qint64 width, qint64 height)
{
    move(int(left), int(top));
    // The content area keeps its minimum of 450 x 450 whatever is asked.
    content_->resize(int(std::clamp<qint64>(width, 0, 32000)), int(std::clamp<qint64>(height, 0, 32000)));
    applyAnchors();
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(content_->width(), content_->height() + bar);
}

QRect MainWindow::frameValues() const
{
    return QRect(x(), y(), content_->width(), content_->height());
}

void MainWindow::attachShellHandlers()
{
    DivLine->onMouseEnter = [this] { DivLine_MouseEnter(); };
    DivLine->onMouseMove = [this](int x, int y) { DivLine_MouseMove(x, y); };
    DivLine->onMouseExit = [this] { DivLine_MouseExit(); };
    // The divider's own press, drag and release are the window's, in the
    // window's coordinates.
    DivLine->onMouseDown = [this](int x, int y) { return Event_MouseDown(DivLine->x() + x, DivLine->y() + y); };
    DivLine->onMouseDrag = [this](int x, int y) { Event_MouseDrag(DivLine->x() + x, DivLine->y() + y); };
    DivLine->onMouseUp = [this](int x, int y) { Event_MouseUp(DivLine->x() + x, DivLine->y() + y); };
    for (Kit::LabelButton *b : OpenButtons) {
        b->onMouseEnter = [this, b] { OpenButton_MouseEnter(b); };
        b->onMouseExit = [this, b] { OpenButton_MouseExit(b); };
        b->onMouseDown = [this, b](const Kit::Press &p) {
            if (p.contextual)
                return false;
            return OpenButton_MouseDown(b, p.x, p.y);
        };
    }
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    NikkiField->installEventFilter(this);
}

bool MainWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        Event_Activate();
        break;
    case QEvent::WindowDeactivate:
        Event_Deactivate();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The user's close of the day page ends the program: what was typed is
    // stored first, or kept with the window open unless the user gives it
    // up. The logout's own close comes after its store, and the close of a
    // quit already under way (終了 asked its own question) asks nothing.
    if (!closed_ && !App.BLogOut && !App.QuitRequested && !TypedText::QuitKeptOrDiscarded()) {
        e->ignore();
        return;
    }
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    detach();
    QMainWindow::closeEvent(e);
}

bool MainWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == content_) {
        if (e->type() == QEvent::Resize) {
            Event_Resized();
        } else if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            const QPoint p = me->position().toPoint();
            if (!Event_MouseDown(p.x(), p.y()))
                e->ignore();
        }
    } else if (o == NikkiField) {
        if (e->type() == QEvent::FocusIn)
            NikkiField_GotFocus();
        else if (e->type() == QEvent::FocusOut)
            NikkiField_LostFocus();
    }
    return QMainWindow::eventFilter(o, e);
}
