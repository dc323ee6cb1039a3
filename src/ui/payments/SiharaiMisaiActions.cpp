// The actions on the ticked detail rows of the outstanding-payments window:
// paying them as one repayment transfer, changing their pay date and paying
// account, dropping them, checking all; and the card rules box and the
// payment tip. Each action writes its rows in one SQLite transaction.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/DateModule.h"
#include "core/FindRun.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavDb.h"
#include "ui/main/RectangleControl.h"
#include "ui/payments/SiharaiMisaiNames.h"
#include "ui/payments/SiharaiMisaiText.h"
#include "ui/payments/SiharaiMisaiWindow.h"

using SiharaiMisaiText::CellNumber;

namespace {

// The search request for the transfer of one payment run: the transactions
// whose second memo holds the stamp, with the run named in the criteria line.
bool setStampSearchRequest(const QString &stamp, const QString &label)
{
    FindModule::ResetFindProperties();
    FindModule::BoolFindMemo2 = true;
    FindModule::strFindMemo2 = stamp;
    FindModule::strFindJokenMemo2 = label;
    return true;
}

// The account settings window at one card; the one place that opens it.
bool accountSettingsAvailable()
{
    return bool(MainOpeners::openers().openAccountSettings);
}

void openAccountSettingsAt(qint64 husaiID)
{
    MainOpeners::openers().openAccountSettings(false, false, 0, false, 2, husaiID, false);
}

const QString kRunNotDone = QStringLiteral("支払処理を実行できませんでした。何も変更していません。");
const QString kRunTakenBack =
    QStringLiteral("支払処理を実行できませんでした。支払済の記録も返済の記帳も取り消し、何も変更していません。");

const QString kRuleNotShown = QStringLiteral("カードの支払設定を表示できませんでした。");

using SiharaiMisaiNames::SayFailure;

qint64 ask(const QString &message)
{
    return HanyoMessageModule::MsgHanyoBox(2, message, QString(), QString(), QString(), QString(), QString());
}

} // namespace

// ---- paying ----

