// The holiday rule editor: its form, the check that enables OK, and the
// saving of a new or changed rule.
#include "ui/calendar/AddShukuJitu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "platform/Beep.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/RowAsRead.h"
#include "storage/SyukujituModule.h"
#include "storage/operationDB.h"
#include "ui/calendar/SyukujituWindow.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/WindowRegistry.h"

namespace {

// Builds the sheet from widgets at fixed places and wires its inputs to CheckBtn, which decides
// whether OK can be pressed and how many days the day list offers. A press of OK goes through
// PBOK_Action to the reader for the chosen kind of rule, a date or a week and weekday, and both
// readers end in storeHoliday. That adds a rule when IntSyukujituID is negative and otherwise
// changes the rule of that ID, compared with the row held in ruleAsRead. To edit a rule, the ID
// and the row must therefore be in place before OK, and SetSyuseiKoumoku fills the widgets to
// match.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &r, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    Common::setFontSize(l, 12);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    Common::setTextColor(l, AppearanceModule::TxtColorTyairo);
    return l;
}

// A size of 0 or less leaves the font the widget came with, as the name field does; the year
// fields ask for 12.
QLineEdit *makeField(QWidget *parent, const char *name, const QRect &r, int size)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (size > 0)
        Common::setFontSize(e, size);
    Common::setTextColor(e, AppearanceModule::TxtColorTyairo);
    return e;
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &text, const QRect &r, int size)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    if (size > 0)
        Common::setFontSize(c, size);
    return c;
}

// Rows are chosen by an index from 0, and the first is chosen at once when there are rows. A menu
// made with an empty list gets no choice here; the day menu starts that way and is filled by
// CheckBtn.
Kit::PopupMenu *makePopup(QWidget *parent, const char *name, const QRect &r, const QStringList &rows)
{
    auto *p = new Kit::PopupMenu(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(r);
    for (const QString &row : rows)
        p->AddRow(row);
    if (!rows.isEmpty())
        p->setListIndex(0);
    return p;
}

// The value of a year field before truncation: the number its text begins
// with, 0 when none.
double yearValue(const QLineEdit *field)
{
    return TomekariApp::Val(field->text());
}

} // namespace

