// The result window's 置換 with the day page open and each read failing once
// in turn, with every hit as listed and with one hit the other copy changed
// after the list was shown: every hit replaced or none, and one box at most,
// which says what was replaced (and what was left) where the replacement was
// kept and its rows or the day page could not be shown again.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "core/FindRun.h"
#include "main/MainWindowFixture.h"
#include "platform/Messages.h"
#include "storage/FindModuleGlobals.h"
#include "support/FailingReads.h"
#include "support/OtherCopy.h"
#include "support/ReadSweep.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/search/TikanDialogs.h"
#include "ui/search/TikanRequest.h"

namespace FM = FindModule;

namespace {

// Sweeps the whole path from the result window's button through the modal dialog to the book, with
// the main window open. The five entries split into three with an income or expense side and two
// transfers between accounts, which gives the counts in the case table.
class TikanOneBoxTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        FM::ResetFindProperties();
        FM::ResetTikanProperties();
        FM::FWinWidth = 480;
        FM::FWinHeight = 420;
        SearchInstall::install();
        addEntry(QStringLiteral("20240502"), 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
        addEntry(QStringLiteral("20240510"), 1, 2, 250000, 3, 1, QStringLiteral("給料"));
        addEntry(QStringLiteral("20240512"), 4, 2, 800, 1, 1, QStringLiteral("夕食"));
        addEntry(QStringLiteral("20240513"), 1, 1, 30000, 1, 2, QStringLiteral("引き出し"));
        addEntry(QStringLiteral("20240514"), 1, 2, 5000, 1, 1, QStringLiteral("預け入れ"));
    }
    void TearDown() override
    {
        // Disarmed first, so that a read still set to fail does not hit the cleanup that follows.
        FailingReads::Disarm();
        closeResults();
        FM::ResetTikanProperties();
        FM::ResetFindProperties();
        MainWindowTest::TearDown();
    }
    static void closeResults()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w))
                w->close();
        // Sends the pending deferred deletions now, after the loop, instead of leaving them to an
        // event loop. The windows of one run are then gone before the next run searches again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Skips hidden windows, so a closed result window is not mistaken for the current one. Gives
    // null when there is none, which the callers check before using it.
    static FindResultWindow *result()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<FindResultWindow *>(w); x && x->isVisible())
                return x;
        return nullptr;
    }
    // One line per entry in ID order, so two snapshots compare as plain text. It holds what a
    // replacement may change: accounts, description and stamp. Amounts and dates are left out, so
    // the other copy's change of an amount does not show here.
    static QString entries()
    {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VededDataID, KarikataKanjo, KarikataKamokuID, KasikataKanjo, "
                                          "KasikataKamokuID, Naiyo, Memo2 FROM VededData ORDER BY VededDataID")));
        while (q.next()) {
            QStringList c;
            for (int k = 0; k < 7; ++k)
                c << q.value(k).toString();
            out << c.join(u'|');
        }
        return out.join(u'\n');
    }
};

