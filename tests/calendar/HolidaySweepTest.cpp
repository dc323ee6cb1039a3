// The holiday settings' commands that change the rules (an edit stored, a
// delete, the reset) and the edit's opening, with each read of the
// application database failing once in turn, and with their commit held off
// by another program reading that file: the rules stored and the list
// shown are the intact run's, or the rules as they were with the list as it
// was, said in one box that names the command with the failed read's reason.
#include <QFile>
#include <QMessageBox>
#include <memory>

#include "HolidayFixture.h"
#include "support/FailingReads.h"
#include "support/HolidayDamage.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"

namespace {

class HolidaySweepTest : public HolidayTest {
protected:
    void SetUp() override
    {
        HolidayTest::SetUp();
        operationDB::OpenAppDB();
        execApp(QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
                               "VALUES (0, 6, 1, '自分の日', 1, 9999, 2)"));
        operationDB::CloseAppDB();
        QFile f(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        appBytes = f.readAll();
    }
    void TearDown() override
    {
        closeAll();
        HolidayTest::TearDown();
    }
    static void closeAll()
    {
        for (QWidget *w :
             {static_cast<QWidget *>(AddShukuJitu::current()), static_cast<QWidget *>(SyukujituWindow::current())})
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::end();
        Kit::Script::begin();
    }
    // The application database as the fixture left it, the dialog open on
    // it: the sweep puts back only the book.
    void restart()
    {
        closeAll();
        operationDB::CloseAppDB();
        QFile::remove(TomekariApp::GetAppPrefs() + QStringLiteral("-journal"));
        QFile f(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(appBytes), appBytes.size());
        f.close();
        settings();
        Platform::recordedMessages().clear();
    }
    // The rules as stored, read on a connection of the test's own.
    static QString storedRules()
    {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sweepRules"));
            db.setDatabaseName(TomekariApp::GetAppPrefs());
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT ID, Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, "
                                      "Hurikae FROM Syukujitu ORDER BY ID"));
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < 10; ++i)
                        row << q.value(i).toString();
                    rows << row.join(u'|');
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sweepRules"));
        return rows.join(u'\n');
    }
    static QString listed()
    {
        SyukujituWindow *w = SyukujituWindow::current();
        QStringList rows;
        for (int r = 0; w && r < w->ShukuHi->ListCount(); ++r) {
            QStringList row;
            for (int c = 0; c < w->ShukuHi->ColumnCount(); ++c)
                row << w->ShukuHi->Cell(r, c);
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }
    ReadSweep::Command command(std::function<void()> prepare, std::function<void()> run, const QString &words)
    {
        ReadSweep::Command c;
        c.setUp = [this, prepare] {
            restart();
            prepare();
            Platform::recordedMessages().clear();
        };
        c.run = std::move(run);
        c.result = [] { return storedRules() + QStringLiteral("\n--\n") + listed(); };
        c.tearDown = [] { closeAll(); };
        c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
        c.failureWords = words;
        return c;
    }
    static void selectOwnRule()
    {
        SyukujituWindow &w = settings();
        w.ShukuHi->setListIndex(rowNamed(w.ShukuHi, QStringLiteral("自分の日")));
    }
    QByteArray appBytes;
};

