// The right side of the outstanding-payments window: the detail list of one
// group with its heading, the ticks and what they enable, the full refresh,
// the painting of the detail rows and the moves to the main window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavDb.h"
#include "ui/main/RectangleControl.h"
#include "ui/payments/SiharaiMisaiNames.h"
#include "ui/payments/SiharaiMisaiText.h"
#include "ui/payments/SiharaiMisaiWindow.h"

using SiharaiMisaiText::CellNumber;

namespace {

const QString kDetailNotShown = QStringLiteral("支払の明細を表示できませんでした。");

// The selection shared by the detail and its total; values bound in order.
QString selection(qint64 tourai, const QString &payDate, qint64 husaiID, qint64 sisanID, QVariantList &values)
{
    QString where = QStringLiteral("SiharaiSumi <> 1");
    if (!payDate.isEmpty()) {
        const char *op = tourai == 0 ? ">" : tourai == 1 ? "<=" : tourai == 3 ? "=" : nullptr;
        if (op) {
            where += QStringLiteral(" AND SiharaiHiduke %1 ?").arg(QLatin1String(op));
            values << payDate.toLongLong();
        }
    }
    if (husaiID > 0) {
        where += QStringLiteral(" AND HensaiHusaiID = ?");
        values << husaiID;
    }
    if (sisanID != 0) {
        where += QStringLiteral(" AND SiharaiSisanID = ?");
        values << sisanID;
    }
    return where;
}

} // namespace

bool SiharaiMisaiWindow::Ticked(int row) const
{
    return LBMisaiMeisai->CellTypeAt(row, 4) == Kit::ListBox::CellType::CheckBox && LBMisaiMeisai->CellCheck(row, 4);
}

qint64 SiharaiMisaiWindow::StoredAmount(int row) const
{
    return LBMisaiMeisai->CellTag(row, 11).toLongLong();
}

RowAsRead::Values SiharaiMisaiWindow::ListedAs(int row) const
{
    const QVariantList v = LBMisaiMeisai->RowTag(row).toList();
    RowAsRead::Values values;
    for (int i = 0; i < kListedColumns.size() && i < v.size(); ++i)
        values.append({kListedColumns[i], v[i]});
    return values;
}

