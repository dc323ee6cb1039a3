// The holiday settings dialog: the rule list with its sort order, and the
// commands of the dialog (reset, delete, add, exclusion day, check lists,
// equinox switch).
#include "ui/calendar/SyukujituWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/RowAsRead.h"
#include "storage/SyukujituModule.h"
#include "storage/operationDB.h"
#include "ui/calendar/AddShukuJitu.h"
#include "ui/calendar/SyukuKakuWin.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/InputDateWindow.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {

const QString kButtonFont = QStringLiteral("Hiragino Sans W3");
const QString kGroupFont = QStringLiteral("ヒラギノ角ゴ Pro W3");
// Follows the two-character switch in App.HSS. ShukuYomi tests just those first two characters
// when it sets the check box.
const QString kSwitchYears = QStringLiteral("19499999");

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

// The button is owned by parent through Qt, and its object name is the name of the member that
// holds it.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &r, int size)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    // Qt makes push buttons in a dialog auto-default, so Return could otherwise press whichever
    // one has the focus, the reset or delete button included.
    b->setAutoDefault(false);
    Common::setFontName(b, kButtonFont);
    Common::setFontSize(b, size);
    return b;
}

// The leading number of a stored value's text (0 for none).
qint64 num(const QString &text)
{
    return TomekariApp::ValInt(text);
}

} // namespace

