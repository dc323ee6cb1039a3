// The payments window's 削除 and 支払日変更 from each of its views by one
// copy of the program alone: a date's group, a card's total and a paying
// account's total, in the all-unpaid and the due views. Each acts on every
// ticked record, whatever view listed it; the drop and the redate read their
// records before their question, and with each read failing say one box.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/FailingReads.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"

namespace {

class SiharaiMisaiViewsTest : public PaymentsTest {
protected:
    // Unpaid records of two cards, two paying accounts and two dates, one of
    // them (a carried book's) without a paying account; the clock is at
    // 2024-05-15.
    void SetUp() override
    {
        PaymentsTest::SetUp();
        addRecords();
    }
    static void addRecords()
    {
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        addPayment("20240510", 1, 2, 300, "20240401");
        addPayment("20240510", 1, 1, 120, "20240402");
        addPayment("20240512", 2, 2, 500, "20240403");
        addPayment("20240513", 1, 2, 80, "20240404");
        const qint64 carried = addPayment("20240514", 1, 2, 40, "20240405");
        execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSisanID = NULL WHERE SiharaiMisaiID = ?"), {carried});
    }

    enum class View { Group, Card, Account };
    struct ViewCase {
        const char *name;
        bool due; // the due view (期日到来分) rather than the all-unpaid one
        View view;
    };
    static std::vector<ViewCase> views()
    {
        std::vector<ViewCase> out;
        for (const bool due : {false, true})
            for (const View v : {View::Group, View::Card, View::Account})
                out.push_back({v == View::Group  ? (due ? "due, date's group" : "all, date's group")
                               : v == View::Card ? (due ? "due, card ○○カード" : "all, card ○○カード")
                                                 : (due ? "due, account ○○銀行" : "all, account ○○銀行"),
                               due, v});
        return out;
    }

    // The view opened and its row chosen: the first group, the card
    // ○○カード (1) or the paying account ○○銀行 (2); every listed record
    // ticked. The records' ids as listed.
    static QStringList choose(const ViewCase &c)
    {
        if (c.due)
            SiharaiModule::OpenSiharaibiTouraibun(DateValue(2024, 5, 15));
        else
            openAll();
        SiharaiMisaiWindow &w = *SiharaiMisaiWindow::current();
        Kit::ListBox *lb = c.view == View::Group  ? w.LBMisaiSummary
                           : c.view == View::Card ? w.LBMisaiSyukeiHusai
                                                  : w.LBMisaiSyukeiSisan;
        const QString key = c.view == View::Group ? w.LBMisaiSummary->Cell(0, 0) : QStringLiteral("1");
        int chosen = -1;
        for (int r = 0; r < lb->ListCount() && chosen < 0; ++r)
            if (lb->Cell(r, 0) == (c.view == View::Account ? QStringLiteral("2") : key))
                chosen = r;
        EXPECT_GE(chosen, 0);
        lb->setListIndex(chosen);
        QStringList ids;
        for (int r = 0; r < w.LBMisaiMeisai->ListCount(); ++r) {
            w.LBMisaiMeisai->setCellCheck(r, 4, true);
            w.LBMisaiMeisai_CellAction(r, 4);
            ids << w.LBMisaiMeisai->Cell(r, 0);
        }
        return ids;
    }
    static void closeWindow()
    {
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every record: id/date/paying account.
    static QString records()
    {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiMisaiID || '/' || SiharaiHiduke || '/' || "
                                        "IFNULL(SiharaiSisanID, 'NULL'), ',') FROM (SELECT * FROM SiharaiMisai "
                                        "ORDER BY SiharaiMisaiID)"))
            .toString();
    }
    static QStringList allIds()
    {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiMisaiID, ',') FROM (SELECT SiharaiMisaiID FROM "
                                        "SiharaiMisai ORDER BY SiharaiMisaiID)"))
            .toString()
            .split(u',');
    }
    static void redateTo20250302FromWallet(SiharaiMisaiWindow &w)
    {
        w.dateEF(0)->setText(QStringLiteral("2025"));
        w.dateEF(1)->setText(QStringLiteral("3"));
        w.dateEF(2)->setText(QStringLiteral("2"));
        w.PMHenkouSisan->setListIndex(2); // 財布
    }
};