// Every widget CheckBtn reads has to exist before a signal can reach it, so the handlers are
// attached only after the whole form is built, and Event_Open comes last.
AddShukuJitu::AddShukuJitu()
{
    setObjectName(QStringLiteral("AddShukuJitu"));
    setWindowTitle(QStringLiteral("追加"));
    // The sheet deletes itself once done() has closed it, so nobody may keep using a pointer to it
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Sheet);
    setMinimumSize(64, 64);
    resize(346, 433);

    Label1 = makeLabel(this, "Label1", QStringLiteral("何の日："), QRect(30, 68, 54, 18), true);
    TFNannohi = makeField(this, "TFNannohi", QRect(86, 67, 205, 20), 0);
    CBHurikae = makeCheck(this, "CBHurikae", QStringLiteral("祝日（当日が日曜の場合、翌日を振替休日にします）"),
                          QRect(91, 95, 242, 20), 9);
    Label2 = makeLabel(this, "Label2", QStringLiteral("年："), QRect(40, 139, 25, 18), true);
    CBKaisiNen = makeCheck(this, "CBKaisiNen", QStringLiteral("開始年を指定"), QRect(78, 138, 100, 20), 12);
    TFKaisiNen = makeField(this, "TFKaisiNen", QRect(178, 139, 65, 20), 12);
    Label4 = makeLabel(this, "Label4", QStringLiteral("年"), QRect(251, 139, 40, 18), false);
    CBSyuryoNen = makeCheck(this, "CBSyuryoNen", QStringLiteral("終了年を指定"), QRect(78, 162, 100, 20), 12);
    TFSyuryoNen = makeField(this, "TFSyuryoNen", QRect(178, 163, 65, 20), 12);
    Label5 = makeLabel(this, "Label5", QStringLiteral("年"), QRect(251, 163, 40, 18), false);
    Label6 = makeLabel(this, "Label6", QStringLiteral("月："), QRect(40, 208, 25, 18), true);
    QStringList months;
    for (const char *m : {"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12"})
        months << QString::fromUtf8(m);
    PUMenuTuki = makePopup(this, "PUMenuTuki", QRect(82, 207, 54, 20), months);
    Label7 = makeLabel(this, "Label7", QStringLiteral("月"), QRect(146, 208, 40, 18), false);
    Label8 = makeLabel(this, "Label8", QStringLiteral("日："), QRect(40, 257, 25, 18), true);
    RBtnHi = new QRadioButton(QStringLiteral("日で指定"), this);
    RBtnHi->setObjectName(QStringLiteral("RBtnHi"));
    RBtnHi->setGeometry(83, 256, 88, 20);
    PUMenuHi = makePopup(this, "PUMenuHi", QRect(173, 255, 54, 20), {});
    Label9 = makeLabel(this, "Label9", QStringLiteral("日"), QRect(239, 257, 29, 18), false);
    RBtnYoubi = new QRadioButton(QStringLiteral("週と曜日で指定"), this);
    RBtnYoubi->setObjectName(QStringLiteral("RBtnYoubi"));
    RBtnYoubi->setGeometry(83, 285, 119, 20);
    auto *group = new QButtonGroup(this);
    group->addButton(RBtnHi);
    group->addButton(RBtnYoubi);
    PUMenuDainan = makePopup(this, "PUMenuDainan", QRect(126, 318, 57, 20),
                             {QStringLiteral("第一"), QStringLiteral("第二"), QStringLiteral("第三"),
                              QStringLiteral("第四"), QStringLiteral("最終")});
    PUMenuYoubi = makePopup(this, "PUMenuYoubi", QRect(188, 318, 44, 20),
                            {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                             QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")});
    Label11 = makeLabel(this, "Label11", QStringLiteral("曜日"), QRect(240, 319, 40, 18), false);
    PBCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PBCancel->setObjectName(QStringLiteral("PBCancel"));
    PBCancel->setGeometry(149, 393, 80, 20);
    // A push button in a dialog is auto-default unless told otherwise, and Enter would press
    // Cancel while it has the focus. With this off, Enter goes to OK, the default button.
    PBCancel->setAutoDefault(false);
    PBOK = new QPushButton(QStringLiteral("OK"), this);
    PBOK->setObjectName(QStringLiteral("PBOK"));
    PBOK->setGeometry(241, 393, 80, 20);
    PBOK->setDefault(true);

    // Each call puts its second widget right after its first, so the calls form a chain and must
    // stay in this order. A new field has to be linked in on both sides.
    QWidget::setTabOrder(PBOK, PBCancel);
    QWidget::setTabOrder(PBCancel, TFNannohi);
    QWidget::setTabOrder(TFNannohi, PUMenuTuki);
    QWidget::setTabOrder(PUMenuTuki, CBKaisiNen);
    QWidget::setTabOrder(CBKaisiNen, TFKaisiNen);
    QWidget::setTabOrder(TFKaisiNen, CBSyuryoNen);
    QWidget::setTabOrder(CBSyuryoNen, TFSyuryoNen);
    QWidget::setTabOrder(TFSyuryoNen, CBHurikae);
    QWidget::setTabOrder(CBHurikae, RBtnHi);
    QWidget::setTabOrder(RBtnHi, RBtnYoubi);
    QWidget::setTabOrder(RBtnYoubi, PUMenuHi);
    QWidget::setTabOrder(PUMenuHi, PUMenuDainan);
    QWidget::setTabOrder(PUMenuDainan, PUMenuYoubi);

    // For inputs that cannot change the number of days in the month: the state of OK is worked out
    // again and the day list is left alone.
    const auto check = [this] { CheckBtn(false); };
    PUMenuTuki->onChange = [this] { CheckBtn(true); };
    // A switch between the two radio buttons makes both emit toggled, one with false; only the one
    // turned on is acted on. This one asks for new days because the month may have been changed
    // while the week kind was chosen, when the day list is not rebuilt.
    connect(RBtnHi, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CheckBtn(true);
    });
    connect(RBtnYoubi, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CheckBtn(false);
    });
    connect(TFNannohi, &QLineEdit::textChanged, this, check);
    connect(CBHurikae, &QCheckBox::toggled, this, check);
    connect(CBKaisiNen, &QCheckBox::toggled, this, check);
    connect(TFKaisiNen, &QLineEdit::textChanged, this, check);
    connect(CBSyuryoNen, &QCheckBox::toggled, this, check);
    connect(TFSyuryoNen, &QLineEdit::textChanged, this, check);
    PUMenuDainan->onChange = check;
    PUMenuYoubi->onChange = check;
    connect(PBOK, &QPushButton::clicked, this, [this] { PBOK_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });

    Event_Open();
}

