#pragma once
// The books A (of entries) and B, as the program runs them, and C, kept by a
// password: a switch to C whose password is not given goes back to A, and
// what stands at A's path then (A's own file, an older copy, a link to B's
// file) decides where the way back may go.
#include "AloneHeldFixture.h"

#include <QCryptographicHash>
#include <unistd.h>

#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "support/FailingWrites.h"

class WayBackTest : public AloneHeldTest {
protected:
    void SetUp() override
    {
        AloneHeldTest::SetUp();
        addBook(3, QStringLiteral("C"), 3);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0003")));
        PasswordModule::SetPassWord(QStringLiteral("pw"));
        operationDB::CloseKakeiboDB();
        fileB_ = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
        resetApp();
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        AloneHeldTest::TearDown();
    }

    // What stands at A's path, renamed over it as a sync tool puts it.
    void olderOver() const { renameOver(older_, file_); }
    void linkToBOver() const
    {
        const QString link = file_ + QStringLiteral(".link");
        QFile::remove(link);
        ASSERT_EQ(::symlink(QFile::encodeName(fileB_).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(file_).constData()), 0);
    }

    static QByteArray hashOf(const QString &path)
    {
        return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
    }

    // The next dialog is the chooser, closed with its 終了; *shown says it
    // came.
    static void chooserEnds(bool *shown)
    {
        Kit::Script::push([shown](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            *shown = w != nullptr;
            if (w)
                w->CancelBtn->click();
            else
                d.reject();
            return d.result();
        });
    }

    static QString notBackWords() { return QStringLiteral("家計簿「A」に戻れませんでした。"); }

    QString fileB_;
};
