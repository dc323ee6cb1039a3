// The left side of the outstanding-payments window: the working list of
// unpaid rows, the filter popups and the change popup, the summary and totals
// lists with their layouts, choosing a group in them, and their painting.
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/NavDb.h"
#include "ui/payments/SiharaiMisaiNames.h"
#include "ui/payments/SiharaiMisaiText.h"
#include "ui/payments/SiharaiMisaiWindow.h"

using SiharaiMisaiNames::Names;
using SiharaiMisaiText::CellNumber;
using Align = Kit::ListBox::Align;

namespace {

// Every failure that LoadMisaiItiran passes to refreshFailed uses this one sentence: a query that
// would not run, a name that could not be read and a read that broke off.
const QString kNotShown = QStringLiteral("支払未済一覧を表示できませんでした。");

// Row 0 and the other even rows take the sub colour and odd rows the main one. The three
// background painters below share this, so their lists stripe alike.
void stripes(Kit::CellPaint &p)
{
    p.fill(p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor);
}

} // namespace

// ---- the working list ----

void SiharaiMisaiWindow::LoadMisaiItiran(qint64, qint64 tourai, const QString &hiduke, qint64 husai, qint64 sisan)
{
    // This test comes before the rows are deleted, so without a connection the list keeps what it
    // already showed.
    if (!NavDb::bookConnected()) {
        NavDb::box(QStringLiteral("db接続できていない"));
        return;
    }
    LBMisaiItiran->DeleteAllRows();
    QString sql = QStringLiteral("SELECT SiharaiMisaiID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, SiharaiKingaku "
                                 "FROM SiharaiMisai WHERE SiharaiSumi <> 1");
    QVariantList values;
    if (!hiduke.isEmpty()) {
        // tourai picks the comparison with hiduke: 0 is later than it, 1 is up to and including
        // it, 3 is that date exactly. Another value adds no date condition, even when hiduke is
        // given.
        const char *op = tourai == 0 ? ">" : tourai == 1 ? "<=" : tourai == 3 ? "=" : nullptr;
        if (op) {
            // The operator is one of the three fixed texts above and the date itself is bound.
            // With tourai 1 and husai 5 the text gains "AND SiharaiHiduke <= ? AND HensaiHusaiID =
            // ?", and values holds the date, then 5. Each condition must append its value in the
            // same step, because binding goes by position.
            sql += QStringLiteral(" AND SiharaiHiduke %1 ?").arg(QLatin1String(op));
            values << hiduke.toLongLong();
        }
        if (tourai == 1)
            Common::setTextColor(Label6, AppearanceModule::TxtColorKyoutyou);
    }
    if (husai > 0) {
        sql += QStringLiteral(" AND HensaiHusaiID = ?");
        values << husai;
    }
    if (sisan != 0) {
        sql += QStringLiteral(" AND SiharaiSisanID = ?");
        values << sisan;
    }
    // The popups and the summary take their entries in order of first appearance, so this ordering
    // also puts their dates in ascending order. The ID settles the order within one date.
    sql += QStringLiteral(" ORDER BY SiharaiHiduke, SiharaiMisaiID");
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    const bool prepared = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A statement that failed to prepare is not executed; both failures take the same way out,
    // with the list already emptied.
    if (!prepared || !q.exec()) {
        refreshFailed(kNotShown, operationDB::ErrorText(q.lastError()));
        return;
    }
    Names names;
    while (q.next()) {
        const QString date = q.value(1).toString();
        const qint64 husaiID = operationDB::IntOf(q.value(2));
        const qint64 sisanID = operationDB::IntOf(q.value(3));
        // Columns 0 to 3 hold the payment ID, date, liability ID and account ID as plain text;
        // other methods match and group on them. Column 4 starts empty and becomes the check box
        // below.
        QStringList cells{q.value(0).toString(), date, QString::number(husaiID), QString::number(sisanID), QString()};
        // Both branches must add exactly four cells, for columns 5 to 8. Otherwise the names and
        // the amount would slide out of columns 9 to 11, where LoadSummary and MakePM look for
        // them.
        if (const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(date)) {
            const DateValue &d = *payDate;
            cells << QString::number(d.Year()) << QString::number(d.Month()) << QString::number(d.Day())
                  << DateModule::getYoubiSt(d.DayOfWeek(), 0);
        } else {
            cells << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-");
        }
        const QString sisanName = names.sisan(sisanID), husaiName = names.husai(husaiID);
        // Tested before the row is added, so a row with an unread name never enters the list; the
        // loop ends and the rows so far are dropped below.
        if (names.failed())
            break;
        cells << husaiName << (sisanName.isEmpty() ? QStringLiteral("（未設定）") : sisanName)
              << QString::number(TomekariApp::KingakuOfSql(q.value(4)));
        LBMisaiItiran->AddRow(cells);
        const int r = LBMisaiItiran->LastIndex();
        LBMisaiItiran->setCellType(r, 4, Kit::ListBox::CellType::CheckBox);
        // The names as stored, for the summary: an empty one is a name not set.
        LBMisaiItiran->setCellTag(r, 9, husaiName);
        LBMisaiItiran->setCellTag(r, 10, sisanName);
    }
    // An account whose name cannot be read is no account without a name:
    // nothing is listed, and the failure is said once, as the list's.
    if (names.failed()) {
        // The loop was left with results still pending, so the query is closed before the failure
        // is reported.
        q.finish();
        LBMisaiItiran->DeleteAllRows();
        refreshFailed(kNotShown, names.failure());
        return;
    }
    // Part of the payments is never listed as all of them.
    if (operationDB::ReadBrokeOff(q)) {
        LBMisaiItiran->DeleteAllRows();
        if (holdRefreshFailure_)
            refreshFailed(kNotShown, operationDB::ErrorText(q.lastError()));
        else
            operationDB::ReadToEnd(q); // the one box of a read that broke off
    }
}

