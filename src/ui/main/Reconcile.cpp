#include "ui/main/Reconcile.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/main/NavDb.h"

namespace Reconcile {

namespace {

const QString kNoDifference = QStringLiteral("不一致はありません。");

} // namespace

qint64 bookBalanceFromText(const QString &text, qint64 kanjo)
{
    const qint64 listed = App.DeleteCommas(text);
    return kanjo == 2 ? TomekariApp::KingakuSa(0, listed) : listed;
}

void setUpDialog(AllPurposeKingakuWindow &dlg, Mode mode, const QString &accountName, const QString &heading,
                 qint64 listedFigure, const DateValue &pageDate, const DateValue &today)
{
    QString question;
    if (mode == Mode::Match) {
        dlg.setWindowTitle(QStringLiteral("残高を合わせるために"));
        question =
            QStringLiteral("　口座「") + accountName +
            QStringLiteral("」の残高を合わせるために、差額を家計データを検索するか、収入・支出を入力します。\n「") +
            accountName + QStringLiteral("」の") + heading + QStringLiteral("を入力してください。");
    } else {
        dlg.setWindowTitle(QStringLiteral("強制的に残高を修正する"));
        question = QStringLiteral("　開始時残高を変更することにより、口座「") + accountName +
                   QStringLiteral("」の残高を強制的に修正します。\n　開始時残高を変更してもよろしければ、") + heading +
                   QStringLiteral("を入力してOKボタンを押してください。");
    }
    if (!today.sameDay(pageDate)) {
        QString note = heading;
        note.remove(QStringLiteral("口座残高（"));
        note.remove(QStringLiteral("現在）"));
        question += QStringLiteral("\n ※ ") + note + QStringLiteral("時点での残高ですのでご注意ください。");
        dlg.setDialogSize(dlg.width(), dlg.height() + 20);
    }
    dlg.QuestionStaticText->setText(question);
    dlg.OKButton->setText(QStringLiteral("OK"));
    dlg.SetKingaku(listedFigure);
    dlg.OKButton->setDefault(true);
    dlg.OKButton->setVisible(true);
    dlg.CancelButton->setVisible(true);
    dlg.lblTuka->setText(App.TukaTanni);
}

std::optional<qint64> askRealBalance(AllPurposeKingakuWindow &dlg)
{
    dlg.showModal();
    if (!App.TempKingakuBoolAnswer)
        return std::nullopt;
    return App.TempKingakuAnswer;
}

Bounds widenedBounds(qint64 absDifference)
{
    const double a = double(absDifference);
    return {TomekariApp::TruncToInt64(a - a * 0.1), TomekariApp::TruncToInt64(a + a * 0.1)};
}

void matchDifference(qint64 difference, qint64 kanjo, qint64 id, const MatchServices &services)
{
    if (difference == 0) {
        NavDb::box(kNoDifference);
        return;
    }
    const bool income = difference > 0;
    const qint64 amount = income ? difference : -difference;
    const QString message = QStringLiteral("差額") + App.AddCommasInTextWithTanni(amount) +
                            (income ? QStringLiteral("を検索するか、収入として入力するか選択してください。")
                                    : QStringLiteral("を検索するか、支出として入力するか選択してください。"));
    // The search button stays disabled until the search window is there.
    Platform::QuestionRecord question{3,
                                      message,
                                      QString(),
                                      QString(),
                                      QStringLiteral("検索"),
                                      income ? QStringLiteral("収入入力") : QStringLiteral("支出入力"),
                                      QStringLiteral("Cancel")};
    question.actionEnabled = bool(services.search);
    const qint64 choice = HanyoMessageModule::MsgHanyoBox(question);
    if (choice == 2) {
        if (services.openInput)
            services.openInput(income ? 3 : 4, kanjo, id, -1, amount, true);
        return;
    }
    if (choice != 1 || !services.search)
        return;

    const qint64 hits = services.search(QStringLiteral("残高が合わない原因かも知れない"), amount, kanjo, id, -1, -1);
    // A failed search has already been reported; there is no count to offer.
    if (hits < 0)
        return;
    const QString widen =
        hits == 0
            ? QStringLiteral("　金額と口座が一致する記帳は見つかりませんでした。条件を広げて再度検索を行いますか？")
            : QStringLiteral("　金額と口座が一致する記帳が ") + QString::number(hits) +
                  QStringLiteral("件見つかりました。条件を広げて再度検索を行いますか？");
    // Only OK widens the search; Cancel and Esc both refuse.
    if (HanyoMessageModule::MsgHanyoBox(2, widen) != 1)
        return;
    const Bounds b = widenedBounds(amount);
    services.search(QStringLiteral("残高が合わない原因かも知れない（条件広め）"), -1, -1, -1, b.lower, b.upper);
}

qint64 BookFigures::balance() const
{
    return TomekariApp::KingakuWa(opening, movement);
}

std::optional<BookFigures> readBookFigures(qint64 kanjo, qint64 id, const QString &date8)
{
    const bool asset = kanjo == 1;
    // Forcing is the one command that reads the figures: a read that fails
    // is said once as its failure, and nothing is asked or written.
    const auto failed = [asset](const QString &reason) -> std::optional<BookFigures> {
        HanyoMessageModule::CommandFailed(QStringLiteral("　") +
                                          (asset ? QStringLiteral("資産") : QStringLiteral("負債")) +
                                          QStringLiteral("口座の開始残高を修正できませんでした。\n") + reason);
        return std::nullopt;
    };
    if (!NavDb::bookConnected())
        return failed(NavDb::connectionReason());
    // An account that is not there has no opening balance; its update below
    // changes no row and says so.
    const KanjoKamokuModule::Lookup opening = KanjoKamokuModule::LookupKaisiZandaka(kanjo, id);
    if (opening.failed())
        return failed(opening.failureText());
    BookFigures f;
    f.opening = opening.number;
    bool summed = false;
    {
        // The sum's own box of a failed read becomes the reason of the one box.
        PostingDb::HeldBoxes held;
        f.movement = App.GetKanjoKamokuSyukei(kanjo, id, KanjoKamokuModule::GetKaisiDate(kanjo, id), date8, &summed);
        if (!summed && !held.first().isEmpty())
            return failed(held.first());
    }
    if (!summed)
        return std::nullopt; // a total beyond the range, said by the sum
    return f;
}

void forceOpeningBalance(qint64 kanjo, qint64 id, qint64 realBalance, const QString &date8, const QString &accountName)
{
    const std::optional<BookFigures> figures = readBookFigures(kanjo, id, date8);
    if (!figures)
        return;
    // The old opening balance moved by the difference between the real
    // balance and the book's: the real balance less the movement.
    const qint64 before = figures->opening;
    qint64 after = 0;
    const bool overflow = __builtin_sub_overflow(realBalance, figures->movement, &after);
    if (!overflow && after == before) {
        NavDb::box(kNoDifference);
        return;
    }
    // The new opening balance stays within the amount range, as every amount
    // the book stores does; beyond it nothing is written.
    if (overflow || !TomekariApp::KingakuHaniNai(after)) {
        NavDb::box(App.KingakuHanigaiMessage());
        return;
    }
    const bool asset = kanjo == 1;

    QSqlQuery q(operationDB::VededDB);
    // A statement that cannot be prepared says the database's reason, not the
    // driver's complaint about the values it could not bind.
    const bool prepared = q.prepare(asset ? QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = ?")
                                          : QStringLiteral("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = ?"));
    q.addBindValue(after);
    q.addBindValue(id);
    const bool ran = prepared && q.exec();
    if (!ran || q.numRowsAffected() != 1) {
        // What did not happen first, the reason after it.
        const QString error = ran ? QString() : operationDB::ErrorText(q.lastError());
        NavDb::box(NavDb::withReason(asset ? QStringLiteral("資産口座の開始残高を修正できませんでした。")
                                           : QStringLiteral("負債口座の開始残高を修正できませんでした。"),
                                     error));
        return;
    }
    const qint64 sign = asset ? 1 : -1;
    NavDb::box(QStringLiteral("「") + accountName +
               QStringLiteral("」の開始時残高を以下のとおり変更しました。\n　変更前：") +
               App.AddCommasInText(sign * before) + QStringLiteral("\n　変更後：") + App.AddCommasInText(sign * after));
}

} // namespace Reconcile
