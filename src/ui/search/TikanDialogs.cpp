// The two bulk-replace dialogs and their popups.
#include "ui/search/TikanDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanRequest.h"

namespace TikanDialogs {

namespace {

// Both questions start with this sentence; each requested replacement then adds a line of its own,
// beginning with a line break and a bullet.
const QString kHead = QStringLiteral("以下のとおり置換します。取り消しできませんが、実行してよろしいですか。");

// Appends the rows of one table; answers the number added.
int addRows(PopupFill &f, const QString &sql, const char *idColumn, bool markHidden)
{
    // The rows go to the end of f, so one fill can take two tables one after the other. The caller
    // learns of a failure from f.readWhole, since a return of 0 can also mean an empty table.
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql)) {
        // A class that cannot be read is never offered as a class without
        // rows: the dialog offers nothing.
        HanyoMessageModule::CommandFailed(QStringLiteral("置換先の科目を読み込めなかったため、置換できません。"),
                                          operationDB::ErrorText(q.lastError()));
        f.readWhole = false;
        return 0;
    }
    int added = 0;
    // Remembers where this table's rows begin, so that a broken read removes only them. With 3
    // assets and a separator already in f, before is 4; if the read breaks after 2 liabilities,
    // the list goes from 6 rows back to 4.
    const qsizetype before = f.rows.size();
    while (q.next()) {
        const QString name = q.value(QStringLiteral("Kamoku")).toString();
        // Nameless rows are skipped before the count goes up, so added equals the number of rows
        // really appended. The callers derive the boundary between the two groups from it.
        if (name.isEmpty())
            continue;
        QString caption = name;
        if (markHidden && operationDB::IntOf(q.value(QStringLiteral("Sakujo"))) == 1)
            caption += QStringLiteral("（非表示）");
        f.rows.append({caption, operationDB::IntOf(q.value(QString::fromLatin1(idColumn)))});
        ++added;
    }
    // next() returns false both at the end of the table and on an error, so the end of the loop
    // alone does not prove that the table was read completely.
    if (!operationDB::ReadToEnd(q)) {
        // Part of a class is never offered as the class.
        f.rows.resize(before);
        f.readWhole = false;
        return 0;
    }
    return added;
}

bool bookOpen()
{
    return operationDB::VededDB.isValid() && operationDB::VededDB.isOpen();
}

QPushButton *button(QWidget *parent, const QString &text, int left)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(left, 263, 84, 20);
    // With auto-default and default both off, pressing Enter in a field of the dialog does not
    // trigger a button, least of all the replacement, which cannot be undone.
    b->setAutoDefault(false);
    b->setDefault(false);
    Common::setFontSize(b, 12);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const QString &text, QRect r)
{
    auto *c = new QCheckBox(text, parent);
    c->setGeometry(r);
    Common::setFontSize(c, 11);
    return c;
}

Kit::PopupMenu *popup(QWidget *parent, QRect r)
{
    auto *p = new Kit::PopupMenu(parent);
    p->setGeometry(r);
    Common::setFontSize(p, 10);
    return p;
}

// Chooses the first row that is not a separator (the design's row 0 unless
// that is a separator).
void chooseFirst(Kit::PopupMenu &p)
{
    // A separator can be row 0, as when there are no income items: the expense items then start at
    // row 1, and that row is chosen. A popup without rows keeps its selection as it is.
    for (int i = 0; i < p.ListCount(); ++i)
        if (!p.IsSeparator(i)) {
            p.setListIndex(i);
            return;
        }
}

// A name of the question; a read that fails keeps the first failure in
// failure, and the question is not asked.
QString nameOf(qint64 kanjo, qint64 id, QString &failure)
{
    // After one failed look-up the remaining names are not read, so failure keeps the first reason
    // and the caller can discard the half-built text.
    if (!failure.isEmpty())
        return QString();
    // kanjo selects the class the ID belongs to: 1 assets, 2 liabilities, 3 income, 4 expenses.
    // The ID alone is not enough, because each class has its own table.
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (l.failed())
        failure = l.failureText();
    return l.name;
}

QString accountLine(const QString &label, qint64 id, bool sisan, QString &failure)
{
    // The suffix names the side as well, so that an asset and a liability with the same name can
    // be told apart in the question.
    return QStringLiteral("\n・") + label + QStringLiteral("　→　") + nameOf(sisan ? 1 : 2, id, failure) +
           (sisan ? QStringLiteral("（資産）") : QStringLiteral("（負債）"));
}