// Reports a failed refresh at once, or keeps it while holdRefreshFailure_ is set. Only the first
// held reason survives, and notDone is not kept with it, so the code that reports it later has to
// supply its own sentence.
void SiharaiMisaiWindow::refreshFailed(const QString &notDone, const QString &reason)
{
    if (!holdRefreshFailure_)
        SiharaiMisaiNames::SayFailure(notDone, reason);
    else if (heldRefreshFailure_.isEmpty())
        heldRefreshFailure_ = reason;
}

// ---- layouts ----

void SiharaiMisaiWindow::SetLB()
{
    const auto centre = [](Kit::ListBox *lb, int from) {
        for (int c = from; c < lb->ColumnCount(); ++c)
            lb->setColumnAlignment(c, Align::Center);
    };
    LBMisaiItiran->setColumnCount(12);
    LBMisaiItiran->setColumnWidths(QStringLiteral("0,0,0,0,46,23,23,23,32,*"));
    const QStringList itiran{QStringLiteral(" "),        QStringLiteral("年"),  QStringLiteral("月"),
                             QStringLiteral("日"),       QStringLiteral("曜"),  QStringLiteral("負債口座"),
                             QStringLiteral("支払口座"), QStringLiteral("金額")};
    // Eight headings starting at column 4 fill columns 4 to 11, the check box through the amount.
    for (int i = 0; i < itiran.size(); ++i)
        LBMisaiItiran->setHeading(4 + i, itiran[i]);
    centre(LBMisaiItiran, 4);

    LBMisaiSummary->setColumnCount(11);
    LBMisaiSummary->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,68,*,0,58"));
    // A large amount shows whole; the liability names give up the room.
    LBMisaiSummary->setColumnKeptWhole(10, true);
    const QStringList summary{QStringLiteral("年"),       QStringLiteral("月"),     QStringLiteral("日"),
                              QStringLiteral("曜"),       QStringLiteral("支払日"), QStringLiteral("負債口座"),
                              QStringLiteral("支払口座"), QStringLiteral("金額")};
    // The headings cover columns 3 to 10. The year, month, day, weekday and paying account among
    // them have width 0: LoadSummary fills them, but only the short date, the liability name and
    // the amount are seen.
    for (int i = 0; i < summary.size(); ++i)
        LBMisaiSummary->setHeading(3 + i, summary[i]);
    centre(LBMisaiSummary, 3);

    // Both totals lists share one layout: the account ID in column 0, the name in 2 and the sum in
    // 3. Column 1 is hidden and LoadSummary leaves it empty.
    for (Kit::ListBox *lb : {LBMisaiSyukeiSisan, LBMisaiSyukeiHusai}) {
        lb->setColumnCount(4);
        lb->setColumnWidths(QStringLiteral("0,0,60%,40%"));
        // The totals show whole; the account names give up the room.
        lb->setColumnKeptWhole(3, true);
        lb->setHeading(2,
                       lb == LBMisaiSyukeiSisan ? QStringLiteral("支払口座別集計") : QStringLiteral("負債口座別集計"));
        lb->setHeading(3, QStringLiteral("合計金額"));
        centre(lb, 0);
    }

    LBMisaiMeisai->setColumnCount(13);
    LBMisaiMeisai->setColumnWidths(QStringLiteral("0,0,0,0,23,0,0,*"));
    // The payment amounts show whole; the dates, descriptions, items and
    // memos share what they leave.
    LBMisaiMeisai->setColumnKeptWhole(11, true);
    LBMisaiMeisai->setHeading(4, QStringLiteral("　"));
    const QStringList meisai{QStringLiteral("支払日"), QStringLiteral("利用日"),   QStringLiteral("内容"),
                             QStringLiteral("費目"),   QStringLiteral("支払金額"), QStringLiteral("備考")};
    // The headings begin at column 7, so the fifth one, the payment amount, lands on column 11,
    // the one kept whole above.
    for (int i = 0; i < meisai.size(); ++i)
        LBMisaiMeisai->setHeading(7 + i, meisai[i]);
    centre(LBMisaiMeisai, 4);

    LBMeisaiMidasi->setColumnAlignment(0, Align::Right);
    LBMeisaiMidasi->setColumnAlignment(1, Align::Left);
}

