#pragma once
// A fresh data folder with the application database and one open book,
// "Kakeibo_0001", listed in the book list and holding the default chart of
// accounts and the currency "円". The book is closed after each test.
//
// Header-only: test_support links only the platform library, while the test
// executables that include this link core.
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>
#include <optional>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/ShownBoxes.h"
#include "support/TempDataFolder.h"

class BookTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        // App is one global object: every test starts from its creation
        // values, whatever the test before it changed (the settings and the
        // state windows leave in it alike), and with its settings cleared.
        App = TomekariApp();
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

    // The rows of a query on the open book, each its columns' texts joined by
    // ","; none where the query fails.
    static std::optional<QStringList> bookRows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(operationDB::VededDB);
        if (!q.prepare(sql))
            return std::nullopt;
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            return std::nullopt;
        QStringList rows;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i)
                columns << q.value(i).toString();
            rows << columns.join(u',');
        }
        return rows;
    }

    // n transactions of one amount on one day in one statement (one
    // transaction), for books of thousands of amounts at the limit.
    static void bulkEntries(qint64 n, qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID,
                            qint64 amount, const QString &naiyo = QStringLiteral("x"))
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                                "SELECT ?, ?, ?, ?, ?, ?, ?, ?, 1, '', '' FROM n"),
                 {n, date, kari, kariID, amount, kasi, kasiID, amount, naiyo});
    }

    // The texts of the messages shown since the last clear.
    static QStringList shownMessages() { return ShownBoxes::messages(); }

    // The texts of the messages shown once this turn of the event loop is
    // over (the boxes said once per turn open then), the record cleared.
    static QStringList shownThisTurn() { return ShownBoxes::thisTurn(); }

    // The total-out-of-range boxes shown once this turn of the event loop is
    // over, the record cleared; minus all boxes when any other was shown, so
    // that another message counts against the test.
    static int totalBoxes()
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (const QString &m : shownMessages())
            n += m == HanyoMessageModule::TotalOutOfRangeMessage() ? 1 : 0;
        const int all = int(shownMessages().size());
        Platform::recordedMessages().clear();
        return all == n ? n : -all;
    }
};
