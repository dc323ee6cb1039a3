// The one-time correction of entries made with negative amounts in their old
// form: an income item on the debit side or an expense item on the credit
// side. Each such row gets its sides exchanged and both amounts negated; an
// entry whose new form has an outstanding payment its old form had not (a
// refund onto a card) gets it.
#include <QSqlQuery>
#include <QVector>
#include <limits>
#include <optional>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/SiharaiModuleInternal.h"
#include "platform/Messages.h"
#include "storage/App.h"

namespace {

using PostingDb::toInt64;

// -v without the overflow of the most negative value (which a damaged book
// may hold): it becomes the largest one.
qint64 negated(qint64 v)
{
    return v == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -v;
}

// The boxes of a check or a correction that did not happen; both leave the
// state pending, so the next login checks again.
QString UncountedMessage()
{
    return QStringLiteral("マイナス入力の補正が必要か確認できませんでした。次回家計簿起動時に改めて確認します。");
}
QString NotCorrectedMessage()
{
    return QStringLiteral("マイナス入力の補正を実行できませんでした。データは何も変更していません。"
                          "次回家計簿起動時に改めて補正のメッセージを表示します。");
}

// The box of a check that could not be made; the state stays pending and the
// next login checks again. Where the action under way (the login) has said a
// failure already (a read of its accounts that broke off, waiting to be
// shown), the check keeps quiet: the login's first failure is its one box.
void sayUncounted(const QString &reason)
{
    if (HanyoMessageModule::OneAction::failureSaid())
        return;
    HanyoMessageModule::CommandFailed(UncountedMessage(), reason);
}

// The one box of a correction that did not happen: nothing was changed and
// the next login asks again.
void sayNotCorrected(const QString &reason)
{
    HanyoMessageModule::CommandFailed(NotCorrectedMessage(), reason);
}

const QString kCondition = QStringLiteral(" WHERE KarikataKanjo = 3 OR KasikataKanjo >= 4");

struct Sides {
    qint64 id = 0;
    qint64 kariKanjo = 0, kariKamokuID = 0, kariKingaku = 0;
    qint64 kasiKanjo = 0, kasiKamokuID = 0, kasiKingaku = 0;
    QString memo2;
    // Entries only: the date, and whether a payment row is kept for it.
    qint64 hiduke = 0;
    bool paymentKept = false;
};

// The rows of one table that need the correction, read whole before any of
// them is rewritten. Nothing when the selection fails (said once as the
// correction's failure) or the read broke off part-way (said once by the
// read): no failed read is taken for a table with nothing to correct.
std::optional<QVector<Sides>> rowsToCorrect(const QString &table, const QString &idColumn, bool withMemo)
{
    QVector<Sides> rows;
    QSqlQuery q(PostingDb::book());
    const QString columns = idColumn +
                            QStringLiteral(", KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku") +
                            (withMemo ? QStringLiteral(", Memo2, Hiduke, EXISTS (SELECT 1 FROM SiharaiMisai "
                                                       "WHERE SiharaiMisai.VededDataID = VededData.VededDataID)")
                                      : QString());
    if (!q.exec(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + kCondition +
                QStringLiteral(" ORDER BY ") + idColumn)) {
        sayNotCorrected(PostingDb::errorText(q));
        return std::nullopt;
    }
    while (q.next()) {
        Sides s;
        s.id = toInt64(q.value(0));
        s.kariKanjo = toInt64(q.value(1));
        s.kariKamokuID = toInt64(q.value(2));
        s.kariKingaku = TomekariApp::KingakuOfSql(q.value(3));
        s.kasiKanjo = toInt64(q.value(4));
        s.kasiKamokuID = toInt64(q.value(5));
        s.kasiKingaku = TomekariApp::KingakuOfSql(q.value(6));
        if (withMemo) {
            s.memo2 = q.value(7).toString();
            s.hiduke = toInt64(q.value(8));
            s.paymentKept = toInt64(q.value(9)) != 0;
        }
        rows.append(s);
    }
    if (!operationDB::ReadToEnd(q))
        return std::nullopt;
    return rows;
}

// The outstanding payment that the posting core gives an entry of the
// corrected form, for an entry whose old form had none: the card debited
// against an expense item (a refund) becomes a purchase of a negative amount
// on the card. An entry whose old form had one keeps what it has, paid,
// re-dated or dropped by the user. False, with the reason in *failure, when
// a read or the write of the row failed: the correction is then not made.
bool addPayment(const Sides &s, QString *failure)
{
    if (s.paymentKept || SiharaiModule::Detail::HasPaymentForm(s.kariKanjo, s.kasiKanjo))
        return true;
    const SiharaiModule::Detail::StoredSides corrected{
        s.hiduke,    s.kasiKanjo,    s.kasiKamokuID,        negated(s.kasiKingaku),
        s.kariKanjo, s.kariKamokuID, negated(s.kariKingaku)};
    bool dbError = false;
    PostingDb::HeldBoxes held;
    SiharaiModule::Detail::setSiharaiDataFor(s.id, corrected, &dbError);
    if (!dbError)
        return true;
    const QString reason = SiharaiModule::Detail::HeldReason(held.first());
    *failure = reason.isEmpty() ? SiharaiModule::Detail::NotRegisteredWords() : reason;
    return false;
}

// Rewrites the rows of one table; the number of rows left as they were. A
// row whose amount is stored as no whole number (said once by its read) is
// never rewritten as another amount: it stays as it is and counts as an
// error. A rewrite the book refuses stops the table at that row, its reason
// in *failure: a read error in an UPDATE ends the whole transaction inside
// SQLite, and a row rewritten after it would be kept outside any transaction.
qint64 rewrite(const QVector<Sides> &rows, const QString &table, const QString &idColumn, bool withMemo,
               QString *failure)
{
    const QString update = QStringLiteral("UPDATE ") + table +
                           QStringLiteral(" SET KarikataKanjo = ?, KarikataKamokuID = ?, KarikataKingaku = ?, "
                                          "KasikataKanjo = ?, KasikataKamokuID = ?, KasikataKingaku = ?") +
                           (withMemo ? QStringLiteral(", Memo2 = ?") : QString()) + QStringLiteral(" WHERE ") +
                           idColumn + QStringLiteral(" = ?");
    qint64 errors = 0;
    for (const Sides &s : rows) {
        if (TomekariApp::IsKeisanHuno(s.kariKingaku) || TomekariApp::IsKeisanHuno(s.kasiKingaku)) {
            ++errors;
            continue;
        }
        PostingDb::Stmt q(PostingDb::book(), update);
        q.bind(s.kasiKanjo)
            .bind(s.kasiKamokuID)
            .bind(negated(s.kasiKingaku))
            .bind(s.kariKanjo)
            .bind(s.kariKamokuID)
            .bind(negated(s.kariKingaku));
        if (withMemo) {
            const QString stamp =
                QStringLiteral("マイナス金額調整v300d14（") + PostingDb::nowStamp() + QStringLiteral("）");
            q.bind(operationDB::TextParam(s.memo2.isEmpty() ? stamp : s.memo2 + QStringLiteral(",") + stamp));
        }
        q.bind(s.id);
        if (!q.exec()) {
            *failure = PostingDb::errorText(q.query());
            return errors;
        }
        if (withMemo && !addPayment(s, failure))
            return errors;
    }
    return errors;
}

} // namespace

