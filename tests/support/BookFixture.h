#pragma once
// A fresh data folder with the application database and one open book,
// "Kakeibo_0001", listed in the book list and holding the default chart of
// accounts and the currency "円". The book is closed after each test.
//
// Header-only: test_support links only the platform library, while the test
// executables that include this link core.
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/TempDataFolder.h"

class BookTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        // App is one global object: every test starts from its creation
        // values, whatever the test before it changed.
        App.Init_();
        Platform::recordedMessages().clear();
        ASSERT_TRUE(QDir().mkpath(TomekariApp::GetTomekariFolder()));

        operationDB::OpenAppDB();
        {
            QSqlQuery q(operationDB::AppDB);
            q.prepare(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                                     "KakeiboTuikaNitiji, KakeiboLastOpenNitiji, KakeiboSakujoNitiji, "
                                     "KakeiboSakujoFrag, KakeiboMemo) "
                                     "VALUES (1, ?, ?, 1, '20240101000000', '20240101000000', '', 0, '')"));
            q.addBindValue(QStringLiteral("Kakeibo_0001"));
            q.addBindValue(QStringLiteral("テスト家計簿"));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        operationDB::CloseAppDB();

        App.UserName = QStringLiteral("Kakeibo_0001");
        App.KakeiboName = QStringLiteral("テスト家計簿");
        ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
        KanjoKamokuModule::SetDefaultKamoku();

        ASSERT_TRUE(Platform::recordedMessages().isEmpty())
            << Platform::recordedMessages().first().message.toStdString();
    }

    void TearDown() override
    {
        operationDB::CloseKakeiboDB();
        App.UserName.clear();
        App.KakeiboName.clear();
        Platform::recordedMessages().clear();
        TempDataFolderTest::TearDown();
    }

public:
    // Runs one statement on the open book with bound values; fails the test
    // when it fails.
    static void execBook(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // The first column of the first row of a query on the open book; an
    // invalid QVariant when there is no row.
    static QVariant bookValue(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    // The texts of the messages shown since the last clear.
    static QStringList shownMessages()
    {
        QStringList texts;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            texts << m.message;
        return texts;
    }
};