// Says that the replacement the user confirmed cannot be asked for, since a
// name of its question cannot be read.
void questionFailed(const QString &failure)
{
    HanyoMessageModule::CommandFailed(
        QStringLiteral("置換先の科目名を読み込めなかったため、置換できませんでした。"), failure);
}

} // namespace

PopupFill accountRows()
{
    PopupFill f;
    // Without an open book the list is empty but readWhole stays true: nothing was read, so
    // nothing failed, and the dialog can still open with empty popups.
    if (!bookOpen())
        return f;
    // IS NOT 1 also keeps rows whose Sakujo is NULL; a plain inequality would drop them.
    const int assets =
        addRows(f, QStringLiteral("SELECT * FROM Sisan WHERE Sakujo IS NOT 1 ORDER BY Junban;"), "SisanID", false);
    // Index of the last asset row, by which the dialogs later tell assets from liabilities. With 3
    // assets it is 2, the separator is row 3 and the liabilities start at row 4. With no assets it
    // is -1, so every row counts as a liability.
    f.lastFirstGroup = assets - 1;
    // After a failed first table the second is not tried, so the user gets one message and not
    // two.
    if (!f.readWhole)
        return f;
    if (assets > 0)
        f.rows.append({QString(), 0});
    // The count is not needed here, as only the end of the first group is recorded. Hidden
    // liabilities are listed too, with their mark.
    addRows(f, QStringLiteral("SELECT * FROM Husai ORDER BY Junban;"), "HusaiID", true);
    return f;
}

PopupFill itemRows()
{
    PopupFill f;
    if (!bookOpen())
        return f;
    const int income =
        addRows(f, QStringLiteral("SELECT * FROM Syueki WHERE Sakujo IS NOT 1 ORDER BY Junban;"), "SyuekiID", false);
    // Same boundary as for the accounts: rows up to this index are income items, and later ones
    // are expense items.
    f.lastFirstGroup = income - 1;
    if (!f.readWhole)
        return f;
    // This separator is added even when there are no income items; row 0 is then the separator and
    // lastFirstGroup is -1, so the expense items from row 1 on still fall on the expense side.
    f.rows.append({QString(), 0});
    addRows(f, QStringLiteral("SELECT * FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban;"), "HiyoID", false);
    return f;
}

void fill(Kit::PopupMenu &popup, Kit::PopupMenu &twin, const PopupFill &f)
{
    // Both popups get a row or a separator at every step, so an index means the same entry in
    // each. Adding or removing a row in just one of them would make chosenID return the ID of
    // another entry.
    for (const PopupRow &r : f.rows) {
        // A real entry is never taken for a separator, because addRows leaves out rows with an
        // empty name.
        if (r.id == 0 && r.caption.isEmpty()) {
            popup.AddSeparator();
            twin.AddSeparator();
        } else {
            popup.AddRow(r.caption, r.id);
            twin.AddRow(QString::number(r.id), r.id);
        }
    }
}

qint64 chosenID(const Kit::PopupMenu &popup, const Kit::PopupMenu &twin)
{
    const int i = popup.ListIndex();
    // ListIndex is negative when nothing is chosen. The callers treat 0 as no choice and act only
    // on IDs above 0.
    if (i < 0 || popup.IsSeparator(i) || twin.IsSeparator(i))
        return 0;
    // The twin shows each ID as its caption, so the ID is read back from that text: if row 4 of
    // the twin reads 12, the result is 12.
    return twin.List(i).toLongLong();
}

QString syusiQuestion(QString &failure)
{
    using namespace FindModule;
    // Cleared first because nameOf skips its look-up while failure holds text; a leftover reason
    // would suppress the question.
    failure.clear();
    QString q = kHead;
    // An empty new description is a valid request that deletes the old text, so the question says
    // so instead of showing nothing after the arrow.
    if (BoolTikanNaiyo)
        q += QStringLiteral("\n・内容　→　") +
             (strTikanNaiyo.isEmpty() ? QStringLiteral("（削除されます）") : strTikanNaiyo);
    // The income flag picks both the class of the look-up, 3 or 4, and the suffix, so it must have
    // been written together with the item's ID.
    if (BoolTikanHimoku)
        q += QStringLiteral("\n・費目　→　") + nameOf(BoolTikanSyueki ? 3 : 4, intTikanHimoku, failure) +
             (BoolTikanSyueki ? QStringLiteral("（収入）") : QStringLiteral("（支出）"));
    if (BoolTikanKouza)
        q += accountLine(QStringLiteral("口座"), intTikanKouza, BoolTikanSisan, failure);
    // The text is returned only if every name in it could be read, so the user never confirms a
    // question with a gap in it.
    return failure.isEmpty() ? q : QString();
}