void TomekariApp::ConvMinusGyakuKanjo()
{
    if (intMinusHoseiV2 == 1 || intMinusHoseiV2 == 2)
        return;
    if (!PostingDb::connectBook()) {
        const QString error = PostingDb::connectionError();
        if (!error.isEmpty())
            sayUncounted(error);
        return;
    }

    // A counting query that fails is reported (once for the login) and leaves
    // the state as it is, so the login goes on and the next login counts
    // again.
    qint64 total = 0;
    for (const QString &table : {QStringLiteral("VededData"), QStringLiteral("Teiki")}) {
        QSqlQuery q(PostingDb::book());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table + kCondition) || !q.next()) {
            sayUncounted(PostingDb::errorText(q));
            return;
        }
        total += toInt64(q.value(0));
    }
    if (total <= 0) {
        intMinusHoseiV2 = 2;
        return;
    }

    const QString explanation = QStringLiteral("　　・補正実行　　補正処理を実行します。\n"
                                               "　　・キャンセル　補正処理は行わず、次回家計簿起動時に改めてこの\n"
                                               "　　　　　　　　　メッセージを表示します。");
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(
        2,
        QStringLiteral("　マイナス入力について、補正の必要なレコードが") + QString::number(total) +
            QStringLiteral("件あります。バックアップをお取りいただいた上で、補正を実行してください。"),
        explanation, QString(), QStringLiteral("補正実行"), QStringLiteral("キャンセル"), QString());
    if (answer != 1) {
        intMinusHoseiV2 = 0;
        PostingDb::box(QStringLiteral("　データ補正をキャンセルしました。"));
        return;
    }

    // One database transaction, whole or nothing: a read that broke off, a
    // row the book refuses or a commit that fails corrects nothing. What was
    // rewritten is taken back and the state stays pending, so the next login
    // asks again. A row stored as no whole number is no failure of the run:
    // it is left as it is and counted.
    PostingDb::Savepoint tx;
    if (!tx.ok()) {
        sayNotCorrected(tx.error());
        return;
    }
    QString failure;
    const auto veded = rowsToCorrect(QStringLiteral("VededData"), QStringLiteral("VededDataID"), true);
    if (!veded)
        return;
    const qint64 vededErrors =
        rewrite(*veded, QStringLiteral("VededData"), QStringLiteral("VededDataID"), true, &failure);
    if (!failure.isEmpty()) {
        tx.rollback();
        sayNotCorrected(failure);
        return;
    }
    const auto teiki = rowsToCorrect(QStringLiteral("Teiki"), QStringLiteral("TeikiID"), false);
    if (!teiki) {
        tx.rollback();
        return;
    }
    const qint64 teikiErrors = rewrite(*teiki, QStringLiteral("Teiki"), QStringLiteral("TeikiID"), false, &failure);
    if (!failure.isEmpty()) {
        tx.rollback();
        sayNotCorrected(failure);
        return;
    }
    if (!tx.release()) {
        sayNotCorrected(tx.error());
        return;
    }

    intMinusHoseiV2 = 1;
    const bool clean = vededErrors == 0 && teikiErrors == 0;
    const QString message = QStringLiteral("　補正が完了しました。") +
                            (clean ? QStringLiteral("エラーは発生しませんでした。補正件数は以下のとおりです。")
                                   : QStringLiteral("エラーが発生しました。補正及びエラー件数は以下のとおりです。"));
    const QString counts = QStringLiteral("　家計データ補正：") + QString::number(veded->size() - vededErrors) +
                           QStringLiteral("件（エラー：") + QString::number(vededErrors) +
                           QStringLiteral("件）\n　定期データ補正：") + QString::number(teiki->size() - teikiErrors) +
                           QStringLiteral("件（エラー：") + QString::number(teikiErrors) + QStringLiteral("件）");
    HanyoMessageModule::MsgHanyoBox(message, QString(), counts, 440, 204);
}
