// The account editor: form, payment rule of a liability, checks and saving.
#include "ui/entry/EditKouzaWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/TypedKingaku.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

using EntryWindows::EntryMsg;

// Shared by every instance of the dialog and called with intKanjo after an account has been
// stored, or found gone, so that the listing can be read again. It may be left unset: PBOK_Action
// tests it before the call.
std::function<void(qint64)> EditKouzaWindow::ReloadKouzaList;

namespace {
// Shown as the placeholder of the name field. BoolHissu also refuses this exact text as a name, so
// both uses have to share the one constant.
const QString kCue = QStringLiteral("必ず入力してください");
} // namespace

EditKouzaWindow &EditKouzaWindow::instance()
{
    return ImplicitInstance::instance([](EditKouzaWindow &w) { w.SetMainFont(); });
}

// Builds the widgets before anything is bound to them. The menu enabler runs on a fresh MenuStates
// each time, so an item that Event_EnableMenuItems does not set keeps the default of that object.
EditKouzaWindow::EditKouzaWindow() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    build();
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::setMenuEnabler(this, [this] {
        EntryWindows::MenuStates m;
        Event_EnableMenuItems(m);
        m.apply();
    });
}

EditKouzaWindow::~EditKouzaWindow()
{
    detach(this);
}

void EditKouzaWindow::build()
{
    setWindowTitle(QStringLiteral("口座追加"));
    setFixedSize(kMaxWidth, 278);
    const QString hiragino = QStringLiteral("Hiragino Sans W3");

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(269, 60, 311, 157);
    // Children of the group box are placed in window coordinates, as in the
    // design.
    const auto inGroup = [this](QWidget *w, int l, int t, int wd, int h) {
        // Reparents the widget to GroupBox1 and takes the box's origin off the window coordinates.
        // Label9 at 426,108 with the box at 269,60 lands at 157,48 inside it. GroupBox1 needs its
        // geometry before the first call, or the subtraction would use the wrong origin.
        w->setParent(GroupBox1);
        w->setGeometry(l - GroupBox1->x(), t - GroupBox1->y(), wd, h);
    };
    const auto label = [&](const QString &text, int size) {
        auto *l = new QLabel(text, this);
        Common::setFontName(l, hiragino);
        Common::setFontSize(l, size);
        return l;
    };
    const auto popup = [&](const QStringList &rows, int size) {
        auto *p = new Kit::PopupMenu(this);
        p->AddRows(rows);
        if (!rows.isEmpty())
            p->setListIndex(0);
        Common::setFontName(p, hiragino);
        Common::setFontSize(p, size);
        return p;
    };
    // Rows 0 to 27 stand for the days 1 to 28 and row 28 for the month end. SetHusaiSet and
    // collectRule convert between row and stored day on this layout, so a row added or moved here
    // must be followed in both.
    QStringList days;
    for (int d = 1; d <= 28; ++d)
        days << QString::number(d);
    days << QStringLiteral("末");
    const QStringList shifts{QStringLiteral("変更なし"), QStringLiteral("前倒し"), QStringLiteral("後倒し")};

    Label9 = label(QStringLiteral("休日の場合："), 9);
    Label9->setObjectName(QStringLiteral("Label9"));
    inGroup(Label9, 426, 108, 55, 20);
    Label8 = label(QStringLiteral("休日の場合："), 9);
    Label8->setObjectName(QStringLiteral("Label8"));
    inGroup(Label8, 426, 73, 55, 20);
    PMDonitiKessai = popup(shifts, 9);
    PMDonitiKessai->setObjectName(QStringLiteral("PMDonitiKessai"));
    inGroup(PMDonitiKessai, 484, 113, 72, 16);
    PMDonitiSime = popup(shifts, 9);
    PMDonitiSime->setObjectName(QStringLiteral("PMDonitiSime"));
    inGroup(PMDonitiSime, 484, 76, 72, 16);
    PMKessaibi = popup(days, 11);
    PMKessaibi->setObjectName(QStringLiteral("PMKessaibi"));
    inGroup(PMKessaibi, 338, 108, 48, 20);
    Label7 = label(QStringLiteral("支払日："), 11);
    Label7->setObjectName(QStringLiteral("Label7"));
    inGroup(Label7, 289, 108, 56, 20);
    PMSimebi = popup(days, 11);
    PMSimebi->setObjectName(QStringLiteral("PMSimebi"));
    inGroup(PMSimebi, 338, 72, 48, 20);
    Label6 = label(QStringLiteral("締め日："), 11);
    Label6->setObjectName(QStringLiteral("Label6"));
    inGroup(Label6, 289, 74, 56, 20);
    CBSimebiTukiOkure = new QCheckBox(QStringLiteral("締め日の次の次の該当日を支払日にする"), this);
    CBSimebiTukiOkure->setObjectName(QStringLiteral("CBSimebiTukiOkure"));
    Common::setFontName(CBSimebiTukiOkure, hiragino);
    Common::setFontSize(CBSimebiTukiOkure, 11);
    inGroup(CBSimebiTukiOkure, 308, 140, 233, 20);
    PBHelpSimebi = new QPushButton(QStringLiteral("?"), this);
    PBHelpSimebi->setObjectName(QStringLiteral("PBHelpSimebi"));
    Common::setFontSize(PBHelpSimebi, 10);
    inGroup(PBHelpSimebi, 545, 138, 20, 20);
    Label10 = label(QStringLiteral("日"), 11);
    Label10->setObjectName(QStringLiteral("Label10"));
    inGroup(Label10, 392, 108, 24, 20);
    Label11 = label(QStringLiteral("日"), 11);
    Label11->setObjectName(QStringLiteral("Label11"));
    inGroup(Label11, 392, 74, 24, 20);
    PMSiharaiKouza = popup({QStringLiteral("設定しない")}, 11);
    PMSiharaiKouza->setObjectName(QStringLiteral("PMSiharaiKouza"));
    inGroup(PMSiharaiKouza, 357, 178, 133, 20);
    Label5 = label(QStringLiteral("支払口座："), 11);
    Label5->setObjectName(QStringLiteral("Label5"));
    inGroup(Label5, 290, 179, 65, 20);
    // The payment controls start disabled because CBSiharaiKouza starts unticked;
    // CBSiharaiKouza_Action enables them on its toggle. The casts give the braced list a single
    // element type, without which the loop could not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(PMDonitiKessai), static_cast<QWidget *>(PMDonitiSime),
                       static_cast<QWidget *>(PMKessaibi), static_cast<QWidget *>(PMSimebi),
                       static_cast<QWidget *>(CBSimebiTukiOkure), static_cast<QWidget *>(PBHelpSimebi),
                       static_cast<QWidget *>(PMSiharaiKouza)})
        w->setEnabled(false);

    TFKouzamei = new QLineEdit(this);
    TFKouzamei->setObjectName(QStringLiteral("TFKouzamei"));
    TFKouzamei->setGeometry(77, 47, 142, 22);
    TFKouzamei->setPlaceholderText(kCue);
    TFKouzamei->installEventFilter(this);
    Label1 = label(QStringLiteral("口座名："), 11);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(22, 48, 47, 20);
    Label2 = label(QStringLiteral("グループ："), 11);
    Label2->setObjectName(QStringLiteral("Label2"));
    // A negative y puts this label above the window's top edge, out of sight, as it does for the
    // group menu and the currency pair below. PMTuka is still needed there: PBOK_Action looks up
    // the currency to save by its text.
    Label2->setGeometry(190, -116, 71, 20);
    PMGroup = popup({}, 11);
    PMGroup->setObjectName(QStringLiteral("PMGroup"));
    PMGroup->setGeometry(265, -116, 120, 20);
    PMGroup->setEnabled(false);
    Label3 = label(QStringLiteral("通貨："), 11);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(191, -75, 70, 20);
    PMTuka = popup({}, 11);
    PMTuka->setObjectName(QStringLiteral("PMTuka"));
    PMTuka->setGeometry(265, -75, 120, 20);
    PMTuka->setEnabled(false);
    TFKaisiZandaka = new QLineEdit(this);
    TFKaisiZandaka->setObjectName(QStringLiteral("TFKaisiZandaka"));
    TFKaisiZandaka->setGeometry(98, 173, 80, 22);
    TFKaisiZandaka->installEventFilter(this);
    Label4 = label(QStringLiteral("開始時残高："), 11);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(23, 174, 65, 20);
    PBOK = new QPushButton(QStringLiteral("OK"), this);
    PBOK->setObjectName(QStringLiteral("PBOK"));
    PBOK->setEnabled(false);
    PBOK->setDefault(true);
    PBCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PBCancel->setObjectName(QStringLiteral("PBCancel"));
    // Holds the SisanID of each row of PMSiharaiKouza, row for row. It is never meant for the
    // user, hence hidden and without focus; collectRule uses it to turn the chosen row into an ID.
    PMKakusiKouza = new Kit::PopupMenu(this);
    PMKakusiKouza->setObjectName(QStringLiteral("PMKakusiKouza"));
    PMKakusiKouza->setGeometry(485, -84, 80, 20);
    PMKakusiKouza->hide();
    PMKakusiKouza->setFocusPolicy(Qt::NoFocus);
    CBSiharaiKouza = new QCheckBox(QStringLiteral("支払日、支払口座を設定する"), this);
    CBSiharaiKouza->setObjectName(QStringLiteral("CBSiharaiKouza"));
    CBSiharaiKouza->setGeometry(269, 36, 194, 20);
    Common::setFontName(CBSiharaiKouza, hiragino);
    Common::setFontSize(CBSiharaiKouza, 11);
    SyousuuST = new QLabel(QStringLiteral("."), this);
    SyousuuST->setGeometry(175, 173, 10, 24);
    SyousuuST->setAlignment(Qt::AlignCenter);
    Common::setFontSize(SyousuuST, 12);
    HojoEditField = new QLineEdit(this);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    HojoEditField->setGeometry(185, 173, 34, 22);
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    HojoEditField->installEventFilter(this);
    Common::setFontSize(HojoEditField, 12);
    CBHyoji = new QCheckBox(QStringLiteral("入力、集計ウインドウ等に表示する"), this);
    CBHyoji->setObjectName(QStringLiteral("CBHyoji"));
    CBHyoji->setGeometry(22, 82, 204, 20);
    CBHyoji->setChecked(true);
    CBHyoji->setEnabled(false);
    Common::setFontName(CBHyoji, hiragino);
    Common::setFontSize(CBHyoji, 11);
    // Hidden together with CBKaisibi, yet both still carry data: PrepareSyusei loads the stored
    // start date into them and formStart reads it back on saving, so an edit keeps the date.
    DTPKaisibi = new QDateEdit(this);
    DTPKaisibi->setObjectName(QStringLiteral("DTPKaisibi"));
    DTPKaisibi->setGeometry(144, 113, 98, 22);
    DTPKaisibi->hide();
    CBKaisibi = new QCheckBox(QStringLiteral("開始日を設定する"), this);
    CBKaisibi->setObjectName(QStringLiteral("CBKaisibi"));
    CBKaisibi->setGeometry(22, 114, 115, 20);
    CBKaisibi->hide();
    Common::setFontName(CBKaisibi, hiragino);
    Common::setFontSize(CBKaisibi, 11);

    setTabOrder(TFKouzamei, CBKaisibi);
    setTabOrder(CBKaisibi, DTPKaisibi);
    setTabOrder(DTPKaisibi, PMGroup);
    setTabOrder(PMGroup, PMTuka);
    setTabOrder(PMTuka, TFKaisiZandaka);
    setTabOrder(TFKaisiZandaka, HojoEditField);
    setTabOrder(HojoEditField, CBSiharaiKouza);
    setTabOrder(CBSiharaiKouza, PMSimebi);
    setTabOrder(PMSimebi, PMDonitiSime);
    setTabOrder(PMDonitiSime, PMKessaibi);
    setTabOrder(PMKessaibi, PMDonitiKessai);
    setTabOrder(PMDonitiKessai, CBSimebiTukiOkure);
    setTabOrder(CBSimebiTukiOkure, PBHelpSimebi);
    setTabOrder(PBHelpSimebi, PMSiharaiKouza);
    setTabOrder(PMSiharaiKouza, PBCancel);
    setTabOrder(PBCancel, PBOK);
    setTabOrder(PBOK, CBHyoji);

    // textChanged and toggled fire on changes made by code as well as by the user. The openers
    // rely on it: setting a name updates the OK button, and ticking CBSiharaiKouza in SetHusaiSet
    // enables the payment controls. A setChecked that changes nothing fires no toggle.
    connect(TFKouzamei, &QLineEdit::textChanged, this, [this] { SetOKBtnEnable(); });
    connect(CBSiharaiKouza, &QCheckBox::toggled, this, [this] { CBSiharaiKouza_Action(); });
    connect(CBKaisibi, &QCheckBox::toggled, this, [this] { CBKaisibi_Action(); });
    connect(PBHelpSimebi, &QPushButton::clicked, this, [this] { PBHelpSimebi_Action(); });
    connect(PBOK, &QPushButton::clicked, this, [this] { PBOK_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });
    placeButtons();
}