QString idouQuestion(QString &failure)
{
    using namespace FindModule;
    failure.clear();
    QString q = kHead;
    // Built like the income and expense question, but each side has its own asset flag, since
    // money can move from an asset to a liability or the other way round.
    if (BoolTikanSyukkinKouza)
        q += accountLine(QStringLiteral("出金元"), intTikanSyukkinID, BoolTikanSyukkinSisan, failure);
    if (BoolTikanNyukinKouza)
        q += accountLine(QStringLiteral("入金先"), intTikanNyukinID, BoolTikanNyukinSisan, failure);
    return failure.isEmpty() ? q : QString();
}

} // namespace TikanDialogs

using namespace TikanDialogs;

namespace {
const QString kNoWindow = QStringLiteral("検索ウインドウの取得ができませんでした。置換を中止します。");
// The transfer dialog's note: its height as drawn, two lines.
constexpr int kNoteHeight = 32;
} // namespace

// ---- income and expense dialog ----

InputTikanSyusiWindow::InputTikanSyusiWindow()
{
    setObjectName(QStringLiteral("InputTikanSyusiWindow"));
    setWindowTitle(QStringLiteral("置換"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(343, 323);
    GBTikan = new QGroupBox(QStringLiteral("収入・支出検索結果（xxx件）について、以下の項目を置換します"), this);
    GBTikan->setObjectName(QStringLiteral("GBTikan"));
    GBTikan->setGeometry(20, 20, 303, 283);
    Common::setFontSize(GBTikan, 10);
    // Controls inside the group box use window coordinates like the design.
    QWidget *c = this;
    ContentRepCB = checkBox(c, QStringLiteral("内容を置換"), QRect(34, 48, 90, 20));
    ContentRepCB->setObjectName(QStringLiteral("ContentRepCB"));
    ContentRepEF = new QLineEdit(c);
    ContentRepEF->setObjectName(QStringLiteral("ContentRepEF"));
    ContentRepEF->setGeometry(124, 48, 145, 20);
    Common::setFontSize(ContentRepEF, 10);
    ItemRepCB = checkBox(c, QStringLiteral("費目を置換"), QRect(34, 96, 90, 20));
    ItemRepCB->setObjectName(QStringLiteral("ItemRepCB"));
    ItemRepPM = popup(c, QRect(124, 96, 145, 20));
    ItemRepPM->setObjectName(QStringLiteral("ItemRepPM"));
    LblHimokuKome = new QLabel(QStringLiteral("※"), c);
    LblHimokuKome->setGeometry(274, 93, 33, 28);
    Common::setFontSize(LblHimokuKome, 10);
    KouzaRepCB = checkBox(c, QStringLiteral("口座を置換"), QRect(34, 144, 78, 20));
    KouzaRepCB->setObjectName(QStringLiteral("KouzaRepCB"));
    KouzaRepPM = popup(c, QRect(124, 143, 145, 20));
    KouzaRepPM->setObjectName(QStringLiteral("KouzaRepPM"));
    LblHimokuSetumei = new QLabel(c);
    LblHimokuSetumei->setObjectName(QStringLiteral("LblHimokuSetumei"));
    LblHimokuSetumei->setGeometry(40, 189, 275, 32);
    Common::setFontSize(LblHimokuSetumei, 10);
    CancelBtn = button(c, QStringLiteral("キャンセル"), 124);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    RepBtn = button(c, QStringLiteral("置換"), 220);
    RepBtn->setObjectName(QStringLiteral("RepBtn"));
    // The hidden twins lie outside the window and are never shown; they only hold the IDs that
    // belong to the rows of the visible popups.
    PMenuKakusiHimoku = popup(c, QRect(-200, 0, 80, 20));
    PMenuKakusiHimoku->setObjectName(QStringLiteral("PMenuKakusiHimoku"));
    PMenuKakusiHimoku->hide();
    PMenuKakusiKouza = popup(c, QRect(-200, 30, 80, 20));
    PMenuKakusiKouza->setObjectName(QStringLiteral("PMenuKakusiKouza"));
    PMenuKakusiKouza->hide();

    // Every input that can change what may be replaced leads to CBCheck, the one place that
    // decides which controls are enabled.
    connect(ContentRepCB, &QCheckBox::toggled, this, [this] { CBCheck(); });
    connect(ItemRepCB, &QCheckBox::toggled, this, [this] { CBCheck(); });
    connect(KouzaRepCB, &QCheckBox::toggled, this, [this] { CBCheck(); });
    connect(ContentRepEF, &QLineEdit::textChanged, this, [this] { CBCheck(); });
    ItemRepPM->onChange = [this] { CBCheck(); };
    KouzaRepPM->onChange = [this] { CBCheck(); };
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Action(); });
    connect(RepBtn, &QPushButton::clicked, this, [this] { RepBtn_Action(); });
    // Select all of the edit menu selects the new description.
    Kit::bindMenu(this, QStringLiteral("EditSelAll"), [this](int) {
        // Returns false when the field has no focus or no text, which leaves the command unhandled
        // here.
        if (!ContentRepEF->hasFocus() || ContentRepEF->text().isEmpty())
            return false;
        ContentRepEF->selectAll();
        return true;
    });
    // Comes last because it fills, styles and evaluates the controls created above.
    Event_Open();
}