AddShukuJitu::~AddShukuJitu()
{
    detach(this);
}

void AddShukuJitu::showSheet(QWidget *parent)
{
    // Setting a parent without flags would turn the dialog into a plain child widget inside that
    // parent. Its present flags are therefore handed on, with the sheet flag added.
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags() | Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    // Returns at once, with only the parent's window blocked; the outcome comes later, through
    // done().
    open();
}

void AddShukuJitu::Event_Open()
{
    // Turning the button on already runs CheckBtn(true) through its toggled signal, which fills
    // the empty day list. Only then is there a first row for the next line to choose.
    RBtnHi->setChecked(true);
    PUMenuHi->setListIndex(0);
    CheckBtn(true);
}

// Brings the enabled state of the fields, menus and OK in line with the entries, and with
// refreshDays also fits the day list to the month. OK is judged before the days are rebuilt; that
// verdict still holds afterwards, as a chosen day is at most moved to the month's last one.
void AddShukuJitu::CheckBtn(bool refreshDays)
{
    TFKaisiNen->setEnabled(CBKaisiNen->isChecked());
    TFSyuryoNen->setEnabled(CBSyuryoNen->isChecked());
    if (RBtnHi->isChecked()) {
        PUMenuHi->setEnabled(true);
        PUMenuDainan->setEnabled(false);
        PUMenuYoubi->setEnabled(false);
    } else if (RBtnYoubi->isChecked()) {
        PUMenuHi->setEnabled(false);
        PUMenuDainan->setEnabled(true);
        PUMenuYoubi->setEnabled(true);
    }
    // The years are tested here only for being above 0. A start year of 12000 leaves OK enabled
    // and is turned down by readYears, which keeps the range 1 to 9999.
    bool ok = true;
    if (TFNannohi->text().isEmpty())
        ok = false;
    else if ((CBKaisiNen->isChecked() && yearValue(TFKaisiNen) <= 0) ||
             (CBSyuryoNen->isChecked() && yearValue(TFSyuryoNen) <= 0))
        ok = false;
    else if (PUMenuTuki->ListIndex() < 0)
        ok = false;
    else if (RBtnHi->isChecked() && PUMenuHi->ListIndex() < 0)
        ok = false;
    else if (RBtnYoubi->isChecked() && (PUMenuDainan->ListIndex() < 0 || PUMenuYoubi->ListIndex() < 0))
        ok = false;
    PBOK->setEnabled(ok);

    if (refreshDays && RBtnHi->isChecked()) {
        // The choice has to be read before the rows are deleted below.
        const int chosen = PUMenuHi->ListIndex();
        const int month = PUMenuTuki->ListIndex() + 1;
        int days = 31;
        // A rule is not tied to a single year, so February offers 29 days.
        if (month == 2)
            days = 29;
        else if (month == 4 || month == 6 || month == 9 || month == 11)
            days = 30;
        PUMenuHi->DeleteAllRows();
        for (int d = 1; d <= days; ++d)
            PUMenuHi->AddRow(QString::number(d));
        // With the 31st chosen (index 30) and the month changed to April, 30 is not below 30, so
        // index 29, the 30th, is chosen. Going back to a longer month does not bring the 31st
        // back.
        PUMenuHi->setListIndex(chosen < days ? chosen : days - 1);
    }
}

// Gives the years the rule holds for. A box left unticked means no bound on that side, stored as 1
// or 9999, the same values SetSyuseiKoumoku shows as an unticked box. On false the caller must not
// use the two results, since one may already hold a year out of range.
bool AddShukuJitu::readYears(qint64 &first, qint64 &last)
{
    first = 1;
    last = 9999;
    if (CBKaisiNen->isChecked()) {
        first = TomekariApp::TruncToInt64(yearValue(TFKaisiNen));
        if (first < 1 || first > 9999) {
            Platform::beep();
            return false;
        }
    }
    if (CBSyuryoNen->isChecked()) {
        last = TomekariApp::TruncToInt64(yearValue(TFSyuryoNen));
        if (last < 1 || last > 9999) {
            Platform::beep();
            return false;
        }
    }
    return true;
}

