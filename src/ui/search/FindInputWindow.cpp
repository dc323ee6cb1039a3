// The search window's behaviour: the enabling rules, the form turned into
// the search request, the item and account popups, the remembered form and
// the window's life in the Window menu.
#include "ui/search/FindInputWindow.h"
#include "ui/search/FindResultRequest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/FindRun.h"
#include "core/TypedKingaku.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/WindowModule.h"
#include "ui/entry/EntryCommon.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindEngine.h"

namespace {

QPointer<FindInputWindow> &instanceSlot()
{
    // Being a QPointer, the slot turns null by itself when the window is destroyed, so current()
    // never hands out a pointer to a deleted window.
    static QPointer<FindInputWindow> w;
    return w;
}

// Full-width digits as ASCII ones.
QString asciiDigits(QString s)
{
    // The full-width digits lie in one run from U+FF10 to U+FF19, so the distance from its start
    // is the digit's value: "２" is U+FF12 and becomes "2". Other characters stay as they are.
    for (QChar &c : s)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    return s;
}

// The whole number the text begins with; 0 when it begins with none.
qint64 leadingNumber(const QString &s)
{
    // "12abc" gives 12, "-5" gives -5 and "abc" gives 0. The test against 128 is needed because
    // isDigit also accepts full-width digits, which would add wrong values; callers that expect
    // such digits pass the text through asciiDigits first.
    qint64 n = 0;
    int i = 0;
    bool minus = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        minus = s[i] == u'-';
        ++i;
    }
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i)
        n = n * 10 + (s[i].unicode() - u'0');
    return minus ? -n : n;
}

// A popup of two classes: the first class's rows up to lastOfFirst, then a
// separator and the second class's rows; the hidden twin holds the IDs.
struct TwoClassPopup {
    // Both menus must have the same rows in the same order, separators included, because a row
    // number of one is used to read the other.
    Kit::PopupMenu *shown;
    const Kit::PopupMenu *twin;
    // This is a row index, not a count. With three rows in the first class it is 2, the separator
    // is row 3 and the second class starts at row 4. classOf puts the separator in the second
    // class, so callers test IsSeparator first.
    qint64 lastOfFirst;
    qint64 first, second;
    qint64 classOf(int row) const { return row <= lastOfFirst ? first : second; }
};

// What the memory keeps of the chosen row: its class and ID; -1 for none.
qint64 rememberRow(const TwoClassPopup &p)
{
    const int i = p.shown->ListIndex();
    if (i < 0 || p.shown->IsSeparator(i))
        return -1;
    // The class is stored with the ID because the rows come from two tables, and the ID alone
    // would not say which one is meant. A twin row that holds no number is remembered as no
    // choice.
    bool ok = false;
    const qint64 id = p.twin->List(i).toLongLong(&ok);
    return ok ? FindModule::RememberChoice(p.classOf(i), id) : -1;
}

// Selects the remembered row: the row of the remembered class and ID, or
// none when the chart no longer lists it. A row position kept by an earlier
// version is applied as such; one past the end or on a separator selects
// none.
void selectRemembered(const TwoClassPopup &p, qint64 stored)
{
    qint64 kanjo = 0, id = 0;
    if (FindModule::RememberedChoice(stored, kanjo, id)) {
        int found = -1;
        for (int i = 0; i < p.shown->ListCount() && found < 0; ++i) {
            bool ok = false;
            // The closing test of ok matters: text that is no number converts to 0 and would
            // otherwise match a remembered ID of 0.
            if (!p.shown->IsSeparator(i) && p.classOf(i) == kanjo && p.twin->List(i).toLongLong(&ok) == id && ok)
                found = i;
        }
        p.shown->setListIndex(found);
        return;
    }
    if (stored < 0 || stored >= p.shown->ListCount() || p.shown->IsSeparator(int(stored)))
        p.shown->setListIndex(-1);
    else
        p.shown->setListIndex(int(stored));
}

// The amount typed in an amount bound's fields, sign kept, read as every
// amount field is: a fraction the mode cannot hold is refused, not cut.
TypedKingaku::Read typedBound(const QLineEdit *gaku, const QLineEdit *hojo)
{
    // With the sub-unit mode off, the second field is hidden and passed as empty, so text left in
    // it cannot change the amount.
    return TypedKingaku::ReadKingaku(gaku->text(), App.Gaika ? hojo->text() : QString(), App.Gaika);
}