InputTikanSyusiWindow::~InputTikanSyusiWindow()
{
    detach(this);
}

void InputTikanSyusiWindow::Event_Open()
{
    MakeHimokuKouzaPM();
    SetMainFont();
    CBCheck();
}

void InputTikanSyusiWindow::MakeHimokuKouzaPM()
{
    // Visible popups and twins are emptied together; old rows left in one of them would shift its
    // indexes against the other.
    for (Kit::PopupMenu *p : {PMenuKakusiKouza, ItemRepPM, PMenuKakusiHimoku, KouzaRepPM})
        p->DeleteAllRows();
    const PopupFill accounts = accountRows();
    fill(*KouzaRepPM, *PMenuKakusiKouza, accounts);
    // Boundary and rows come from the same PopupFill and must be replaced together, or the choice
    // would be assigned to the wrong side.
    NumsOfSisan = accounts.lastFirstGroup;
    chooseFirst(*KouzaRepPM);
    const PopupFill items = itemRows();
    fill(*ItemRepPM, *PMenuKakusiHimoku, items);
    NumsOfSyueki = items.lastFirstGroup;
    chooseFirst(*ItemRepPM);
    // One incomplete list is enough to keep showFor from opening the dialog, even if only the
    // description was to be replaced.
    popupsRead_ = accounts.readWhole && items.readWhole;
}

void InputTikanSyusiWindow::CBCheck()
{
    ContentRepEF->setEnabled(ContentRepCB->isChecked());
    ItemRepPM->setEnabled(ItemRepCB->isChecked());
    KouzaRepPM->setEnabled(KouzaRepCB->isChecked());
    const bool item = ItemRepCB->isChecked() && chosenID(*ItemRepPM, *PMenuKakusiHimoku) > 0;
    const bool kouza = KouzaRepCB->isChecked() && chosenID(*KouzaRepPM, *PMenuKakusiKouza) > 0;
    // A ticked description is enough even with an empty field, since that means deletion. The two
    // popups count only with a real row chosen.
    RepBtn->setEnabled(ContentRepCB->isChecked() || item || kouza);
    if (item) {
        LblHimokuKome->setVisible(true);
        Common::setTextColor(LblHimokuKome, AppearanceModule::MainFontColor);
        // Example: with 5 income items NumsOfSyueki is 4, so row 4 is still income, row 5 is the
        // separator and row 6 the first expense item.
        const bool income = ItemRepPM->ListIndex() <= NumsOfSyueki;
        LblHimokuSetumei->setText(
            QStringLiteral("※　「 ") + ItemRepCB->text() +
            (income ? QStringLiteral("」で収入の費目が選択されているため、\n　　支出データは置換しません。")
                    : QStringLiteral("」で支出の費目が選択されているため、\n　　収入データは置換しません。")));
    } else {
        // Without a valid item the explanation disappears, while the mark beside the popup stays
        // and only changes colour.
        LblHimokuSetumei->clear();
        Common::setTextColor(LblHimokuKome, AppearanceModule::TxtColorUsui);
    }
}