// OK and Cancel keep their distance to the right and bottom edges.
void EditKouzaWindow::resizeEvent(QResizeEvent *e)
{
    if (e)
        QDialog::resizeEvent(e);
    placeButtons();
}

// The user can't resize the dialog; only the openers switch its width.
void EditKouzaWindow::setWindowWidth(int w)
{
    // setFixedSize pins minimum and maximum together, so it is also the way to change the width of
    // a dialog the user cannot resize. The height stays as build() set it.
    setFixedSize(w, height());
    placeButtons();
}

void EditKouzaWindow::placeButtons()
{
    // OK starts 100 pixels left of the right edge and Cancel ends 112 pixels left of it, a gap of
    // 12. Both tops lie 40 pixels above the bottom edge, which is 238 at the height of 278.
    PBOK->setGeometry(width() - 20 - 80, height() - 20 - 20, 80, 20);
    PBCancel->setGeometry(width() - 112 - 80, height() - 20 - 20, 80, 20);
}

void EditKouzaWindow::SetMainFont()
{
    // Replaces the family build() gave these widgets with the one set in AppearanceModule. It
    // works through the member pointers, so it can run only after build() has created them all.
    for (QWidget *w : {static_cast<QWidget *>(CBHyoji),
                       static_cast<QWidget *>(CBSiharaiKouza),
                       static_cast<QWidget *>(CBSimebiTukiOkure),
                       static_cast<QWidget *>(GroupBox1),
                       static_cast<QWidget *>(HojoEditField),
                       static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3),
                       static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(Label5),
                       static_cast<QWidget *>(Label6),
                       static_cast<QWidget *>(Label7),
                       static_cast<QWidget *>(Label8),
                       static_cast<QWidget *>(Label9),
                       static_cast<QWidget *>(Label10),
                       static_cast<QWidget *>(Label11),
                       static_cast<QWidget *>(PBCancel),
                       static_cast<QWidget *>(PBHelpSimebi),
                       static_cast<QWidget *>(PBOK),
                       static_cast<QWidget *>(PMDonitiKessai),
                       static_cast<QWidget *>(PMDonitiSime),
                       static_cast<QWidget *>(PMGroup),
                       static_cast<QWidget *>(PMKakusiKouza),
                       static_cast<QWidget *>(PMKessaibi),
                       static_cast<QWidget *>(PMSiharaiKouza),
                       static_cast<QWidget *>(PMSimebi),
                       static_cast<QWidget *>(PMTuka),
                       static_cast<QWidget *>(SyousuuST),
                       static_cast<QWidget *>(TFKaisiZandaka),
                       static_cast<QWidget *>(TFKouzamei)})
        Common::setFontName(w, AppearanceModule::MainFont);
}