TEST_F(TikanOneBoxTest, TheReplaceSaysOneBoxNamingWhatItReplaced)
{
    openMain();
    const struct {
        const char *name;
        bool transfers;
        bool changedElsewhere; // the other copy changes the first hit
        // The hits less the one changed elsewhere: 3 or 2 for income and expense, 2 or 1 for
        // transfers.
        int replaced;
    } cases[] = {
        {"income and expense, every hit as listed", false, false, 3},
        {"income and expense, one hit changed elsewhere", false, true, 2},
        {"transfers, every hit as listed", true, false, 2},
        {"transfers, one hit changed elsewhere", true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        // Builds the starting point of a run: a clean request, then a search over the whole of May
        // 2024, which takes in the five entries. BoolOnlySyusi or BoolOnlyAndAllSisanIdou decides
        // which of the two lists is filled.
        cmd.setUp = [&c] {
            FM::ResetFindProperties();
            FM::ResetTikanProperties();
            FM::BoolFindKikanKaisi = true;
            FM::strFindKikanKaisi = QStringLiteral("20240501");
            FM::BoolFindKikanSyuryo = true;
            FM::strFindKikanSyuryo = QStringLiteral("20240531");
            (c.transfers ? FM::BoolOnlyAndAllSisanIdou : FM::BoolOnlySyusi) = true;
            FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
            ASSERT_TRUE(result());
            if (c.changedElsewhere) {
                // The change comes after DoFind, so the list still shows the old amount. Made
                // earlier, it would simply be listed and the entry replaced like the others.
                OtherCopy other;
                ASSERT_TRUE(other.open());
                // Both sides rise by one, so debit and credit stay equal and the entry differs
                // from the list in its amount alone. The date picks a single entry: 昼食 for income
                // and expense, 引き出し for transfers.
                other.exec(QStringLiteral("UPDATE VededData SET KarikataKingaku = KarikataKingaku + 1, "
                                          "KasikataKingaku = KasikataKingaku + 1 WHERE Hiduke = ?"),
                           {c.transfers ? 20240513 : 20240502});
            }
        };
        cmd.run = [&c] {
            FindResultWindow *w = result();
            ASSERT_TRUE(w);
            if (c.transfers) {
                // Queued before the click, since the click opens the modal dialog and does not
                // return until it is closed.
                Kit::Script::push([](QDialog &d) {
                    auto &rep = static_cast<InputTikanIdouWindow &>(d);
                    rep.SyukkinCB->setChecked(true);
                    // The card is on neither side of the two transfers, so no hit is refused for
                    // having the same account twice, and the count depends just on the other
                    // copy's change.
                    rep.SyukkinPM->setListIndex(3); // ○○カード
                    rep.CBCheck();
                    // The answer must be waiting before the action is called, because the action
                    // asks its question at once.
                    Platform::scriptedQuestionAnswers() << 1;
                    rep.RepBtn_Action();
                    return rep.result();
                });
                w->PBTikanIdou->click();
            } else {
                Kit::Script::push([](QDialog &d) {
                    auto &rep = static_cast<InputTikanSyusiWindow &>(d);
                    rep.ContentRepCB->setChecked(true);
                    rep.ContentRepEF->setText(QStringLiteral("置換後"));
                    rep.CBCheck();
                    Platform::scriptedQuestionAnswers() << 1;
                    rep.RepBtn_Action();
                    return rep.result();
                });
                w->PBTikanSyusi->click();
            }
        };
        // A failed read can stop a run before its dialog or question comes up. The unused answer
        // is cleared and the script begun afresh, or they would be taken by the next run.
        cmd.tearDown = [] {
            closeResults();
            Platform::scriptedQuestionAnswers().clear();
            Kit::Script::begin();
        };
        // Shared by the result reader, which is given it here, and alsoSound, which compares with
        // it during the sweep. Both hold on to the same string.
        auto intact = std::make_shared<QString>();
        cmd.nothing = [] { return entries(); };
        cmd.result = ReadSweep::keepingIntact([] { return entries(); }, intact);
        cmd.failureWords = QStringLiteral("置換でき");
        const QString done = QStringLiteral("置換しました（%1件）。").arg(c.replaced);
        // Accepts a run whose replacement was kept although something could not be shown again.
        // The book must equal the intact result, and the one box must begin with the right count
        // and say that the display failed. The words "1件は、" must be there exactly when the other
        // copy changed a hit: the second case needs 置換しました（2件）。 and those words, the first needs
        // 3件 without them.
        cmd.alsoSound = [&](const QString &r, const QStringList &boxes) {
            return r == *intact && boxes.size() == 1 && boxes.first().startsWith(done) &&
                   boxes.first().contains(QStringLiteral("ただし、置換後のデータを表示できませんでした。")) &&
                   boxes.first().contains(QStringLiteral("1件は、")) == c.changedElsewhere;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        // At least one failed read must have stopped the replacement before it changed the book.
        // Otherwise the sweep would not have reached the reads that come before the writing.
        EXPECT_GT(s.nothingRuns, 0);
        // A replaced entry gets one stamp in Memo2 and the entries start without any, so counting
        // the stamp's opening words counts the replaced entries.
        EXPECT_EQ(s.intactResult.count(QStringLiteral("置換実行（")), c.replaced) << s.intactResult.toStdString();
    }
}

} // namespace