TEST_F(HolidaySweepTest, EachChangeOfTheRulesIsWholeOrNothingSaidOnce)
{
    const struct {
        const char *name;
        ReadSweep::Command command;
    } cases[] = {
        {"reset", command([] { Platform::scriptedQuestionAnswers() = {1}; }, [] { settings().PushButton1_Action(); },
                          QStringLiteral("祝日設定を初期化できませんでした。"))},
        {"delete", command(
                       [] {
                           selectOwnRule();
                           Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
                       },
                       [] { settings().BtnSyukuSakujo_Action(); }, QStringLiteral("祝日設定を削除できませんでした。"))},
        {"edit stored",
         command(
             [] {
                 selectOwnRule();
                 settings().ShukuHenshu();
                 AddShukuJitu::current()->TFNannohi->setText(QStringLiteral("家族の日"));
             },
             [] { AddShukuJitu::current()->PBOK_Action(); }, QStringLiteral("祝日設定を修正できませんでした。"))},
        {"rule added",
         command(
             [] {
                 settings().BtnSyukuTuikaHi_Action();
                 AddShukuJitu::current()->TFNannohi->setText(QStringLiteral("記念日"));
             },
             [] { AddShukuJitu::current()->PBOK_Action(); }, QStringLiteral("祝日の設定を記録できませんでした。"))},
        {"exclusion day",
         command([] { Kit::Script::push(typeDate(2024, 5, 3)); }, [] { settings().BtnJogaiTuika_Action(); },
                 QStringLiteral("祝日の設定を記録できませんでした。"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_NE(s.intactResult.section(QStringLiteral("\n--\n"), 1), QString());
        EXPECT_TRUE(HeldCommit::Sweep(c.command));
    }
}

// The edit's opening reads the rule: the editor opens on the intact run's
// fields, or not at all, said once.
TEST_F(HolidaySweepTest, TheEditOpensOnTheRuleOrNotAtAllSaidOnce)
{
    ReadSweep::Command c = command([] { selectOwnRule(); }, [] { settings().ShukuHenshu(); },
                                   QStringLiteral("祝日設定を修正できませんでした。"));
    c.result = [] {
        AddShukuJitu *e = AddShukuJitu::current();
        return e ? e->TFNannohi->text() + QStringLiteral("|") + e->PUMenuTuki->Text() + QStringLiteral("|") +
                       e->PUMenuHi->Text()
                 : QString();
    };
    c.nothing = [] { return QString(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, QStringLiteral("自分の日|６|1"));
}

// A failed reload never lists no rules as if there were none: the dialog's
// list stays as it was, said once.
TEST_F(HolidaySweepTest, RulesThatCannotBeReadAreSaidAndTheListKept)
{
    restart();
    SyukujituWindow &w = settings();
    const int before = w.ShukuHi->ListCount();
    ASSERT_EQ(before, 46);
    operationDB::OpenAppDB();
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    operationDB::CloseAppDB();
    Platform::recordedMessages().clear();
    w.ShukuYomi();
    const QStringList boxes = shownThisTurn();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("祝日の設定を読み込めませんでした。")))
        << boxes.first().toStdString();
    EXPECT_EQ(w.ShukuHi->ListCount(), before);
}

// The check lists (the year's holidays, the equinox days of a hundred
// years) with a read of the rules failing once, at the first reads, in the
// middle and at the last (each list reads the rules some two thousand times,
// too many to fail each in turn): the intact run's list, or no list, said
// once in the list's words.
TEST_F(HolidaySweepTest, TheCheckListsShowTheIntactListOrNoneSaidOnce)
{
    const auto sheet = [] {
        SyukuKakuWin *k = SyukuKakuWin::current();
        if (!k || !k->isVisible())
            return QString();
        QStringList rows{k->LblNenbun->text()};
        for (int r = 0; r < k->LBSyuku->ListCount(); ++r) {
            QStringList row;
            for (int c = 0; c < k->LBSyuku->ColumnCount(); ++c)
                row << k->LBSyuku->Cell(r, c);
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    };
    const struct {
        const char *name;
        std::function<void()> press;
        const char *words;
    } cases[] = {
        {"the year's holidays", [] { settings().BtnKakunin_Action(); }, "休日一覧を表示できませんでした。"},
        {"the equinox days", [] { settings().BtnKakunin1_Action(); },
         "春分の日・秋分の日の一覧を表示できませんでした。"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto run = [&](long long n, QString &result, QStringList &boxes) {
            restart();
            FailingReads::Guard sound;
            EXPECT_TRUE(FailingReads::ArmFile(TomekariApp::GetAppPrefs(), n));
            k.press();
            const long long reads = FailingReads::Reads();
            FailingReads::Disarm();
            boxes = ShownBoxes::thisTurn();
            result = sheet();
            if (SyukuKakuWin *w = SyukuKakuWin::current())
                w->close();
            closeAll();
            return reads;
        };
        QString intact;
        QStringList intactBoxes;
        const long long reads = run(std::numeric_limits<long long>::max(), intact, intactBoxes);
        ASSERT_GT(reads, 3);
        ASSERT_NE(intact, QString());
        EXPECT_EQ(intactBoxes, QStringList());
        for (const long long n : {1LL, 2LL, 3LL, reads / 2, reads - 1, reads}) {
            QString result;
            QStringList boxes;
            run(n, result, boxes);
            const bool none =
                result.isEmpty() && boxes.size() == 1 && boxes.first().startsWith(QString::fromUtf8(k.words));
            EXPECT_TRUE(result == intact || none)
                << "read " << n << " of " << reads << " failing: " << result.left(200).toStdString() << " / "
                << boxes.join(u'|').toStdString();
        }
    }
}

} // namespace