// ---- opening ----

EditKouzaWindow &EditKouzaWindow::prepare(qint64 kanjo, qint64 id, const QString &asset, const QString &liability,
                                          const QString &ok, const QString &cancel)
{
    // Common start of PrepareTuika and PrepareSyusei. intKanjo and intKouzaID have to be set
    // before the readers below run, since SetHusaiSet loads the rule of intKouzaID and
    // SetGroupMenu selects the groups of intKanjo. A kanjo of 1 means an asset; the other value
    // PBOK_Action saves is 2, a liability.
    EditKouzaWindow &w = instance();
    w.setWindowTitle(kanjo == 1 ? asset : liability);
    w.intKanjo = kanjo;
    w.intKouzaID = id;
    w.PBOK->setText(ok);
    w.PBCancel->setText(cancel);
    w.setWindowWidth(kanjo == 1 ? kMinWidth : kMaxWidth);
    // A rule, group or currency that could not be read is never offered, and
    // so never saved, as none: the dialog says it once and does not open.
    QString failure;
    // An asset saves no payment rule, so its checkbox is locked and the rule is not read. For a
    // liability the rule is read first of all.
    if (kanjo == 1)
        w.CBSiharaiKouza->setEnabled(false);
    else
        failure = w.SetHusaiSet();
    // Each reader returns an empty string on success, and the next one runs only while failure is
    // empty. The reason reported is therefore that of the first read that failed.
    if (failure.isEmpty())
        failure = w.SetGroupMenu();
    if (failure.isEmpty())
        failure = w.SetTukaMenu();
    // Set anew on each opening, so a later successful one clears it. While it is true, OK stays
    // disabled, PBOK_Action returns at once and showModal ends without running the dialog.
    w.unreadable_ = !failure.isEmpty();
    if (w.unreadable_) {
        w.PBOK->setEnabled(false);
        HanyoMessageModule::CommandFailed(w.windowTitle() + QStringLiteral("の画面を開けませんでした。"), failure);
    }
    return w;
}