void InputTikanSyusiWindow::SetMainFont()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{CancelBtn, ContentRepEF, ContentRepCB, GBTikan, ItemRepCB, ItemRepPM,
                                          KouzaRepCB, KouzaRepPM, LblHimokuKome, LblHimokuSetumei, RepBtn})
        Common::setFontName(w, AppearanceModule::MainFont);
}

int InputTikanSyusiWindow::showFor(FindResultWindow *w, qint64 hits)
{
    // Set before the dialog runs because RepBtn_Action sends the replacement to this window. The
    // QPointer turns null if the window is destroyed in the meantime.
    kensakuWin = w;
    // Popups that could not be read in full (said by the read) offer no
    // choice: the dialog closes unseen and nothing is replaced.
    if (!popupsRead_) {
        done(Rejected);
        return Rejected;
    }
    GBTikan->setTitle(QStringLiteral("収入・支出検索結果（%1件）について、以下の項目を置換します").arg(hits));
    return runModal([this] { done(Rejected); });
}

void InputTikanSyusiWindow::CancelBtn_Action()
{
    done(Rejected);
}

void InputTikanSyusiWindow::reject()
{
    // Qt calls reject for the Escape key, so that way out ends the same as the cancel button.
    CancelBtn_Action();
}

void InputTikanSyusiWindow::RepBtn_Action()
{
    if (!kensakuWin) {
        HanyoMessageModule::MsgHanyoBox(kNoWindow, QString(), QString(), 440, 204);
        done(Rejected);
        return;
    }
    // An unticked box gives 0 whatever its popup shows, so a row chosen earlier cannot slip into
    // the request.
    const qint64 item = ItemRepCB->isChecked() ? chosenID(*ItemRepPM, *PMenuKakusiHimoku) : 0;
    const qint64 kouza = KouzaRepCB->isChecked() ? chosenID(*KouzaRepPM, *PMenuKakusiKouza) : 0;
    // A separator or an empty popup is no choice: nothing with ID 0 is asked for.
    if (!ContentRepCB->isChecked() && item <= 0 && kouza <= 0)
        return;
    // The request is shared state that outlives the dialog. Clearing it first keeps values of an
    // earlier replacement, including one from the transfer dialog, out of this one.
    FindModule::ResetTikanProperties();
    if (ContentRepCB->isChecked()) {
        FindModule::BoolTikanNaiyo = true;
        FindModule::strTikanNaiyo = ContentRepEF->text();
    }
    if (item > 0) {
        FindModule::BoolTikanHimoku = true;
        FindModule::intTikanHimoku = item;
        // The side is written with the ID because it decides which table the ID refers to.
        FindModule::BoolTikanSyueki = ItemRepPM->ListIndex() <= NumsOfSyueki;
    }
    if (kouza > 0) {
        FindModule::BoolTikanKouza = true;
        FindModule::intTikanKouza = kouza;
        FindModule::BoolTikanSisan = KouzaRepPM->ListIndex() <= NumsOfSisan;
    }
    QString failure;
    // Built from the request just written, not from the controls, so the user confirms the very
    // values the replacement will use.
    const QString question = syusiQuestion(failure);
    if (!failure.isEmpty()) {
        questionFailed(failure);
        done(Rejected);
        return;
    }
    // Any answer other than 1 leaves the dialog open with its entries, so the user can correct
    // them and try again.
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return;
    // The replacement runs before the dialog closes, as the dialog deletes itself on close and
    // kensakuWin is one of its members.
    kensakuWin->DoTikanSyusi();
    done(Accepted);
}

// ---- transfer dialog ----

