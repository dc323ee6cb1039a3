/*
 * Lets the user type a date into three number fields and returns it as text in
 * App.TemporaryAnswer. getInputDate drives the whole exchange: it fills the fields, runs the sheet
 * modally and turns the text left there back into a date. Edits lead to CheckDate, which uses
 * composeDate to decide whether OK is available and which weekday to show. OK composes the date
 * once more and stores it, while cancelling stores the empty text that getInputDate takes as no
 * answer.
 */
#include "ui/common/InputDateWindow.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/DateModule.h"
#include "storage/App.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {
constexpr int kDesignWidth = 338;
constexpr int kDesignHeight = 209;
// Whole parts beyond this are taken as not filled: the calendar arithmetic
// has no use for them and they would overflow it.
constexpr qint64 kLargestField = 1000000;

// The field's number: the number at the start of its text, whole part only.
qint64 fieldValue(const QLineEdit *f, bool *filled)
{
    // The range is tested before the conversion because casting a double too large for qint64 is
    // undefined. A leading 12.7 counts as 12; an empty field is not filled.
    const double v = TomekariApp::Val(f->text());
    *filled = v > 0 && v <= double(kLargestField);
    return *filled ? qint64(v) : 0;
}
} // namespace

inputDateWindow::inputDateWindow()
{
    setObjectName(QStringLiteral("inputDateWindow"));
    setWindowTitle(QStringLiteral("日付"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::Sheet);
    setAttribute(Qt::WA_DeleteOnClose);

    qestionST = new Common::MultiLineLabel(this);
    qestionST->setObjectName(QStringLiteral("qestionST"));

    const char *units[] = {"年", "月", "日"};
    for (int i = 0; i < 3; ++i) {
        dateEF[i] = new QLineEdit(this);
        dateEF[i]->setObjectName(QStringLiteral("dateEF%1").arg(i));
        dateEF[i]->installEventFilter(this);
        // CheckDate uses YobiST and OKBtn, which are created further down, so no field may be
        // given text before they exist.
        connect(dateEF[i], &QLineEdit::textChanged, this, &inputDateWindow::CheckDate);
        connect(dateEF[i], &QLineEdit::selectionChanged, this, &inputDateWindow::CheckDate);
        StaticText1[i] = new QLabel(QString::fromUtf8(units[i]), this);
        StaticText1[i]->setObjectName(QStringLiteral("StaticText1%1").arg(i));
    }
    YobiST = new QLabel(QStringLiteral("日"), this);
    YobiST->setObjectName(QStringLiteral("YobiST"));

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    for (QPushButton *b : {CancelBtn, OKBtn}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // Tab cycles through the three fields
    }
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    connect(OKBtn, &QPushButton::clicked, this, &inputDateWindow::OKBtn_Action);
    connect(CancelBtn, &QPushButton::clicked, this, &inputDateWindow::CancelBtn_Action);

    // Has to run after all the child widgets are created, since it reaches just those that exist
    // by now; the same holds for SetMainFont below.
    for (QWidget *w : findChildren<QWidget *>())
        Common::setFontSize(w, 11);
    for (QLineEdit *f : dateEF) {
        Common::setBackColor(f, Qt::white);
        Common::setTextColor(f, Qt::black);
    }
    setTabOrder(dateEF[0], dateEF[1]);
    setTabOrder(dateEF[1], dateEF[2]);
    setMinimumHeight(64);
    setMaximumHeight(32000);
    setSheetSize(kDesignWidth, kDesignHeight);
    dateEF[0]->setFocus();
    SetMainFont();
}

inputDateWindow::~inputDateWindow()
{
    detach(this);
}

// Positions are the design's plus the difference from the design size. At 438 x 259, dx is 100 and
// dy is 50: the question becomes 386 x 119, the fields move down to y 172, and OK goes to x 321, y
// 219.
void inputDateWindow::setSheetSize(int w, int h)
{
    setFixedWidth(w);
    resize(w, h);
    const int dy = h - kDesignHeight, dx = w - kDesignWidth;
    qestionST->setGeometry(27, 35, 286 + dx, 69 + dy);
    dateEF[0]->setGeometry(36, 122 + dy, 60, 22);
    StaticText1[0]->setGeometry(112, 126 + dy, 17, 20);
    dateEF[1]->setGeometry(143, 122 + dy, 30, 22);
    StaticText1[1]->setGeometry(184, 125 + dy, 17, 20);
    dateEF[2]->setGeometry(208, 122 + dy, 30, 22);
    StaticText1[2]->setGeometry(249, 125 + dy, 17, 20);
    YobiST->setGeometry(282, 125 + dy, 36, 20);
    CancelBtn->setGeometry(129 + dx, 169 + dy, 80, 20);
    OKBtn->setGeometry(221 + dx, 169 + dy, 80, 20);
}

void inputDateWindow::SetMainFont()
{
    for (QWidget *w : findChildren<QWidget *>())
        Common::setFontName(w, Common::mainFontName());
}

// Leaves out untouched when it returns false. Fields are not limited to real calendar values:
// 2023, 2, 30 gives 2 March 2023.
bool inputDateWindow::composeDate(DateValue &out) const
{
    qint64 v[3];
    for (int i = 0; i < 3; ++i) {
        bool filled = false;
        v[i] = fieldValue(dateEF[i], &filled);
        if (!filled)
            return false;
    }
    // If today were the 31st, setting month 2 before the day would make 31 February and roll into
    // March. The day is set last, so that it carries by the length of the month typed.
    DateValue d = DateModule::Today();
    d.setDay(1); // today's day of the month must not carry into the result
    d.setYear(v[0]);
    d.setMonth(v[1]);
    d.setDay(v[2]);
    out = d;
    return true;
}

void inputDateWindow::CheckDate()
{
    DateValue d;
    if (!composeDate(d)) {
        // Only OK changes here; the weekday label keeps its last text until the fields make a date
        // again.
        OKBtn->setEnabled(false);
        return;
    }
    // The weekday of the date the answer stands for: a short year reads as
    // the answer's reader reads it (21 is 2021).
    const DateValue meant = DateModule::GetDate(DateModule::TomekariShortDate(d, QStringLiteral("."), true));
    YobiST->setText(DateModule::getYoubiSt(meant.DayOfWeek(), 0) + QStringLiteral("曜日"));
    OKBtn->setEnabled(true);
}

void inputDateWindow::SetDate(const DateValue &date)
{
    const DateValue &d = date.TotalSeconds() > 0 ? date : DateModule::NowPagedate;
    dateEF[0]->setText(QString::number(d.Year()));
    dateEF[1]->setText(QString::number(d.Month()));
    dateEF[2]->setText(QString::number(d.Day()));
    dateEF[0]->setSelection(0, int(dateEF[0]->text().size()));
    // Setting a text equal to the old one emits no textChanged, so the state is brought up to date
    // explicitly.
    CheckDate();
}

void inputDateWindow::OKBtn_Action()
{
    DateValue d;
    if (!composeDate(d))
        return;
    // The answer must be stored before the sheet closes, because getInputDate reads it as soon as
    // showModal returns.
    App.TemporaryAnswer = DateModule::TomekariShortDate(d, QStringLiteral("."), true);
    done(Accepted);
}

void inputDateWindow::CancelBtn_Action()
{
    // Clearing is needed even if nothing was typed: an answer left from an earlier use would
    // otherwise pass for this one.
    App.TemporaryAnswer.clear();
    done(Rejected);
}

void inputDateWindow::reject()
{
    // A reject arriving after the sheet has closed must not wipe the answer that OK stored.
    if (!closed())
        CancelBtn_Action();
}

int inputDateWindow::showModal(QWidget *parent)
{
    // The flags are passed along because setParent without them resets them and would embed the
    // sheet in the parent as an ordinary child.
    if (parent)
        setParent(parent, windowFlags());
    return runModal([this] { CancelBtn_Action(); }, parent != nullptr);
}

bool inputDateWindow::eventFilter(QObject *o, QEvent *e)
{
    // A key press gets here before the field handles it, so this check still sees the old text;
    // textChanged brings the check on the new one. The event is passed on in either case.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusIn) {
        for (QLineEdit *f : dateEF)
            if (o == f)
                CheckDate();
    }
    return QDialog::eventFilter(o, e);
}

namespace DateModule {

DateValue getInputDate(const QString &prompt, QWidget *parent, const DateValue &defaultDate, qint64 height,
                       qint64 width)
{
    inputDateWindow &w = inputDateWindow::instance();
    w.qestionST->setText(prompt);
    w.dateEF[0]->setText(QString::number(defaultDate.Year()));
    w.dateEF[1]->setText(QString::number(defaultDate.Month()));
    w.dateEF[2]->setText(QString::number(defaultDate.Day()));
    w.dateEF[0]->setSelection(0, 4);
    // A size of 0 or less keeps the present one, which is 338 x 209 for a newly built sheet.
    w.setSheetSize(width > 0 ? int(width) : w.width(), height > 0 ? int(height) : w.height());
    w.showModal(parent);

    // From here on only App.TemporaryAnswer is used and not w, since the sheet deletes itself
    // after closing.
    if (App.TemporaryAnswer.isEmpty())
        return unfixedDate;
    DateValue d = GetDate(App.TemporaryAnswer);
    if (d >= unfixedDate)
        d = unfixedDate;
    return d;
}

} // namespace DateModule