EditKouzaWindow &EditKouzaWindow::PrepareTuika(qint64 kanjo)
{
    // The ID -1 marks a new account: PBOK_Action adds when intKouzaID is not above 0 and modifies
    // otherwise. The same test keeps SetHusaiSet from looking up a rule.
    EditKouzaWindow &w = prepare(kanjo, -1, QStringLiteral("資産口座追加"), QStringLiteral("負債口座追加"),
                                 QStringLiteral("追加"), QStringLiteral("閉じる"));
    if (kanjo != 1 && w.PMSiharaiKouza->ListCount() > 0)
        w.PMSiharaiKouza->setListIndex(0);
    w.HojoEditField->setVisible(App.Gaika);
    w.SyousuuST->setVisible(App.Gaika);
    w.CBKaisibi->setChecked(false);
    // Called directly because the line above fires no toggle when the box is already clear. On a
    // freshly built form the date field would otherwise stay enabled beside an unticked box.
    w.CBKaisibi_Action();
    w.DTPKaisibi->setDate(Platform::clock().now().date());
    return w;
}

EditKouzaWindow &EditKouzaWindow::PrepareSyusei(qint64 kanjo, qint64 id, const QString &name, bool hidden,
                                                qint64 shownBalance, bool focusBalance, const QVariantMap &held)
{
    EditKouzaWindow &w = prepare(kanjo, id, QStringLiteral("資産口座修正"), QStringLiteral("負債口座修正"),
                                 QStringLiteral("修正"), QStringLiteral("キャンセル"));
    // Fires textChanged and so SetOKBtnEnable. This has to come after prepare(), which decides
    // unreadable_; a name set earlier could enable OK on the strength of an old value.
    w.TFKouzamei->setText(name);
    const QString start = KanjoKamokuModule::GetKaisiDate(kanjo, id);
    // Only a number of eight digits or more counts as a start date. \"20240401\" gives 20240401
    // and ticks the box, while the \"00000000\" formStart writes for no date gives 0 and clears
    // it.
    if (TomekariApp::ValInt(start) >= 10000000) {
        w.CBKaisibi->setChecked(true);
        const DateValue d = DateModule::GetDateFrom8keta(start);
        w.DTPKaisibi->setDate(QDate(int(d.Year()), int(d.Month()), int(d.Day())));
    } else {
        w.CBKaisibi->setChecked(false);
    }
    w.CBKaisibi_Action();
    w.CBHyoji->setEnabled(true);
    w.CBHyoji->setChecked(!hidden);
    if (App.Gaika) {
        const auto [main, sub] = TomekariApp::SplitGakuHojo(shownBalance);
        w.TFKaisiZandaka->setText(main);
        w.HojoEditField->setText(sub);
    } else {
        w.TFKaisiZandaka->setText(QString::number(shownBalance));
    }
    w.HojoEditField->setVisible(App.Gaika);
    w.SyousuuST->setVisible(App.Gaika);
    if (focusBalance)
        w.TFKaisiZandaka->setFocus();
    // The form as opened, which modified() later passes as the old values. It is taken after all
    // fields are filled, since formStart(), the currency text and collectRule() read the widgets.
    // The balance has the sign used for saving: a liability shown as 50000 is kept as -50000, so
    // an untouched one equals what PBOK_Action computes.
    w.opened_ = {name,          hidden ? 1 : 0,   kanjo == 1 ? shownBalance : -shownBalance,
                 w.formStart(), w.PMTuka->Text(), w.collectRule()};
    // Keeps a column absent from held apart from one that is there with a null value.
    // QVariantMap::value alone would return an invalid QVariant for the absent one and blur the
    // two.
    const auto heldOf = [&held](const QString &column) -> std::optional<QVariant> {
        if (!held.contains(column))
            return std::nullopt;
        return held.value(column);
    };
    w.opened_.heldHidden = heldOf(QStringLiteral("Sakujo"));
    w.opened_.heldBalance = heldOf(QStringLiteral("KaisiZandaka"));
    return w;
}

