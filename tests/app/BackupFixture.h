#pragma once
// The application fixture with one book open for the backup tests: the book
// "家計簿" in Kakeibo_0001, a fixed clock (2024-03-05 07:08:09), and helpers
// for folders and files below the test's root.
#include <QDir>
#include <QFile>

#include "AppFixture.h"
#include "platform/Clock.h"

class BackupBookTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))));
        addBook(1, QStringLiteral("家計簿"), 1);
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.KakeiboName = QStringLiteral("家計簿");
        ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        Platform::setClock(nullptr);
        AppTest::TearDown();
    }
    QString bookFile() const { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); }
    // The folder `name` below the test's root, made when missing.
    QString folder(const QString &name) const
    {
        const QString p = QDir(root()).filePath(name);
        QDir().mkpath(p);
        return p;
    }
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};
