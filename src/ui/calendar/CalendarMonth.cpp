// The calendar's month drawing: the title and navigation labels, the 42 day
// cells with their numbers, totals, diary beginnings, holidays and today's
// mark, and the palette and type sizes of each mode.
#include <QHash>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/TextCut.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/NavDb.h"
#include "ui/main/RectangleControl.h"

namespace {

const QColor kToday = QColor::fromRgb(255, 203, 0);
const QColor kPalePeach = QColor::fromRgb(255, 224, 204);
// The lines of a day cell; shown as line breaks.
const QString kCR = QStringLiteral("\n");

// The two day sums of one drawing, prepared once for its 28 to 31 days.
// Sums are read as whole numbers (SUM of integers, 0 for no row), so large
// amounts stay exact. The "+" keeps SQLite on the date index: the per-item
// sum indexes lead with the class and would scan every income or expense row
// of the book.
struct DaySums {
    QSqlQuery income{operationDB::VededDB};
    QSqlQuery expense{operationDB::VededDB};
    bool incomeOk = false;
    bool expenseOk = false;
    // A sum of this drawing could not be read: reported once, and no day
    // shows sums from then on.
    bool failed = false;
};
std::optional<DaySums> g_sums;
// The income and expense sums of each day of the drawn month by date code,
// read before any day is drawn; nothing when one of them could not be read
// (said once): then no day shows a sum, rather than the days before the
// failure alone; the diaries read are still shown.
std::optional<QHash<qint64, std::pair<qint64, qint64>>> g_monthSums;
// The diaries of the drawn month by date code, read in one query per
// drawing; nothing when they could not be read (said once, and then no day
// shows a diary, nor a sum: the sums are not read after it).
std::optional<QHash<qint64, QString>> g_diaries;

std::optional<QHash<qint64, QString>> readDiaries(DaySums &s, qint64 first, qint64 last)
{
    QSqlQuery q(operationDB::VededDB);
    const bool prepared = q.prepare(QStringLiteral("SELECT Hiduke, Nikki FROM Diary WHERE Hiduke BETWEEN ? AND ?"));
    q.addBindValue(first);
    q.addBindValue(last);
    QHash<qint64, QString> diaries;
    if (prepared && q.exec()) {
        while (q.next())
            diaries.insert(q.value(0).toLongLong(), q.value(1).toString());
        if (!q.lastError().isValid())
            return diaries;
    }
    s.failed = true;
    NavDb::box(QStringLiteral("日記を読み込めませんでした。") + operationDB::ErrorText(q.lastError()));
    return std::nullopt;
}
// The book could not be connected for this drawing: its failure was shown
// once and the diaries are not read again.
bool g_bookDown = false;

// The sum of one day; nothing when it cannot be read (never 0).
std::optional<qint64> readSum(DaySums &s, QSqlQuery &q, bool prepared, qint64 code)
{
    if (s.failed)
        return std::nullopt;
    if (prepared) {
        q.bindValue(0, code);
        if (q.exec() && q.next())
            return TomekariApp::KingakuOfSql(q.value(0));
    }
    s.failed = true;
    NavDb::box(QStringLiteral("カレンダーの収支を表示できませんでした。") + QChar(13) +
               operationDB::ErrorText(q.lastError()));
    return std::nullopt;
}

// The size of a day's sum as the cell shows it; a sum that could not be
// formed stays KeisanHuno and reads 計算不能.
qint64 magnitude(qint64 sum)
{
    return sum < 0 ? TomekariApp::KingakuSa(0, sum) : sum;
}

QColor sundayColor()
{
    return AppearanceModule::TxtColorKyujitu;
}

QColor saturdayColor()
{
    return AppearanceModule::TxtColorDoyoubi;
}

} // namespace

void CalendarWindow::CLhyoji()
{
    SelRect = -1;
    SetColors();
    if (Ctoday.Year() < 1950) {
        Ctoday.setYear(1950);
        Ctoday.setMonth(1);
    } else if (Ctoday.Year() > 2039) {
        Ctoday.setYear(2039);
        Ctoday.setMonth(12);
    }
    const qint64 y = Ctoday.Year();
    const qint64 m = Ctoday.Month();
    CDate->setText(QStringLiteral("%1年%2月").arg(y).arg(m));
    PrevMonth->setTextColor(y == 1950 && m == 1 ? kPalePeach : AppearanceModule::MainFontColor);
    NextMonth->setTextColor(y == 2039 && m == 12 ? kPalePeach : AppearanceModule::MainFontColor);
    const DateValue today = DateModule::Today();
    ThisMonth->setText(today.Year() == y && today.Month() == m ? QStringLiteral("-") : QStringLiteral("●"));
    Ctoday.setDay(1);
    const qint64 w = Ctoday.DayOfWeek();
    const qint64 n = TomekariApp::GetDayOfMonthEnd(y, m);

    g_bookDown = false;
    if (BoolSetSize) {
        if (NavDb::bookConnected()) {
            g_sums.emplace();
            g_sums->incomeOk = g_sums->income.prepare(QStringLiteral(
                "SELECT COALESCE(SUM(KasikataKingaku), 0) FROM VededData WHERE Hiduke = ? AND +KasikataKanjo = 3"));
            g_sums->expenseOk = g_sums->expense.prepare(QStringLiteral(
                "SELECT COALESCE(SUM(KarikataKingaku), 0) FROM VededData WHERE Hiduke = ? AND +KarikataKanjo = 4"));
            const qint64 first = DateModule::Get8KetaFromDate(Ctoday).toLongLong();
            g_diaries = readDiaries(*g_sums, first, first - 1 + n);
            QHash<qint64, std::pair<qint64, qint64>> sums;
            for (qint64 code = first; code <= first - 1 + n && !g_sums->failed; ++code) {
                const std::optional<qint64> income = readSum(*g_sums, g_sums->income, g_sums->incomeOk, code);
                const std::optional<qint64> expense =
                    income ? readSum(*g_sums, g_sums->expense, g_sums->expenseOk, code) : std::nullopt;
                if (income && expense)
                    sums.insert(code, {*income, *expense});
            }
            if (!g_sums->failed)
                g_monthSums = std::move(sums);
        } else {
            // One message for the whole month rather than one per day.
            NavDb::box(QStringLiteral("db接続できていない"));
            g_bookDown = true;
        }
    }
    {
        // Holiday rules that cannot be read mark no day and are said once,
        // in the calendar's words.
        DateModule::HeldHolidayFailure holidays;
        for (int i = 0; i < kCells; ++i)
            CLDay(i, w, n);
        if (holidays.failed())
            NavDb::box(QStringLiteral("カレンダーの祝日を表示できませんでした。") + QChar(13) + holidays.reason());
    }
    g_sums.reset();
    g_monthSums.reset();
    g_diaries.reset();
    g_bookDown = false;
    repaint();
}