// Builds the controls, wires them to the command methods and loads the rules, so the dialog is
// already filled when Open shows it.
SyukujituWindow::SyukujituWindow()
{
    setObjectName(QStringLiteral("SyukujituWindow"));
    setWindowTitle(QStringLiteral("休日設定"));
    // With this flag both closing the window and done() destroy the dialog, so no pointer or
    // reference to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(421, 434);

    ShukuHi = new Kit::ListBox(this);
    ShukuHi->setObjectName(QStringLiteral("ShukuHi"));
    ShukuHi->setGeometry(20, 20, 380, 263);
    // The columns with content are 0 month, 2 day text, 4 name, 5 first year, 7 last year, 8 kind
    // (Sitei), 9 sort key, 10 ID and 11 Hurikae. Columns 8 to 11 get zero width in showRules: they
    // are data for the other methods, which address them by number, so a changed column order has
    // to be followed in all of them.
    ShukuHi->setColumnCount(12);
    ShukuHi->setHasHeading(true);
    ShukuHi->setSelectionType(Kit::ListBox::SelectionType::Single);
    ShukuHi->setColumnsResizable(false);
    ShukuHi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShukuHi->setShowGrid(false);
    Common::setFontSize(ShukuHi, 10);
    ShukuHi->setColumnAlignment(4, Kit::ListBox::Align::Center);

    BtnSyukuTuikaHi = makeButton(this, "BtnSyukuTuikaHi", QStringLiteral("＋"), QRect(20, 294, 24, 19), 11);
    BtnSyukuSakujo = makeButton(this, "BtnSyukuSakujo", QStringLiteral("ー"), QRect(43, 294, 24, 19), 8);
    BtnSyukuHensyu = makeButton(this, "BtnSyukuHensyu", QStringLiteral("✎"), QRect(66, 294, 24, 19), 14);
    BtnJogaiTuika = makeButton(this, "BtnJogaiTuika", QStringLiteral("除外日指定"), QRect(102, 294, 72, 19), 11);
    BtnKakunin = makeButton(this, "BtnKakunin", QStringLiteral("確認"), QRect(193, 294, 72, 19), 11);
    PushButton1 = makeButton(this, "PushButton1", QStringLiteral("初期化"), QRect(320, 294, 80, 19), 11);
    // Nothing is selected yet; ShukuHi_Change enables these two according to the selected row.
    BtnSyukuSakujo->setEnabled(false);
    BtnSyukuHensyu->setEnabled(false);
    // Pressing these keeps the list's selection, which they act on.
    BtnSyukuSakujo->setFocusPolicy(Qt::NoFocus);
    BtnSyukuHensyu->setFocusPolicy(Qt::NoFocus);

    GroupBox1 = new QGroupBox(QStringLiteral("その他の祝日"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(20, 331, 381, 49);
    Common::setFontName(GroupBox1, kGroupFont);
    Common::setFontSize(GroupBox1, 10);
    ShunjuCheck = new QCheckBox(QStringLiteral("春分の日／秋分の日"), this);
    ShunjuCheck->setObjectName(QStringLiteral("ShunjuCheck"));
    ShunjuCheck->setGeometry(30, 352, 132, 21);
    ShunjuCheck->setToolTip(QStringLiteral("春分日、秋分日を祝日にします。日付は自動的に計算します。"));
    Common::setFontName(ShunjuCheck, kGroupFont);
    Common::setFontSize(ShunjuCheck, 10);
    BtnKakunin1 = makeButton(this, "BtnKakunin1", QStringLiteral("確認"), QRect(309, 352, 72, 19), 11);
    BtnKakunin1->setEnabled(false);
    PBClose = makeButton(this, "PBClose", QStringLiteral("閉じる"), QRect(320, 395, 80, 19), 11);

    ShukuHi->onChange = [this] { ShukuHi_Change(); };
    ShukuHi->onLostFocus = [this] { ShukuHi_LostFocus(); };
    ShukuHi->onDoubleClick = [this] { ShukuHenshu(); };
    // Rules in the emphasis colour, exclusion days in the list's own.
    ShukuHi->onCellTextPaint = [this](Kit::CellPaint &p) {
        // The row is compared with ListCount first, so that no cell is read for a row that holds
        // no rule.
        if (p.row < ShukuHi->ListCount() && ShukuHi->Cell(p.row, 8) != QStringLiteral("2"))
            p.g.setPen(AppearanceModule::TxtColorKyoutyou);
        return false;
    };
    connect(BtnSyukuTuikaHi, &QPushButton::clicked, this, [this] { BtnSyukuTuikaHi_Action(); });
    connect(BtnSyukuSakujo, &QPushButton::clicked, this, [this] { BtnSyukuSakujo_Action(); });
    connect(BtnSyukuHensyu, &QPushButton::clicked, this, [this] { ShukuHenshu(); });
    connect(BtnJogaiTuika, &QPushButton::clicked, this, [this] { BtnJogaiTuika_Action(); });
    connect(BtnKakunin, &QPushButton::clicked, this, [this] { BtnKakunin_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // toggled, unlike clicked, also fires when setChecked changes the state. ShukuYomi depends on
    // that: loading a switch that is on runs ShunjuCheck_Action and so enables BtnKakunin1.
    connect(ShunjuCheck, &QCheckBox::toggled, this, [this](bool on) { ShunjuCheck_Action(on); });
    connect(BtnKakunin1, &QPushButton::clicked, this, [this] { BtnKakunin1_Action(); });
    connect(PBClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });

    // This has to stay last: it fills ShukuHi and sets ShunjuCheck, whose handler must be
    // connected by then, or BtnKakunin1 would stay disabled while the box is checked.
    Event_Open();
}

SyukujituWindow::~SyukujituWindow()
{
    detach(this);
}

void SyukujituWindow::Open(QWidget *parent)
{
    SyukujituWindow &w = instance();
    if (parent && w.parentWidget() != parent) {
        // QWidget::setParent without flags clears the window flags and would embed the dialog in
        // its parent as a plain child widget. Passing the present flags keeps it a window.
        const Qt::WindowFlags flags = w.windowFlags();
        w.setParent(parent, flags);
    }
    w.runModal([&w] { w.done(QDialog::Rejected); });
}

void SyukujituWindow::Event_Open()
{
    ShukuYomi();
}

void SyukujituWindow::Event_EnableMenuItems()
{
    if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MClose")))
        item->setEnabled(true);
}

// ---- the rule list ----

QString SyukujituWindow::kind1DayText(qint64 dainan, qint64 youbi)
{
    // Builds texts such as 第二 + weekday name + 曜 for dainan 2; 5 stands for the last such weekday
    // of the month, and a value outside 1 to 5 adds no ordinal. SortShuku parses this text again,
    // so the ordinals must be the same in both methods and the weekday character must stand
    // directly before 曜.
    static const QStringList ordinals = {QStringLiteral("第一"), QStringLiteral("第二"), QStringLiteral("第三"),
                                         QStringLiteral("第四"), QStringLiteral("最終")};
    QString text;
    if (dainan >= 1 && dainan <= 5)
        text += ordinals.at(int(dainan - 1));
    text += DateModule::getYoubiSt(youbi, 0);
    return text + QStringLiteral("曜");
}

// Expects AppDB to be open and leaves it open, so that it can run inside the transaction of
// storeRules as well as on its own in ShukuYomi. An empty table gives an empty list; nullopt means
// failure, and reason is written in that case only. The records are copies and stay usable after
// the database is closed.
std::optional<QList<QSqlRecord>> SyukujituWindow::readRules(QString *reason)
{
    QSqlQuery q(operationDB::AppDB);
    q.setForwardOnly(true);
    QList<QSqlRecord> rules;
    if (q.exec(QStringLiteral("SELECT * FROM Syukujitu;"))) {
        while (q.next())
            rules.append(q.record());
        // Part of the rules is never listed as all of them.
        if (!operationDB::ReadBrokeOff(q))
            return rules;
    }
    *reason = operationDB::ErrorText(q.lastError());
    return std::nullopt;
}

// Rebuilds listedRules and the visible list from the same records, so that an ID in column 10
// finds the record the user is looking at. Deleting and editing compare that record with the
// stored one.
void SyukujituWindow::showRules(const QList<QSqlRecord> &rules)
{
    listedRules.clear();
    for (const QSqlRecord &rule : rules)
        listedRules.insert(operationDB::IntOf(rule.value(QStringLiteral("ID"))), rule);
    ShukuHi->DeleteAllRows();
    ShukuHi->setHasHeading(true);
    ShukuHi->setHeading(0, QStringLiteral("月"));
    ShukuHi->setHeading(2, QStringLiteral("日"));
    ShukuHi->setHeading(4, QStringLiteral("名称"));
    ShukuHi->setHeading(5, QStringLiteral("開始年"));
    ShukuHi->setHeading(7, QStringLiteral("終了年"));
    ShukuHi->setColumnWidths(QStringLiteral("14%,0%,16%,0%,40%,15%,0%,15%,0%,0%,0%,0%"));
    for (int c = 0; c < 12; ++c)
        ShukuHi->setColumnAlignment(c, Kit::ListBox::Align::Center);
    for (const QSqlRecord &rule : rules) {
        const auto text = [&rule](const char *column) { return rule.value(QString::fromLatin1(column)).toString(); };
        ShukuHi->AddRow(text("Tuki"));
        const int r = ShukuHi->LastIndex();
        ShukuHi->setCell(r, 4, text("Nannohi"));
        // A first year of 1 or less and a last year of 9999 or more mean an open end and leave the
        // cell blank: a rule from 1 to 9999 shows no years, one from 2000 to 9999 shows 2000
        // alone. deleteConfirmation relies on the blank cells.
        if (num(text("Kaisinen")) > 1)
            ShukuHi->setCell(r, 5, text("Kaisinen"));
        if (num(text("Syuryonen")) < 9999)
            ShukuHi->setCell(r, 7, text("Syuryonen"));
        ShukuHi->setCell(r, 10, text("ID"));
        ShukuHi->setCell(r, 11, text("Hurikae"));
        // The suffix is for display only. Take the rule's name from listedRules, as ShukuHenshu
        // does, and not from this cell, or the suffix would end up in the stored name.
        if (text("Hurikae") == QStringLiteral("1"))
            ShukuHi->setCell(r, 4, ShukuHi->Cell(r, 4) + QStringLiteral("（祝日）"));
        ShukuHi->setCellAlignment(r, 4, Kit::ListBox::Align::Left);
        // Kind 0 is a fixed date and kind 2 an exclusion day, both with a day number in Niti.
        // Other kinds are given by ordinal and weekday, which become a text here.
        const QString kind = text("Sitei");
        ShukuHi->setCell(r, 8, kind);
        if (kind == QStringLiteral("0") || kind == QStringLiteral("2"))
            ShukuHi->setCell(r, 2, text("Niti"));
        else
            ShukuHi->setCell(r, 2, kind1DayText(num(text("Dainan")), num(text("Youbi"))));
    }
    // Sorting comes after the loop because the sort key is made from columns 0, 2 and 8. Rows move
    // with it, so a rule is identified by its ID and not by its row number.
    SortShuku();
}

// Reloads the list from the database and the check box from App.HSS. The database is closed on
// success and failure alike, before a message is shown. After a failed read the list keeps the
// rows it had.
void SyukujituWindow::ShukuYomi()
{
    QString reason;
    std::optional<QList<QSqlRecord>> rules;
    if (operationDB::OpenAppDB(&reason))
        rules = readRules(&reason);
    operationDB::CloseAppDB();
    // Rules that cannot be read are said, never listed as no rules.
    if (rules)
        showRules(*rules);
    else
        box(QStringLiteral("祝日の設定を読み込めませんでした。") + QChar(13) + reason);
    // Any start other than 00 counts as on.
    ShunjuCheck->setChecked(!App.HSS.startsWith(QStringLiteral("00")));
}

// Runs one change of the rules as a transaction: open, begin, write, read the list back, commit,
// close, show. The write callback works on the open AppDB; it must neither commit nor close it,
// and it reports failure by filling why and returning false, which rolls everything back. The
// words open the failure message. With shown null, nothing is read back or displayed.
bool SyukujituWindow::storeRules(const QString &words, const std::function<bool(QString *why)> &write,
                                 SyukujituWindow *shown)
{
    QString reason;
    if (!operationDB::OpenAppDB(&reason)) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(words + QChar(13) + reason);
        return false;
    }
    QSqlDatabase &db = operationDB::AppDB;
    // The one way out after the database was opened: it rolls back, closes, and only then shows
    // the message, so no transaction stays open while the user reads it. It returns false so that
    // callers can return its result directly.
    const auto fail = [&db, &words](const QString &why) {
        if (db.isOpen())
            db.rollback();
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(words + QChar(13) + why);
        return false;
    };
    if (QSqlError failure; !operationDB::Begin(db, operationDB::Tx::Writes, &failure))
        return fail(operationDB::ErrorText(failure));
    if (!write(&reason))
        return fail(reason);
    // The list is read inside the transaction: what it shows is what is
    // kept, and a list that cannot be read keeps the rules as they were.
    std::optional<QList<QSqlRecord>> rules;
    if (shown) {
        rules = shown->readRules(&reason);
        if (!rules)
            return fail(reason);
    }
    QSqlError failure;
    if (!operationDB::Commit(db, &failure))
        return fail(operationDB::ErrorText(failure));
    operationDB::CloseAppDB();
    // The display changes after the commit, so a failed commit leaves the old list standing. rules
    // holds a value here, since a failed read has already returned above.
    if (shown)
        shown->showRules(*rules);
    return true;
}

// Writes an eight-digit key into column 9 of each row and sorts by it. A fixed 11 February gives
// 02110000. A rule for the second weekday number 3 of January gives 01310203: the month's last
// day, then ordinal and weekday, which puts it after the fixed days of its month.
void SyukujituWindow::SortShuku()
{
    static const QStringList ordinals = {QStringLiteral("第一"), QStringLiteral("第二"), QStringLiteral("第三"),
                                         QStringLiteral("第四"), QStringLiteral("最終")};
    for (int r = 0; r < ShukuHi->ListCount(); ++r) {
        const QString kind = ShukuHi->Cell(r, 8);
        const qint64 month = num(ShukuHi->Cell(r, 0));
        const QString dayText = ShukuHi->Cell(r, 2);
        // A moment of the leap year 2020 written as month, day, hour and
        // minute of two digits each, so that text order is time order.
        qint64 day = 0;
        qint64 hours = 0;
        qint64 minutes = 0;
        if (kind == QStringLiteral("0")) {
            day = num(dayText);
        } else {
            // Kinds without a fixed day take the last day of their month, 29 for February as 2020
            // is a leap year. A month outside 1 to 12 has no length to ask for and gives 0. An
            // exclusion day stops here, with zeros for hours and minutes.
            day = month >= 1 && month <= 12 ? DateValue::DaysInMonth(2020, month) : 0;
            if (kind != QStringLiteral("2")) {
                for (int k = 0; k < ordinals.size(); ++k)
                    if (dayText.startsWith(ordinals.at(k)))
                        hours = k + 1;
                const qsizetype at = dayText.indexOf(QStringLiteral("曜"));
                // There must be a character before 曜 to compare; its match among the seven weekday
                // names gives 1 to 7. Without a match minutes stays 0.
                if (at > 0) {
                    for (qint64 w = 1; w <= 7; ++w)
                        if (dayText.at(at - 1) == DateModule::getYoubiSt(w, 0).at(0))
                            minutes = w;
                }
            }
        }
        const auto two = [](qint64 v) {
            // Each part must be exactly two digits, 5 becoming 05, because the keys are compared
            // as text: a third digit would shift the parts after it. Values are therefore held
            // within 0 to 99.
            return QStringLiteral("%1").arg(qBound<qint64>(qint64(0), v, qint64(99)), 2, 10, QChar('0'));
        };
        ShukuHi->setCell(r, 9, two(month) + two(day) + two(hours) + two(minutes));
    }
    ShukuHi->setColumnSortDirectionAt(9, 1);
    ShukuHi->setHeadingIndex(9);
}

// Looks the ID up as text in column 10, which works in any sort order. If no row has it, the
// selection stays as it is.
void SyukujituWindow::SelectSyukujituLiStrWhereID(qint64 id)
{
    const QString key = QString::number(id);
    for (int r = 0; r < ShukuHi->ListCount(); ++r) {
        if (ShukuHi->Cell(r, 10) == key) {
            ShukuHi->setListIndex(r);
            return;
        }
    }
}

// ---- commands ----

void SyukujituWindow::PushButton1_Action()
{
    // Any answer other than 1 leaves the rules alone.
    const QString message = QStringLiteral("　祝日設定を初期化します。\n　取り消しできませんのでご注意ください。");
    if (HanyoMessageModule::MsgHanyoBox(2, message) != 1)
        return;
    // The reset replaces the whole table at once or leaves it as it was.
    storeRules(
        QStringLiteral("祝日設定を初期化できませんでした。"),
        [](QString *why) {
            QSqlQuery q(operationDB::AppDB);
            // Rules that were not removed stay alone: the defaults beside
            // them would count every holiday twice.
            if (!q.exec(QStringLiteral("DELETE FROM Syukujitu ;"))) {
                *why = operationDB::ErrorText(q.lastError());
                return false;
            }
            // A false result makes storeRules roll back, which also brings back the rows deleted
            // above.
            return SyukujituModule::makeDefaultSyukujitu(why);
        },
        this);
}

// Makes the text from the cells of row r, which must be a valid row. The 日 put after the day cell
// completes both forms: 11 becomes 11日, and a weekday text ending in 曜 becomes 曜日. The period
// names just the ends that are set, so a rule with both year cells blank shows the label alone.
QString SyukujituWindow::deleteConfirmation(int r) const
{
    QString period = QStringLiteral("　期間：");
    if (!ShukuHi->Cell(r, 5).isEmpty())
        period += ShukuHi->Cell(r, 5) + QStringLiteral("年から");
    if (!ShukuHi->Cell(r, 7).isEmpty())
        period += ShukuHi->Cell(r, 7) + QStringLiteral("年まで");
    return QStringList{QStringLiteral("削除してよろしいですか？"),
                       QStringLiteral("　月日：") + ShukuHi->Cell(r, 0) + QStringLiteral("月 ") + ShukuHi->Cell(r, 2) +
                           QStringLiteral("日"),
                       QStringLiteral("　名称：") + ShukuHi->Cell(r, 4), period}
        .join(QChar('\n'));
}

// Asks first, then deletes the rule that was selected when the button was pressed.
void SyukujituWindow::BtnSyukuSakujo_Action()
{
    const int r = ShukuHi->ListIndex();
    if (r < 0)
        return;
    // The alert takes the focus from the list, which clears its selection:
    // the rule is taken before it is shown.
    const qint64 id = num(ShukuHi->Cell(r, 10));
    QMessageBox alert(QMessageBox::Warning, windowTitle(), deleteConfirmation(r), QMessageBox::NoButton, this);
    alert.setObjectName(QStringLiteral("deleteAlert"));
    QPushButton *ok = alert.addButton(QMessageBox::Ok);
    QPushButton *cancel = alert.addButton(QMessageBox::Cancel);
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    alert.setDefaultButton(ok);
    // Escape counts as Cancel, while Return presses the default button OK.
    alert.setEscapeButton(cancel);
    Kit::execModal(alert, true);
    // The ID is looked up because value() would give an empty record for a missing one, and that
    // record is what the stored rule is compared with.
    if (alert.clickedButton() != ok || !listedRules.contains(id))
        return;
    // Only the rule as listed goes: one changed elsewhere since, or another
    // rule under its ID, stays as it is.
    bool gone = false;
    storeRules(
        QStringLiteral("祝日設定を削除できませんでした。"),
        [this, id, &gone](QString *why) {
            // The listed record is fetched while the write runs, before showRules replaces the map
            // after the commit.
            return SyukujituModule::DeleteSyukujitu(id, listedRules.value(id), why, &gone);
        },
        this);
    // The list on screen no longer matches the table in this case, and storeRules leaves it
    // untouched when the write fails, so it is read afresh.
    if (gone)
        ShukuYomi();
}

void SyukujituWindow::BtnSyukuTuikaHi_Action()
{
    AddShukuJitu &editor = AddShukuJitu::instance();
    // -1 marks a new rule; ShukuHenshu puts the ID of an existing one here. Both set it on each
    // opening, along with the title and button text, so nothing is carried over from an earlier
    // use of the editor.
    editor.IntSyukujituID = -1;
    editor.setWindowTitle(QStringLiteral("追加"));
    editor.PBOK->setText(QStringLiteral("追加"));
    editor.showSheet(this);
}

// Stores one date as a rule of kind 2, which the holiday lists treat as an exclusion.
void SyukujituWindow::BtnJogaiTuika_Action()
{
    const QString prompt =
        QStringLiteral("休日設定から例外的に除外する年月日を入力してください。入力された年月日は平日として"
                       "取り扱います。\nただし、土曜日及び日曜日は除外設定できません。");
    const DateValue d = DateModule::getInputDate(prompt, this, DateModule::Today());
    // A date at or after unfixedDate stands for no answer, and nothing is stored.
    if (!(d < DateModule::unfixedDate))
        return;
    // Weekdays count from 1 for Sunday to 7 for Saturday.
    if (d.DayOfWeek() == 1 || d.DayOfWeek() == 7) {
        box(QStringLiteral("土日は指定できません。"));
        return;
    }
    storeRules(
        QStringLiteral("祝日の設定を記録できませんでした。"),
        [&d](QString *why) {
            // The year is passed twice, as first and last year, which confines the exclusion to a
            // single date: 7 May 2024 is month 5, day 7, from 2024 to 2024. Without that it would
            // return every year.
            return SyukujituModule::AddDBSyukujitu(2, d.Month(), d.Day(), 0, 0, QStringLiteral("【平日】"), d.Year(),
                                                   d.Year(), 0, why);
        },
        this);
}

// Lists the year of the day page's date, not the current year. The list is built before the sheet
// is shown, and its window is closed again if that fails, since instance() may just have created
// it.
void SyukujituWindow::BtnKakunin_Action()
{
    SyukuKakuWin &w = SyukuKakuWin::instance();
    // A list that could not be read (said) is not shown.
    if (w.MakeSyukuList(DateModule::NowPagedate.Year()))
        w.showSheet(this);
    else
        w.close();
}

void SyukujituWindow::BtnKakunin1_Action()
{
    const qint64 y = DateModule::NowPagedate.Year();
    // With Shift held, all spring days come before all autumn days; otherwise the two alternate
    // year by year.
    const qint64 mode = Platform::isShiftDown() ? 2 : 1;
    SyukuKakuWin &w = SyukuKakuWin::instance();
    // Both ends are included, so this covers 101 years: a page date in 2024 lists 1974 to 2074.
    if (w.MakeSyunbunSyuubunList(y - 50, y + 50, mode))
        w.showSheet(this);
    else
        w.close();
}

// Without a selection ListIndex is negative and both buttons are off; that test comes first so
// that no cell of row -1 is read. An exclusion day can be deleted but not edited.
void SyukujituWindow::ShukuHi_Change()
{
    const int r = ShukuHi->ListIndex();
    BtnSyukuSakujo->setEnabled(r >= 0);
    BtnSyukuHensyu->setEnabled(r >= 0 && ShukuHi->Cell(r, 8) != QStringLiteral("2"));
}

// A selection lasts only as long as the list has the focus. Commands that open another window must
// therefore read what they need from the selected row beforehand.
void SyukujituWindow::ShukuHi_LostFocus()
{
    ShukuHi->DeselectAll();
}

// Runs on a click and also when ShukuYomi changes the box. It updates App.HSS in memory and writes
// nothing to the database here.
void SyukujituWindow::ShunjuCheck_Action(bool on)
{
    App.HSS = (on ? QStringLiteral("01") : QStringLiteral("00")) + kSwitchYears;
    BtnKakunin1->setEnabled(on);
}

void SyukujituWindow::ShukuHenshu()
{
    const int r = ShukuHi->ListIndex();
    if (r < 0)
        return;
    // A double-click gets here even when the edit button is disabled, so the kind has to be tested
    // again.
    if (ShukuHi->Cell(r, 8) == QStringLiteral("2")) {
        box(QStringLiteral("除外日は修正できません。いったん削除してから、新たに入力し直してください。"));
        return;
    }
    const qint64 id = num(ShukuHi->Cell(r, 10));
    if (!listedRules.contains(id))
        return;
    const QString words = QStringLiteral("祝日設定を修正できませんでした。") + QChar(13);
    QString reason;
    if (!operationDB::OpenAppDB(&reason)) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(words + reason);
        return;
    }
    // The editor opens on the rule as listed, while it is still so: never on
    // another rule that took its ID, nor on one changed elsewhere.
    const QSqlRecord listed = listedRules.value(id);
    const RowAsRead::Result still = RowAsRead::Check(operationDB::AppDB, QStringLiteral("Syukujitu"),
                                                     QStringLiteral("ID"), id, RowAsRead::Of(listed));
    // The result is already held in still, so the database can be closed before a message or the
    // editor opens.
    operationDB::CloseAppDB();
    if (still.failed()) {
        HanyoMessageModule::CommandFailed(words + operationDB::ErrorText(still.error));
        return;
    }
    if (still.goneOrChanged()) {
        HanyoMessageModule::CommandFailed(words + SyukujituModule::GoneElsewhereWords());
        // Reading the list again replaces the outdated row, so that the next attempt starts from
        // the rule as it is now stored.
        ShukuYomi();
        return;
    }
    const QList<QSqlRecord> rows{listed};
    for (const QSqlRecord &row : rows) {
        const auto text = [&row](const char *column) { return row.value(QString::fromLatin1(column)).toString(); };
        const qint64 tuki = num(text("Tuki"));
        const qint64 first = num(text("Kaisinen"));
        const qint64 last = num(text("Syuryonen"));
        const qint64 hurikae = num(text("Hurikae"));
        const QString name = text("Nannohi");
        const QString kind = text("Sitei");
        if (kind == QStringLiteral("2")) {
            box(QStringLiteral("除外日につき修正不可"));
            continue;
        }
        // Only the fields that belong to the kind are passed on; the others become 0. A fixed 11
        // February goes in as day 11 with dainan 0 and youbi 0, and a second-weekday rule as day 0
        // with dainan 2 and its weekday.
        const bool fixed = kind == QStringLiteral("0");
        const qint64 day = fixed ? num(text("Niti")) : 0;
        const qint64 dainan = fixed ? 0 : num(text("Dainan"));
        const qint64 youbi = fixed ? 0 : num(text("Youbi"));
        AddShukuJitu &editor = AddShukuJitu::instance();
        // The editor is titled for what it does: a change of the rule.
        editor.setWindowTitle(QStringLiteral("修正"));
        editor.PBOK->setText(QStringLiteral("修正"));
        editor.IntSyukujituID = id;
        // The editor receives the whole record as listed beside its ID, so both always describe
        // the same rule.
        editor.ruleAsRead = row;
        editor.SetSyuseiKoumoku(fixed, tuki, day, dainan, youbi, name, first, last, hurikae);
        editor.showSheet(this);
    }
}
