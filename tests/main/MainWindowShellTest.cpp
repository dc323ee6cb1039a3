// The main window's shell: its controls as created, the page it opens on,
// what it keeps at close, its activation, fonts and colours, the shortcut
// buttons and the day lists' colours.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "storage/MainModule.h"

namespace {

namespace AM = AppearanceModule;

// Adds nothing to the shared fixture; it gives these tests a suite of their own.
class MainWindowShellTest : public MainWindowTest {};

// Checks the window before any input reaches it: flags, idle timers, hidden controls, captions,
// and the layout after widening.
TEST_F(MainWindowShellTest, ControlsAsCreated)
{
    MainWindow &w = openMain();
    EXPECT_EQ(w.content()->minimumSize(), QSize(450, 450));
    // The window has buttons to minimise and maximise but none to close.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Main"));

    // Neither timer may run before a click has started it. The intervals are in milliseconds.
    EXPECT_FALSE(w.clickTimer->isActive());
    EXPECT_FALSE(w.migiClickTimer->isActive());
    EXPECT_TRUE(w.clickTimer->isSingleShot());
    EXPECT_EQ(w.clickTimer->interval(), 300);
    EXPECT_EQ(w.migiClickTimer->interval(), 50);
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    for (QPushButton *b : {w.PushButton1, w.PushButton2}) {
        EXPECT_FALSE(b->isVisibleTo(&w));
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_EQ(w.PushButton1->text(), QStringLiteral("汎用リストテスト"));
    EXPECT_FALSE(w.BrauzListBox->isVisibleTo(&w));
    EXPECT_EQ(w.DivLine->toolTip(), QStringLiteral("つまんで上下に動かしてみてください。"));
    EXPECT_FALSE(w.PBtnEnGraphZandaka->icon().isNull());
    // Without a focus policy, a click on the graph button leaves the keyboard focus where it was.
    EXPECT_EQ(w.PBtnEnGraphZandaka->focusPolicy(), Qt::NoFocus);
    // Each button carries its own position in "Index", which must agree with the number
    // OpenButton() is asked for.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.OpenButton(i)->property("Index").toInt(), i);
    // Widened to 640: the help line stretches, the header stays at the left
    // and the label-buttons keep their distance to the right edge.
    EXPECT_EQ(w.HelpStaticText->geometry(), QRect(20, 0, 605, 14));
    EXPECT_EQ(w.LblOpenCalendar->geometry(), QRect(0, 14, 20, 20));
    EXPECT_EQ(w.DateFieldYoubi->geometry(), QRect(105, 11, 36, 32));
    // The 190 is the growth from the minimum width of 450 to 640: the button moves right by all of
    // it and keeps its distance to the edge.
    EXPECT_EQ(w.OpenButton(2)->x(), 248 + 190);
    EXPECT_EQ(w.lblGatu->text(), QStringLiteral("月"));
    EXPECT_EQ(w.LblSyusi->text(), QStringLiteral("収入・支出"));
    EXPECT_EQ(w.Lblidou->text(), QStringLiteral("口座入出金"));
    EXPECT_EQ(w.LblNikki->text(), QStringLiteral("日記"));
}

TEST_F(MainWindowShellTest, OpensOnThePageTheSettingsAsk)
{
    // "setting" goes into App.KidoujiOpenDate and "lastExit" into App.KidoujiZenkaiSyuryoDate;
    // "page" is the date that must be open afterwards.
    struct Case {
        QDate today;
        qint64 setting;
        QString lastExit;
        QDate page;
    };
    // Setting 0 opens today, 1 the day before, 2 the last page. The day before is tried across a
    // new year and onto 29 February. The unreadable dates are empty, seven digits long, in month
    // 13, and with a letter inside; the unknown setting 5 falls back to today.
    const Case cases[] = {
        {QDate(2024, 5, 15), 0, QString(), QDate(2024, 5, 15)},
        {QDate(2024, 1, 1), 1, QString(), QDate(2023, 12, 31)},
        {QDate(2024, 3, 1), 1, QString(), QDate(2024, 2, 29)},
        {QDate(2024, 5, 15), 2, QStringLiteral("20240301"), QDate(2024, 3, 1)},
        // A last page that cannot be read opens today, never 9999-12-31.
        {QDate(2024, 5, 15), 2, QString(), QDate(2024, 5, 15)},
        {QDate(2024, 5, 15), 2, QStringLiteral("2024031"), QDate(2024, 5, 15)},
        {QDate(2024, 5, 15), 2, QStringLiteral("20241341"), QDate(2024, 5, 15)},
        {QDate(2024, 5, 15), 2, QStringLiteral("2024a301"), QDate(2024, 5, 15)},
        {QDate(2024, 5, 15), 5, QStringLiteral("20240301"), QDate(2024, 5, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastExit.toStdString() + " setting " + std::to_string(c.setting));
        // The clock stands one second before midnight, so the comparison with 0:00 below also
        // shows that the time of day is dropped from the page date. Clock and settings must be in
        // place before the window opens, since they decide its page.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(c.today, QTime(23, 59, 59))));
        App.KidoujiOpenDate = c.setting;
        App.KidoujiZenkaiSyuryoDate = c.lastExit;
        MainWindow &w = openMain();
        EXPECT_EQ(DateModule::NowPagedate.toQDateTime(), QDateTime(c.page, QTime(0, 0)));
        EXPECT_EQ(w.DateFieldNiti->text(), QString::number(c.page.day()));
        // The window is closed within the loop so that the next case opens a new one and goes
        // through the choice of page again.
        closeMain();
    }
}

// First the column widths are followed through opening and closing, then the frame, the divider
// and the diary text.
TEST_F(MainWindowShellTest, ColumnWidthsAndFrameFromOneOpeningToTheNext)
{
    const QString widths = QStringLiteral("120,100,90,90,200");
    struct Case {
        QString stored;
        qint64 version;
        QString applied;
    };
    // Stored widths are taken over with version 300000009 but dropped with 300000008. The third
    // case has a recent version and nothing stored, which leaves the widths empty.
    for (const Case &c :
         {Case{widths, 300000009, widths}, Case{widths, 300000008, QString()}, Case{QString(), 300000019, QString()}}) {
        MainModule::CLWMainBrauzLB = c.stored;
        App.lstver = c.version;
        MainWindow &w = openMain();
        EXPECT_EQ(w.BrauzHyojiListBox->ColumnWidths(), c.applied) << c.version;
        closeMain();
        // Closing writes back what the list has, so widths dropped at opening are gone from the
        // setting too.
        EXPECT_EQ(MainModule::CLWMainBrauzLB, c.applied);
    }

    App.MainWinLeft = 30;
    App.MainWinTop = 40;
    App.MainWinWidth = 700;
    App.MainWinHeight = 520;
    // The divider's height is measured from the bottom: with a content height of 520 and 100 here,
    // it lies at y = 420.
    App.TumamiH = 100;
    MainWindow &w = openMain();
    EXPECT_EQ(w.content()->size(), QSize(700, 520));
    EXPECT_EQ(w.DivLine->y(), 420);
    // The list leaves 40 of the window's 700 pixels free.
    EXPECT_EQ(w.BrauzHyojiListBox->width(), 660);
    // Moved and resized after opening, so the values read back below can only come from the close
    // and not from the settings made above.
    w.setFrame(10, 20, 800, 600);
    // The text is not stored by hand; the query after closeMain() finds it in the book because
    // closing the window saves the diary of the open page.
    w.NikkiField->setPlainText(QStringLiteral("閉じる前に"));
    closeMain();
    EXPECT_EQ(App.MainWinLeft, 10);
    EXPECT_EQ(App.MainWinTop, 20);
    EXPECT_EQ(App.MainWinWidth, 800);
    EXPECT_EQ(App.MainWinHeight, 600);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString(),
              QStringLiteral("閉じる前に"));
}

// Activating the main window ends a correction in progress: the entry window is closed through its
// slot, the flag is cleared and the normal background returns.
TEST_F(MainWindowShellTest, ActivationAbandonsAModifyingEntryWindow)
{
    QStringList closed;
    MainOpeners::openers().closeInput = [&] { closed << QStringLiteral("input"); };
    MainOpeners::openers().closeYobarai = [&] { closed << QStringLiteral("yobarai"); };
    MainWindow &w = openMain();
    // The flag alone does not repaint the window. SetMainFont applies the background that belongs
    // to it, so there is a colour for the activation to undo.
    w.BoolSyuseiSyusi = true;
    w.SetMainFont();
    EXPECT_EQ(w.content()->palette().color(QPalette::Window), AM::MainBackSyuseiColor);

    // A divider drag that was still under way is dropped by the activation as well.
    w.GrabDivLine = true;
    w.Event_Activate();
    EXPECT_EQ(closed, QStringList{QStringLiteral("input")});
    EXPECT_FALSE(w.BoolSyuseiSyusi);
    EXPECT_FALSE(w.GrabDivLine);
    EXPECT_EQ(w.content()->palette().color(QPalette::Window), AM::MainBackColor);

    // A window open for a new entry stays.
    closed.clear();
    // Both correction flags are false by now, so neither closing slot may be called.
    w.Event_Activate();
    EXPECT_TRUE(closed.isEmpty());
    // The transfer side works the same way with its own flag, and it is closeYobarai that must be
    // called, not closeInput.
    w.BoolSyuseiIdou = true;
    w.Event_Activate();
    EXPECT_EQ(closed, QStringList{QStringLiteral("yobarai")});
    EXPECT_FALSE(w.BoolSyuseiIdou);
}

// Opens the window with three font sizes and offsets, and checks which controls follow the size
// and which keep theirs.
TEST_F(MainWindowShellTest, FontsRowHeightsAndDateOffset)
{
    struct Case {
        qint64 size;
        qint64 offset;
        int row;
        int top, height;
    };
    // The row height is the font size plus 6: 10 gives 16 and 14 gives 20. The offset moves the
    // top of the date fields and shortens them by the same amount: 4 gives top 12 and height 28,
    // -2 gives 6 and 34, so the lower edge stays at 40.
    for (const Case &c : {Case{10, 0, 16, 8, 32}, Case{12, 4, 18, 12, 28}, Case{14, -2, 20, 6, 34}}) {
        AM::MainSize = c.size;
        AM::HidukeJouge = c.offset;
        AM::MainFont = QStringLiteral("Noto Sans CJK JP");
        // The middle caption is empty on purpose: the button must then show no text and not fall
        // back to another caption.
        App.strOpenBtn = {QStringLiteral("月"), QString(), QStringLiteral("検")};
        MainWindow &w = openMain();
        for (Kit::ListBox *lb : {w.BrauzListBox, w.BrauzHyojiListBox, w.ZanListBox, w.ZanRBListBox, w.IdouListBox}) {
            EXPECT_EQ(lb->DefaultRowHeight(), c.row) << lb->objectName().toStdString();
            EXPECT_EQ(lb->font().pixelSize(), c.size);
        }
        EXPECT_EQ(w.NikkiField->font().pixelSize(), c.size);
        // The centre button and the shortcut buttons keep 12 pixels whatever the main size is.
        EXPECT_EQ(w.CenterBtn->font().pixelSize(), 12);
        EXPECT_EQ(w.OpenButton(0)->font().pixelSize(), 12);
        EXPECT_EQ(w.LblZandaka->font().family(), QStringLiteral("Noto Sans CJK JP"));
        // The rectangles are used only to hold four numbers, the top and height of both date
        // fields, so that one comparison covers them.
        EXPECT_EQ(
            QRect(w.DateFieldTuki->y(), w.DateFieldTuki->height(), w.DateFieldNiti->y(), w.DateFieldNiti->height()),
            QRect(c.top, c.height, c.top, c.height));
        EXPECT_EQ(w.OpenButton(0)->text(), QStringLiteral("月"));
        EXPECT_EQ(w.OpenButton(1)->text(), QString());
        EXPECT_EQ(w.OpenButton(2)->text(), QStringLiteral("検"));
        closeMain();
    }
}

TEST_F(MainWindowShellTest, DividerColoursByAppearance)
{
    struct Case {
        bool dark, own;
        QColor fill;
    };
    // The handle shows on the window in either look: in the dark one 3:1 at
    // least (black read 2.5:1 there, a bar hardly told from the window).
    const auto luminance = [](const QColor &c) {
        const auto lin = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // The lighter colour goes on top whichever argument it is, so the order does not matter. Black
    // against white gives 1.05 / 0.05 = 21, equal colours give 1.
    const auto contrast = [&](const QColor &a, const QColor &b) {
        const qreal la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // An invalid QColor means that the fill must be AM::MainBackSubColor. That applies only in the
    // light look with own colours; in the dark look the grey is the same with or without them.
    for (const Case &c : {Case{true, true, QColor(0xA9, 0xA9, 0xA9)}, Case{true, false, QColor(0xA9, 0xA9, 0xA9)},
                          Case{false, false, QColor(169, 169, 169)}, Case{false, true, QColor()}}) {
        // The value is copied into the lambda, because the override may be asked again after this
        // turn of the loop, when c no longer exists.
        Platform::setDarkAppearanceOverride([dark = c.dark] { return dark; });
        App.BoolSetColor = c.own;
        MainWindow &w = openMain();
        EXPECT_EQ(w.DivLine->FillColor, c.fill.isValid() ? c.fill : AM::MainBackSubColor);
        // Only the fixed grey has a contrast to keep, 3:1 in the dark look and 2:1 in the light
        // one. A fill taken from the user's colours is not measured.
        if (c.fill.isValid())
            EXPECT_GE(contrast(w.DivLine->FillColor, AM::MainBackColor), c.dark ? 3.0 : 2.0) << "dark " << c.dark;
        // The edge takes the window's main colour in one case alone, the light look with own
        // colours.
        EXPECT_EQ(w.DivLine->BorderTopLeftColor, c.dark || !c.own ? AM::MainBackSubColor : AM::MainBackColor);
        EXPECT_EQ(w.NikkiField->palette().color(QPalette::Base), AM::MainBackSubColor);
        closeMain();
    }
}

// Puts every function code on one button in turn and follows it from hovering through pressing to
// the slot that is called.
TEST_F(MainWindowShellTest, ShortcutButtonsOpenTheirWindows)
{
    QStringList log;
    // The slots write their name and arguments into the log and open nothing. They refer to the
    // local log, so they may be called only while this test runs.
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openTuki = [&](qint64 k) { log << QStringLiteral("tuki %1").arg(k); };
    o.openNen = [&] { log << QStringLiteral("nen"); };
    o.openSyu = [&] { log << QStringLiteral("syu"); };
    o.openKensaku = [&] { log << QStringLiteral("kensaku"); };
    o.openNikkiKensaku = [&] { log << QStringLiteral("nikki kensaku"); };
    o.doFindFromDiary = [&](const QString &word, bool combine) {
        log << QStringLiteral("diary list '%1' %2").arg(word).arg(combine);
    };
    o.openCalendar = [&] { log << QStringLiteral("calendar"); };
    o.openMemo = [&] { log << QStringLiteral("memo"); };
    o.openYokuaru = [&] { log << QStringLiteral("yokuaru"); };
    // The outstanding payments open through the posting core's window hook,
    // on every unpaid payment.
    SiharaiModule::OpenWindowHook = [&](const SiharaiModule::WindowRequest &r) {
        log << QStringLiteral("siharai %1 %2").arg(r.intTourai).arg(r.title);
    };
    o.openKamoNenTuki = [&](qint64 kanjo, qint64 kind) {
        log << QStringLiteral("kamonentuki %1 %2").arg(kanjo).arg(kind);
    };
    o.openGekkan = [&] { log << QStringLiteral("gekkan"); };
    // The position in this list is the function code, as it is in the help list below, so both
    // must keep the same order. Code 5 must pass an empty word and false, which is logged as "''
    // 0".
    const QStringList expected{QStringLiteral("tuki 0"),
                               QStringLiteral("nen"),
                               QStringLiteral("syu"),
                               QStringLiteral("kensaku"),
                               QStringLiteral("nikki kensaku"),
                               QStringLiteral("diary list '' 0"),
                               QStringLiteral("calendar"),
                               QStringLiteral("memo"),
                               QStringLiteral("yokuaru"),
                               QStringLiteral("siharai 2 支払未済一覧：全未済分"),
                               QStringLiteral("kamonentuki 4 2"),
                               QStringLiteral("gekkan")};
    const QStringList help{
        QStringLiteral("月間集計を開きます。"),           QStringLiteral("年間集計を開きます。"),
        QStringLiteral("週間集計を開きます。"),           QStringLiteral("家計簿検索ウインドウを開きます。"),
        QStringLiteral("日記検索ウインドウを開きます。"), QStringLiteral("日記一覧を開きます。"),
        QStringLiteral("カレンダーを開きます。"),         QStringLiteral("メモを開きます。"),
        QStringLiteral("いつもの記帳を開きます。"),       QStringLiteral("支払未済管理を開きます。"),
        QStringLiteral("費目ごと明細を開きます。"),       QStringLiteral("月間一覧を開きます。")};

    MainWindow &w = openShown();
    Kit::LabelButton *b = w.OpenButton(1);
    // The code is changed while the window is open, so the button has to look it up at each hover
    // and press and cannot keep the one it started with.
    for (qint8 code = 0; code < 12; ++code) {
        App.intOpenBtn[1] = code;
        log.clear();
        // Qt sends an enter event only for a real pointer movement, so the test delivers it
        // directly.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(b, &enter);
        EXPECT_EQ(w.HelpStaticText->text(), help[code]);
        EXPECT_EQ(b->textColor(), AM::MouseEnterColor);
        mouse(b, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        mouse(b, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        // The log must hold exactly one line after press and release together; a window opened on
        // both would appear twice.
        EXPECT_EQ(log, QStringList{expected[code]});
        // The press also ends the hover: the help line is emptied and the text gets its normal
        // colour back, although no leave event was sent.
        EXPECT_EQ(w.HelpStaticText->text(), QString());
        EXPECT_EQ(b->textColor(), AM::MainFontColor);
    }

    // A code without a function: the diary is stored, then the message.
    for (qint8 code : {qint8(12), qint8(-1)}) {
        // 12 is one past the last function and -1 lies below the first, so both ends of the range
        // are covered.
        App.intOpenBtn[1] = code;
        log.clear();
        Platform::recordedMessages().clear();
        EXPECT_EQ(MainWindow::OpenButtonHelp(code), QStringLiteral("設定されていません。"));
        // The code is part of the text, so the second round cannot pass on the diary stored by the
        // first.
        w.NikkiField->setPlainText(QStringLiteral("押す前の日記%1").arg(code));
        // The press alone is enough for the message, so no release is sent.
        mouse(b, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("ボタンの設定が行われていません。")});
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString(),
                  QStringLiteral("押す前の日記%1").arg(code));
    }

    // With the help texts off, hovering only changes the colour.
    App.OnHelp = false;
    // Stands for a text that something else has put on the help line. Neither the enter nor the
    // leave event may replace or clear it.
    w.HelpStaticText->setText(QStringLiteral("進行中"));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(b, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(w.HelpStaticText->text(), QStringLiteral("進行中"));
}

// The colour a paint hook gives a cell: the fill, or the pen for the text.
QColor background(Kit::ListBox *lb, int row, int column, const std::function<bool(Kit::CellPaint &)> &hook)
{
    // The image starts white, so a hook that paints nothing returns white and not leftover memory.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Kit::CellPaint c{p, row, column, 20, 10, 0, 0, false};
    EXPECT_FALSE(hook(c)) << "the list keeps drawing its own highlight";
    // The painter is finished before the pixel is read, so that all drawing has reached the image.
    p.end();
    Q_UNUSED(lb);
    return img.pixelColor(5, 5);
}

// The text hook is judged by the pen it leaves on the painter. No pixel is read, so the image
// needs no first fill.
QColor textColour(int row, int column, const std::function<bool(Kit::CellPaint &)> &hook)
{
    QImage img(20, 10, QImage::Format_RGB32);
    QPainter p(&img);
    Kit::CellPaint c{p, row, column, 20, 10, 0, 0, false};
    EXPECT_FALSE(hook(c));
    return p.pen().color();
}

// Calls the paint hooks cell by cell for ordinary rows, the total row and the empty rows below it,
// in both appearances, then for the transfer list.
TEST_F(MainWindowShellTest, DayListColours)
{
    const QString day = QStringLiteral("20240515");
    addEntry(day, 2, 1, 3000, 3, 1, QStringLiteral("カード入金")); // row 0: income onto a liability
    addEntry(day, 4, 1, 800, 1, 1, QStringLiteral("昼食"));        // row 1: expense from an asset
    addEntry(day, 2, 1, 500, 1, 1, QStringLiteral("返済"));        // transfer row 0: asset pays a liability
    MainWindow &w = openMain();
    Kit::ListBox *v = w.BrauzHyojiListBox;
    // Runs the window's own hook on one cell; r and c need not be an existing row, which the
    // checks below the total row rely on.
    auto bg = [&](int r, int c) {
        return background(v, r, c, [&](Kit::CellPaint &p) { return w.BrauzHyojiListBox_CellBackgroundPaint(p); });
    };
    auto fg = [&](int r, int c) {
        return textColour(r, c, [&](Kit::CellPaint &p) { return w.BrauzHyojiListBox_CellTextPaint(p); });
    };
    // QColor compares its full 16-bit channels and alpha, while a pixel of the image has 8 bits
    // and no alpha. Expected fills are reduced the same way before they are compared.
    auto rgb = [](const QColor &c) { return QColor(c.rgb()); };

    // Account cells: the plain tint on even rows, the alternate on odd rows.
    EXPECT_EQ(bg(0, 4), rgb(AM::BackColorHusai));
    EXPECT_EQ(fg(0, 4), AM::NenDeMojiColor);
    // Column 2 has the income colour and column 3 the expense colour. In the account column the
    // colour follows the kind of account: the asset in row 1 gets the first, the liability in row
    // 0 the second.
    EXPECT_EQ(fg(0, 2), AM::NenIriMojiColor);
    EXPECT_EQ(bg(1, 4), rgb(AM::BackColorSisanSub));
    EXPECT_EQ(fg(1, 4), AM::NenIriMojiColor);
    EXPECT_EQ(fg(1, 3), AM::NenDeMojiColor);
    EXPECT_EQ(bg(1, 0), rgb(AM::MainBackColor));
    EXPECT_EQ(fg(1, 0), AM::NenZanMojiColor);
    // The total row (row 2) in the light appearance; rows below the last
    // keep the stripes.
    EXPECT_EQ(bg(2, 2), rgb(AM::NenIriMojiColor));
    // In the total row the two amount colours become the fill, and the text is drawn in a
    // background colour so that it stands out from them.
    EXPECT_EQ(bg(2, 3), rgb(AM::NenDeMojiColor));
    EXPECT_EQ(fg(2, 2), AM::MainBackSubColor);
    EXPECT_EQ(bg(2, 4), rgb(AM::MainBackSubColor));
    // Row 3 is odd and has the main background, row 4 is even and has the other one, just as rows
    // with entries do.
    EXPECT_EQ(bg(3, 2), rgb(AM::MainBackColor));
    EXPECT_EQ(bg(4, 4), rgb(AM::MainBackSubColor));

    // The override is followed by SetSyokiColor so that the AM colours match the new look. In the
    // dark one the totals are filled with the account tints in place of the amount colours.
    Platform::setDarkAppearanceOverride([] { return true; });
    AM::SetSyokiColor(false);
    EXPECT_EQ(bg(2, 2), rgb(AM::BackColorSisan));
    EXPECT_EQ(bg(2, 3), rgb(AM::BackColorHusai));
    EXPECT_EQ(fg(2, 3), AM::NenZanMojiColor);
    // Back to the light look and its colours before the transfer list is checked.
    Platform::setDarkAppearanceOverride([] { return false; });
    AM::SetSyokiColor(false);

    // The transfer list: paying and receiving columns alternate oppositely.
    Kit::ListBox *t = w.IdouListBox;
    auto tbg = [&](int r, int c) {
        return background(t, r, c, [&](Kit::CellPaint &p) { return w.IdouListBox_CellBackgroundPaint(p); });
    };
    auto tfg = [&](int r, int c) {
        return textColour(r, c, [&](Kit::CellPaint &p) { return w.IdouListBox_CellTextPaint(p); });
    };
    // Both cells are in row 0: the paying column has its plain tint there, while the receiving
    // column already has its alternate one.
    EXPECT_EQ(tbg(0, 5), rgb(AM::BackColorSisan));
    EXPECT_EQ(tfg(0, 5), AM::NenIriMojiColor);
    EXPECT_EQ(tbg(0, 6), rgb(AM::BackColorHusaiSub));
    EXPECT_EQ(tfg(0, 6), AM::NenDeMojiColor);
    EXPECT_EQ(tbg(0, 7), rgb(AM::MainBackSubColor));
    EXPECT_EQ(tfg(0, 7), AM::NenZanMojiColor);
}

} // namespace

namespace {

TEST_F(MainWindowShellTest, ControlsOfMissingWindowsStayDisabledUntilTheirSlotIsFilled)
{
    // The first two codes have a function whose slot is still empty. The third has no function at
    // all and is treated differently: its button stays usable.
    App.intOpenBtn = {0, 1, 12}; // 月間集計, 年間集計, and one not set
    MainWindow &w = openShown();
    // Returns the help text that hovering over a control brings up. The line is cleared first so
    // that an earlier text cannot be taken for the answer, and the leave event afterwards ends the
    // hover before the next control is tried.
    const auto hoverHelp = [&w](QWidget *target) {
        w.HelpStaticText->clear();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(target, &enter);
        QEvent leave(QEvent::Leave);
        const QString shown = w.HelpStaticText->text();
        QApplication::sendEvent(target, &leave);
        return shown;
    };

    EXPECT_FALSE(w.OpenButton(0)->isEnabled());
    EXPECT_FALSE(w.OpenButton(1)->isEnabled());
    EXPECT_TRUE(w.OpenButton(2)->isEnabled()); // its press says it is not set
    EXPECT_EQ(hoverHelp(w.OpenButton(0)), QString());
    EXPECT_FALSE(w.LblOpenCalendar->isEnabled());
    // The date field has no window of its own to open, but its help speaks of the calendar, so it
    // must stay silent while the calendar's slot is empty.
    EXPECT_EQ(hoverHelp(w.DateFieldNen), QString());
    EXPECT_FALSE(w.PBtnEnGraphZandaka->isEnabled());
    EXPECT_FALSE(w.PBtnZandakaSuiiGraph->isEnabled());
    EXPECT_FALSE(w.PBtnZandakaRireki->isEnabled());
    EXPECT_EQ(hoverHelp(w.PBtnEnGraphZandaka), QString());

    // The window libraries fill their slots: the same controls come alive.
    QStringList log;
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openTuki = [&](qint64) { log << QStringLiteral("tuki"); };
    o.openNen = [&] { log << QStringLiteral("nen"); };
    o.showMiniCalendar = [&](qint64, qint64) { log << QStringLiteral("mini"); };
    o.openBalanceGraph = [&](const BalanceGraphs::Request &) { log << QStringLiteral("graph"); };
    // The slots were filled after the window had opened, so its controls have to be evaluated
    // again: the two calls together cover the shortcut buttons, the calendar label and the graph
    // buttons.
    w.RefreshOpenerControls();
    w.CheckZanListButton();
    EXPECT_TRUE(w.OpenButton(0)->isEnabled());
    EXPECT_TRUE(w.OpenButton(1)->isEnabled());
    EXPECT_TRUE(w.LblOpenCalendar->isEnabled());
    EXPECT_TRUE(w.PBtnEnGraphZandaka->isEnabled());
    EXPECT_TRUE(w.PBtnZandakaSuiiGraph->isEnabled());
    EXPECT_EQ(hoverHelp(w.OpenButton(0)), QStringLiteral("月間集計を開きます。"));
    EXPECT_EQ(hoverHelp(w.DateFieldNen), QStringLiteral("カレンダーを表示します。"));
    EXPECT_FALSE(hoverHelp(w.PBtnEnGraphZandaka).isEmpty());
    // The three controls are used in this order and each must reach its own slot once. The
    // calendar label calls showMiniCalendar, not openCalendar.
    mouse(w.OpenButton(1), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    mouse(w.LblOpenCalendar, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    w.PBtnEnGraphZandaka->click();
    EXPECT_EQ(log, (QStringList{QStringLiteral("nen"), QStringLiteral("mini"), QStringLiteral("graph")}));
}

} // namespace