InputTikanIdouWindow::InputTikanIdouWindow()
{
    setObjectName(QStringLiteral("InputTikanIdouWindow"));
    setWindowTitle(QStringLiteral("置換"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(343, 323);
    GBTikan = new QGroupBox(this);
    GBTikan->setObjectName(QStringLiteral("GBTikan"));
    GBTikan->setGeometry(20, 20, 303, 283);
    Common::setFontSize(GBTikan, 10);
    QWidget *c = this;
    SyukkinCB = checkBox(c, QStringLiteral("出金元を置換"), QRect(40, 56, 90, 20));
    SyukkinCB->setObjectName(QStringLiteral("SyukkinCB"));
    SyukkinPM = popup(c, QRect(130, 56, 145, 20));
    SyukkinPM->setObjectName(QStringLiteral("SyukkinPM"));
    LblSyukkinKome = new QLabel(QStringLiteral("※"), c);
    LblSyukkinKome->setGeometry(282, 54, 33, 28);
    LblSyukkinKome->hide();
    NyukinCB = checkBox(c, QStringLiteral("入金先を置換"), QRect(40, 104, 90, 20));
    NyukinCB->setObjectName(QStringLiteral("NyukinCB"));
    NyukinPM = popup(c, QRect(130, 103, 145, 20));
    NyukinPM->setObjectName(QStringLiteral("NyukinPM"));
    LblNyukinKome = new QLabel(QStringLiteral("※"), c);
    LblNyukinKome->setGeometry(282, 100, 33, 28);
    LblNyukinKome->hide();
    LblNyuSyukkinSetumei = new QLabel(c);
    LblNyuSyukkinSetumei->setObjectName(QStringLiteral("LblNyuSyukkinSetumei"));
    LblNyuSyukkinSetumei->setGeometry(48, 150, 267, kNoteHeight);
    LblNyuSyukkinSetumei->setWordWrap(true);
    LblNyuSyukkinSetumei->hide();
    for (QLabel *l : {LblSyukkinKome, LblNyukinKome, LblNyuSyukkinSetumei})
        Common::setFontSize(l, 10);
    CancelBtn = button(c, QStringLiteral("キャンセル"), 124);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    RepBtn = button(c, QStringLiteral("置換"), 220);
    RepBtn->setObjectName(QStringLiteral("RepBtn"));
    PMenuKakusiKouza = popup(c, QRect(-94, 211, 80, 20));
    PMenuKakusiKouza->setObjectName(QStringLiteral("PMenuKakusiKouza"));
    PMenuKakusiKouza->hide();

    connect(SyukkinCB, &QCheckBox::toggled, this, [this] { CBCheck(); });
    connect(NyukinCB, &QCheckBox::toggled, this, [this] { CBCheck(); });
    SyukkinPM->onChange = [this] { CBCheck(); };
    NyukinPM->onChange = [this] { CBCheck(); };
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Action(); });
    connect(RepBtn, &QPushButton::clicked, this, [this] { RepBtn_Action(); });
    Event_Open();
}

InputTikanIdouWindow::~InputTikanIdouWindow()
{
    detach(this);
}

void InputTikanIdouWindow::Event_Open()
{
    MakeHimokuKouzaPM();
    SetMainFont();
    CBCheck();
}

void InputTikanIdouWindow::MakeHimokuKouzaPM()
{
    for (Kit::PopupMenu *p : {PMenuKakusiKouza, SyukkinPM, NyukinPM})
        p->DeleteAllRows();
    const PopupFill accounts = accountRows();
    // Both visible popups get the same accounts in the same order, so a single hidden twin serves
    // them. fill still needs a twin for the second call, hence this throwaway one.
    Kit::PopupMenu scratch;
    fill(*NyukinPM, *PMenuKakusiKouza, accounts);
    fill(*SyukkinPM, scratch, accounts);
    NumsOfSisan = accounts.lastFirstGroup;
    chooseFirst(*NyukinPM);
    chooseFirst(*SyukkinPM);
    popupsRead_ = accounts.readWhole;
}