// Checks the entries again on its own, without relying on OK having been disabled, and also holds
// the day against the length of the month.
void AddShukuJitu::AddShukuhi()
{
    if (TFNannohi->text().isEmpty()) {
        Platform::beep();
        TFNannohi->setFocus();
        return;
    }
    if (PUMenuTuki->ListIndex() < 0) {
        Platform::beep();
        return;
    }
    const qint64 month = PUMenuTuki->ListIndex() + 1;
    // With no day chosen the index is -1, which gives day 0 and fails the test below.
    const qint64 day = PUMenuHi->ListIndex() + 1;
    const bool thirty = month == 4 || month == 6 || month == 9 || month == 11;
    if (day < 1 || (month == 2 && day > 29) || (thirty && day > 30) || day > 31) {
        Platform::beep();
        return;
    }
    // The zeros stand in for the week and weekday, which a rule by date does not have; a change of
    // a rule stores them as empty values.
    storeHoliday(true, month, day, 0, 0);
}

// The numbers count from 1 in the order of the menus: the second Monday is week 2 and weekday 2,
// Sunday being 1, and week 5 is the last one of the month.
void AddShukuJitu::AddShukuShu()
{
    if (TFNannohi->text().isEmpty()) {
        Platform::beep();
        TFNannohi->setFocus();
        return;
    }
    if (PUMenuTuki->ListIndex() < 0 || PUMenuDainan->ListIndex() < 0 || PUMenuYoubi->ListIndex() < 0) {
        Platform::beep();
        return;
    }
    const qint64 month = PUMenuTuki->ListIndex() + 1;
    const qint64 dainan = PUMenuDainan->ListIndex() + 1;
    const qint64 youbi = PUMenuYoubi->ListIndex() + 1;
    storeHoliday(false, month, 0, dainan, youbi);
}

// Adds the holiday, or changes the one being edited, with the years, the
// substitute-holiday choice and the name on the sheet.
void AddShukuJitu::storeHoliday(bool byDate, qint64 month, qint64 day, qint64 dainan, qint64 youbi)
{
    // The years are read before anything is stored, so a year out of range ends here with the
    // sheet still open.
    qint64 first = 1;
    qint64 last = 9999;
    if (!readYears(first, last))
        return;
    // No substitute holiday is stored as 2, not 0; SetSyuseiKoumoku ticks the box for 1 alone.
    const qint64 flag = CBHurikae->isChecked() ? 1 : 2;
    const QString name = TFNannohi->text();
    const bool adding = IntSyukujituID < 0;
    // The ID and the row are copied, so the update and the selection afterwards use them as they
    // stood when OK was pressed.
    const qint64 id = IntSyukujituID;
    const QSqlRecord asRead = ruleAsRead;
    // Set only by ModifiDBSykujitu, so it stays false when a rule is added.
    bool gone = false;
    // The rule and the settings' list read again are one transaction; a
    // failure keeps the sheet open with its entries.
    const bool kept = SyukujituWindow::storeRules(
        adding ? QStringLiteral("祝日の設定を記録できませんでした。")
               : QStringLiteral("祝日設定を修正できませんでした。"),
        [&](QString *why) {
            if (adding)
                return SyukujituModule::AddDBSyukujitu(byDate ? 0 : 1, month, day, dainan, youbi, name, first, last,
                                                       flag, why);
            return ModifiDBSykujitu(byDate, month, day, dainan, youbi, name, first, last, flag, id, asRead, why, &gone);
        },
        SyukujituWindow::current());
    // A rule gone or changed elsewhere is not the one this sheet shows: it
    // closes, said, on the rules as they stand.
    if (gone) {
        done(QDialog::Rejected);
        if (SyukujituWindow *w = SyukujituWindow::current())
            w->ShukuYomi();
        return;
    }
    // ModifiDBSykujitu returns false for a rule that is gone as well, so this test has to follow
    // the one above; put first, it would leave the sheet open on a rule that no longer stands as
    // shown.
    if (!kept)
        return;
    if (SyukujituWindow *w = SyukujituWindow::current(); w && !adding)
        w->SelectSyukujituLiStrWhereID(id);
    done(QDialog::Accepted);
}