// ---- popups ----

void SiharaiMisaiWindow::MakePM()
{
    // The order matters: the first six are the filter popups and their twins, which start with
    // "全て" in the loop below. The last two are the change popup and its twin, which start with
    // "未設定".
    Kit::PopupMenu *all[] = {PMHiduke, PMKakusiHiduke, PMHusai,       PMKakusiHusai,
                             PMSisan,  PMKakusiSisan,  PMHenkouSisan, PMKakusiHenkouSisan};
    for (Kit::PopupMenu *p : all)
        p->DeleteAllRows();
    for (int i = 0; i < 6; ++i)
        all[i]->AddRow(QStringLiteral("全て"));
    PMHenkouSisan->AddRow(QStringLiteral("未設定"));
    PMKakusiHenkouSisan->AddRow(QStringLiteral("未設定"));
    // The twins get the separator as well, so that the indexes stay equal. The fixed entry is
    // index 0, the separator 1 and the first real entry 2, which is what ChangePM counts on.
    for (Kit::PopupMenu *p : all)
        p->AddSeparator();

    if (NavDb::bookConnected()) {
        QSqlQuery q(operationDB::VededDB);
        q.setForwardOnly(true);
        const bool ran =
            q.exec(QStringLiteral("SELECT SisanID, Kamoku FROM Sisan WHERE Sakujo IS NOT 1 ORDER BY Junban"));
        // The popup shows an "&" as it is, so the name goes in unchanged.
        while (ran && q.next()) {
            PMHenkouSisan->AddRow(q.value(1).toString());
            PMKakusiHenkouSisan->AddRow(QString::number(operationDB::IntOf(q.value(0))));
        }
        if (!ran || operationDB::ReadBrokeOff(q)) {
            // Only the fixed rows stay: no account is offered from a part of
            // the accounts, and the failure is said.
            for (Kit::PopupMenu *p : {PMHenkouSisan, PMKakusiHenkouSisan}) {
                p->DeleteAllRows();
                p->AddRow(QStringLiteral("未設定"));
                p->AddSeparator();
            }
            refreshFailed(QStringLiteral("変更先の支払口座の一覧を表示できませんでした。"),
                          operationDB::ErrorText(q.lastError()));
        }
    }

    // Used as sets, with the stored 0 never read. They keep a date or account that occurs in
    // several rows from being offered twice.
    QHash<QString, int> dates, husais, sisans;
    for (int i = 0; i < LBMisaiItiran->ListCount(); ++i) {
        const QString date = LBMisaiItiran->Cell(i, 1);
        if (!dates.contains(date)) {
            dates.insert(date, 0);
            PMKakusiHiduke->AddRow(date);
            // The twin keeps the date as stored, while the popup shows the short form, or "（未設定）"
            // when the text does not parse as a date.
            const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(date);
            PMHiduke->AddRow(payDate ? SiharaiMisaiText::ShortDate(*payDate) : QStringLiteral("（未設定）"));
        }
        const QString husai = LBMisaiItiran->Cell(i, 2);
        if (!husais.contains(husai)) {
            husais.insert(husai, 0);
            PMKakusiHusai->AddRow(husai);
            PMHusai->AddRow(LBMisaiItiran->Cell(i, 9));
        }
        const QString sisan = LBMisaiItiran->Cell(i, 3);
        if (!sisans.contains(sisan)) {
            sisans.insert(sisan, 0);
            PMKakusiSisan->AddRow(sisan);
            PMSisan->AddRow(LBMisaiItiran->Cell(i, 10));
        }
    }
    // Puts the three filters back on "全て". The handlers PMHiduke_Change, PMHusai_Change and
    // PMSisan_Change do nothing while BoolOpenSyori is set.
    PMHiduke->setListIndex(0);
    PMHusai->setListIndex(0);
    PMSisan->setListIndex(0);
}