int EditKouzaWindow::showModal()
{
    // prepare() has already told the user why the data could not be read, so the caller just gets
    // Rejected, the same answer as for a cancelled dialog.
    if (unreadable_) {
        finish(Rejected);
        return Rejected;
    }
    const int r = Kit::execModal(*this);
    // A modal run that ended without passing through finish() has left closed_ unset; the instance
    // is then detached here.
    if (!closed_)
        finish(Rejected);
    return r;
}

// The common way out for OK, Cancel and a failed opening. closed_ is set before done(), so a call
// that comes back in while the dialog closes returns at once. detach() precedes done() because
// done() lets Qt delete a dialog that has WA_DeleteOnClose.
void EditKouzaWindow::finish(int r)
{
    if (closed_)
        return;
    closed_ = true;
    detach(this);
    done(r);
}

// Qt calls this for Esc. Going through the Cancel button gives Esc the same path as a click, and
// none at all while Cancel is disabled or once the dialog has finished.
void EditKouzaWindow::reject()
{
    if (!closed_ && PBCancel->isEnabled())
        PBCancel->click();
}

namespace {
// The reason of a read that failed, never empty.
QString failureOf(const QSqlQuery &q)
{
    // The callers take an empty string for success. A driver error without text would thus let the
    // dialog open on incomplete data, so a general sentence stands in for it.
    const QString reason = operationDB::ErrorText(q.lastError());
    return reason.isEmpty() ? QStringLiteral("データを読み込めませんでした。") : reason;
}
} // namespace

QString EditKouzaWindow::SetGroupMenu()
{
    PMGroup->DeleteAllRows();
    PMGroup->AddRow(QStringLiteral("設定しない"));
    PMGroup->setListIndex(0);
    PMGroup->setEnabled(false);
    if (!operationDB::VededDB.isOpen())
        return QString();
    QSqlQuery q(operationDB::VededDB);
    // The result is kept and tested together with exec(), so a statement that could not be
    // prepared reports its own error and is not run.
    const bool prepared =
        q.prepare(QStringLiteral("SELECT GroupName FROM KamokuGroup WHERE Kanjo = ? ORDER BY GroupID;"));
    q.addBindValue(intKanjo);
    if (!prepared || !q.exec())
        return failureOf(q);
    bool first = true;
    while (q.next()) {
        // The separator is added along with the first group, so a book without groups shows the
        // single row and no line under it.
        if (first)
            PMGroup->AddSeparator();
        first = false;
        PMGroup->AddRow(q.value(0).toString());
    }
    // next() returns false at the end of the rows and also on an error, so the end of the loop
    // alone does not prove that the list is complete.
    if (operationDB::ReadBrokeOff(q)) {
        // Part of the groups is never offered as all of them.
        PMGroup->DeleteAllRows();
        PMGroup->AddRow(QStringLiteral("設定しない"));
        PMGroup->setListIndex(0);
        return failureOf(q);
    }
    return QString();
}

QString EditKouzaWindow::SetTukaMenu()
{
    PMTuka->DeleteAllRows();
    PMTuka->setEnabled(false);
    if (!operationDB::VededDB.isOpen())
        return QString();
    QSqlQuery q(operationDB::VededDB);
    // IS NOT also keeps the rows whose Sakujo is NULL; a plain <> 1 would drop them.
    if (!q.exec(QStringLiteral("SELECT Tuka FROM TukaKanri WHERE Sakujo IS NOT 1 ORDER BY Junban;")))
        return failureOf(q);
    while (q.next())
        PMTuka->AddRow(q.value(0).toString());
    if (operationDB::ReadBrokeOff(q)) {
        PMTuka->DeleteAllRows();
        return failureOf(q);
    }
    // A lone currency is chosen outright. With several, no row is picked here, and PBOK_Action
    // falls back to currency 1 when the menu's text finds none.
    if (PMTuka->ListCount() == 1)
        PMTuka->setListIndex(0);
    return QString();
}

// ---- payment rule ----

