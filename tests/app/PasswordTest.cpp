/*
 * Checks how a book's password is stored, checked and removed, and how the two password dialogs
 * drive that. The lowest layer is tried on plain strings: the flag's number and the salted hash.
 * The book tests then store both as Prefs rows, flag under ASM and hash under XoDiary, and read
 * them back through a closed and reopened book. The dialog tests push a step that types and
 * clicks, then call showModal, which runs it; the outcome is read from
 * PasswordModule::IntOkPassWord or from the book. That field, App.UserName and the open book are
 * shared state, so the order of calls within a test matters.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/PassDialog.h"
#include "app/PassSetDialog.h"
#include "app/PasswordModule.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/BookFixture.h"
#include "support/LookSwitch.h"
#include "support/PrintQString.h"
#include "support/SelectionContrast.h"
#include "ui/kit/ModalAnswers.h"
#include "support/TriggerRefusal.h"

namespace {

// The stored number is a multiple of AsmMultiplier plus the code, so the remainder gives the code
// back: 123456 * m + 2 decodes to 2.
TEST(PasswordFlag, StoredFormReadsBackItsCodeAndTellsDamage)
{
    const qint64 m = PasswordModule::AsmMultiplier;
    for (qint64 code : {1, 2})
        EXPECT_EQ(PasswordModule::DecodeFlag(QString::number(123456 * m + code)), code);
    // An empty value means the flag was never set and gives 0, which is kept apart from damage,
    // -1.
    EXPECT_EQ(PasswordModule::DecodeFlag(QString()), 0);
    // Damage is text that is no number, a sign or trailing letter, a bare multiple such as 5 * m
    // that carries no code, and 3, which is neither code 1 nor code 2.
    for (const QString &damaged : {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("12x"),
                                   QString::number(5 * m), QStringLiteral("3")})
        EXPECT_EQ(PasswordModule::DecodeFlag(damaged), -1) << damaged.toStdString();
}

TEST(PasswordHash, SaltedHashVerifiesOnlyItsPassword)
{
    // An empty password gets no hash at all, so an empty stored hash can stand for "no password".
    EXPECT_TRUE(PasswordModule::getHash(QString()).isEmpty());
    const QString a = PasswordModule::getHash(QStringLiteral("ひみつ pass"));
    const QString b = PasswordModule::getHash(QStringLiteral("ひみつ pass"));
    ASSERT_TRUE(a.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(a, b); // a fresh random salt each time
    // The salt is part of the stored string, so two different hashes of one password both verify.
    EXPECT_TRUE(PasswordModule::VerifyHash(a, QStringLiteral("ひみつ pass")));
    EXPECT_TRUE(PasswordModule::VerifyHash(b, QStringLiteral("ひみつ pass")));
    EXPECT_FALSE(PasswordModule::VerifyHash(a, QStringLiteral("ひみつ Pass")));
    EXPECT_FALSE(PasswordModule::VerifyHash(a, QStringLiteral("ひみつ pass ")));
    // A stored text that is not a hash is never compared as plain text, and an empty hash does not
    // accept an empty password. The second matters because removal leaves the hash empty.
    EXPECT_FALSE(PasswordModule::VerifyHash(QStringLiteral("123"), QStringLiteral("123")));
    EXPECT_FALSE(PasswordModule::VerifyHash(QString(), QString()));
}

class PasswordBookTest : public BookTest {
protected:
    // Closing first makes GetPassAriNasi open the book again, so the answer comes from what was
    // saved and not from the old connection. The false argument leaves the book open for the
    // statements that follow.
    static qint64 flagAfterReopen()
    {
        operationDB::CloseKakeiboDB();
        return PasswordModule::GetPassAriNasi(false);
    }
};

TEST_F(PasswordBookTest, SettingAndRemovingKeepsHashAndFlagInStep)
{
    EXPECT_NE(PasswordModule::GetPassAriNasi(false), 1);

    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("abc")));
    EXPECT_TRUE(App.LookupPrefKobetu(QStringLiteral("XoDiary")).value.startsWith(QLatin1String("$argon2id$")));
    EXPECT_EQ(flagAfterReopen(), 1);
    EXPECT_TRUE(PasswordModule::CheckPassWord(QStringLiteral("abc")));
    // CheckPassWord leaves its outcome here as well as returning it: 1 for the right password, 2
    // for a wrong one.
    EXPECT_EQ(PasswordModule::IntOkPassWord, 1);
    EXPECT_FALSE(PasswordModule::CheckPassWord(QStringLiteral("abd")));
    EXPECT_EQ(PasswordModule::IntOkPassWord, 2);

    PasswordModule::RemovePassWord();
    // Removal stores code 2, which differs from the 0 of a book whose flag was never written.
    EXPECT_EQ(flagAfterReopen(), 2);
    EXPECT_TRUE(App.LookupPrefKobetu(QStringLiteral("XoDiary")).value.isEmpty());
    // The old password no longer opens anything, and a stray "protected" flag
    // alone cannot bring it back.
    PasswordModule::SetPassAriNasi(true);
    EXPECT_FALSE(PasswordModule::CheckPassWord(QStringLiteral("abc")));
}

// The hash and the flag are one save: a book that refuses the flag keeps no
// hash either, the failure is said once and the password counts as not set.
TEST_F(PasswordBookTest, APasswordWhoseFlagCannotBeWrittenKeepsNoHash)
{
    // The trigger refuses the flag's row and no other. RAISE(ABORT) undoes just the refused
    // statement and leaves a surrounding transaction open, so a hash written before it would stay
    // unless the save itself rolls back.
    execBook(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Prefs WHEN NEW.PrefKey = 'ASM' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Emptied first so that the count of one below covers this save alone.
    Platform::recordedMessages().clear();
    EXPECT_FALSE(PasswordModule::SetPassWord(QStringLiteral("abc")));
    EXPECT_TRUE(App.LookupPrefKobetu(QStringLiteral("XoDiary")).value.isEmpty());
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages()[0].message, TomekariApp::PrefSave::BookFailedMessage());
    EXPECT_EQ(Platform::recordedMessages()[0].explanation, TriggerRefused(QStringLiteral("refused")));
    Platform::recordedMessages().clear();
}

// Whatever leaves the state in doubt must read as 1, protected: a damaged flag, a hash whose flag
// is missing or says otherwise, or a Prefs table that cannot be read. A missing flag gives 0 only
// while no hash is stored.
TEST_F(PasswordBookTest, AnUnreadableFlagCountsAsProtected)
{
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('ASM', 'garbage')"));
    EXPECT_EQ(flagAfterReopen(), 1);

    execBook(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'ASM'"));
    EXPECT_EQ(flagAfterReopen(), 0); // never set: no password
    PasswordModule::SetPassWord(QStringLiteral("x"));
    execBook(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'ASM'"));
    EXPECT_EQ(flagAfterReopen(), 1); // a hash without its flag stays protected
    // A flag turned to "no password" behind the program's back opens
    // nothing while the hash is stored.
    PasswordModule::SetPassAriNasi(false);
    EXPECT_EQ(flagAfterReopen(), 1);

    execBook(QStringLiteral("DROP TABLE Prefs"));
    EXPECT_EQ(PasswordModule::ReadPassAriNasi(), 1);
}

// SetPassWord writes to the open book, while CheckPassWord goes by App.UserName. With the second
// book open, "first" must still pass and "second" must fail.
TEST_F(PasswordBookTest, TheCheckReadsTheBookNamedByUserName)
{
    PasswordModule::SetPassWord(QStringLiteral("first"));
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
    PasswordModule::SetPassWord(QStringLiteral("second"));

    // Kakeibo_0002 is open, but the check is about the book in App.UserName.
    EXPECT_TRUE(PasswordModule::CheckPassWord(QStringLiteral("first")));
    EXPECT_FALSE(PasswordModule::CheckPassWord(QStringLiteral("second")));

    // 7 is none of the outcomes a check leaves, so finding it unchanged shows that a check without
    // a book name returns false before it touches the field.
    PasswordModule::IntOkPassWord = 7;
    App.UserName.clear();
    EXPECT_FALSE(PasswordModule::CheckPassWord(QStringLiteral("first")));
    EXPECT_EQ(PasswordModule::IntOkPassWord, 7);
    // App outlives this test, so the name is put back for whatever uses it next.
    App.UserName = QStringLiteral("Kakeibo_0001");
}

TEST_F(PasswordBookTest, GetPassAriNasiLeavesTheNamedBookOpenOrClosed)
{
    PasswordModule::SetPassWord(QStringLiteral("pw"));
    // True closes the book after the read. The next call, with false, therefore starts from a
    // closed book and shows that it opens the named one and keeps it open.
    EXPECT_EQ(PasswordModule::GetPassAriNasi(true), 1);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_EQ(PasswordModule::GetPassAriNasi(false), 1);
    EXPECT_TRUE(operationDB::VededDB.isOpen());
    EXPECT_EQ(operationDB::VededDB.databaseName(), operationDB::KakeiboDBFile(App.UserName));
}

class PassDialogTest : public PasswordBookTest {
protected:
    void SetUp() override
    {
        PasswordBookTest::SetUp();
        PasswordModule::SetPassWord(QStringLiteral("right"));
        Kit::Script::begin();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
        // Zero means no pushed step was left over; a dialog that never opened would leave its step
        // behind.
        EXPECT_EQ(Kit::Script::end(), 0);
        PasswordBookTest::TearDown();
    }
    // Types each text and presses OK while the dialog is open.
    static void tries(QStringList texts, QStringList *labels = nullptr, bool escAtEnd = false)
    {
        Kit::Script::push([=](QDialog &d) {
            // The cast is unchecked, so steps must be pushed in the order in which their dialogs
            // open.
            auto &p = static_cast<PassDialog &>(d);
            EXPECT_FALSE(p.ButtonOK->isEnabled());
            for (const QString &t : texts) {
                // Both tests are needed: an accepted dialog has a nonzero result, but a rejected
                // one has 0, the same as one still running, and is told by current() alone.
                if (p.result() != 0 || PassDialog::current() != &p)
                    break;
                p.PassField->setText(t);
                p.ButtonOK->click();
                // Read after the click, so the try that closes the dialog adds its label too.
                if (labels)
                    labels->append(p.STInputPass->text());
            }
            if (escAtEnd && PassDialog::current() == &p)
                p.reject();
            return d.result();
        });
    }
};

TEST_F(PassDialogTest, FourTriesThenTheDialogGivesUp)
{
    QStringList labels;
    // Five texts are offered but the fourth wrong one closes the dialog, so "right" is never typed
    // and four labels remain.
    tries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("right")},
          &labels);
    PassDialog::instance().showModal();
    EXPECT_EQ(PasswordModule::IntOkPassWord, 2);
    EXPECT_EQ(labels.size(), 4);
    EXPECT_EQ(labels.first(), QStringLiteral("パスワードが違います\n1"));
    EXPECT_EQ(PassDialog::current(), nullptr);
}

TEST_F(PassDialogTest, RightOnTheFourthTryAndEscape)
{
    tries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("right")});
    PassDialog::instance().showModal();
    EXPECT_EQ(PasswordModule::IntOkPassWord, 1);

    QStringList labels;
    tries({QStringLiteral("wrong")}, &labels, true);
    PassDialog::instance().showModal();
    // Leaving by reject gives 3, replacing the 2 of the wrong try before it.
    EXPECT_EQ(PasswordModule::IntOkPassWord, 3);
    // The count starts at 1 again, although the dialog shown before had three wrong tries.
    EXPECT_EQ(labels, QStringList{QStringLiteral("パスワードが違います\n1")});
}

// Up to 96 characters the label keeps its own text. Beyond that the excess is rounded up to tens:
// 106 is 10 over and asks for 10, 107 is 11 over and asks for 20, 120 is 24 over and asks for 30.
TEST(PassSetDialogLabel, LongTextsAskForTensOfCharactersLess)
{
    const QString own = QStringLiteral("own");
    const struct {
        qsizetype length;
        const char *number;
    } cases[] = {{96, nullptr}, {97, "10"}, {106, "10"}, {107, "20"}, {120, "30"}};
    for (const auto &c : cases) {
        const QString label = PassSetDialog::LengthLabel(c.length, own);
        if (!c.number)
            EXPECT_EQ(label, own);
        else
            EXPECT_EQ(label, QStringLiteral("長すぎます。あと") + QLatin1String(c.number) +
                                 QStringLiteral("文字くらい削ってください。"));
    }
}

// Characters outside the BMP take two UTF-16 units in a QString. 49 emoji are 98 units and would
// draw the warning if QString::size() were used, yet they are 49 characters and must not.
TEST(PassSetDialogLabel, TheFieldsCountCharactersNotUtf16Units)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600"), rare = QString::fromUcs4(U"\U00020B9F");
    const QString warning = QStringLiteral("長すぎます。あと%1文字くらい削ってください。");
    const struct {
        const char *what;
        QString text;
        QString label1; // empty: the label's own text
    } cases[] = {
        {"49 emoji", emoji.repeated(49), {}},
        {"60 characters outside the BMP", rare.repeated(60), {}},
        {"96 characters with one emoji", QString(95, u'a') + emoji, {}},
        {"97 characters with one emoji", QString(96, u'a') + emoji, warning.arg(10)},
        {"100 characters outside the BMP", rare.repeated(100), warning.arg(10)},
        {"120 emoji", emoji.repeated(120), warning.arg(30)},
    };
    Kit::Script::begin();
    Kit::Script::push([&](QDialog &d) {
        auto &p = static_cast<PassSetDialog &>(d);
        for (const auto &c : cases) {
            p.Pass1->setText(c.text);
            p.Pass2->setText(c.text);
            EXPECT_EQ(p.StaticText1->text(),
                      c.label1.isEmpty() ? QStringLiteral("パスワードを入力してください。") : c.label1)
                << c.what;
            EXPECT_EQ(p.StaticText2->text(),
                      c.label1.isEmpty() ? QStringLiteral("もう一度入力してください。") : c.label1)
                << c.what;
            // The length is a warning and does not block OK, even at 120 characters.
            EXPECT_TRUE(p.ButtonOK->isEnabled()) << c.what;
        }
        // No book fixture stands behind this test, so it leaves by the cancel button and stores
        // nothing.
        p.ButtonCaucel->click();
        return d.result();
    });
    PassSetDialog::instance().showModal();
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST_F(PasswordBookTest, PassSetDialogStoresOnlyTwoEqualEntries)
{
    Kit::Script::begin();
    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassSetDialog &>(d);
        EXPECT_FALSE(p.ButtonOK->isEnabled());
        p.Pass1->setText(QStringLiteral("Secret "));
        p.Pass2->setText(QStringLiteral("secret "));
        EXPECT_FALSE(p.ButtonOK->isEnabled()); // letter case counts
        p.Pass2->setText(QStringLiteral("Secret "));
        EXPECT_TRUE(p.ButtonOK->isEnabled());
        p.ButtonOK->click();
        return d.result();
    });
    PassSetDialog::instance().showModal();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(PasswordModule::ReadPassAriNasi(), 1);
    // The trailing blank is part of the password: it is neither trimmed when stored nor ignored
    // when checked.
    EXPECT_TRUE(PasswordModule::CheckPassWord(QStringLiteral("Secret ")));
    EXPECT_FALSE(PasswordModule::CheckPassWord(QStringLiteral("Secret")));
}

// The strongest contrast, as drawn, of the text of a label on its dialog's
// background, and of a field's inside (its frame left out) on the field.
double labelContrast(QDialog &d, QWidget *label)
{
    // geometry() is relative to the label's parent, so the rectangle fits the grabbed image only
    // for a label placed directly on the dialog.
    return SelectionContrast::strongest(d.grab().toImage(), label->geometry(),
                                        d.palette().color(QPalette::Window).rgb());
}
double fieldContrast(QLineEdit *field)
{
    return SelectionContrast::strongest(field->grab().toImage(), field->rect().adjusted(4, 4, -4, -4),
                                        field->palette().color(QPalette::Base).rgb());
}

TEST_F(PassDialogTest, ThePromptAndItsCueReadInBothLooks)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        Kit::Script::push([dark](QDialog &d) {
            auto &p = static_cast<PassDialog &>(d);
            EXPECT_GE(labelContrast(p, p.STInputPass), 4.5);
            EXPECT_TRUE(p.PassField->text().isEmpty());
            // The field is empty, so the text measured is the placeholder. In the light look that
            // is black at alpha 128, which on white gives about 4:1 by the WCAG formula, hence the
            // lower bound.
            EXPECT_GE(fieldContrast(p.PassField), dark ? 4.5 : 3.5) << "the cue";
            if (!dark) {
                EXPECT_EQ(p.STInputPass->palette().color(QPalette::WindowText), QColor(Qt::black));
                EXPECT_EQ(p.PassField->palette().color(QPalette::PlaceholderText), QColor(0, 0, 0, 128));
            }
            p.reject();
            return d.result();
        });
        PassDialog::instance().showModal();
    }
}

TEST_F(PasswordBookTest, PassSetDialogReadsInBothLooks)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        // This fixture starts no script of its own, so each look begins and ends one, and an
        // unused step is reported under the look it belongs to.
        Kit::Script::begin();
        Kit::Script::push([](QDialog &d) {
            auto &p = static_cast<PassSetDialog &>(d);
            for (QLabel *l : {p.StaticText1, p.StaticText2})
                EXPECT_GE(labelContrast(p, l), 4.5) << l->objectName().toStdString();
            p.ButtonCaucel->click();
            return d.result();
        });
        PassSetDialog::instance().showModal();
        EXPECT_EQ(Kit::Script::end(), 0);
    }
}

} // namespace
