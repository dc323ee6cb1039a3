#pragma once
// The book A of entries and the book B, installed as the program runs them,
// with an older copy of A (before its entries) and a whole one kept beside
// the data folder: what a test renames over A's path for the program to hold
// A alone, and puts back after it; the question such an end asks, as it is
// asked before a backup and after one.
#include "InstalledAppFixture.h"

#include <QDir>
#include <QFile>

class AloneHeldTest : public InstalledAppTest {
protected:
    static constexpr int kEntries = 23;

    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        file_ = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        older_ = QDir(root()).filePath(QStringLiteral("older.sqlite"));
        whole_ = QDir(root()).filePath(QStringLiteral("whole.sqlite"));
        // The older copy a sync tool or the user puts back: A before its
        // entries were made.
        ASSERT_TRUE(QFile::copy(file_, older_));
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_NO_FATAL_FAILURE(addEntries(kEntries));
        operationDB::CloseKakeiboDB();
        ASSERT_TRUE(QFile::copy(file_, whole_));
        resetApp();
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        InstalledAppTest::TearDown();
    }

    // A's own file, with its entries, back at its path for the next case.
    void putBack() const
    {
        closeAllWindows();
        QFile::remove(file_);
        ASSERT_TRUE(QFile::copy(whole_, file_));
        resetApp();
    }

    // The question of a book the program alone holds, as asked for a step:
    // the step loses the book, and no backup is named as keeping it.
    static bool asksAlone(const Platform::QuestionRecord &q, const QString &step)
    {
        return q.message.contains(
                   QStringLiteral("このプログラムだけが持っている家計簿「A」の内容がすべて失われます")) &&
               !q.message.contains(QStringLiteral("作成したバックアップ")) &&
               q.actionCaption == QStringLiteral("バックアップ…") && q.alternateCaption == step &&
               q.cancelCaption == QStringLiteral("戻る");
    }

    // The same question once a backup was made from it: it names the backup
    // that keeps the book instead of saying that the step loses it.
    static bool asksKept(const Platform::QuestionRecord &q, const QString &step, const QString &backup)
    {
        return q.message.contains(QStringLiteral("家計簿「A」の内容は")) &&
               q.message.contains(QStringLiteral("、作成したバックアップ「") + QDir::toNativeSeparators(backup) +
                                  QStringLiteral("」に残っています。")) &&
               !q.message.contains(QStringLiteral("すべて失われます")) &&
               q.explanation.contains(QStringLiteral("「バックアップ復元…」")) &&
               q.actionCaption == QStringLiteral("バックアップ…") && q.alternateCaption == step &&
               q.cancelCaption == QStringLiteral("戻る");
    }

    QString file_, older_, whole_;
};