// 削除 and 支払日変更 from every view act on every ticked record, whichever
// group it is of, and say nothing more than the list shown again: the other
// records are as they were.
TEST_F(SiharaiMisaiViewsTest, TheDropAndTheRedateFromEveryViewActOnEveryTickedRecord)
{
    const struct {
        const char *name;
        std::function<void(SiharaiMisaiWindow &)> press;
        // a ticked record's id/date/account after the command; empty: gone
        std::function<QString(const QString &id)> after;
    } commands[] = {
        {"削除", [](SiharaiMisaiWindow &w) { w.PBSakujo_Action(); }, [](const QString &) { return QString(); }},
        {"支払日変更",
         [](SiharaiMisaiWindow &w) {
             redateTo20250302FromWallet(w);
             w.PBSiharaibiHenkou_Action();
         },
         [](const QString &id) { return id + QStringLiteral("/20250302/1"); }},
    };
    for (const auto &k : commands) {
        for (const ViewCase &c : views()) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.name);
            addRecords();
            const QString before = records();
            const QStringList ids = choose(c);
            ASSERT_FALSE(ids.isEmpty());
            ShownBoxes::thisTurn();
            Platform::recordedQuestions().clear();
            Platform::scriptedQuestionAnswers() << 1;
            k.press(*SiharaiMisaiWindow::current());
            EXPECT_EQ(Platform::recordedQuestions().size(), 1);
            EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
            QStringList expected;
            for (const QString &r : before.split(u',')) {
                const QString id = r.section(u'/', 0, 0);
                const QString now = ids.contains(id) ? k.after(id) : r;
                if (!now.isEmpty())
                    expected << now;
            }
            EXPECT_EQ(records(), expected.join(u','));
            closeWindow();
            Platform::scriptedQuestionAnswers().clear();
        }
    }
}

// The drop and the redate read their ticked records before they ask: a read
// that fails (the first) says one box, the command's, and nothing is asked,
// dropped or redated.
TEST_F(SiharaiMisaiViewsTest, TheDropAndTheRedateWhoseRecordsCannotBeReadAskNothing)
{
    const struct {
        const char *name;
        std::function<void(SiharaiMisaiWindow &)> press;
        const char *notDone;
    } commands[] = {
        {"削除", [](SiharaiMisaiWindow &w) { w.PBSakujo_Action(); },
         "　支払未済データを削除できませんでした。何も削除していません。\n"},
        // To no paying account: no account's name is read for the question,
        // so the records are its first read.
        {"支払日変更",
         [](SiharaiMisaiWindow &w) {
             w.PMHenkouSisan->setListIndex(0);
             w.PBSiharaibiHenkou_Action();
         },
         "　支払日及び支払口座を変更できませんでした。何も変更していません。\n"},
    };
    for (const auto &k : commands) {
        SCOPED_TRACE(k.name);
        choose({"all, card ○○カード", false, View::Card});
        const QString before = records();
        ShownBoxes::thisTurn();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() << 1;
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(FailingReads::Arm(1));
            k.press(*SiharaiMisaiWindow::current());
            EXPECT_EQ(FailingReads::Failed(), 1);
        }
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        const QStringList boxes = ShownBoxes::thisTurn();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(boxes.first().startsWith(QString::fromUtf8(k.notDone))) << boxes.first().toStdString();
        EXPECT_EQ(records(), before);
        closeWindow();
        Platform::scriptedQuestionAnswers().clear();
    }
}

// 削除 from the card's and the account's totals with each read failing once
// in turn: every ticked record dropped or none; a drop kept whose list could
// not be shown again says so with what it dropped, in one box.
TEST_F(SiharaiMisaiViewsTest, TheDropFromTheTotalsDropsEveryRecordOrNoneSaidOnce)
{
    for (const ViewCase &c :
         {ViewCase{"card ○○カード", false, View::Card}, ViewCase{"account ○○銀行", false, View::Account}}) {
        SCOPED_TRACE(c.name);
        addRecords();
        const QStringList ids = choose(c);
        closeWindow();
        ReadSweep::Command cmd;
        cmd.setUp = [&c] {
            choose(c);
            Platform::scriptedQuestionAnswers() << 1;
        };
        cmd.run = [] { SiharaiMisaiWindow::current()->PBSakujo_Action(); };
        cmd.nothing = [] { return records(); };
        cmd.tearDown = [] {
            closeWindow();
            Platform::scriptedQuestionAnswers().clear();
            Platform::recordedQuestions().clear();
        };
        cmd.failureWords = QStringLiteral("支払未済データを削除できませんでした");
        const QString saidDone =
            QStringLiteral("　支払未済データを削除しました（%1件）。ただし、一覧を表示し直せませんでした。\n")
                .arg(ids.size());
        auto intact = std::make_shared<QString>();
        cmd.result = ReadSweep::keepingIntact([] { return records(); }, intact);
        cmd.alsoSound = [&](const QString &result, const QStringList &boxes) {
            return result == *intact && boxes.size() == 1 && boxes.first().startsWith(saidDone);
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        for (const QString &r : s.intactResult.split(u','))
            EXPECT_FALSE(ids.contains(r.section(u'/', 0, 0))) << r.toStdString();
    }
}

} // namespace