void SiharaiMisaiWindow::LoadMeisai(qint64 misai, qint64 tourai, const QString &payDate, qint64 husaiID, qint64 sisanID)
{
    if (!NavDb::bookConnected()) {
        NavDb::box(QStringLiteral("db接続できていない"));
        return;
    }
    ResetMeisai();
    Label16->setVisible(false);
    Common::setTextColor(Label4, Common::dialogTextColor());
    TempMeisaiSiharaiHiduke = payDate;
    TempMeisaiHusaiID = husaiID;
    TempMeisaiSisanID = sisanID;
    TempMeisaiMisai = misai;
    TempMeisaiTourai = tourai;

    // A detail whose card, paying account or items cannot be named is not
    // shown: the window stays as with no group chosen, and says it once.
    SiharaiMisaiNames::Names names;
    const auto notShown = [&] {
        ResetMeisai();
        Label6->setText(QStringLiteral("支払日："));
        refreshFailed(kDetailNotShown, names.failure());
    };
    const QString dateText = SiharaiMisaiText::HeadingDateText(payDate);
    const QString sisanText = sisanID > 0    ? names.sisan(sisanID)
                              : sisanID == 0 ? QStringLiteral("-")
                                             : QStringLiteral("未設定");
    const QString husaiText = husaiID > 0 ? names.husai(husaiID) : QStringLiteral("-");
    if (names.failed()) {
        notShown();
        return;
    }
    Label5->setText(husaiText);
    switch (tourai) {
    case 0:
        Label6->setText(QStringLiteral("支払日：") + dateText + QStringLiteral("現在、期日未到来分"));
        break;
    case 1:
        Label6->setText(QStringLiteral("支払日：") + dateText + QStringLiteral("現在、期日到来分"));
        break;
    case 2:
        Label6->setText(QStringLiteral("支払日：-"));
        break;
    case 3:
        Label6->setText(QStringLiteral("支払日：") + dateText);
        break;
    default:
        break;
    }
    LBMeisaiMidasi->setCell(2, 1, sisanText);

    QVariantList values;
    const QString where = selection(tourai, payDate, husaiID, sisanID, values);
    if (tourai == 1 && !payDate.isEmpty())
        Common::setTextColor(Label6, AppearanceModule::TxtColorKyoutyou);
    LBMisaiMeisai->setColumnWidths(tourai == 3 ? QStringLiteral("0,0,0,0,23,0,0,0,*")
                                               : QStringLiteral("0,0,0,0,23,0,0,*"));

    // The payments with their transactions in one statement; a payment
    // whose transaction is gone keeps only its own cells.
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    // A prepare that fails says its own reason, not the parameters it never
    // came to know.
    const bool prepared = q.prepare(
        QStringLiteral("SELECT s.SiharaiMisaiID, s.VededDataID, s.SiharaiHiduke, s.SiharaiKingaku, v.VededDataID, "
                       "v.Hiduke, v.KarikataKanjo, v.KarikataKamokuID, v.KarikataKingaku, v.KasikataKanjo, "
                       "v.KasikataKamokuID, v.KasikataKingaku, v.Naiyo, s.SiharaiSumi, s.HensaiHusaiID, "
                       "s.SiharaiSisanID FROM SiharaiMisai s "
                       "LEFT JOIN VededData v ON v.VededDataID = s.VededDataID WHERE ") +
        where + QStringLiteral(" ORDER BY s.SiharaiHiduke, s.SiharaiMisaiID"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    int due = 0;
    // A detail that could not be read is no group of no payment: the window
    // stays as with no group chosen, its heading without a count or total.
    const auto notRead = [&] {
        ResetMeisai();
        Label6->setText(QStringLiteral("支払日："));
    };
    if (!prepared || !q.exec()) {
        refreshFailed(kDetailNotShown, operationDB::ErrorText(q.lastError()));
        notRead();
        return;
    } else {
        const qint64 today = DateModule::Get8KetaFromDate(DateValue()).toLongLong();
        const auto nameOf = [&](qint64 kanjo, qint64 id) { return names.name(kanjo, id); };
        while (q.next() && !names.failed()) {
            const QString payCode = q.value(2).toString();
            LBMisaiMeisai->AddRow(QStringList{q.value(0).toString(), q.value(1).toString(), QString(), payCode});
            const int r = LBMisaiMeisai->LastIndex();
            LBMisaiMeisai->setCellType(r, 4, Kit::ListBox::CellType::CheckBox);
            LBMisaiMeisai->setCellTag(r, 11, TomekariApp::KingakuOfSql(q.value(3)));
            // The row as the book holds it, in the order of kListedColumns:
            // the commands on it act only while it is still so, whichever
            // view listed it (a card's or an account's rows are of many
            // groups).
            LBMisaiMeisai->setRowTag(r, QVariantList{q.value(13), q.value(14), q.value(15), q.value(2), q.value(3)});
            if (CellNumber(payCode) <= today) {
                LBMisaiMeisai->setCellCheck(r, 4, true);
                LBMisaiMeisai->setCell(r, 12, QStringLiteral("支払日到来"));
                ++due;
            }
            if (q.value(4).isNull())
                continue;
            const QString hiduke = q.value(5).toString();
            LBMisaiMeisai->setCell(r, 2, hiduke);
            const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(payCode);
            LBMisaiMeisai->setCell(r, 7, payDate ? SiharaiMisaiText::ShortDate(*payDate) : QStringLiteral("未設定"));
            LBMisaiMeisai->setCell(r, 8, SiharaiMisaiText::ShortDate(DateModule::GetDateFrom8keta(hiduke)));
            const qint64 kari = operationDB::IntOf(q.value(6)), kariID = operationDB::IntOf(q.value(7));
            const qint64 kasi = operationDB::IntOf(q.value(9)), kasiID = operationDB::IntOf(q.value(10));
            const QString naiyo = q.value(12).toString();
            if (kari == 4) {
                LBMisaiMeisai->setCell(r, 9, naiyo);
                LBMisaiMeisai->setCell(r, 10, nameOf(4, kariID));
                LBMisaiMeisai->setCell(r, 11, App.AddCommas(TomekariApp::KingakuOfSql(q.value(8)), false));
            } else if (kari == 2 && kasi == 3) {
                LBMisaiMeisai->setCell(r, 9, naiyo);
                LBMisaiMeisai->setCell(r, 10, nameOf(kasi, kasiID) + QStringLiteral("(収入)"));
                LBMisaiMeisai->setCell(
                    r, 11, App.AddCommas(TomekariApp::KingakuSa(0, TomekariApp::KingakuOfSql(q.value(11))), false));
            } else {
                LBMisaiMeisai->setCell(r, 9, nameOf(kari, kariID) + QStringLiteral("へ"));
                LBMisaiMeisai->setCell(r, 10, QStringLiteral("入金"));
                LBMisaiMeisai->setCell(r, 11, App.AddCommas(TomekariApp::KingakuOfSql(q.value(8)), false));
            }
            LBMisaiMeisai->setCellAlignment(r, 11, Kit::ListBox::Align::Right);
        }
        if (names.failed()) {
            q.finish();
            notShown();
            return;
        }
        // Part of the group is never listed, ticked or paid as the group
        // (the read has said why, or a command shown again says it).
        if (holdRefreshFailure_ && operationDB::ReadBrokeOff(q)) {
            refreshFailed(kDetailNotShown, operationDB::ErrorText(q.lastError()));
            notRead();
            return;
        }
        if (!operationDB::ReadToEnd(q)) {
            notRead();
            return;
        }
    }
    const int n = LBMisaiMeisai->ListCount();
    if (n > 0) {
        LBMisaiMeisai->setColumnSortDirectionAt(2, 1);
        LBMisaiMeisai->setHeadingIndex(2);
        CBCheckAll->setEnabled(true);
        CBCheckAll->setCheckState(due == 0 ? Qt::Unchecked : due == n ? Qt::Checked : Qt::PartiallyChecked);
    }
    // A total a command's display could not read is said in the command's
    // box.
    QString totalFailure;
    HyojiSiharaiKingaku(holdRefreshFailure_ ? &totalFailure : nullptr);
    if (!totalFailure.isEmpty())
        refreshFailed(QStringLiteral("支払金額の合計を表示できませんでした。"), totalFailure);
    CheckHenkouEnable();
}

void SiharaiMisaiWindow::ResetMeisai()
{
    LBMisaiMeisai->DeleteAllRows();
    TempMeisaiSiharaiHiduke.clear();
    TempMeisaiHusaiID = 0;
    TempMeisaiSisanID = 0;
    Label5->setText(QStringLiteral("-"));
    CBCheckAll->setEnabled(false);
    CheckHenkouEnable();
    LBMeisaiMidasi->DeleteAllRows();
    LBMeisaiMidasi->AddRow(QStringLiteral("支払金額"));
    LBMeisaiMidasi->AddRow(QString());
    LBMeisaiMidasi->AddRow(QStringLiteral("支払口座"));
}

// The sum is read as an integer, exact at any size an amount takes.
qint64 SiharaiMisaiWindow::GetMeisaiGoukei(qint64, qint64 tourai, const QString &payDate, qint64 husaiID,
                                           qint64 sisanID, bool *ok, QString *failure, qint64 *rows)
{
    if (ok)
        *ok = true;
    QVariantList values;
    const QString where = selection(tourai, payDate, husaiID, sisanID, values);
    if (tourai == 1 && !payDate.isEmpty())
        Common::setTextColor(Label6, AppearanceModule::TxtColorKyoutyou);
    QSqlQuery q(operationDB::VededDB);
    const bool prepared =
        q.prepare(QStringLiteral("SELECT COALESCE(SUM(SiharaiKingaku), 0), COUNT(*) FROM SiharaiMisai WHERE ") + where);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!prepared || !q.exec() || !q.next()) {
        // A sum beyond the 64-bit range is a total that reads 計算不能.
        if (operationDB::ErrorText(q.lastError()) == HanyoMessageModule::TotalOutOfRangeMessage()) {
            HanyoMessageModule::TotalOutOfRange();
            return TomekariApp::KeisanHuno;
        }
        const QString reason = operationDB::ErrorText(q.lastError());
        if (failure)
            *failure = reason;
        else
            SiharaiMisaiNames::SayFailure(QStringLiteral("支払金額の合計を表示できませんでした。"), reason);
        if (ok)
            *ok = false;
        return 0;
    }
    if (rows)
        *rows = q.value(1).toLongLong();
    // A sum of exactly -2^63 is a failed total too, said like any other.
    return TomekariApp::KingakuOfSql(q.value(0));
}

void SiharaiMisaiWindow::CheckHenkouEnable()
{
    int ticked = 0;
    bool validDate = false;
    for (int r = 0; r < LBMisaiMeisai->ListCount(); ++r) {
        if (!Ticked(r))
            continue;
        ++ticked;
        if (DateModule::CheckDate(LBMisaiMeisai->Cell(r, 3)))
            validDate = true;
    }
    const bool any = ticked > 0;
    PBSiharaibiHenkou->setEnabled(any);
    for (QLineEdit *f : dateEF_)
        f->setEnabled(any);
    for (QLabel *l : {Label12, Label13, Label14})
        Common::setTextColor(l, any ? Common::dialogTextColor() : AppearanceModule::TxtColorUsui);
    PMHenkouSisan->setEnabled(any);
    PBSakujo->setEnabled(any);
    // A transfer needs a card and a paying account: a dated group without
    // one (left by old data) cannot be paid.
    PBJikkou->setEnabled(any && TempMeisaiTourai == 3 && validDate && TempMeisaiHusaiID > 0 && TempMeisaiSisanID > 0 &&
                         !totalUnread_);
    const Qt::CheckState state = ticked == 0                            ? Qt::Unchecked
                                 : ticked == LBMisaiMeisai->ListCount() ? Qt::Checked
                                                                        : Qt::PartiallyChecked;
    if (CBCheckAll->checkState() != state)
        CBCheckAll->setCheckState(state);
}

void SiharaiMisaiWindow::ResetHenkouKoumoku()
{
    for (QLineEdit *f : dateEF_)
        f->setText(QString());
    PMHenkouSisan->setListIndex(0);
}

qint64 SiharaiMisaiWindow::HyojiSiharaiKingaku(QString *failure)
{
    bool summed = true;
    const int n = LBMisaiMeisai->ListCount();
    // The group's count goes with its total as the book holds them both now
    // (another copy of the program may have paid or moved rows since the
    // list was read), never the list's count beside the book's total.
    qint64 rows = n;
    const qint64 total = GetMeisaiGoukei(TempMeisaiMisai, TempMeisaiTourai, TempMeisaiSiharaiHiduke, TempMeisaiHusaiID,
                                         TempMeisaiSisanID, &summed, failure, &rows);
    // A total that could not be read (reported) is left blank, never 0, and
    // offers no run of it: the run would only say the same failure again.
    LBMeisaiMidasi->setCell(0, 1, summed ? SiharaiMisaiText::CountText(rows, total) : QString());
    const bool wasUnread = std::exchange(totalUnread_, !summed);
    if (!summed)
        PBJikkou->setEnabled(false);
    else if (wasUnread)
        CheckHenkouEnable();
    if (n == 0)
        return 0;
    int count = 0;
    qint64 sum = 0;
    for (int r = 0; r < n; ++r) {
        if (Ticked(r)) {
            ++count;
            sum = TomekariApp::KingakuWa(sum, StoredAmount(r));
        }
    }
    LBMeisaiMidasi->setCell(1, 0, QStringLiteral("（選択中"));
    LBMeisaiMidasi->setCell(1, 1, SiharaiMisaiText::CountText(count, sum) + QStringLiteral("）"));
    return sum;
}

void SiharaiMisaiWindow::GamenKousin()
{
    // The refresh is one action: a failure all its reads meet is said once.
    HanyoMessageModule::OneAction action;
    BoolOpenSyori = true;
    SetMainFont();
    ResetMeisai();
    // No group is chosen after the refresh: the heading loses its date.
    Label6->setText(QStringLiteral("支払日："));
    SetLB();
    LoadMisaiItiran(intMisai, intTourai, StrHiduke, intHusai, intSisan);
    MakePM();
    LoadSummary();
    BoolOpenSyori = false;
    LBMisaiSummary->setEnabled(true);
    LBMisaiSummary->setFocus();
    LBMisaiSummary->setListIndex(-1);
    LBMisaiMeisai->setEnabled(true);
    SiharaiModule::BoolSiharaiSyuseiAri = false;
}

void SiharaiMisaiWindow::ShowAnew()
{
    HanyoMessageModule::OneAction action;
    // The group chosen, by what its row shows (a summary's date, card and
    // paying account; a total's card or account).
    Kit::ListBox *chosen = nullptr;
    QStringList key;
    for (Kit::ListBox *l : {LBMisaiSummary, LBMisaiSyukeiHusai, LBMisaiSyukeiSisan})
        if (const int r = l->ListIndex(); r >= 0 && !chosen) {
            chosen = l;
            for (int c = 0; c < (l == LBMisaiSummary ? 3 : 1); ++c)
                key << l->Cell(r, c);
        }
    QSet<QString> ticked;
    for (int r = 0; r < LBMisaiMeisai->ListCount(); ++r)
        if (Ticked(r))
            ticked.insert(LBMisaiMeisai->Cell(r, 0));
    QStringList typedDate;
    for (QLineEdit *f : dateEF_)
        typedDate << f->text();
    const int typedSisan = PMHenkouSisan->ListIndex();
    GamenKousin();
    if (!chosen)
        return;
    int row = -1;
    for (int r = 0; r < chosen->ListCount() && row < 0; ++r) {
        bool same = true;
        for (int c = 0; c < key.size(); ++c)
            same = same && chosen->Cell(r, c) == key[c];
        if (same)
            row = r;
    }
    if (row < 0)
        return;
    chosen->setListIndex(row);
    for (int r = 0; r < LBMisaiMeisai->ListCount(); ++r)
        if (LBMisaiMeisai->CellTypeAt(r, 4) == Kit::ListBox::CellType::CheckBox)
            LBMisaiMeisai->setCellCheck(r, 4, ticked.contains(LBMisaiMeisai->Cell(r, 0)));
    for (int i = 0; i < 3; ++i)
        dateEF_[i]->setText(typedDate[i]);
    if (typedSisan >= 0 && typedSisan < PMHenkouSisan->ListCount())
        PMHenkouSisan->setListIndex(typedSisan);
    CheckHenkouEnable();
    HyojiSiharaiKingaku();
}

// ---- handlers of the detail ----

void SiharaiMisaiWindow::LBMisaiMeisai_CellAction(int, int column)
{
    if (column != 4)
        return;
    CheckHenkouEnable();
    HyojiSiharaiKingaku();
}

bool SiharaiMisaiWindow::LBMisaiMeisai_CellBackgroundPaint(Kit::CellPaint &p)
{
    QColor c = p.row % 2 == 0 ? AppearanceModule::BackColorMidori : AppearanceModule::BackColorMidoriSub;
    if (p.row < LBMisaiMeisai->ListCount() && !LBMisaiMeisai->Cell(p.row, 5).isEmpty())
        c = AppearanceModule::TxtColorKyoutyou;
    p.fill(c);
    return false;
}

bool SiharaiMisaiWindow::LBMisaiMeisai_CellTextPaint(Kit::CellPaint &p)
{
    if (p.row >= LBMisaiMeisai->ListCount())
        return false;
    const QString status = LBMisaiMeisai->Cell(p.row, 12);
    const bool refund = LBMisaiMeisai->Cell(p.row, 11).contains(u'-');
    if (status.contains(u'済'))
        p.g.setPen(refund ? AppearanceModule::BackColorSisan : AppearanceModule::TxtColorUsui);
    else if (!status.isEmpty())
        p.g.setPen(refund ? AppearanceModule::NenIriMojiColor : AppearanceModule::TxtColorKyoutyou);
    else if (refund)
        p.g.setPen(AppearanceModule::NenIriMojiColor);
    return false;
}

void SiharaiMisaiWindow::LBMisaiMeisai_Change()
{
    if (LBMisaiMeisai->SelCount() != 1)
        return;
    const int r = LBMisaiMeisai->ListIndex();
    const QString id = LBMisaiMeisai->Cell(r, 1);
    if (CellNumber(id) <= 0)
        return;
    // A payment whose transaction is gone keeps its old ID but has no date:
    // it has no day to show, and the page stays where it is.
    const QString date = LBMisaiMeisai->Cell(r, 2);
    if (!DateModule::CheckDate(date))
        return;
    MainWindow &m = MainWindow::instance();
    // A typed diary that cannot be stored keeps the page and its text.
    if (!m.diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return;
    DateModule::NowPagedate = DateModule::GetDateFrom8keta(date);
    m.LoadDayFile();
    m.OpenBrauz();
    for (int i = 0; i < m.BrauzListBox->ListCount(); ++i) {
        if (m.BrauzListBox->Cell(i, 0) == id) {
            m.BrauzListBox->setListIndex(i);
            break;
        }
    }
}

void SiharaiMisaiWindow::LBMisaiMeisai_GotFocus()
{
    if (!Label17->isHidden()) {
        Label17->setVisible(false);
        PCardJikkou->setVisible(false);
    }
}

void SiharaiMisaiWindow::LBMeisaiMidasi_Change()
{
    if (LBMeisaiMidasi->ListIndex() >= 0)
        LBMeisaiMidasi->setListIndex(-1);
}

bool SiharaiMisaiWindow::LBMeisaiMidasi_CellClick(int row, int)
{
    if (row != 2 || TempMeisaiSisanID < 1)
        return false;
    const DateValue today;
    bool summed = true;
    const qint64 s =
        App.GetKanjoKamokuSyukei(1, TempMeisaiSisanID, KanjoKamokuModule::GetKaisiDate(1, TempMeisaiSisanID),
                                 DateModule::Get8KetaFromDate(today), &summed);
    if (!summed)
        return false; // reported by the sum
    // An opening balance that cannot be read is no balance of 0: no figure.
    const KanjoKamokuModule::Lookup opening = KanjoKamokuModule::LookupKaisiZandaka(1, TempMeisaiSisanID);
    const KanjoKamokuModule::Lookup name =
        opening.failed() ? opening : KanjoKamokuModule::LookupKamokuMei(1, TempMeisaiSisanID);
    if (name.failed()) {
        SiharaiMisaiNames::SayFailure(QStringLiteral("残高を表示できませんでした。"), name.failureText());
        return false;
    }
    const qint64 balance = TomekariApp::KingakuWa(s, opening.number);
    if (TomekariApp::IsKeisanHuno(balance))
        return false; // said by the sum, once: no second box with no figure
    NavDb::box(QStringLiteral("【") + name.name + QStringLiteral("】\n") + QStringLiteral("　残高 ") +
               App.AddCommasInTextWithTanni(balance) + QStringLiteral("（") + SiharaiMisaiText::ShortDate(today) +
               QStringLiteral("現在）"));
    return false;
}

bool SiharaiMisaiWindow::LBMeisaiMidasi_CellBackgroundPaint(Kit::CellPaint &p)
{
    p.fill(AppearanceModule::BackColorMidori);
    return false;
}

void SiharaiMisaiWindow::PMHenkouSisan_Change()
{
    CheckHenkouEnable();
}

void SiharaiMisaiWindow::dateEF_Event(int)
{
    CheckHenkouEnable();
}