void SiharaiMisaiWindow::ChangePM()
{
    HanyoMessageModule::OneAction action;
    const int kd = PMHiduke->ListIndex();
    // Index 0 is "全て" and 1 the separator, so only an index above 1 stands for a key. With index 2
    // the first date in the twin is used; with 0, or -1 for no choice, the date stays empty and
    // does not filter. The two accounts below follow the same rule with 0.
    const QString date = kd > 1 ? PMKakusiHiduke->List(kd) : QString();
    const int kh = PMHusai->ListIndex();
    const qint64 husai = kh > 1 ? CellNumber(PMKakusiHusai->List(kh)) : 0;
    const int ks = PMSisan->ListIndex();
    const qint64 sisan = ks > 1 ? CellNumber(PMKakusiSisan->List(ks)) : 0;
    // The filters are stored, not just passed on: the totals handlers hand StrHiduke to
    // LoadMeisai, and the due-date colouring compares against it.
    StrHiduke = date;
    intHusai = husai;
    intSisan = sisan;
    LoadMisaiItiran(intMisai, intTourai, StrHiduke, intHusai, intSisan);
}

void SiharaiMisaiWindow::PMHusai_Change()
{
    if (!BoolOpenSyori)
        ChangePM();
}

void SiharaiMisaiWindow::PMHiduke_Change()
{
    if (!BoolOpenSyori)
        ChangePM();
}

void SiharaiMisaiWindow::PMSisan_Change()
{
    if (!BoolOpenSyori)
        ChangePM();
}

// ---- summary and totals ----

