// The password's set and removal through the settings window's button, and
// the opening of the settings window, with each of their reads failing in
// turn: the password is stored, removed or left as it was, the window shows
// what the book holds, the book stays open, and a failure is said once in a
// box that names the command.
#include "BackupFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sodium.h>

#include "app/AppCommands.h"
#include "app/PassDialog.h"
#include "app/PassSetDialog.h"
#include "app/PasswordModule.h"
#include "app/WindowInstall.h"
#include "support/PrintQString.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/settings/SettingWindow.h"

namespace {

class PasswordSweepTest : public BackupBookTest {
protected:
    void SetUp() override
    {
        BackupBookTest::SetUp();
        PasswordModule::SetHashLimits(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
        WindowInstall::installAll();
    }
    void TearDown() override
    {
        closeWindow();
        PasswordModule::SetHashLimits(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
        BackupBookTest::TearDown();
    }
    static void closeWindow()
    {
        delete SettingWindow::current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A dialog a failed run never reached leaves its step unused.
        Kit::Script::end();
        Kit::Script::begin();
    }

    // The password rows of the book as its file holds them (read on a
    // connection of their own), the book's connection and the window's
    // password line.
    QString state() const
    {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("passRows"));
            db.setDatabaseName(bookFile());
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral(
                    "SELECT PrefKey, PrefValue FROM Prefs WHERE PrefKey IN ('ASM', 'XoDiary') ORDER BY ID"));
                while (q.next()) {
                    const QString value = q.value(1).toString();
                    if (q.value(0).toString() == QLatin1String("ASM"))
                        rows << QStringLiteral("ASM ") + QString::number(PasswordModule::DecodeFlag(value));
                    else
                        rows << QStringLiteral("hash ") + (value.isEmpty() ? QStringLiteral("none")
                                                           : PasswordModule::VerifyHash(value, QStringLiteral("pw"))
                                                               ? QStringLiteral("pw")
                                                               : QStringLiteral("other"));
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("passRows"));
        const QSqlDatabase &book = operationDB::VededDB;
        rows << (book.isOpen() && book.databaseName() == bookFile() ? QStringLiteral("book open")
                                                                    : QStringLiteral("no book open"));
        const SettingWindow *w = SettingWindow::current();
        rows << (w ? w->lblPWSettei->text() + u'/' + w->PBPWSettei->text() : QStringLiteral("no window"));
        return rows.join(QStringLiteral(", "));
    }

    static void typeNew(const QString &password)
    {
        Kit::Script::push([password](QDialog &d) {
            auto &p = static_cast<PassSetDialog &>(d);
            p.Pass1->setText(password);
            p.Pass2->setText(password);
            p.ButtonOK->click();
            return d.result();
        });
    }
    static void typeCurrent(const QString &password)
    {
        Kit::Script::push([password](QDialog &d) {
            auto &p = static_cast<PassDialog &>(d);
            p.PassField->setText(password);
            p.ButtonOK->click();
            return d.result();
        });
    }

    ReadSweep::Command button(const std::function<void()> &answer)
    {
        ReadSweep::Command c;
        c.setUp = [answer] {
            SettingWindow::Open();
            answer();
        };
        c.run = [] { SettingWindow::current()->PBPWSettei->click(); };
        c.result = [this] { return state(); };
        c.tearDown = [] { closeWindow(); };
        c.failureWords = QStringLiteral("パスワード");
        return c;
    }
};

TEST_F(PasswordSweepTest, SettingAPasswordWithEachReadFailingIsWholeOrNothingAndTheBookStaysOpen)
{
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(button([] { typeNew(QStringLiteral("pw")); }), &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("ASM 1, hash pw, book open, パスワード設定：有/解除"));
    EXPECT_EQ(s.intactBoxes, QStringList{QStringLiteral("パスワードを設定しました。")});
}

TEST_F(PasswordSweepTest, RemovingThePasswordWithEachReadFailingIsWholeOrNothingAndTheBookStaysOpen)
{
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(button([] { typeCurrent(QStringLiteral("pw")); }), &s));
    EXPECT_EQ(s.intactResult.section(QStringLiteral(", "), -2), QStringLiteral("book open, パスワード設定：無/設定"));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("ASM 2"))) << s.intactResult.toStdString();
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("hash none"))) << s.intactResult.toStdString();
    EXPECT_EQ(s.intactBoxes, QStringList{QStringLiteral("パスワードを解除しました。")});
}

// Another program reading the book across the password's store: nothing is
// kept, one box names the command, and the next try is stored.
TEST_F(PasswordSweepTest, ThePasswordsSetAndRemovalWithTheirCommitHeldOffKeepNothing)
{
    {
        SCOPED_TRACE("set");
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(button([] { typeNew(QStringLiteral("pw")); }), &s));
        EXPECT_EQ(s.heldBoxes.value(0).section(u'\n', 0, 0), QStringLiteral("パスワードを設定できませんでした。"));
    }
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
    {
        SCOPED_TRACE("removal");
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(button([] { typeCurrent(QStringLiteral("pw")); }), &s));
        EXPECT_EQ(s.heldBoxes.value(0).section(u'\n', 0, 0), QStringLiteral("パスワードを解除できませんでした。"));
    }
}

// The settings window reads the book's password state as it opens: a state
// that cannot be read opens no window, said once.
TEST_F(PasswordSweepTest, OpeningTheSettingsWithEachReadFailingShowsTheStoredStateOrNoWindow)
{
    for (const bool protectedBook : {false, true}) {
        SCOPED_TRACE(protectedBook ? "with a password" : "without one");
        if (protectedBook)
            ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
        ReadSweep::Command c;
        c.run = [] { AppCommands::_MSyosettei_Action(); };
        c.result = [this] { return state(); };
        c.tearDown = [] { closeWindow(); };
        c.failureWords = QStringLiteral("一般設定を開けませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.endsWith(protectedBook ? QStringLiteral("パスワード設定：有/解除")
                                                          : QStringLiteral("パスワード設定：無/設定")))
            << s.intactResult.toStdString();
    }
}

} // namespace