// Shows an existing rule on the sheet. Month, day, week and weekday come in counting from 1 and
// are turned into menu indexes from 0. The values of the other kind of rule are not looked at.
void AddShukuJitu::SetSyuseiKoumoku(bool fixedDate, qint64 tuki, qint64 niti, qint64 dainan, qint64 youbi,
                                    const QString &nannohi, qint64 kaisinen, qint64 syuryonen, qint64 hurikae)
{
    if (fixedDate)
        RBtnHi->setChecked(true);
    else
        RBtnYoubi->setChecked(true);
    // The month goes in before the day: a rebuild of the day list cuts the day chosen at that
    // moment to the month's length, so the rule's own day is set after it.
    PUMenuTuki->setListIndex(int(tuki) - 1);
    CBHurikae->setChecked(hurikae == 1);
    // A box is ticked for every bound the rule list shows, so saving an
    // unchanged rule keeps its years.
    if (kaisinen > 1) {
        CBKaisiNen->setChecked(true);
        TFKaisiNen->setText(QString::number(kaisinen));
    }
    if (syuryonen < 9999) {
        CBSyuryoNen->setChecked(true);
        TFSyuryoNen->setText(QString::number(syuryonen));
    }
    TFNannohi->setText(nannohi);
    if (fixedDate) {
        PUMenuHi->setListIndex(int(niti) - 1);
    } else {
        PUMenuDainan->setListIndex(int(dainan) - 1);
        PUMenuYoubi->setListIndex(int(youbi) - 1);
    }
}

// Writes the rule over the row as it was read and returns whether that was done. gone is set on
// each call and failure only when false is returned; both are written without a test, so neither
// may be null.
bool AddShukuJitu::ModifiDBSykujitu(bool fixedDate, qint64 tuki, qint64 niti, qint64 dainan, qint64 youbi,
                                    const QString &nannohi, qint64 kaisinen, qint64 syuryonen, qint64 hurikae,
                                    qint64 id, const QSqlRecord &asRead, QString *failure, bool *gone)
{
    const QVariant none;
    // The columns of the kind not chosen are emptied, so a rule changed from a date to a week
    // keeps no old day: the second Monday gives Sitei 1, Niti empty, Dainan 2 and Youbi 2.
    const RowAsRead::Values wanted{
        {QStringLiteral("Sitei"), qint64(fixedDate ? 0 : 1)},
        {QStringLiteral("Tuki"), tuki},
        {QStringLiteral("Niti"), fixedDate ? QVariant(niti) : none},
        {QStringLiteral("Dainan"), fixedDate ? none : QVariant(dainan)},
        {QStringLiteral("Youbi"), fixedDate ? none : QVariant(youbi)},
        {QStringLiteral("Nannohi"), nannohi},
        {QStringLiteral("Kaisinen"), kaisinen},
        {QStringLiteral("Syuryonen"), syuryonen},
        {QStringLiteral("Hurikae"), hurikae},
    };
    const RowAsRead::Result r = RowAsRead::Update(operationDB::AppDB, QStringLiteral("Syukujitu"), QStringLiteral("ID"),
                                                  id, RowAsRead::Of(asRead), wanted);
    *gone = r.goneOrChanged();
    if (r.done())
        return true;
    *failure = *gone ? SyukujituModule::GoneElsewhereWords() : operationDB::ErrorText(r.error);
    return false;
}

void AddShukuJitu::PBOK_Action()
{
    // Only the menus of the chosen kind are read; what the disabled ones still show is not stored.
    if (RBtnHi->isChecked())
        AddShukuhi();
    else
        AddShukuShu();
}

void AddShukuJitu::PBCancel_Action()
{
    done(QDialog::Rejected);
}

// Escape and the closing of the window reach a QDialog through reject(), so they end the same way
// as Cancel. PBCancel_Action has to call done() itself, as a call of reject() there would come
// back here without end.
void AddShukuJitu::reject()
{
    PBCancel_Action();
}