void SiharaiMisaiWindow::LoadSummary()
{
    LBMisaiSummary->DeleteAllRows();
    LBMisaiSyukeiSisan->DeleteAllRows();
    LBMisaiSyukeiHusai->DeleteAllRows();

    // Exact running sums beside the rows, in first-appearance order.
    // The names are those the working list read: a name is read once per
    // refresh, and one that could not be read has left no row here.
    QHash<QString, int> groupRow;
    // Indexed by summary row: entry r is the sum of row r. That holds because a group's sum and
    // its row are appended together, and nothing may reorder the rows before the amounts are
    // written below.
    QList<qint64> groupSum;
    QHash<QString, QString> husaiNames, sisanNames;
    for (int i = 0; i < LBMisaiItiran->ListCount(); ++i) {
        const QString date = LBMisaiItiran->Cell(i, 1), husai = LBMisaiItiran->Cell(i, 2),
                      sisan = LBMisaiItiran->Cell(i, 3);
        // The tag is read, not the cell, since the cell of an unnamed account already shows
        // "（未設定）" while the tag is still empty.
        if (!husaiNames.contains(husai))
            husaiNames.insert(husai, LBMisaiItiran->CellTag(i, 9).toString());
        if (!sisanNames.contains(sisan))
            sisanNames.insert(sisan, LBMisaiItiran->CellTag(i, 10).toString());
        const qint64 amount = CellNumber(LBMisaiItiran->Cell(i, 11));
        // The separator keeps IDs apart: liability 1 with account 23 gives "1|23", and 12 with 3
        // gives "12|3", where plain joining would give "123" for both.
        const QString key = date + u'|' + husai + u'|' + sisan;
        auto it = groupRow.find(key);
        if (it != groupRow.end()) {
            groupSum[*it] = TomekariApp::KingakuWa(groupSum[*it], amount);
        } else {
            groupRow.insert(key, LBMisaiSummary->ListCount());
            groupSum.append(amount);
            LBMisaiSummary->AddRow(QStringList{date, husai, sisan});
        }
    }
    // Adds up the group sums by one key column and puts one row per key into lb. Groups of
    // liability 3 and account 7 with 1000, 3 and 8 with 500, and 4 and 7 with 200 give 1200 and
    // 500 by account, but 1500 and 200 by liability. The returned sums are in lb's row order,
    // which needs lb to be empty at the start.
    const auto totals = [&](Kit::ListBox *lb, int keyColumn) {
        QHash<QString, int> rowOf;
        QList<qint64> sums;
        for (int r = 0; r < LBMisaiSummary->ListCount(); ++r) {
            const QString key = LBMisaiSummary->Cell(r, keyColumn);
            auto it = rowOf.find(key);
            if (it != rowOf.end()) {
                sums[*it] = TomekariApp::KingakuWa(sums[*it], groupSum[r]);
            } else {
                rowOf.insert(key, lb->ListCount());
                sums.append(groupSum[r]);
                lb->AddRow(key);
            }
        }
        return sums;
    };
    const QList<qint64> sisanSums = totals(LBMisaiSyukeiSisan, 2);
    const QList<qint64> husaiSums = totals(LBMisaiSyukeiHusai, 1);

    // The visible cells are filled only once grouping is finished, when each sum is final.
    for (int r = 0; r < LBMisaiSummary->ListCount(); ++r) {
        const QString date = LBMisaiSummary->Cell(r, 0);
        if (const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(date)) {
            const DateValue &d = *payDate;
            // Two digits only, so 2024 becomes "24". The change fields take the full year from the
            // stored date in column 0 instead.
            LBMisaiSummary->setCell(r, 3, QString::number(d.Year()).right(2));
            LBMisaiSummary->setCell(r, 4, QString::number(d.Month()));
            LBMisaiSummary->setCell(r, 5, QString::number(d.Day()));
            LBMisaiSummary->setCell(r, 6, DateModule::getYoubiSt(d.DayOfWeek(), 0));
            LBMisaiSummary->setCell(r, 7, SiharaiMisaiText::ShortDate(d));
        } else {
            LBMisaiSummary->setCell(r, 3, QStringLiteral("未"));
            LBMisaiSummary->setCell(r, 4, QStringLiteral("設"));
            LBMisaiSummary->setCell(r, 5, QStringLiteral("定"));
            LBMisaiSummary->setCell(r, 7, QStringLiteral("未設定"));
        }
        const QString sisanName = sisanNames.value(LBMisaiSummary->Cell(r, 2));
        LBMisaiSummary->setCell(r, 8, husaiNames.value(LBMisaiSummary->Cell(r, 1)));
        LBMisaiSummary->setCell(r, 9, sisanName.isEmpty() ? QStringLiteral("未設定") : sisanName);
        // The amount becomes text with separators only here; all adding has been done on the
        // numbers in groupSum.
        LBMisaiSummary->setCell(r, 10, App.AddCommas(groupSum[r], false));
        LBMisaiSummary->setCellAlignment(r, 10, Align::Right);
    }
    for (int r = 0; r < LBMisaiSyukeiSisan->ListCount(); ++r) {
        const QString name = sisanNames.value(LBMisaiSyukeiSisan->Cell(r, 0));
        LBMisaiSyukeiSisan->setCell(r, 2, name.isEmpty() ? QStringLiteral("未設定") : name);
        LBMisaiSyukeiSisan->setCell(r, 3, App.AddCommas(sisanSums[r], false));
        LBMisaiSyukeiSisan->setCellAlignment(r, 3, Align::Right);
    }
    for (int r = 0; r < LBMisaiSyukeiHusai->ListCount(); ++r) {
        const QString name = husaiNames.value(LBMisaiSyukeiHusai->Cell(r, 0));
        LBMisaiSyukeiHusai->setCell(r, 2, name.isEmpty() ? QStringLiteral("未設定") : name);
        LBMisaiSyukeiHusai->setCell(r, 3, App.AddCommas(husaiSums[r], false));
        LBMisaiSyukeiHusai->setCellAlignment(r, 3, Align::Right);
    }
    // Called last, when the lists hold their new rows.
    CheckHenkouEnable();
}

// ---- choosing a group ----

void SiharaiMisaiWindow::selectHenkouSisan(const QString &key)
{
    if (PMHenkouSisan->ListCount() == 0)
        return;
    for (int i = 0; i < PMKakusiHenkouSisan->ListCount(); ++i) {
        if (PMKakusiHenkouSisan->List(i) == key) {
            PMHenkouSisan->setListIndex(i);
            return;
        }
    }
    PMHenkouSisan->setListIndex(0);
}