QString EditKouzaWindow::SetHusaiSet()
{
    // Both menus are emptied together here and on a failed read, and filled together below. If
    // their rows ever got out of step, collectRule would save the ID of another account than the
    // one shown.
    PMSiharaiKouza->DeleteAllRows();
    PMKakusiKouza->DeleteAllRows();
    qint64 p = 0;
    if (intKouzaID > 0) {
        // A card that is gone has no rule ("0,0,0,0,0": switched off); one
        // whose rule cannot be read is not edited at all.
        const KanjoKamokuModule::Lookup rule = KanjoKamokuModule::LookupHusaiKessaiKouza(intKouzaID);
        if (rule.failed()) {
            PMSiharaiKouza->setEnabled(false);
            return rule.failureText();
        }
        const QStringList f = (rule.found() ? rule.name : QStringLiteral("0,0,0,0,0")).split(QLatin1Char(','));
        // The rule is five comma-separated numbers: account, closing day, closing shift, payment
        // day, payment shift. A missing field reads as 0. Take \"3,15,1,110,0\": account 3, day 15
        // on row 14, shift row 1, then 110 ticks the checkbox and leaves day 10 on row 9, and
        // shift row 0.
        const auto field = [&f](int i) { return i < f.size() ? TomekariApp::ValInt(f[i]) : 0; };
        p = field(0);
        if (p > 0) {
            CBSiharaiKouza->setChecked(true);
            const qint64 d = field(1);
            // The days 1 to 28 go to the rows 0 to 27. Anything else, such as the 32 that
            // collectRule writes for the month end, goes to row 28.
            PMSimebi->setListIndex(d >= 1 && d <= 28 ? int(d - 1) : 28);
            PMDonitiSime->setListIndex(int(field(2)));
            // The payment day carries a flag: 100 is added when the payment falls on the second
            // matching day after closing. 132 is therefore the month end with the flag, ticking
            // the box and leaving 32. The flag must come off before the day is turned into a row.
            qint64 k = field(3);
            CBSimebiTukiOkure->setChecked(k > 100);
            if (k > 100)
                k -= 100;
            if (k >= 1 && k <= 28)
                PMKessaibi->setListIndex(int(k - 1));
            else if (k == 32)
                PMKessaibi->setListIndex(28);
            PMDonitiKessai->setListIndex(int(field(4)));
        }
    }
    if (!operationDB::VededDB.isOpen()) {
        PMSiharaiKouza->setEnabled(false);
        return QString();
    }
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(QStringLiteral("SELECT SisanID, Kamoku FROM Sisan WHERE Sakujo IS NOT 1 ORDER BY Junban;"))) {
        PMSiharaiKouza->setEnabled(false);
        return failureOf(q);
    }
    // One row goes to each menu per account, the name to the visible one and the ID to the hidden
    // one. The row just added is the last, so the count minus 1 selects it when its ID is the
    // rule's account.
    while (q.next()) {
        PMSiharaiKouza->AddRow(q.value(1).toString());
        PMKakusiKouza->AddRow(q.value(0).toString());
        if (q.value(0).toLongLong() == p)
            PMSiharaiKouza->setListIndex(PMSiharaiKouza->ListCount() - 1);
    }
    if (operationDB::ReadBrokeOff(q)) {
        PMSiharaiKouza->DeleteAllRows();
        PMKakusiKouza->DeleteAllRows();
        PMSiharaiKouza->setEnabled(false);
        return failureOf(q);
    }
    // Comes after the rule has been loaded, because ticking CBSiharaiKouza above has enabled this
    // menu; with no account to choose it is disabled again.
    if (PMSiharaiKouza->ListCount() == 0) {
        PMSiharaiKouza->setEnabled(false);
        return QString();
    }
    // Only a form without a paying account starts on the first row. When p names an account that
    // is not listed, the selection is not moved to row 0, which would put a different account in
    // its place.
    if (p < 1)
        PMSiharaiKouza->setListIndex(0);
    return QString();
}

void EditKouzaWindow::CBSiharaiKouza_Action()
{
    // Only the enabled state changes; the chosen rows stay as they are. collectRule therefore
    // looks at the checkbox and not at the menus to see whether a rule is set.
    const bool on = CBSiharaiKouza->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(PMSiharaiKouza), static_cast<QWidget *>(PMSimebi),
                       static_cast<QWidget *>(PMDonitiSime), static_cast<QWidget *>(PMKessaibi),
                       static_cast<QWidget *>(PMDonitiKessai), static_cast<QWidget *>(CBSimebiTukiOkure),
                       static_cast<QWidget *>(PBHelpSimebi)})
        w->setEnabled(on);
}

void EditKouzaWindow::PBHelpSimebi_Action()
{
    const QChar cr(13);
    EntryMsg(QStringLiteral("　通常は締め日の次にやってくる該当日が支払日になりますが、ここにチェックを入れると、") +
             QStringLiteral("締め日の次の次にやってくる該当日が支払日になります。") + cr +
             QStringLiteral("（例）設定：締め日 20日、支払日 15日") + cr +
             QStringLiteral("　　　3月20日締めの支払日は…") + cr +
             QStringLiteral("　　　・チェックなしの場合：4月15日") + cr +
             QStringLiteral("　　　・チェックありの場合：5月15日"));
}

// The inverse of the loading in SetHusaiSet. The five values follow the order of ruleColumns in
// PBOK_Action, where they are also passed one by one when a liability is added, so the order must
// change in all places at once. Without a rule, all five are -1.
std::array<qint64, 5> EditKouzaWindow::collectRule() const
{
    if (!CBSiharaiKouza->isChecked())
        return {-1, -1, -1, -1, -1};
    // Row 14 becomes day 15, and row 28, the month end, becomes 32. For the payment day the
    // checkbox adds 100, so row 9 with the tick is stored as 110.
    const auto day = [](int index) -> qint64 { return index < 28 ? index + 1 : 32; };
    const int pay = PMSiharaiKouza->ListIndex();
    return {pay >= 0 ? EntryWindows::IDAt(PMKakusiKouza, pay) : -1, day(PMSimebi->ListIndex()),
            PMDonitiSime->ListIndex(), day(PMKessaibi->ListIndex()) + (CBSimebiTukiOkure->isChecked() ? 100 : 0),
            PMDonitiKessai->ListIndex()};
}

// ---- checks and saving ----