// The remembered bounds a switch of the sub-unit mode had to give up, in the
// form they were remembered in, for the box of the window's next opening on
// the same book.
struct GivenUp {
    QString book;
    QStringList bounds;
};
GivenUp &boundsGivenUp()
{
    // The record has to outlive the window, because entries are added while no search window is
    // open; Event_Open empties it.
    static GivenUp g;
    return g;
}

} // namespace

FindInputWindow::FindInputWindow()
{
    setObjectName(QStringLiteral("FindInputWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    setCentralWidget(content_);
    setWindowTitle(QStringLiteral("検索"));
    setContentSize(329, 327);
    // The controls must exist before WireHandlers runs: it connects them by pointer and collects
    // the line edits with findChildren, so a field created later would get neither the Return key
    // handling nor the event filter that tracks the focus.
    CreateControls();
    WireHandlers();
    // Open across a switch of the sub-unit mode, each bound takes the new
    // form with what was typed in it; a bound the new mode cannot hold stays
    // as typed and 検索 refuses it with why, never searching from its whole
    // part.
    for (const auto &[gaku, hojo] : {std::pair{Gaku1EditField, Hojo1EditField}, {Gaku2EditField, Hojo2EditField}})
        EntryWindows::FollowGaikaSwitch(this, gaku, hojo, [this] {
            layOutBounds();
            CBCheck();
        });
    EntryWindows::FollowTukaTanni(this, TanniST1);
    EntryWindows::FollowTukaTanni(this, TanniST2);
    instanceSlot() = this;
    Event_Open();
}

FindInputWindow::~FindInputWindow()
{
    // A closed window is deleted later, by which time openIn may have put its successor in the
    // slot. The comparison keeps the old window's destructor from clearing the new one's entry.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

FindInputWindow *FindInputWindow::current()
{
    return instanceSlot().data();
}

namespace {

FindInputWindow *openIn(FindInputWindow::Mode m, void (FindInputWindow::*setMode)(FindInputWindow::Mode))
{
    // The old window is closed before the new one is built. Closing it stores its form and
    // position, and the new window's Event_Open reads them back, so what was typed carries over;
    // in the other order the new window would show older values.
    if (FindInputWindow *old = FindInputWindow::current()) {
        old->close();
        instanceSlot() = nullptr;
    }
    // The constructor already restores the remembered form, including its diary or transaction
    // choice; the mode asked for is applied afterwards and so has the last word.
    auto *w = new FindInputWindow();
    (w->*setMode)(m);
    Kit::windows().bringToFront(w);
    if (m == FindInputWindow::Mode::Nikki)
        w->TFNikkiKensaku->setFocus();
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

} // namespace

FindInputWindow *FindInputWindow::OpenKensaku()
{
    return openIn(Mode::Veded, &FindInputWindow::setMode);
}

FindInputWindow *FindInputWindow::OpenNikkiKensaku()
{
    return openIn(Mode::Nikki, &FindInputWindow::setMode);
}

void FindInputWindow::WireHandlers()
{
    // clicked is not emitted by setChecked, so restoring the form does not run the rules through
    // these boxes. That is why Event_Open calls CBCheck once the form is filled.
    for (QCheckBox *b : {ItemCB, GakuCheckBox, AllSameCB, ContentCB, kouzaCheckBox, FromToCheckBox})
        connect(b, &QCheckBox::clicked, this, [this] { CBCheck(); });
    connect(RBNikki, &QRadioButton::toggled, this, [this] { CBCheck(); });
    connect(RBVeded, &QRadioButton::toggled, this, [this] { CBCheck(); });
    connect(CBKumiawasu, &QCheckBox::toggled, this, [this] {
        GBVeded->setEnabled(CBKumiawasu->isChecked());
        CBCheck();
    });
    // The period fields rerun the rules too: a period typed after ticking its
    // box enables the search button at once.
    for (QLineEdit *f : {Gaku1EditField, Gaku2EditField, Hojo1EditField, Hojo2EditField, ContentEditField,
                         TFNikkiKensaku, hajimeNen, hajimeTuki, hajimeniti, owariNen, owariTuki, owariniti})
        connect(f, &QLineEdit::textChanged, this, [this] { CBCheck(); });
    for (QLineEdit *f : {ContentEditField, TFNikkiKensaku})
        connect(f, &QLineEdit::selectionChanged, this, [this] { CBCheck(); });
    // Choosing an account writes the whole form into the search request at once, not only when the
    // search button is pressed.
    KouzaPopupMenu->onChange = [this] {
        if (KouzaPopupMenu->isEnabled() && KouzaPopupMenu->ListIndex() >= 0)
            SetToFindProperty();
        CBCheck();
    };
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtn_Action(); });
    // Return in any field presses the window's default button.
    for (QLineEdit *f : findChildren<QLineEdit *>()) {
        connect(f, &QLineEdit::returnPressed, this, [this] {
            if (FindBtn->isEnabled())
                FindBtn->click();
        });
        f->installEventFilter(this);
    }
}

// Maps the codes kept in App.whfocus back to fields. Any other code, -1 for no field included,
// gives null, so callers test the pointer before using it.
QLineEdit *FindInputWindow::FocusField(qint64 code) const
{
    switch (code) {
    case 46:
        return ContentEditField;
    case 47:
        return Gaku1EditField;
    case 48:
        return Gaku2EditField;
    case 72:
        return hajimeNen;
    case 73:
        return hajimeTuki;
    case 74:
        return owariNen;
    case 75:
        return owariTuki;
    case 76:
        return hajimeniti;
    case 77:
        return owariniti;
    case 78:
        return TFNikkiKensaku;
    default:
        return nullptr;
    }
}

bool FindInputWindow::eventFilter(QObject *o, QEvent *e)
{
    // The filter only observes: each path hands the event on to QMainWindow, so the fields keep
    // their normal focus behaviour.
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return QMainWindow::eventFilter(o, e);
    // A sub-unit field reports the code of the amount field it belongs to. The six date fields are
    // found through FocusField, which keeps their codes in one place.
    qint64 code = -1;
    if (o == ContentEditField)
        code = 46;
    else if (o == Gaku1EditField || o == Hojo1EditField)
        code = 47;
    else if (o == Gaku2EditField || o == Hojo2EditField)
        code = 48;
    else if (o == TFNikkiKensaku)
        code = 78;
    else
        for (qint64 c = 72; c <= 77; ++c)
            if (o == FocusField(c))
                code = c;
    if (code < 0)
        return QMainWindow::eventFilter(o, e);
    const bool rules = code == 46 || code == 78;
    if (e->type() == QEvent::FocusIn) {
        if (rules)
            CBCheck();
        App.whfocus = code;
    } else {
        if (rules)
            CBCheck();
        // The code is cleared only while it is still this field's own, so one that has been set
        // elsewhere in the meantime survives.
        if (App.whfocus == code)
            App.whfocus = -1;
    }
    return QMainWindow::eventFilter(o, e);
}

// Decides which groups and fields are enabled and whether the search button is. It reads only the
// present state of the controls, so it can be called after any change and in any order.
void FindInputWindow::CBCheck()
{
    bool f = false;
    if (RBNikki->isChecked()) {
        GBNikki->setEnabled(true);
        GBVeded->setEnabled(CBKumiawasu->isChecked());
        // A diary search alone needs no condition, not even a word: an empty one lists every day
        // that has a text.
        f = true;
    }
    if (RBVeded->isChecked() || CBKumiawasu->isChecked()) {
        GBNikki->setEnabled(RBNikki->isChecked());
        GBVeded->setEnabled(true);
        // Once transaction criteria take part, the permission given for the diary is withdrawn,
        // and at least one box below must be ticked with something filled in. A combined search
        // with nothing ticked therefore cannot be started.
        f = false;

        bool on = ContentCB->isChecked();
        ContentEditField->setEnabled(on);
        AllSameCB->setEnabled(on);
        if (on && ContentEditField->isEnabled() && !ContentEditField->text().isEmpty())
            f = true;

        on = ItemCB->isChecked();
        ItemPopupMenu->setEnabled(on);
        if (on && ItemPopupMenu->ListIndex() >= 0)
            f = true;

        on = FromToCheckBox->isChecked();
        // The numbers are added up merely to see whether any part of either date was typed. A lone
        // month 4 gives 4 and is enough; fields holding only zeros or letters give 0.
        qint64 sum = 0;
        for (QLineEdit *d : {hajimeNen, hajimeTuki, hajimeniti, owariNen, owariTuki, owariniti}) {
            d->setEnabled(on);
            sum += leadingNumber(asciiDigits(d->text()));
        }
        if (on && sum > 0)
            f = true;

        on = kouzaCheckBox->isChecked();
        KouzaPopupMenu->setEnabled(on);
        if (on && KouzaPopupMenu->ListIndex() >= 0)
            f = true;

        on = GakuCheckBox->isChecked();
        for (QLineEdit *a : {Gaku1EditField, Gaku2EditField, Hojo1EditField, Hojo2EditField})
            a->setEnabled(on);
        // The sub-unit fields count only in the sub-unit mode; otherwise they are hidden, and
        // leftover text in them must not enable the search.
        if (on && (!(Gaku1EditField->text() + Gaku2EditField->text()).isEmpty() ||
                   (App.Gaika && !(Hojo1EditField->text() + Hojo2EditField->text()).isEmpty())))
            f = true;
    }
    // The box appears when the rules run with Shift held down, and nothing in this function hides
    // it again.
    if (Platform::isShiftDown())
        CBBikouNissu->show();
    FindBtn->setEnabled(f);
}

void FindInputWindow::FindBtn_Action()
{
    // An amount bound the mode cannot hold, or beyond the book's range, is
    // refused before searching.
    if (GakuCheckBox->isChecked() && (RBVeded->isChecked() || CBKumiawasu->isChecked())) {
        for (const auto &[gaku, hojo] : {std::pair{Gaku1EditField, Hojo1EditField}, {Gaku2EditField, Hojo2EditField}}) {
            const TypedKingaku::Read typed = typedBound(gaku, hojo);
            // Two different refusals meet here: no amount could be read, which brings its own
            // wording, or the amount was read but is out of range. The first bound refused gets
            // the focus and ends the action before the request is changed.
            if (!typed.amount || !TomekariApp::KingakuHaniNai(*typed.amount)) {
                HanyoMessageModule::MsgHanyoBox(typed.amount ? App.KingakuHanigaiMessage() : typed.refusal, QString(),
                                                QString(), 440, 204);
                gaku->setFocus();
                return;
            }
        }
    }
    // The front window is noted so that the end of this method can tell whether the search brought
    // another one forward. If it failed, the front window is the same and nothing is moved.
    QWidget *before = Kit::windows().front();
    if (RBVeded->isChecked()) {
        // Draws the window immediately, since the search that follows keeps the event loop
        // waiting.
        repaint();
        SetToFindProperty();
        FindModule::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
    } else {
        if (CBKumiawasu->isChecked())
            SetToFindProperty();
        FindModule::DoFindFromDiary(TFNikkiKensaku->text(), CBKumiawasu->isChecked());
    }
    // The results open beside the conditions, so that the search can be
    // changed and run again with its hits in sight.
    if (QWidget *results = Kit::windows().front(); results && results != before && results != this)
        Kit::placeBeside(results, this);
}

void FindInputWindow::SetToFindProperty()
{
    using namespace FindModule;
    // Everything is reset first because the code below sets most values only for ticked boxes;
    // criteria of the previous search would otherwise stay in force.
    ResetFindProperties();
    BoolFindContent = ContentCB->isChecked();
    BoolNaiyoAllSame = AllSameCB->isChecked();
    strFindContent = ContentEditField->text();
    if (ItemCB->isChecked()) {
        const int i = ItemPopupMenu->ListIndex();
        BoolFindKasiKariRyouhou = true;
        // NumsOfSyueki is the index of the last income row, hence the <=. With three income items
        // it is 2, so row 2 is class 3 and row 4, the first after the separator, is class 4. The
        // ID comes from the hidden twin, as the visible row holds only the name.
        intFindKasiKariPLKanjo = i <= NumsOfSyueki ? 3 : 4;
        intFindKasiKariPLKamoku = leadingNumber(PMenuKakusiHimoku->List(i));
    }
    if (kouzaCheckBox->isChecked()) {
        const int j = KouzaPopupMenu->ListIndex();
        BoolFindKasiKariRyouhou = true;
        // The same division for accounts: rows up to NumsOfSisan are assets (1), those after the
        // separator liabilities (2).
        intFindKasiKariBSKanjo = j <= NumsOfSisan ? 1 : 2;
        intFindKasiKariBSKamoku = leadingNumber(PMenuKakusiKouza->List(j));
    }
    if (FromToCheckBox->isChecked()) {
        // One part of the date is enough to switch the bound on; Totonoeru8keta completes the
        // others.
        if (!(hajimeNen->text() + hajimeTuki->text() + hajimeniti->text()).isEmpty()) {
            strFindKikanKaisi = Totonoeru8keta(hajimeNen->text(), hajimeTuki->text(), hajimeniti->text(), true);
            BoolFindKikanKaisi = true;
        }
        if (!(owariNen->text() + owariTuki->text() + owariniti->text()).isEmpty()) {
            strFindKikanSyuryo = Totonoeru8keta(owariNen->text(), owariTuki->text(), owariniti->text(), false);
            BoolFindKikanSyuryo = true;
        }
    }
    if (GakuCheckBox->isChecked()) {
        auto bound = [](QLineEdit *gaku, QLineEdit *hojo, bool &on, qint64 &value) {
            // Searched only once FindBtn_Action has taken the bound.
            const std::optional<qint64> typed = typedBound(gaku, hojo).amount;
            // An empty field leaves its bound off rather than searching from or up to 0.
            if (typed && (!gaku->text().isEmpty() || (App.Gaika && !hojo->text().isEmpty()))) {
                on = true;
                // The sign counts only in the sub-unit mode; without it, -500 is searched for as
                // 500.
                value = App.Gaika ? *typed : qAbs(*typed);
            }
        };
        bound(Gaku1EditField, Hojo1EditField, BoolFindGakuKagen, intFindKagenGaku);
        bound(Gaku2EditField, Hojo2EditField, BoolFindGakuJogen, intFindJogenGaku);
        // Bounds typed the wrong way round are exchanged: 5000 and 1000 search from 1000 to 5000.
        // Both must be set, since a bound that is off has no value to compare.
        if (BoolFindGakuKagen && BoolFindGakuJogen && intFindJogenGaku < intFindKagenGaku)
            std::swap(intFindKagenGaku, intFindJogenGaku);
    }
    BoolBikouNissu = CBBikouNissu->isChecked();
}

// Completes a partly typed date to the widest period it can mean and returns it as yyyymmdd. The
// year 2024 alone becomes 20240101 as a start and 20241231 as an end. A missing year becomes 1 or
// 9999.
QString FindInputWindow::Totonoeru8keta(const QString &nen, const QString &tuki, const QString &niti, bool start)
{
    // Full-width digits are read as digits, so a year typed "２０２３" is
    // not silently dropped.
    qint64 y = leadingNumber(asciiDigits(nen).right(4));
    qint64 m = leadingNumber(asciiDigits(tuki).right(2));
    const qint64 d = leadingNumber(asciiDigits(niti).right(2));
    if (y == 0)
        y = start ? 1 : 9999;
    if (m == 0)
        m = start ? 1 : 12;
    DateValue date(y, m, 1);
    // Without a day, an end date is day 0 of the following month, which DateValue has to roll back
    // to the last day of the month wanted: 2024 and 2 give day 0 of March, that is 20240229. A
    // start date keeps the first day set above.
    if (d != 0)
        date = DateValue(y, m, d);
    else if (!start)
        date = DateValue(y, m + 1, 0);
    return DateModule::Get8KetaFromDate(date);
}

// Refills both popups and their hidden twins, and sets the two boundary indexes by which a row's
// class is told. Must run before a remembered choice is selected, as that looks through these
// rows. With no book open the menus stay empty.
void FindInputWindow::MakeHimokuKouzaPopupMenu()
{
    KouzaPopupMenu->DeleteAllRows();
    PMenuKakusiKouza->DeleteAllRows();
    ItemPopupMenu->DeleteAllRows();
    PMenuKakusiHimoku->DeleteAllRows();
    if (!operationDB::VededDB.isOpen())
        return;

    // Every named row of the table, hidden ones marked; returns the count.
    auto fill = [](const QString &table, const QString &idColumn, Kit::PopupMenu *shown, Kit::PopupMenu *twin) {
        QSqlQuery q(operationDB::VededDB);
        int added = 0;
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Junban;").arg(table)))
            return -1;
        bool any = false;
        // The popup may already hold the first class and a separator; if reading breaks off, only
        // rows beyond this count are taken back.
        const int before = shown->ListCount();
        while (q.next()) {
            any = true;
            const QString name = q.value(QStringLiteral("Kamoku")).toString();
            if (name.isEmpty())
                continue;
            // Hidden items are offered too, with a mark, so that their entries can still be
            // searched for.
            const bool hidden = q.value(QStringLiteral("Sakujo")).toString() == QStringLiteral("1");
            // The popup shows "&" as typed without doubling it.
            shown->AddRow(hidden ? name + QStringLiteral("（非表示）") : name);
            twin->AddRow(q.value(idColumn).toString());
            ++added;
        }
        if (!operationDB::ReadToEnd(q)) {
            // Part of a class is never offered as the class: as when the
            // statement fails, the class is left out.
            while (shown->ListCount() > before) {
                shown->RemoveRow(shown->ListCount() - 1);
                twin->RemoveRow(twin->ListCount() - 1);
            }
            return -1;
        }
        // A table without rows gives -1, as a failure does, while one whose rows are all unnamed
        // gives 0. In that case the boundary index becomes -1 and every row counts as the second
        // class.
        return any ? added : -1;
    };
    const int assets = fill(QStringLiteral("Sisan"), QStringLiteral("SisanID"), KouzaPopupMenu, PMenuKakusiKouza);
    if (assets >= 0) {
        // From count to index of the last row: four assets give 3, and the separator added next is
        // row 4.
        NumsOfSisan = assets - 1;
        KouzaPopupMenu->AddSeparator();
        PMenuKakusiKouza->AddSeparator();
    }
    fill(QStringLiteral("Husai"), QStringLiteral("HusaiID"), KouzaPopupMenu, PMenuKakusiKouza);
    const int income = fill(QStringLiteral("Syueki"), QStringLiteral("SyuekiID"), ItemPopupMenu, PMenuKakusiHimoku);
    if (income >= 0)
        NumsOfSyueki = income - 1;
    ItemPopupMenu->AddSeparator();
    PMenuKakusiHimoku->AddSeparator();
    fill(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"), ItemPopupMenu, PMenuKakusiHimoku);
    App.SelRadioShiShutu = true;
}

// Stores the form for the next opening. Unlike SetToFindProperty it also keeps what stands in the
// fields of unticked boxes, so that ticking a box later brings its old value back.
void FindInputWindow::SetToFWinProperty()
{
    using namespace FindModule;
    BoolFWinContent = ContentCB->isChecked();
    strFwinContent = ContentEditField->text();
    BoolFWinAllSame = AllSameCB->isChecked();
    BoolFWinHimoku = ItemCB->isChecked();
    intFWinHimoku = rememberRow({ItemPopupMenu, PMenuKakusiHimoku, NumsOfSyueki, 3, 4});
    BoolFWinGaku = GakuCheckBox->isChecked();
    // A bound the mode cannot hold is not remembered as another number: the
    // one remembered before stays.
    if (const std::optional<qint64> lo = typedBound(Gaku1EditField, Hojo1EditField).amount)
        intFwinGakuKagen = *lo;
    if (const std::optional<qint64> hi = typedBound(Gaku2EditField, Hojo2EditField).amount)
        intFwinGakuJogen = *hi;
    BoolFWinKouza = kouzaCheckBox->isChecked();
    intFWinKouza = rememberRow({KouzaPopupMenu, PMenuKakusiKouza, NumsOfSisan, 1, 2});
    BoolFWinKikan = FromToCheckBox->isChecked();
    auto code = [](QLineEdit *y, QLineEdit *m, QLineEdit *d) {
        // A negative number is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned value.
        auto n = [](QLineEdit *f) { return quint64(qMax<qint64>(0, App.ToHankaku(f->text()))); };
        // Blank parts are stored as zeros: 2024, 4 and no day become 20240400. This is a record of
        // the fields and not necessarily a real date; the period lambda of SetFwinPropertyToWIndow
        // turns the zeros back into blanks.
        return App.zerozerozeroSet(n(y)).right(4) + App.zeroSet(n(m)).right(2) + App.zeroSet(n(d)).right(2);
    };
    strFWinKikanKaisi = code(hajimeNen, hajimeTuki, hajimeniti);
    strFWinKikanSyuryo = code(owariNen, owariTuki, owariniti);
    strFWinNikkiWord = TFNikkiKensaku->text();
    BoolFWinKumiawase = CBKumiawasu->isChecked();
    BoolFWinRBNikki = RBNikki->isChecked();
    BoolBikouNissu = CBBikouNissu->isChecked();
}

void FindInputWindow::SetFwinPropertyToWIndow()
{
    using namespace FindModule;
    ContentCB->setChecked(BoolFWinContent);
    ContentEditField->setText(strFwinContent);
    AllSameCB->setChecked(BoolFWinAllSame);
    ItemCB->setChecked(BoolFWinHimoku);
    selectRemembered({ItemPopupMenu, PMenuKakusiHimoku, NumsOfSyueki, 3, 4}, intFWinHimoku);
    GakuCheckBox->setChecked(BoolFWinGaku);
    qint64 lo = intFwinGakuKagen, hi = intFwinGakuJogen;
    if (lo > 0 && hi > 0 && lo > hi)
        std::swap(lo, hi);
    auto show = [](qint64 v, QLineEdit *gaku, QLineEdit *hojo) {
        // Zero or less stands for no bound, so the fields are left empty instead of showing 0.
        if (v <= 0)
            return;
        if (!App.Gaika) {
            gaku->setText(QString::number(v));
            return;
        }
        // The amount is held in sub-units, whose last two digits go to the second field: 12345
        // shows as 123 and 45, 50 as 50 in the second field alone, and 5 as 05 there.
        const QString s = QString::number(v);
        if (s.size() > 2)
            gaku->setText(s.left(s.size() - 2));
        hojo->setText(s.size() == 1 ? QStringLiteral("0") + s : s.right(2));
    };
    show(lo, Gaku1EditField, Hojo1EditField);
    show(hi, Gaku2EditField, Hojo2EditField);
    kouzaCheckBox->setChecked(BoolFWinKouza);
    selectRemembered({KouzaPopupMenu, PMenuKakusiKouza, NumsOfSisan, 1, 2}, intFWinKouza);
    FromToCheckBox->setChecked(BoolFWinKikan);
    auto period = [](const QString &code, QLineEdit *y, QLineEdit *m, QLineEdit *d) {
        // Padding makes a short or empty code eight digits long, so that each part can be cut out;
        // parts that come out as 0 leave their field untouched.
        const QString c = code.leftJustified(8, u'0');
        const std::array<std::pair<QString, QLineEdit *>, 3> parts{
            {{c.mid(0, 4), y}, {c.mid(4, 2), m}, {c.mid(6, 2), d}}};
        for (const auto &[text, f] : parts)
            if (const qint64 n = leadingNumber(text); n > 0)
                f->setText(QString::number(n));
    };
    period(strFWinKikanKaisi, hajimeNen, hajimeTuki, hajimeniti);
    period(strFWinKikanSyuryo, owariNen, owariTuki, owariniti);
    TFNikkiKensaku->setText(strFWinNikkiWord);
    CBKumiawasu->setChecked(BoolFWinKumiawase);
    RBVeded->setChecked(!BoolFWinRBNikki);
    RBNikki->setChecked(BoolFWinRBNikki);
}

// The order matters: the popups are filled before the remembered rows are selected in them, and
// the enabling rules run once the whole form is in place.
void FindInputWindow::Event_Open()
{
    move(int(App.FWinLeft), int(App.FWinTop));
    layOutBounds();
    SetMainFont();
    MakeHimokuKouzaPopupMenu();
    SetFwinPropertyToWIndow();
    AddMenuHandlers();
    CBCheck();
    // Taking the record also empties it, so the notice appears at most once. If another book is
    // open by now, the record is dropped without a word.
    const GivenUp given = std::exchange(boundsGivenUp(), GivenUp());
    if (!given.bounds.isEmpty() && given.book == operationDB::VededDB.databaseName()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("前回の検索の金額の条件（") +
                                            given.bounds.join(QStringLiteral("、")) +
                                            QStringLiteral("）は、補助単位の切り替え後の金額では表せないため、"
                                                           "取り消しました。"),
                                        QString(), QString(), 440, 204);
    }
}

// In the sub-unit mode the amount fields shrink from 72 to 47 to make room for the decimal sign
// and the second field.
void FindInputWindow::layOutBounds()
{
    const bool sub = App.Gaika;
    Gaku1EditField->resize(sub ? 47 : 72, 20);
    Gaku2EditField->resize(sub ? 47 : 72, 20);
    for (QWidget *w : std::initializer_list<QWidget *>{Syousuu1ST, Hojo1EditField, Syousuu2ST, Hojo2EditField})
        w->setVisible(sub);
}

void FindInputWindow::FollowSwitchOfRemembered()
{
    // The handler may be registered only once; a second one would convert each remembered amount
    // twice at a single switch.
    static bool following = false;
    if (following)
        return;
    following = true;
    BookAnew::OnChange(nullptr, [](const BookAnew::Change &c) {
        if (!c.amounts)
            return;
        for (qint64 *bound : {&FindModule::intFwinGakuKagen, &FindModule::intFwinGakuJogen}) {
            // None is remembered as 0 (or less): nothing to convert.
            if (*bound <= 0)
                continue;
            // App.Gaika already holds the new mode at this point, which is why the old form below
            // is written with !App.Gaika.
            if (const std::optional<qint64> v = FindResultRequest::AmountSwitched(*bound, App.Gaika)) {
                *bound = *v;
                continue;
            }
            // An open window's field says it; a closed one's next opening.
            if (!current()) {
                GivenUp &g = boundsGivenUp();
                // Bounds given up in another book are discarded here, so the list never mixes two
                // books.
                if (g.book != operationDB::VededDB.databaseName())
                    g = {operationDB::VededDB.databaseName(), {}};
                g.bounds << FindResultRequest::AmountBefore(*bound, !App.Gaika);
            }
            *bound = 0;
        }
    });
}

void FindInputWindow::NoteSettings()
{
    App.FWinLeft = x();
    App.FWinTop = y();
    SetToFWinProperty();
}

void FindInputWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

void FindInputWindow::closeEvent(QCloseEvent *e)
{
    // The flag keeps a repeated close event from storing the form and removing the menu entry a
    // second time.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    // Cleared at once rather than left to the destructor, because the window lives on until its
    // deferred deletion and current() must no longer return it.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
    QMainWindow::closeEvent(e);
}

bool FindInputWindow::event(QEvent *e)
{
    // Activating the window moves the Window menu's check mark to its entry.
    if (e->type() == QEvent::WindowActivate)
        WindowModule::TukeruCheckWinMenu(windowTitle());
    return QMainWindow::event(e);
}

void FindInputWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

// Only switches items on; nothing here disables one. Copying needs selected text in the field that
// App.whfocus names, the same test _EditSpecialCopy_Action makes before it writes to the
// clipboard.
void FindInputWindow::Event_EnableMenuItems()
{
    auto enable = [](const char *name) {
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
    };
    enable("MClose");
    if (App.whfocus > 0)
        enable("EditSelAll");
    if (QLineEdit *f = FocusField(App.whfocus); f && !f->selectedText().isEmpty())
        enable("EditSpecialCopy");
}

bool FindInputWindow::_EditSpecialCopy_Action()
{
    if (QLineEdit *f = FocusField(App.whfocus); f && !f->selectedText().isEmpty())
        Platform::setClipboardText(f->selectedText());
    return true;
}