// A row chosen in one of the three lists clears the other two and the change
// fields; no row clears the details, their heading's date and the pay date
// of the change fields, which would otherwise keep a group no longer chosen
// (a paid one, after a run). False when there is no row.
bool SiharaiMisaiWindow::beginListChange(Kit::ListBox *chosen, int row)
{
    if (row < 0) {
        ResetMeisai();
        Label6->setText(QStringLiteral("支払日："));
        for (QLineEdit *f : dateEF_)
            f->clear();
        update();
        return false;
    }
    for (Kit::ListBox *other : {LBMisaiSummary, LBMisaiSyukeiSisan, LBMisaiSyukeiHusai}) {
        // Should clearing a list raise its change handler, that handler finds no row and empties
        // the details. The callers therefore load the details and fill the change fields only
        // after this method has returned.
        if (other != chosen && other->ListIndex() >= 0)
            other->setListIndex(-1);
    }
    ResetHenkouKoumoku();
    return true;
}

void SiharaiMisaiWindow::LBMisaiSummary_Change()
{
    // Choosing a group is one action: its failure is said once.
    HanyoMessageModule::OneAction action;
    const int r = LBMisaiSummary->ListIndex();
    if (!beginListChange(LBMisaiSummary, r))
        return;
    const QString date = LBMisaiSummary->Cell(r, 0);
    // Follows beginListChange, which resets the change fields; done earlier, the choice could be
    // lost again.
    selectHenkouSisan(LBMisaiSummary->Cell(r, 2));
    if (const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(date)) {
        const DateValue &d = *payDate;
        dateEF(0)->setText(QString::number(d.Year()));
        dateEF(1)->setText(QString::number(d.Month()));
        dateEF(2)->setText(QString::number(d.Day()));
        Common::setTextColor(Label6, SiharaiMisaiText::IsDue(date, StrHiduke) ? AppearanceModule::TxtColorKyoutyou
                                                                              : Common::dialogTextColor());
    }
    // A summary row is one exact date, liability and account, so it passes its own date with 3,
    // the code LoadMisaiItiran uses for an equal date, and not the window's filter.
    LoadMeisai(0, 3, date, CellNumber(LBMisaiSummary->Cell(r, 1)), CellNumber(LBMisaiSummary->Cell(r, 2)));
    update();
    LBMisaiSummary->setFocus();
}

void SiharaiMisaiWindow::LBMisaiSyukeiHusai_Change()
{
    HanyoMessageModule::OneAction action;
    const int r = LBMisaiSyukeiHusai->ListIndex();
    if (!beginListChange(LBMisaiSyukeiHusai, r))
        return;
    // A liability total spans dates and paying accounts, so the window's date filter is passed on
    // and the account stays 0. No account is preselected for a change, as the group may hold
    // several.
    LoadMeisai(0, intTourai, StrHiduke, CellNumber(LBMisaiSyukeiHusai->Cell(r, 0)), 0);
    update();
}

void SiharaiMisaiWindow::LBMisaiSyukeiSisan_Change()
{
    HanyoMessageModule::OneAction action;
    const int r = LBMisaiSyukeiSisan->ListIndex();
    if (!beginListChange(LBMisaiSyukeiSisan, r))
        return;
    selectHenkouSisan(LBMisaiSyukeiSisan->Cell(r, 0));
    // The group has one paying account but possibly many dates, so the account is preselected and
    // the date fields are left blank.
    for (QLineEdit *f : dateEF_)
        f->clear();
    LoadMeisai(0, intTourai, StrHiduke, 0, CellNumber(LBMisaiSyukeiSisan->Cell(r, 0)));
    update();
}

// ---- painting ----

bool SiharaiMisaiWindow::LBMisaiSummary_CellBackgroundPaint(Kit::CellPaint &p)
{
    stripes(p);
    return false;
}

bool SiharaiMisaiWindow::LBMisaiSummary_CellTextPaint(Kit::CellPaint &p)
{
    // Painting may ask for a row beyond the last one, which has no date to test.
    if (p.row >= LBMisaiSummary->ListCount())
        return false;
    // Column 7 is the short date, the only date column with a width. The test uses the stored date
    // in column 0, since the short text is meant for display.
    if (p.column == 7 && SiharaiMisaiText::IsDue(LBMisaiSummary->Cell(p.row, 0), StrHiduke))
        p.g.setPen(AppearanceModule::TxtColorKyoutyou);
    return false;
}

bool SiharaiMisaiWindow::LBMisaiSyukeiHusai_CellBackgroundPaint(Kit::CellPaint &p)
{
    stripes(p);
    return false;
}

bool SiharaiMisaiWindow::LBMisaiSyukeiSisan_CellBackgroundPaint(Kit::CellPaint &p)
{
    stripes(p);
    return false;
}