QString EditKouzaWindow::formStart() const
{
    // No start date is written as eight zeros, which PrepareSyusei reads back as an unticked box.
    // opened_.start comes from this method too, so an untouched date compares equal on saving.
    if (!CBKaisibi->isChecked())
        return QStringLiteral("00000000");
    const QDate d = DTPKaisibi->date();
    return DateModule::Get8KetaFromDate(DateValue(d.year(), d.month(), d.day()));
}

bool EditKouzaWindow::BoolHissu() const
{
    // QLineEdit does not return its placeholder from text(), so an untouched field is caught by
    // the first test; the second refuses the cue phrase entered as a name.
    return !TFKouzamei->text().isEmpty() && TFKouzamei->text() != kCue;
}

void EditKouzaWindow::SetOKBtnEnable()
{
    // unreadable_ is part of the test because this runs on every change of the name, and the name
    // alone would enable the button again after a failed opening.
    PBOK->setEnabled(!unreadable_ && BoolHissu());
}

void EditKouzaWindow::CBKaisibi_Action()
{
    DTPKaisibi->setEnabled(CBKaisibi->isChecked());
}

void EditKouzaWindow::PBOK_Action()
{
    // All checks below return before anything is written and leave the form open as typed. The
    // order decides which message appears when several things are wrong: apostrophe, balance,
    // range, then the missing name.
    if (unreadable_)
        return;
    const QString name = TFKouzamei->text();
    // The position serves to select the offending character, so that the next key replaces it: in
    // \"A'B\" the selection starts at 1 and covers one character. With several, each try points at
    // the first one left.
    const int apostrophe = int(name.indexOf(QLatin1Char('\'')));
    if (apostrophe >= 0) {
        EntryMsg(QStringLiteral("「'」は使用できません。「'」を削除して、再度お試しください。"));
        TFKouzamei->setFocus();
        TFKouzamei->setSelection(apostrophe, 1);
        return;
    }
    // An empty balance saves 0. With App.Gaika on, a value in HojoEditField alone is enough to be
    // read; with it off that field is hidden, so it is neither tested nor passed on.
    qint64 balance = 0;
    if (!TFKaisiZandaka->text().isEmpty() || (App.Gaika && !HojoEditField->text().isEmpty())) {
        // A balance the mode cannot hold as typed is refused, never cut.
        const TypedKingaku::Read typed =
            TypedKingaku::ReadKingaku(TFKaisiZandaka->text(), App.Gaika ? HojoEditField->text() : QString(), App.Gaika);
        if (!typed.amount) {
            EntryMsg(typed.refusal);
            TFKaisiZandaka->setFocus();
            return;
        }
        balance = *typed.amount;
    }
    if (!TomekariApp::KingakuHaniNai(balance)) {
        EntryMsg(App.KingakuHanigaiMessage());
        TFKaisiZandaka->setFocus();
        return;
    }
    // The checkbox says shown while the stored flag says hidden, hence the reversal. The value is
    // used by a modify only.
    const qint64 hidden = CBHyoji->isChecked() ? 0 : 1;
    const QString start = formStart();
    if (!BoolHissu()) {
        EntryMsg(QStringLiteral("入力されていない必須項目があります。"));
        return;
    }
    // A save that failed (not a name already taken, not a row that is gone:
    // those are said by the save as answers) is said once, as the failure of
    // the command given here.
    const auto saveFailed = [this](const QString &reason) {
        HanyoMessageModule::CommandFailed(
            (intKanjo == 1 ? QStringLiteral("資産口座を") : QStringLiteral("負債口座を")) +
                (intKouzaID > 0 ? QStringLiteral("修正できませんでした。") : QStringLiteral("追加できませんでした。")),
            reason);
    };
    // No currency chosen (or one that is gone) saves the book's first; one
    // that cannot be read saves nothing.
    const KanjoKamokuModule::Lookup tukaRead = KanjoKamokuModule::LookupTukaID(PMTuka->Text());
    if (tukaRead.failed()) {
        saveFailed(tukaRead.failureText());
        return;
    }
    qint64 tuka = tukaRead.found() ? tukaRead.number : 0;
    if (tuka == 0)
        tuka = 1;

    const auto refresh = [this] {
        // Calling an empty std::function throws, so an unset callback is passed over. The main
        // window is brought up to date in either case.
        if (ReloadKouzaList)
            ReloadKouzaList(intKanjo);
        EntryWindows::mainWindow().SizeAnbun();
        EntryWindows::mainWindow().CalkZandaka();
    };
    // Adding leaves the dialog open for the next account. Clearing the name fires textChanged and
    // disables OK, so a second click cannot add the same account twice.
    const auto clearForNext = [this] {
        TFKouzamei->clear();
        TFKaisiZandaka->clear();
        HojoEditField->clear();
    };

    QString failure;
    // The save runs as the argument of this lambda, so failure is already filled when the body
    // tests it. A refusal with an empty failure passes without a second message, and the result
    // goes back to the caller.
    const auto stored = [&](bool ok) {
        if (!ok && !failure.isEmpty())
            saveFailed(failure);
        return ok;
    };
    // A modify writes what the user changed, to the account as listed; one
    // gone or changed elsewhere is said, and the list shows it as it stands.
    const auto modified = [&](qint64 storedBalance, const std::array<qint64, 5> &rule) {
        // Each entry pairs the value at opening with the one to store. opened_.tuka is the menu's
        // text and not an ID, so the old ID is made up: with tuka 3 and the text unchanged, old
        // and new are both 3; with another text the old value is an invalid QVariant and differs.
        QList<KanjoKamokuModule::Edited> fields{
            {QStringLiteral("Kamoku"), opened_.name, name, true},
            {QStringLiteral("KaisiZandaka"), opened_.balance, storedBalance, true, opened_.heldBalance},
            KanjoKamokuModule::HiddenFlagEdited(opened_.hidden, hidden, opened_.heldHidden),
            {QStringLiteral("KaisiHiduke"), opened_.start, start, false},
            // An unchanged currency is not written.
            {QStringLiteral("TukaID"), PMTuka->Text() == opened_.tuka ? QVariant(tuka) : QVariant(), tuka, false}};
        static const char *const ruleColumns[] = {"KessaiKouzaID", "HyojunSimeBi", "HyojunSimeDoniti", "HyojunKessaiBi",
                                                  "HyojunKessaiDoniti"};
        // Only a liability has payment columns. For an asset the rule arrives as five zeros, which
        // must not get into the fields.
        if (intKanjo == 2)
            for (int i = 0; i < 5; ++i)
                fields.append({QString::fromLatin1(ruleColumns[i]), opened_.rule[i], rule[i], false});
        // Three outcomes: stored closes with Accepted, gone closes with Rejected, and any other
        // failure leaves the dialog open for another try. stored() is evaluated first, which is
        // what sets gone for the second test. refresh() comes before finish(), as the dialog may
        // be deleted after that.
        bool gone = false;
        if (stored(
                KanjoKamokuModule::SyuseiKamokuAsListed(intKanjo, intKouzaID, opened_.name, fields, &failure, &gone)) ||
            gone) {
            refresh();
            finish(gone ? Rejected : Accepted);
        }
    };
    if (intKanjo == 1) {
        if (intKouzaID > 0) {
            modified(balance, {});
        } else {
            // A result above 0 means the account was added. Otherwise the form keeps its entries,
            // so the user can correct them and press OK again.
            if (!stored(KanjoKamokuModule::TuikaSisanKamoku(name, 0, tuka, balance, start, &failure) > 0))
                return;
            clearForNext();
            CBKaisibi->setChecked(false);
            TFKouzamei->setFocus();
            refresh();
        }
    } else if (intKanjo == 2) {
        const std::array<qint64, 5> r = collectRule();
        if (intKouzaID > 0) {
            // A liability is typed as a positive amount and saved negated, both here and when
            // adding: 50000 owed is stored as -50000. PrepareSyusei expects the positive figure
            // and negates it for opened_.
            modified(-balance, r);
        } else {
            if (!stored(KanjoKamokuModule::TuikaHusaiKamoku(name, 0, tuka, -balance, start, r[0], r[1], r[2], r[3],
                                                            r[4], &failure) > 0))
                return;
            clearForNext();
            // Puts the days back to 1 and the shifts to no change for the next liability. Row 0
            // exists in these menus since build(), whereas the account list below may be empty and
            // is tested first.
            for (Kit::PopupMenu *p : {PMKessaibi, PMDonitiKessai, PMSimebi, PMDonitiSime})
                p->setListIndex(0);
            if (PMSiharaiKouza->ListCount() > 0)
                PMSiharaiKouza->setListIndex(0);
            CBKaisibi->setChecked(false);
            TFKouzamei->setFocus();
            refresh();
        }
    }
}

