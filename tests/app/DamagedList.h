#pragma once
// A list of books with a damaged page in the middle, or with 64 bytes of
// 0xFF over the first page of its table of books, which the start's chooser
// cannot read to its end (the file itself opens), for the tests of
// 一覧を作り直す; and the list put back as it was before each remake.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>

#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/BrokenRead.h"

namespace DamagedList {

// The list of books as it stands, given 398 hidden rows more and a page in
// their middle damaged: its bytes.
inline QByteArray Damage()
{
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        EXPECT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                  "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, "
                                  "KakeiboJunban, KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                                  "SELECT i, printf('Kakeibo_%04d', i), '本' || i, i, '20240101090000', 1, "
                                  "printf('%.100c', 'm') FROM n")));
        EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::AppDB, QStringLiteral("KakeiboList")));
    }
    operationDB::CloseAppDB();
    QFile f(TomekariApp::GetAppPrefs());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The list of books as it stands, with 64 bytes of 0xFF over the rows of its
// table of books' page (a list of a few books keeps them on one page): from
// the first row's cell on, the last row listed. A look-up of that row by its
// number then finds nothing, and a read of every row breaks off: its bytes.
inline QByteArray DamageTablePage()
{
    qint64 root = 0, pageSize = 0;
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'KakeiboList'")) &&
                    q.next());
        root = q.value(0).toLongLong();
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        pageSize = q.value(0).toLongLong();
    }
    operationDB::CloseAppDB();
    EXPECT_GT(root, 1);
    QFile f(TomekariApp::GetAppPrefs());
    if (root < 2 || pageSize < 512 || !f.open(QIODevice::ReadWrite))
        return QByteArray();
    const qint64 page = (root - 1) * pageSize;
    f.seek(page);
    const QByteArray header = f.read(8);
    // A leaf page of a table (13), the start of its cells at bytes 5 and 6.
    EXPECT_EQ(quint8(header.at(0)), 13);
    const qint64 cells = (qint64(quint8(header.at(5))) << 8) | quint8(header.at(6));
    f.seek(page + cells);
    f.write(QByteArray(64, char(0xFF)));
    f.seek(0);
    return f.readAll();
}

// The list's bytes put back, whatever a remake left beside it.
inline void PutBack(const QByteArray &list)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    for (const QString &f : data.entryList({QStringLiteral("TomekariPrefs.sqlite*")}, QDir::Files))
        QFile::remove(data.filePath(f));
    QFile f(data.filePath(QStringLiteral("TomekariPrefs.sqlite")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(list);
}

} // namespace DamagedList