void CalendarWindow::CLDay(qint64 index, qint64 firstWeekday, qint64 daysInMonth)
{
    const int i = int(index);
    DateValue d = Ctoday;
    Kit::LabelButton *text = DayText(i);
    RectangleControl *cell = DayRect(i);
    text->setText(QString());
    const qint64 day = index - firstWeekday + 2;
    if (index < firstWeekday - 1 || index > firstWeekday + daysInMonth - 2) {
        CBtn(i)->setText(QString());
        setDayFill(i, AppearanceModule::MainBackColor);
    } else {
        CBtn(i)->setText(QString::number(day));
        QString t = kCR;
        d.setDay(day);
        if (BoolSetSize) {
            if (g_monthSums) {
                const auto [income, expense] =
                    g_monthSums->value(DateModule::Get8KetaFromDate(d).toLongLong(), std::pair<qint64, qint64>{0, 0});
                if (income > 0 || expense > 0 || TomekariApp::IsKeisanHuno(income) ||
                    TomekariApp::IsKeisanHuno(expense))
                    t += App.AddCommas(magnitude(income), false) + kCR + App.AddCommas(magnitude(expense), false);
            }
            t += kCR;
            if (g_diaries)
                t += Platform::leftChars(g_diaries->value(DateModule::Get8KetaFromDate(d).toLongLong()), 6);
        }
        if (DateModule::intSyukujitu(d, true) > 1) {
            if (BoolSetSize)
                t = DateModule::Syukujitumei + t;
            dayColor_[i] = sundayColor();
        }
        text->setText(t);
        DateValue today = DateModule::Today();
        DateModule::JikanKirisute(d);
        setDayFill(i, d == today ? kToday : AppearanceModule::MainBackColor);
    }
    const QColor frame = BoolSetSize ? AppearanceModule::MainFontColor : cell->FillColor;
    cell->setBorderColors(frame, frame);
}

void CalendarWindow::setDayFill(int i, const QColor &fill)
{
    DayRect(i)->setFillColor(fill);
    const QColor text = fill == kToday ? AppearanceModule::TxtColorOnMark : dayColor_[i];
    Common::setTextColor(CBtn(i), text);
    DayText(i)->setTextColor(text);
}

void CalendarWindow::SetColors()
{
    AppearanceModule::SetSyokiColor(false);
    const bool calendar = BoolSetSize;
    const QString font = AppearanceModule::MainFont;
    Common::setBackColor(content_, AppearanceModule::MainBackColor);
    for (Kit::LabelButton *b : {PrevMonth, NextMonth, ThisMonth}) {
        b->setTextColor(AppearanceModule::MainFontColor);
        Common::setFontName(b, font);
        Common::setFontSize(b, calendar ? 14 : 10);
    }
    Common::setFontName(TYobi(0), font);
    Common::setFontName(TYobi(6), font);
    for (int j = 1; j <= 5; ++j) {
        Common::setTextColor(TYobi(j), AppearanceModule::MainFontColor);
        Common::setFontName(TYobi(j), font);
    }
    for (int j = 0; j < 7; ++j)
        RYobi(j)->setFillColor(AppearanceModule::MainBackColor);
    Common::setTextColor(TYobi(0), sundayColor());
    Common::setTextColor(TYobi(6), saturdayColor());
    Common::setTextColor(CDate, AppearanceModule::MainFontColor);
    Common::setFontName(CDate, font);
    Common::setFontSize(CDate, calendar ? 14 : 10);
    for (int j = 0; j < 7; ++j) {
        const QColor frame = calendar ? AppearanceModule::MainFontColor : RYobi(j)->FillColor;
        RYobi(j)->setBorderColors(frame, frame);
        TYobi(j)->setAlignment(Qt::AlignCenter);
    }
    for (int j = 0; j < kCells; ++j) {
        QLabel *number = CBtn(j);
        if (!calendar) {
            number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            number->resize(DayRect(j)->width(), number->height());
        }
        Common::setFontSize(number, calendar ? 12 : 10);
        Common::setFontName(number, font);
        Common::setFontName(DayText(j), font);
        if (j % 7 == 0)
            dayColor_[j] = sundayColor();
        else if (j % 7 == 6)
            dayColor_[j] = saturdayColor();
        else
            dayColor_[j] = AppearanceModule::MainFontColor;
        Common::setTextColor(number, dayColor_[j]);
        DayText(j)->setTextColor(dayColor_[j]);
    }
}
