// Two copies of the program on one book: a payment run pays only the rows
// still unpaid in its group when it runs, whatever the other copy paid,
// re-dated or dropped since this window listed them.
#include <QPushButton>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/FindRun.h"
#include "support/OtherCopy.h"

namespace {

class TwoCopiesPayTest : public PaymentsTest {
protected:
    static qint64 sumi(qint64 id)
    {
        return bookValue(QStringLiteral("SELECT SiharaiSumi FROM SiharaiMisai WHERE SiharaiMisaiID = ?"), {id})
            .toLongLong();
    }
    static QStringList transfers()
    {
        QStringList got;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT KarikataKingaku, Memo2 FROM VededData WHERE KarikataKanjo = 2 AND "
                              "KasikataKanjo = 1 ORDER BY VededDataID"));
        while (q.next())
            got << q.value(0).toString() + u' ' + q.value(1).toString();
        return got;
    }
};

// The other copy paid the whole group (its own transfer booked) after this
// window listed it: this run pays nothing again, books no second transfer,
// says so once and shows the list again.
TEST_F(TwoCopiesPayTest, AGroupTheOtherCopyPaidIsNotPaidTwice)
{
    const qint64 a = addPayment("20240510", 1, 2, 300, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 210, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 2);
    OtherCopy other;
    ASSERT_TRUE(other.open());
    other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1"));
    other.exec(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                              "KasikataKanjo, KasikataKamokuID, KasikataKingaku, TukaID, Memo2) "
                              "VALUES (20240510, 2, 1, 510, 1, 2, 510, 0, ?)"),
               {QStringLiteral("支払実行 20240515102000,%1,%2").arg(a).arg(b)});
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    // Read as it stands before the question: nothing is left to offer.
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_EQ(transfers(), (QStringList{QStringLiteral("510 支払実行 20240515102000,%1,%2").arg(a).arg(b)}));
    EXPECT_EQ(sumi(a), 1);
    EXPECT_EQ(sumi(b), 1);
    EXPECT_EQ(shownMessages(),
              (QStringList{QStringLiteral("　支払処理をしませんでした。選択された取引は、一覧を表示した後にほかで（同じ"
                                          "家計簿を開いている別のプログラムなどで）支払済・変更・削除されていました。"
                                          "一覧を表示し直しました。")}));
    // Shown again from the book: nothing is left to pay.
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 0);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
}

// Part of the group was paid or re-dated by the other copy: the run pays the
// rest, its transfer of those rows alone, and its one box says how many were
// left and why.
TEST_F(TwoCopiesPayTest, TheRunPaysAndTransfersOnlyTheRowsStillUnpaid)
{
    const qint64 a = addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 300, "20240402");
    const qint64 c = addPayment("20240510", 1, 2, 50, "20240403");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    OtherCopy other;
    other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE SiharaiMisaiID = ?"), {b});
    other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiHiduke = 20240610 WHERE SiharaiMisaiID = ?"), {c});
    // The group's heading, shown again as a row is ticked, counts what it
    // sums: the rows the book still holds unpaid in the group.
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("3件 1,350円"));
    for (const bool tick : {false, true}) {
        w.LBMisaiMeisai->setCellCheck(0, 4, tick);
        w.LBMisaiMeisai_CellAction(0, 4);
    }
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("1件 1,000円"));
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    EXPECT_EQ(transfers(), (QStringList{QStringLiteral("1000 支払実行 20240515103005,%1").arg(a)}));
    EXPECT_EQ(sumi(a), 1);
    EXPECT_EQ(sumi(c), 0);
    EXPECT_EQ(shownMessages(),
              (QStringList{QStringLiteral("　支払処理を実行しました（1件を支払済にし、返済1,000円を記帳しました）。\n"
                                          "　2件は、一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムな"
                                          "どで）支払済・変更・削除されていたため、支払処理をしていません。")}));
    // The re-dated row is listed in its new group.
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 0), QStringLiteral("20240610"));
}