void InputTikanIdouWindow::CBCheck()
{
    SyukkinPM->setEnabled(SyukkinCB->isChecked());
    NyukinPM->setEnabled(NyukinCB->isChecked());
    // Both popups are looked up in the same twin, which works only while their rows are identical.
    const bool out = SyukkinCB->isChecked() && chosenID(*SyukkinPM, *PMenuKakusiKouza) > 0;
    const bool in = NyukinCB->isChecked() && chosenID(*NyukinPM, *PMenuKakusiKouza) > 0;
    bool enabled = out || in;
    // Equal indexes mean the same account, since both lists are the same. IDs would not do for
    // this, as an asset and a liability can share a number.
    if (SyukkinCB->isChecked() && NyukinCB->isChecked() && SyukkinPM->ListIndex() == NyukinPM->ListIndex())
        enabled = false;
    RepBtn->setEnabled(enabled);
    // The note concerns replacing a single side, where the new account may equal the side that
    // stays. With both ticked, the index comparison above covers that case.
    const bool one = SyukkinCB->isChecked() != NyukinCB->isChecked();
    LblSyukkinKome->setVisible(one);
    LblNyukinKome->setVisible(one);
    LblNyuSyukkinSetumei->setVisible(one);
    if (one) {
        LblNyuSyukkinSetumei->setText(QStringLiteral("※　出金元又は入金先を置換した結果、出金元及び入金先が同一になって"
                                                     "しまうデータについては、置換を行いません。"));
        // The note keeps its place and width and grows downward to hold
        // every line its font wraps it into.
        QLabel *note = LblNyuSyukkinSetumei;
        // Takes the larger of the two heights: if the text needs 45 at this width the label
        // becomes 45 high, and if it needs 28 it stays at 32.
        note->resize(note->width(), std::max(kNoteHeight, note->heightForWidth(note->width())));
    }
}

void InputTikanIdouWindow::SetMainFont()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{CancelBtn, GBTikan, LblNyukinKome, LblNyuSyukkinSetumei, LblSyukkinKome,
                                          NyukinCB, NyukinPM, PMenuKakusiKouza, RepBtn, SyukkinCB, SyukkinPM})
        Common::setFontName(w, AppearanceModule::MainFont);
}

int InputTikanIdouWindow::showFor(FindResultWindow *w, qint64 hits)
{
    kensakuWin = w;
    // Popups that could not be read in full (said by the read) offer no
    // choice: the dialog closes unseen and nothing is replaced.
    if (!popupsRead_) {
        done(Rejected);
        return Rejected;
    }
    GBTikan->setTitle(QStringLiteral("口座入出金検索結果（%1件）について、以下の項目を置換します").arg(hits));
    return runModal([this] { done(Rejected); });
}

void InputTikanIdouWindow::CancelBtn_Action()
{
    done(Rejected);
}

void InputTikanIdouWindow::reject()
{
    CancelBtn_Action();
}

void InputTikanIdouWindow::RepBtn_Action()
{
    // Repeats the check of CBCheck before anything is written, so the action itself never requests
    // the same account for both sides.
    if (SyukkinCB->isChecked() && NyukinCB->isChecked() && SyukkinPM->ListIndex() == NyukinPM->ListIndex()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("　置換後の出金元口座と入金先口座が同じなので実行できません。"),
                                        QString(), QString(), 440, 204);
        return;
    }
    if (!kensakuWin) {
        HanyoMessageModule::MsgHanyoBox(kNoWindow, QString(), QString(), 440, 204);
        done(Rejected);
        return;
    }
    const qint64 out = SyukkinCB->isChecked() ? chosenID(*SyukkinPM, *PMenuKakusiKouza) : 0;
    const qint64 in = NyukinCB->isChecked() ? chosenID(*NyukinPM, *PMenuKakusiKouza) : 0;
    // At least one side needs a real account; the other may be 0 and is then left out of the
    // request.
    if (out <= 0 && in <= 0)
        return;
    FindModule::ResetTikanProperties();
    if (out > 0) {
        FindModule::BoolTikanSyukkinKouza = true;
        FindModule::intTikanSyukkinID = out;
        // Each side is compared with the same boundary, as both popups share one row order: with 3
        // assets, rows 0 to 2 set the flag and later rows clear it.
        FindModule::BoolTikanSyukkinSisan = SyukkinPM->ListIndex() <= NumsOfSisan;
    }
    if (in > 0) {
        FindModule::BoolTikanNyukinKouza = true;
        FindModule::intTikanNyukinID = in;
        FindModule::BoolTikanNyukinSisan = NyukinPM->ListIndex() <= NumsOfSisan;
    }
    QString failure;
    const QString question = idouQuestion(failure);
    if (!failure.isEmpty()) {
        questionFailed(failure);
        done(Rejected);
        return;
    }
    // The request stays written after a refusal, but the next press of the button resets it before
    // filling it again.
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return;
    kensakuWin->DoTikanIdou();
    done(Accepted);
}