void EditKouzaWindow::PBCancel_Action()
{
    finish(Rejected);
}

// ---- focus codes and the Edit menu ----

bool EditKouzaWindow::eventFilter(QObject *o, QEvent *e)
{
    // Records which field has the focus in App.whfocus, 90 for the name and 91 for the balance,
    // for the two menu methods below. Qt sends the old field's FocusOut before the new one's
    // FocusIn, so going from name to balance runs 90, -1, 91. HojoEditField has no code of its
    // own. The event is passed on, not consumed.
    if (e->type() == QEvent::FocusIn) {
        if (o == TFKouzamei)
            App.whfocus = 90;
        else if (o == TFKaisiZandaka)
            App.whfocus = 91;
    } else if (e->type() == QEvent::FocusOut) {
        if (o == TFKouzamei || o == TFKaisiZandaka || o == HojoEditField)
            App.whfocus = -1;
    }
    return QDialog::eventFilter(o, e);
}

void EditKouzaWindow::Event_EnableMenuItems(EntryWindows::MenuStates &m) const
{
    // Any code other than 90 or 91 belongs to none of these fields, and m is then left untouched.
    // Copying also needs a selection, selecting all does not.
    const QLineEdit *f = App.whfocus == 90 ? TFKouzamei : App.whfocus == 91 ? TFKaisiZandaka : nullptr;
    if (!f)
        return;
    m.EditSelAll = true;
    if (!f->selectedText().isEmpty())
        m.EditSpecialCopy = true;
}

bool EditKouzaWindow::_EditSpecialCopy_Action()
{
    // Finds the field and tests the selection again, because the command can arrive after the menu
    // state was worked out. It returns true even when there was nothing to copy.
    const QLineEdit *f = App.whfocus == 90 ? TFKouzamei : App.whfocus == 91 ? TFKaisiZandaka : nullptr;
    if (f && !f->selectedText().isEmpty())
        Platform::setClipboardText(f->selectedText());
    return true;
}