// The other copy changed a listed row's amount (its purchase edited): the
// run pays what the question named or nothing of that row; the changed row
// is left for the list shown again.
TEST_F(TwoCopiesPayTest, ARowWhoseAmountChangedElsewhereIsLeft)
{
    const qint64 a = addPayment("20240510", 1, 2, 400, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 250, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    OtherCopy other;
    other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiKingaku = 9000 WHERE SiharaiMisaiID = ?"), {b});
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    ASSERT_EQ(transfers().size(), 1);
    EXPECT_TRUE(transfers().first().startsWith(QStringLiteral("400 "))) << transfers().first().toStdString();
    EXPECT_EQ(sumi(a), 1);
    EXPECT_EQ(sumi(b), 0);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("　1件は、一覧を表示した後にほかで")))
        << shownMessages().first().toStdString();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 0), QStringLiteral("20240510"));
}

// Part of the group paid by the other copy after this window listed it: the
// question offers what is left to pay, not the listed total.
TEST_F(TwoCopiesPayTest, TheQuestionOffersWhatIsLeftOfTheGroup)
{
    const qint64 a = addPayment("20240510", 1, 2, 2000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 500, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    OtherCopy other;
    ASSERT_TRUE(other.open());
    other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE SiharaiMisaiID = ?"), {b});
    Platform::scriptedQuestionAnswers() << 2;
    w.PBJikkou_Action();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_TRUE(Platform::recordedQuestions().first().message.contains(QStringLiteral("支払額：2,000\n")))
        << Platform::recordedQuestions().first().message.toStdString();
    EXPECT_EQ(sumi(a), 0);
}

// 削除 and 支払日変更 of rows the other copy paid after this window listed
// them: the paid record stays as it is (a later 修正 of its purchase would
// make a dropped one due again; a re-dated one would be paid twice), the
// rest is dropped or changed, and the one box says how many were left and
// why.
TEST_F(TwoCopiesPayTest, TheDropAndTheRedateLeaveARecordTheOtherCopyPaid)
{
    const QString elsewhere = QStringLiteral("一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムなどで）"
                                             "支払済・変更・削除されていたため、");
    const struct {
        const char *name;
        bool redate;
        bool bothPaid;
        QString records; // date/account/paid of each record left
        QString said;
    } cases[] = {
        {"削除, one of two", false, false, QStringLiteral("20240510/2/1"),
         QStringLiteral("　支払未済データを削除しました（1件）。ただし、1件は、") + elsewhere +
             QStringLiteral("削除していません。一覧を表示し直しました。")},
        {"削除, both", false, true, QStringLiteral("20240510/2/1,20240510/2/1"),
         QStringLiteral("　削除しませんでした。選択された支払未済データは、") + elsewhere +
             QStringLiteral("そのままにしました。一覧を表示し直しました。")},
        {"支払日変更, one of two", true, false, QStringLiteral("20240510/2/1,20250302/1/0"),
         QStringLiteral("　支払日及び支払口座を変更しました（1件）。ただし、1件は、") + elsewhere +
             QStringLiteral("変更していません。一覧を表示し直しました。")},
        {"支払日変更, both", true, true, QStringLiteral("20240510/2/1,20240510/2/1"),
         QStringLiteral("　変更しませんでした。選択された支払未済データは、") + elsewhere +
             QStringLiteral("そのままにしました。一覧を表示し直しました。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        const qint64 a = addPayment("20240510", 1, 2, 300, "20240401");
        const qint64 b = addPayment("20240510", 1, 2, 210, "20240402");
        SiharaiMisaiWindow &w = openAll();
        w.LBMisaiSummary->setListIndex(0);
        ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 2);
        {
            OtherCopy other;
            ASSERT_TRUE(other.open());
            other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE SiharaiMisaiID = ?"), {a});
            if (c.bothPaid)
                other.exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE SiharaiMisaiID = ?"), {b});
        }
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() << 1;
        if (c.redate) {
            w.dateEF(0)->setText(QStringLiteral("2025"));
            w.dateEF(1)->setText(QStringLiteral("3"));
            w.dateEF(2)->setText(QStringLiteral("2"));
            w.PMHenkouSisan->setListIndex(2); // 財布
            w.PBSiharaibiHenkou_Action();
        } else {
            w.PBSakujo_Action();
        }
        Platform::scriptedQuestionAnswers().clear();
        EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiHiduke || '/' || SiharaiSisanID || '/' || "
                                           "SiharaiSumi) FROM (SELECT * FROM SiharaiMisai ORDER BY SiharaiMisaiID)"))
                      .toString(),
                  c.records);
        EXPECT_EQ(shownMessages(), QStringList{c.said});
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
