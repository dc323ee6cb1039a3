// The interactive budget edit: one month or a yearly amount spread over the
// accounting year, through the general amount dialog.
#include <QSqlError>
#include <QSqlQuery>

#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/reports/budgets/YosanModule.h"

namespace YosanModule {

namespace {

// The answer of the dialog as HensyuYosan takes it: the amount when OK was
// pressed with 0 or more; otherwise nothing, after the refusal of a
// negative amount.
bool acceptedAmount(const QString &title, const QString &question, qint64 preset, qint64 &amount)
{
    const bool ok = AllPurposeKingakuWindow::Ask(title, question, preset);
    amount = App.TempKingakuAnswer;
    if (ok && amount >= 0)
        return true;
    if (amount < 0)
        PostingDb::box(QStringLiteral("マイナスの予算設定はできません。"));
    return false;
}

// Whether the month has a budget row of its own; a row that cannot be
// looked up is a failure (Failed), not "none".
KanjoKamokuModule::Lookup ownRow(qint64 year, qint64 month, qint64 hiyoID)
{
    KanjoKamokuModule::Lookup l;
    PostingDb::Stmt st(PostingDb::book(),
                       QStringLiteral("SELECT 1 FROM Yosan WHERE Nen = ? AND Getu = ? AND HiyoID = ? LIMIT 1"));
    st.bind(year).bind(month).bind(hiyoID);
    const bool ran = st.exec();
    const bool row = ran && st.query().next();
    if (!ran || (!row && st.query().lastError().isValid())) {
        l.state = KanjoKamokuModule::Lookup::State::Failed;
        l.reason = PostingDb::errorText(st.query());
        l.tag = QStringLiteral("/予算取得");
        return l;
    }
    l.state = row ? KanjoKamokuModule::Lookup::State::Found : KanjoKamokuModule::Lookup::State::NoRow;
    return l;
}

// Says the budget edit did not happen because its write failed, with the
// reason: the steps' own boxes were kept for it.
qint64 sayNotStored(const HanyoMessageModule::HeldMessages &held, const QString &reason = QString())
{
    const QString notSet = QStringLiteral("予算を設定できませんでした。");
    QString text = reason.isEmpty() ? held.firstText() : reason;
    if (text.startsWith(notSet))
        text = text.mid(notSet.size()).trimmed();
    HanyoMessageModule::CommandFailed(notSet, text);
    return 0;
}

// Says the budget edit did not happen because a read failed.
void sayUnread(const KanjoKamokuModule::Lookup &l)
{
    PostingDb::box(QStringLiteral("予算を読み込めなかったため、予算を設定できませんでした。\r") + l.failureText());
}

} // namespace

qint64 HensyuYosan(qint64 year, qint64 month, qint64 hiyoID)
{
    // A book another running copy writes takes its budgets there: refused
    // before an amount is asked.
    if (BookWriterLock::RefusesWrite(QStringLiteral("予算を設定できませんでした。")))
        return 0;
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない/予算編集"));
        return 0;
    }
    // The question names the item: one whose name cannot be read is asked
    // nothing of, and nothing is set.
    const KanjoKamokuModule::Lookup item = KanjoKamokuModule::LookupKamokuMei(4, hiyoID);
    if (item.failed()) {
        PostingDb::box(QStringLiteral("費目名を読み込めなかったため、予算を設定できませんでした。\r") +
                       item.failureText());
        return 0;
    }
    const QString name = item.name;

    if (month <= 12) {
        const KanjoKamokuModule::Lookup row = ownRow(year, month, hiyoID);
        if (row.failed()) {
            sayUnread(row);
            return 0;
        }
        const bool own = row.found();
        // A stored budget that is no whole number (said) is asked afresh too.
        const KanjoKamokuModule::Lookup budget = LookupHiyoYosan(hiyoID, year, month);
        if (budget.failed()) {
            sayUnread(budget);
            return 0;
        }
        const qint64 stored = budget.number;
        const qint64 v = TomekariApp::IsKeisanHuno(stored) ? 0 : stored;
        const QString head = QStringLiteral("　%1年%2月 %3").arg(year).arg(month).arg(name);
        qint64 amount = 0;
        // Kept from the question on: a word on the book's file said while it
        // is up (its file replaced or gone, met as the book tries to regain
        // writing) is the reason the edit's one box gives.
        HanyoMessageModule::HeldMessages held;
        const bool accepted =
            own ? acceptedAmount(QStringLiteral("予算修正"),
                                 head + QStringLiteral("の予算額を変更します。変更後の予算を入力してください。"), v,
                                 amount)
                : acceptedAmount(QStringLiteral("予算設定"),
                                 head + QStringLiteral("の予算額を設定します。予算を入力してください。"), v, amount);
        if (!accepted) {
            held.release();
            return 0;
        }
        const qint64 result = SetYosan(year, month, hiyoID, amount);
        if (result <= 0)
            return sayNotStored(held);
        held.release();
        return result;
    }

    // A year that cannot be formed (said) is asked afresh, from 0.
    const KanjoKamokuModule::Lookup budget = LookupHiyoYosan(hiyoID, year, month);
    if (budget.failed()) {
        sayUnread(budget);
        return 0;
    }
    const qint64 v = budget.number;
    qint64 amount = 0;
    HanyoMessageModule::HeldMessages held;
    if (!acceptedAmount(QStringLiteral("年間予算"),
                        QStringLiteral("　%1年分 %2の年間予算額を設定します。12等分して各月に配分し、割り切れない場合は"
                                       "端数の精算を最終月に行います。すでに各月に設定されている予算額については上書き"
                                       "しますのでご注意ください。")
                            .arg(year)
                            .arg(name),
                        TomekariApp::IsKeisanHuno(v) ? 0 : v, amount)) {
        held.release();
        return 0;
    }

    // The twelve months are stored together or not at all, a failure said
    // once as the edit's.
    PostingDb::Savepoint sp;
    if (!sp.ok())
        return sayNotStored(held, sp.error());
    const qint64 q = amount / 12;
    qint64 m = App.SimeTuki == 12 ? 1 : App.SimeTuki + 1;
    qint64 y = year;
    for (int i = 0; i < 12; ++i) {
        if (SetYosan(y, m, hiyoID, i < 11 ? q : amount - 11 * q) <= 0) {
            sp.rollback();
            return sayNotStored(held);
        }
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    if (!sp.release())
        return sayNotStored(held, sp.error());
    held.release();
    return 1;
}

void ShowAgainAfterSet(bool split, const QString &page, const std::function<void()> &reload)
{
    Common::ShowAgainAfterDone(split ? QStringLiteral("予算を配分しました。") : QStringLiteral("予算を設定しました。"),
                               page, reload);
}

} // namespace YosanModule