void SiharaiMisaiWindow::PBJikkou_Action()
{
    // One action: a failure that its reads and writes all meet is said once,
    // and a run whose read failed writes nothing.
    HanyoMessageModule::OneAction action;
    if (BookWriterLock::RefusesWrite(kRunNotDone))
        return;
    if (!NavDb::bookConnected())
        return;
    const int n = LBMisaiMeisai->ListCount();
    if (n == 0)
        return;
    // Only a dated group of a card with its paying account is paid, as the
    // button offers it: a group with no pay date (a card without a paying
    // account) has no day to book a transfer on, nor an account to pay from.
    const std::optional<DateValue> payDate = SiharaiMisaiText::PayDate(TempMeisaiSiharaiHiduke);
    if (TempMeisaiTourai != 3 || !payDate || TempMeisaiHusaiID < 1 || TempMeisaiSisanID < 1)
        return;
    // Ticked rows whose total cannot be formed (said by the total) cannot be
    // paid: nothing is asked.
    // A total that cannot be read is said as the run's failure, once.
    QString totalFailure;
    const qint64 ticked = HyojiSiharaiKingaku(&totalFailure);
    if (!totalFailure.isEmpty()) {
        SayFailure(kRunNotDone, totalFailure);
        return;
    }
    if (TomekariApp::IsKeisanHuno(ticked))
        return;
    const qint64 today = DateModule::Get8KetaFromDate(DateValue()).toLongLong();
    bool notYetDue = false;
    for (int r = 0; r < n; ++r) {
        if (CellNumber(LBMisaiMeisai->Cell(r, 3)) > today && Ticked(r)) {
            LBMisaiMeisai->setCell(r, 5, QStringLiteral("警告"));
            notYetDue = true;
        } else {
            LBMisaiMeisai->setCell(r, 5, QString());
        }
    }
    // A question that cannot name its accounts is not asked, and nothing is
    // paid from it.
    const KanjoKamokuModule::Lookup sisan = KanjoKamokuModule::LookupKamokuMei(1, TempMeisaiSisanID);
    const KanjoKamokuModule::Lookup husai =
        sisan.failed() ? sisan : KanjoKamokuModule::LookupKamokuMei(2, TempMeisaiHusaiID);
    if (husai.failed()) {
        SayFailure(kRunNotDone, husai.failureText());
        return;
    }
    // The total could not be read (said): nothing is asked or paid.
    if (HanyoMessageModule::OneAction::failureSaid())
        return;
    // The question names the group as it stands now: rows another copy of
    // the program paid, moved or changed since this window listed them are
    // no part of what is paid, and where none is left nothing is asked.
    QString standingFailure;
    const std::optional<std::vector<int>> standingList = TickedAsListed(&standingFailure);
    if (!standingList) {
        SayFailure(kRunNotDone, standingFailure);
        return;
    }
    qint64 standing = 0;
    const int standingRows = int(standingList->size());
    for (const int r : *standingList)
        standing = TomekariApp::KingakuWa(standing, StoredAmount(r));
    if (standingRows == 0) {
        const QString notShown = ShowAgain();
        const QString said = QStringLiteral("支払処理をしませんでした。選択された取引は、一覧を表示した後に") +
                             HanyoMessageModule::ElsewhereWords() +
                             QStringLiteral("支払済・変更・削除されていました。");
        if (notShown.isEmpty())
            NavDb::box(QStringLiteral("　") + said + QStringLiteral("一覧を表示し直しました。"));
        else
            SayFailure(said + QStringLiteral("ただし、一覧を表示し直せませんでした。"), notShown);
        SiharaiModule::BoolSiharaiSyuseiAri = true;
        return;
    }
    if (TomekariApp::IsKeisanHuno(standing))
        return;
    const QString nl = QStringLiteral("\n");
    const QString question =
        (notYetDue
             ? QStringLiteral("　支払日が到来していない取引が選択されていますが、支払処理を実行してもよろしいですか。")
             : QStringLiteral("　支払処理を実行します。")) +
        nl + nl + QStringLiteral("　　支払日：") + DateModule::TomekariLongDate(*payDate) + nl +
        QStringLiteral("　　支払元：") + sisan.name + nl + QStringLiteral("　　支払先：") + husai.name + nl +
        QStringLiteral("　　支払額：") + App.AddCommasInText(standing) + nl;
    if (ask(question) != 1)
        return;

    const DateValue now;
    const QString runCode = DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
    qint64 sum = 0;
    int paid = 0;
    QString stamp;
    bool failed = false;
    PostingDb::Savepoint tx;
    // A statement of the run that fails takes the whole run back; it is said
    // as the run's failure, with the database's reason.
    bool runSaid = false;
    const auto takeBack = [&](const QString &reason) {
        HanyoMessageModule::CommandFailed(SiharaiMisaiNames::FailureText(kRunTakenBack, reason));
        failed = runSaid = true;
    };
    if (!tx.ok())
        takeBack(tx.error());
    // Rows of the group that another copy of the program paid, re-dated,
    // moved or dropped since this window read them: left as they are.
    int leftElsewhere = 0;
    // Marked only while it is still unpaid in this group as listed, at the
    // amount the question named: a row another program paid, moved or
    // changed since is left, and the mark's write lock keeps it from paying
    // the row too. One statement for every row of the run.
    QSqlQuery update(operationDB::VededDB);
    if (!failed && !update.prepare(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE ") + AsListedWhere()))
        takeBack(operationDB::ErrorText(update.lastError()));
    for (int r = 0; r < n && !failed; ++r) {
        if (!Ticked(r))
            continue;
        const QString id = LBMisaiMeisai->Cell(r, 0);
        const qint64 amount = StoredAmount(r);
        BindAsListed(update, id.toLongLong(), ListedAs(r));
        if (!update.exec()) {
            takeBack(operationDB::ErrorText(update.lastError()));
            break;
        }
        if (update.numRowsAffected() != 1) {
            ++leftElsewhere;
            continue;
        }
        LBMisaiMeisai->setCell(r, 12, QStringLiteral("支払処理済"));
        if (stamp.isEmpty())
            stamp = QStringLiteral("支払実行 ") + runCode;
        stamp += u',' + id;
        sum = TomekariApp::KingakuWa(sum, amount);
        ++paid;
    }
    const QString leftNote = leftElsewhere == 0
                                 ? QString()
                                 : QString::number(leftElsewhere) + QStringLiteral("件は、一覧を表示した後に") +
                                       HanyoMessageModule::ElsewhereWords() +
                                       QStringLiteral("支払済・変更・削除されていたため、支払処理をしていません。");

    // The list shown again after the run; a display that cannot read the
    // book is said in the run's one box (its reason given back here), the
    // day page's own reads meeting the same reason saying nothing more.
    if (!failed && paid == 0 && leftElsewhere > 0) {
        // Nothing of the group is this run's to pay: no transfer.
        tx.rollback();
        const QString notShown = ShowAgain();
        const QString said = QStringLiteral("支払処理をしませんでした。選択された取引は、一覧を表示した後に") +
                             HanyoMessageModule::ElsewhereWords() +
                             QStringLiteral("支払済・変更・削除されていました。");
        if (notShown.isEmpty())
            NavDb::box(QStringLiteral("　") + said + QStringLiteral("一覧を表示し直しました。"));
        else
            SayFailure(said + QStringLiteral("ただし、一覧を表示し直せませんでした。"), notShown);
        SiharaiModule::BoolSiharaiSyuseiAri = true;
        return;
    }
    if (!failed && sum == 0) {
        if (tx.release()) {
            // The rows are settled all the same: said as done, with what was
            // not needed (no transfer to book).
            const QString said = QStringLiteral("金額の移動が発生しないため、返済の記帳はせず、選択された") +
                                 QString::number(paid) + QStringLiteral("件を支払処理済にしました。") +
                                 (leftNote.isEmpty() ? QString() : QStringLiteral("\n　") + leftNote);
            const QString notShown = leftElsewhere > 0 ? ShowAgain() : QString();
            if (notShown.isEmpty())
                NavDb::box(QStringLiteral("　") + said);
            else
                SayFailure(said + QStringLiteral("ただし、一覧を表示し直せませんでした。"), notShown);
        } else {
            takeBack(tx.error());
            GamenKousin();
        }
        SiharaiModule::BoolSiharaiSyuseiAri = true;
        return;
    }
    // A total beyond the book's range is not booked: the run is undone. One
    // beyond the 64-bit range has been said by the sum.
    if (!failed && !TomekariApp::KingakuHaniNai(sum)) {
        if (!TomekariApp::IsKeisanHuno(sum))
            NavDb::box(App.KingakuHanigaiMessage());
        failed = runSaid = true;
    }
    if (!failed) {
        // The transfer hands its failure over: the run says it, once.
        QString reason;
        if (!App.NyuryokuVededData(*payDate, 2, TempMeisaiHusaiID, sum, 1, TempMeisaiSisanID, sum, QString(), 0,
                                   QString(), stamp, &reason)) {
            if (reason.isEmpty())
                failed = true;
            else
                takeBack(reason);
        }
    }
    QWidget *listing = nullptr;
    if (!failed) {
        // The run is shown by the search on its stamp over the entries, read
        // once, before the run is kept: a book whose entries cannot be read
        // to the end (a damaged page, a failing disk; the search says so and
        // opens nothing) cannot show what was paid, and the run is taken back.
        const QString label = QStringLiteral("支払処理（") + SiharaiMisaiText::ShortDate(now) + QStringLiteral(" ") +
                              SiharaiMisaiText::ShortTime(now) + QStringLiteral(" 実行分）");
        QWidget *before = Kit::windows().front();
        setStampSearchRequest(stamp, label);
        {
            // The search's own box of its failure would come before the
            // run's: it is kept and becomes the run's reason.
            HanyoMessageModule::HeldMessages held;
            if (FindModule::DoFind(QStringLiteral("支払実行結果"), true, false, 0, false) < 0) {
                const QString reason = held.firstText();
                if (reason.isEmpty())
                    failed = true;
                else
                    takeBack(reason);
            } else {
                held.release();
            }
        }
        if (!failed && Kit::windows().front() != before) {
            listing = Kit::windows().front();
            // Beside the payments window: the rows still due stay in sight.
            Kit::placeBeside(listing, this);
        }
        if (!failed && !tx.release()) {
            // A listing of a run that was not kept would show what is not there.
            if (listing)
                Kit::closeWindow(listing);
            takeBack(tx.error());
        }
    }
    if (failed) {
        // Nothing of the run stays: every row is unpaid again. A step that
        // failed without a reason has not said that the run was taken back.
        tx.rollback();
        if (!runSaid)
            HanyoMessageModule::CommandFailed(kRunTakenBack);
        GamenKousin();
        SiharaiModule::BoolSiharaiSyuseiAri = true;
        return;
    }
    // The run is kept. A display after it that cannot read the book is said
    // with what was kept, once; the day page's own reads meet the same reason
    // and say nothing more.
    const QString notShown = ShowAgain();
    const QString done = QStringLiteral("支払処理を実行しました（") + QString::number(paid) +
                         QStringLiteral("件を支払済にし、返済") + App.AddCommasInTextWithTanni(sum) +
                         QStringLiteral("を記帳しました）。");
    if (!notShown.isEmpty())
        SayFailure(done + QStringLiteral("ただし、実行後の一覧を表示できませんでした。") +
                       (leftNote.isEmpty() ? QString() : QStringLiteral("\n") + leftNote),
                   notShown);
    else if (!leftNote.isEmpty())
        NavDb::box(QStringLiteral("　") + done + QStringLiteral("\n　") + leftNote);
    // The day page and the balances show the repayment at once.
    if (MainWindow *m = MainWindow::current()) {
        m->LoadDayFile();
        m->CalkZandaka();
    }
    if (listing)
        Kit::windows().bringToFront(listing);
    SiharaiModule::BoolSiharaiSyuseiAri = true;
}

// ---- changing the pay date and paying account ----

void SiharaiMisaiWindow::markDateFields(bool marked)
{
    for (QLineEdit *f : dateEF_) {
        Common::setTextColor(f, marked ? AppearanceModule::txtColorHubi : AppearanceModule::MainFontColor);
        Common::setBackColor(f, marked ? AppearanceModule::BackColorHubi : AppearanceModule::MainBackColor);
    }
}

void SiharaiMisaiWindow::PBSiharaibiHenkou_Action()
{
    // One action: its reads before the question and its writes say a
    // failure once.
    HanyoMessageModule::OneAction action;
    const QString notDone = QStringLiteral("支払日及び支払口座を変更できませんでした。何も変更していません。");
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    const int n = LBMisaiMeisai->ListCount();
    if (n == 0)
        return;
    const RowsDone words{QStringLiteral("支払日及び支払口座を変更しました"), QStringLiteral("変更しませんでした。"),
                         QStringLiteral("変更していません。")};
    // The ticked rows are read before the question, as the drop reads them.
    if (!AnyTickedAsListed(notDone, words))
        return;
    const int k = PMHenkouSisan->ListIndex();
    const qint64 account = k > 1 ? CellNumber(PMKakusiHenkouSisan->List(k)) : -1;
    const qint64 y = App.ToHankaku(dateEF(0)->text()), m = App.ToHankaku(dateEF(1)->text()),
                 d = App.ToHankaku(dateEF(2)->text());
    const DateValue date = SiharaiMisaiText::HenkouDate(DateValue(), account, y, m, d);
    // A change whose new paying account cannot be named is not asked for.
    const KanjoKamokuModule::Lookup sisan =
        account == -1 ? KanjoKamokuModule::Lookup{} : KanjoKamokuModule::LookupKamokuMei(1, account);
    if (account != -1 && sisan.failed()) {
        SayFailure(notDone, sisan.failureText());
        return;
    }
    QString text =
        QStringLiteral("　チェックの付けられた取引について、支払日及び支払口座を以下のとおり変更します。\n\n");
    if (account == -1) {
        text += QStringLiteral("　支払日　：未設定（※）\n　支払口座：未設定（※）\n\n"
                               "※支払口座が未設定の場合は、支払日も未設定になります。");
        markDateFields(true);
    } else if (DateModule::CheckDate(date)) {
        text += QStringLiteral("　支払日　：") + DateModule::TomekariLongDate(date) + QStringLiteral("\n　支払口座：") +
                sisan.name;
    } else {
        text += QStringLiteral("　支払日　：未設定\n　支払口座：") + sisan.name;
        markDateFields(true);
    }
    const qint64 answer = ask(text);
    markDateFields(false);
    if (answer != 1)
        return;

    // The ticked rows change together or not at all; a failure is said
    // once, as the change's. Only a row the book still holds as listed is
    // changed: one another copy of the program paid, moved or changed since
    // is left as it is.
    QString reason;
    int ticked = 0, leftElsewhere = 0;
    {
        PostingDb::Savepoint tx;
        if (!tx.ok())
            reason = tx.error();
        for (int r = 0; r < n && reason.isEmpty(); ++r) {
            if (!Ticked(r))
                continue;
            ++ticked;
            if (SiharaiModule::SyuseiSiharaiDataAsListed(CellNumber(LBMisaiMeisai->Cell(r, 0)), ListedAs(r), date,
                                                         account, &reason) == RowAsRead::Outcome::GoneOrChanged)
                ++leftElsewhere;
        }
        if (reason.isEmpty() && !tx.release())
            reason = tx.error();
        if (!reason.isEmpty())
            tx.rollback();
    }
    if (!reason.isEmpty()) {
        HanyoMessageModule::CommandFailed(SiharaiMisaiNames::FailureText(notDone, reason));
        return;
    }
    SayRowsDone(words, ticked, leftElsewhere, ShowAgain(ChosenView()));
}

// ---- dropping and checking all ----

void SiharaiMisaiWindow::PBSakujo_Action()
{
    // One action: its reads before the question and its writes say a
    // failure once.
    HanyoMessageModule::OneAction action;
    const QString notDone = QStringLiteral("支払未済データを削除できませんでした。何も削除していません。");
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    if (!NavDb::bookConnected())
        return;
    const int n = LBMisaiMeisai->ListCount();
    if (n == 0)
        return;
    const RowsDone words{QStringLiteral("支払未済データを削除しました"), QStringLiteral("削除しませんでした。"),
                         QStringLiteral("削除していません。")};
    // The ticked rows are read before the question.
    if (!AnyTickedAsListed(notDone, words))
        return;
    if (ask(QStringLiteral("　チェックされている支払未済データについて、支払処理を実行せずに削除してよろしいですか。"
                           "家計簿上の利用データ（買い物データ）は削除されません。")) != 1)
        return;
    // The ticked rows go together or not at all; a failure is said once, as
    // the drop's.
    QString reason;
    int ticked = 0, leftElsewhere = 0;
    {
        PostingDb::Savepoint tx;
        if (!tx.ok())
            reason = tx.error();
        // Only a row still unpaid as listed is dropped: one another copy of
        // the program paid (or moved, changed, dropped) since is left, so
        // that a later 修正 of its purchase never makes it due again.
        for (int r = 0; r < n && reason.isEmpty(); ++r) {
            if (!Ticked(r))
                continue;
            ++ticked;
            if (SiharaiModule::SakujoSiharaiDataAsListed(CellNumber(LBMisaiMeisai->Cell(r, 0)), ListedAs(r), &reason) ==
                RowAsRead::Outcome::GoneOrChanged)
                ++leftElsewhere;
        }
        if (reason.isEmpty() && !tx.release())
            reason = tx.error();
        if (!reason.isEmpty())
            tx.rollback();
    }
    if (!reason.isEmpty()) {
        HanyoMessageModule::CommandFailed(SiharaiMisaiNames::FailureText(notDone, reason));
        return;
    }
    SayRowsDone(words, ticked, leftElsewhere, ShowAgain(ChosenView()));
}

// ---- the ticked rows as listed, and the list after a command ----

QString SiharaiMisaiWindow::AsListedWhere()
{
    QString where = QStringLiteral("SiharaiMisaiID = ?");
    for (const QString &column : kListedColumns)
        where += QStringLiteral(" AND ") + column + QStringLiteral(" IS ?");
    return where;
}

void SiharaiMisaiWindow::BindAsListed(QSqlQuery &q, qint64 id, const RowAsRead::Values &asRead)
{
    q.bindValue(0, id);
    for (int i = 0; i < asRead.size(); ++i)
        q.bindValue(i + 1, RowAsRead::Bound(asRead[i].second));
}

std::optional<std::vector<int>> SiharaiMisaiWindow::TickedAsListed(QString *failure) const
{
    std::vector<int> standing;
    // One statement prepared for every ticked row, bound row by row.
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT 1 FROM SiharaiMisai WHERE ") + AsListedWhere())) {
        *failure = operationDB::ErrorText(q.lastError());
        return std::nullopt;
    }
    for (int r = 0; r < LBMisaiMeisai->ListCount(); ++r) {
        if (!Ticked(r))
            continue;
        BindAsListed(q, CellNumber(LBMisaiMeisai->Cell(r, 0)), ListedAs(r));
        if (!q.exec()) {
            *failure = operationDB::ErrorText(q.lastError());
            return std::nullopt;
        }
        if (q.next()) {
            standing.push_back(r);
        } else if (q.lastError().type() != QSqlError::NoError) {
            *failure = operationDB::ErrorText(q.lastError());
            return std::nullopt;
        }
        q.finish();
    }
    return standing;
}

bool SiharaiMisaiWindow::AnyTickedAsListed(const QString &notDone, const RowsDone &words)
{
    // One that cannot be read is said and nothing is asked; where none is
    // left as listed, nothing is asked either.
    QString failure;
    const std::optional<std::vector<int>> standing = TickedAsListed(&failure);
    if (!standing) {
        SayFailure(notDone, failure);
        return false;
    }
    if (!standing->empty())
        return true;
    int ticked = 0;
    for (int r = 0; r < LBMisaiMeisai->ListCount(); ++r)
        ticked += Ticked(r) ? 1 : 0;
    if (ticked > 0)
        SayRowsDone(words, ticked, ticked, ShowAgain(ChosenView()));
    return false;
}

SiharaiMisaiWindow::Chosen SiharaiMisaiWindow::ChosenView() const
{
    for (Kit::ListBox *lb : {LBMisaiSummary, LBMisaiSyukeiHusai, LBMisaiSyukeiSisan}) {
        const int r = lb->ListIndex();
        if (r < 0)
            continue;
        Chosen c{lb, {}};
        for (int k = 0; k < (lb == LBMisaiSummary ? 3 : 1); ++k)
            c.key << lb->Cell(r, k);
        return c;
    }
    return {};
}

QString SiharaiMisaiWindow::ShowAgain(const Chosen &chosen)
{
    holdRefreshFailure_ = true;
    heldRefreshFailure_.clear();
    GamenKousin();
    // The view the rows were chosen in, with what is left of it.
    if (chosen.list && heldRefreshFailure_.isEmpty()) {
        for (int r = 0; r < chosen.list->ListCount(); ++r) {
            QStringList key;
            for (int k = 0; k < chosen.key.size(); ++k)
                key << chosen.list->Cell(r, k);
            if (key == chosen.key) {
                chosen.list->setListIndex(r);
                break;
            }
        }
    }
    holdRefreshFailure_ = false;
    return heldRefreshFailure_;
}

QString SiharaiMisaiWindow::ShowAgain()
{
    return ShowAgain(Chosen());
}

void SiharaiMisaiWindow::SayRowsDone(const RowsDone &words, int ticked, int leftElsewhere, const QString &notShown)
{
    const QString elsewhere = QStringLiteral("一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
                              QStringLiteral("支払済・変更・削除されていたため、");
    QString said;
    if (leftElsewhere >= ticked)
        said = words.none + QStringLiteral("選択された支払未済データは、") + elsewhere +
               QStringLiteral("そのままにしました。");
    else
        said = words.done + QStringLiteral("（") + QString::number(ticked - leftElsewhere) + QStringLiteral("件）。") +
               (leftElsewhere == 0 ? QString()
                                   : QStringLiteral("ただし、") + QString::number(leftElsewhere) +
                                         QStringLiteral("件は、") + elsewhere + words.left);
    if (!notShown.isEmpty())
        SayFailure(said + (leftElsewhere == 0 ? QStringLiteral("ただし、") : QString()) +
                       QStringLiteral("一覧を表示し直せませんでした。"),
                   notShown);
    else if (leftElsewhere > 0)
        NavDb::box(QStringLiteral("　") + said + QStringLiteral("一覧を表示し直しました。"));
}

bool SiharaiMisaiWindow::CBCheckAll_MouseDown()
{
    Osita = true;
    return false;
}

void SiharaiMisaiWindow::CBCheckAll_Action()
{
    if (!Osita) {
        CheckHenkouEnable();
        return;
    }
    Osita = false;
    const int n = LBMisaiMeisai->ListCount();
    if (n == 0) {
        CBCheckAll->setEnabled(false);
        CheckHenkouEnable();
        return;
    }
    const Qt::CheckState state = CBCheckAll->checkState();
    if (state == Qt::PartiallyChecked)
        CBCheckAll->setCheckState(Qt::Checked);
    const bool tick = state != Qt::Unchecked;
    for (int r = 0; r < n; ++r)
        LBMisaiMeisai->setCellCheck(r, 4, tick);
    HyojiSiharaiKingaku();
    CheckHenkouEnable();
}

// ---- card rules box and payment tip ----

bool SiharaiMisaiWindow::Label5_MouseDown()
{
    if (!NavDb::bookConnected())
        return false;
    QSqlQuery q(operationDB::VededDB);
    const bool prepared =
        q.prepare(QStringLiteral("SELECT Kamoku, KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, "
                                 "HyojunKessaiDoniti FROM Husai WHERE HusaiID = ? LIMIT 1"));
    q.addBindValue(TempMeisaiHusaiID);
    if (!prepared || !q.exec() || !q.next()) {
        // A rule that cannot be read is no card without a rule.
        if (q.lastError().isValid())
            SayFailure(kRuleNotShown, operationDB::ErrorText(q.lastError()));
        return false;
    }
    const QString kamoku = q.value(0).toString();
    SiharaiMisaiText::CardRule rule;
    rule.kessaiKouzaID = operationDB::IntOf(q.value(1));
    rule.simeBi = operationDB::IntOf(q.value(2));
    rule.simeDoniti = operationDB::IntOf(q.value(3));
    rule.kessaiBi = operationDB::IntOf(q.value(4));
    rule.kessaiDoniti = operationDB::IntOf(q.value(5));
    q.finish();
    // A rule whose paying account cannot be named is not shown.
    const KanjoKamokuModule::Lookup payer =
        rule.kessaiKouzaID > 0 ? KanjoKamokuModule::LookupKamokuMei(1, rule.kessaiKouzaID)
                               : KanjoKamokuModule::Lookup{KanjoKamokuModule::Lookup::State::NoRow, {}, 0, {}, {}};
    if (payer.failed()) {
        SayFailure(kRuleNotShown, payer.failureText());
        return false;
    }
    const QString explanation = SiharaiMisaiText::CardRuleText(rule, payer.name);

    QMessageBox box(this);
    box.setObjectName(QStringLiteral("CardRulesBox"));
    box.setIcon(QMessageBox::Question);
    box.setText(QStringLiteral("【") + kamoku + QStringLiteral("】"));
    box.setInformativeText(explanation);
    QPushButton *open = nullptr;
    // Until the account settings window is there, the box only closes.
    if (accountSettingsAvailable()) {
        open = box.addButton(QStringLiteral("口座設定を開く"), QMessageBox::AcceptRole);
        box.setDefaultButton(open);
    }
    QPushButton *close = box.addButton(QStringLiteral("閉じる"), QMessageBox::RejectRole);
    box.setEscapeButton(close);
    if (!open)
        box.setDefaultButton(close);
    Kit::execModal(box);
    if (open && box.clickedButton() == open) {
        SiharaiModule::BoolSiharaiSyuseiAri = true;
        openAccountSettingsAt(TempMeisaiHusaiID);
    }
    return false;
}

bool SiharaiMisaiWindow::PCardJikkou_MouseDown()
{
    PCardJikkou->setVisible(false);
    Label17->setVisible(false);
    return false;
}
