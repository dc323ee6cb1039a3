#pragma once
// A list of books with a damaged page in the middle, which the start's
// chooser cannot read to its end (the file itself opens), for the tests of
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
