#pragma once
// The calendar "カレンダー": one month of the open book as six weeks of seven
// days, Sunday first. In calendar mode (BoolSetSize) it is resizable and each
// day shows its income and expense totals, the start of its diary and its
// holiday name; in mini-calendar mode, opened from the day page's date labels,
// it is 225 x 185 and shows the day numbers only. A press on a day, or an
// arrow key, moves the day page to that day.
//
// Controls, layout and lifecycle live in CalendarWindow.cpp, the month
// drawing and colours in CalendarMonth.cpp, the grid layout in
// CalendarLayout.cpp, picking a day and the navigation in CalendarNav.cpp.
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>

#include "platform/DateValue.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;
class RectangleControl;

// What the calendar does to the day page; the main window by default. Tests
// may wrap these to watch the order of the steps.
namespace CalendarPageLink {
// Stores the page's typed diary before the page is left; false when it could
// not be stored (said once, the text kept in its field): the page stays.
extern std::function<bool()> saveDiary;
// Shows the page date; false when the day could not be read (said once):
// the page stays on the day it showed.
extern std::function<bool()> loadDayFile;
extern std::function<void()> openBrauz;
// Shows the main window, which brings it to the front.
extern std::function<void()> showMain;
// Puts every step back to the main window's own.
void reset();
} // namespace CalendarPageLink

class CalendarWindow : public QMainWindow, public Common::ImplicitInstance<CalendarWindow>, public Kit::NotesSettings {
    friend class Common::ImplicitInstance<CalendarWindow>;
    Q_OBJECT

public:
    ~CalendarWindow() override;

    // instance() (created, and so opened, when none is open) and current()
    // (never creates one) come from ImplicitInstance.

    // The openers of the day page: calendar mode at the frame in App.CaleWin,
    // or the mini calendar at a screen point; both on the page date's month.
    static void OpenCalendar();
    static void ShowMiniCalendar(qint64 left, qint64 top);

    static constexpr int kCells = 42;

    // ---- state ----
    // The month shown (its day is 1 after every drawing).
    DateValue Ctoday;
    bool hasCtoday = false;
    // The selected cell 0..41, -1 for none.
    qint64 SelRect = -1;
    // Calendar mode (true) or mini-calendar mode.
    bool BoolSetSize = false;

    // ---- controls ----
    RectangleControl *RYobi(int i) const { return ryobi_.at(i); }
    QLabel *TYobi(int i) const { return tyobi_.at(i); }
    RectangleControl *DayRect(int i) const { return dayRect_.at(i); }
    QLabel *CBtn(int i) const { return cbtn_.at(i); }
    Kit::LabelButton *DayText(int i) const { return dayText_.at(i); }
    QLabel *CDate;
    Kit::LabelButton *PrevMonth;
    Kit::LabelButton *ThisMonth;
    Kit::LabelButton *NextMonth;
    QLabel *PageEffectLabel;
    // The area the controls are placed in, below the menu bar.
    QWidget *content() const { return content_; }

    // The size of the content area, which the layout and the stored frame use.
    int contentWidth() const;
    int contentHeight() const;
    // Places the window at left, top with a content area of width x height.
    void setFrame(qint64 left, qint64 top, qint64 width, qint64 height);

    // ---- month display (CalendarMonth.cpp) ----
    void CLhyoji();
    void CLDay(qint64 index, qint64 firstWeekday, qint64 daysInMonth);
    void SetColors();
    // Fills day cell i and colours its texts: the day's own colour, or the
    // dark text of the mark on today's mark.
    void setDayFill(int i, const QColor &fill);

    // ---- grid layout (CalendarLayout.cpp) ----
    void ReForm();

    // ---- picking a day and navigation (CalendarNav.cpp) ----
    bool DayRect_MouseDown(int index);
    bool DayText_MouseDown(int index);
    void SelADay(qint64 clear, qint64 select);
    void Zengetu();
    void YokuGetu();
    void Zennen();
    void YokuNen();
    bool PrevMonth_MouseDown();
    bool NextMonth_MouseDown();
    bool ThisMonth_MouseDown();
    // The key as one character: 28..31 the arrows, 13 Return, 3 Enter.
    bool Event_KeyDown(const QString &key);
    void Event_EnableMenuItems();
    bool _MNext_Action();
    bool _MPrev_Action();

    // ---- lifecycle ----
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    // Notes the frame into App.CaleWin in calendar mode (the mini calendar
    // keeps none): as it loses the focus, as it closes, and before a store.
    void NoteSettings() override;
    void Event_Resized();
    void Event_Close();

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showPageEffect(const QString &mark);
    void hidePageEffect();
    CalendarWindow();
    void createControls();
    // Switches the one window to a mode: resizable between 225 x 185 and
    // 1016 x 720, or fixed at 225 x 185.
    void applyMode(bool calendarMode);
    void showAndDraw();

    QWidget *content_ = nullptr;
    std::array<RectangleControl *, 7> ryobi_{};
    std::array<QLabel *, 7> tyobi_{};
    std::array<RectangleControl *, kCells> dayRect_{};
    std::array<QLabel *, kCells> cbtn_{};
    std::array<Kit::LabelButton *, kCells> dayText_{};
    // The colour of each cell's texts off the mark (weekday or holiday).
    std::array<QColor, kCells> dayColor_{};
    bool closed_ = false;
    bool inReForm_ = false;
};
