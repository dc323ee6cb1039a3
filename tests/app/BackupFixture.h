#pragma once
// The application fixture with one book open for the backup tests: the book
// "家計簿" in Kakeibo_0001, a fixed clock (2024-03-05 07:08:09), and helpers
// for folders and files below the test's root.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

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
    // What a book file holds, table by table and row by row, less its own
    // name, which a restore gives the copy (storedName); empty when the file
    // cannot be read.
    static QString bookContent(const QString &path) { return readBook(path, false); }
    static QString storedName(const QString &path) { return readBook(path, true); }
    // A restore's book Kakeibo_0002 gone from the folder and the list, and
    // the scripts and answers cleared, so that the next case restores under
    // the same name and number.
    static void forgetRestoredBook()
    {
        Kit::Script::end();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        QDir(dataPath(QStringLiteral("Kakeibo_0002"))).removeRecursively();
        operationDB::OpenAppDB();
        QSqlQuery(operationDB::AppDB)
            .exec(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboFileName = 'Kakeibo_0002'"));
        operationDB::CloseAppDB();
    }
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    static QString readBook(const QString &path, bool nameOnly)
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bookContent"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                const QString key = QString::fromLatin1(operationDB::KakeiboNamePrefKey);
                QStringList tables;
                QSqlQuery list(db);
                list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
                while (list.next())
                    tables << list.value(0).toString();
                for (const QString &table : std::as_const(tables)) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                    while (q.next()) {
                        const QSqlRecord r = q.record();
                        const bool isName =
                            table == QLatin1String("Prefs") && r.value(QStringLiteral("PrefKey")) == key;
                        if (isName != nameOnly)
                            continue;
                        if (nameOnly) {
                            out << r.value(QStringLiteral("PrefValue")).toString();
                            continue;
                        }
                        QStringList row{table};
                        for (int c = 0; c < r.count(); ++c)
                            row << r.value(c).toString();
                        out << row.join(u'|');
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bookContent"));
        return out.join(u'\n');
    }
};
