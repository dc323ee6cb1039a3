// A book that may only be read and lacks the indexes an open adds: each open
// of it goes on without them, and the standard error says so once, in
// Japanese words, however often the book is opened again.
#include "AppFixture.h"

#include <QSqlQuery>

#include "support/PrintQString.h"
#include "support/UnwritableBook.h"

namespace {

QStringList &warnings()
{
    static QStringList w;
    return w;
}

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings() << text;
}

class UnindexedBookTest : public AppTest {};

TEST_F(UnindexedBookTest, AReadOnlyBookWithoutItsIndexesIsSaidOnceInJapanese)
{
    addBook(1, QStringLiteral("本"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    QStringList indexes;
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")));
        while (q.next())
            indexes << q.value(0).toString();
    }
    ASSERT_FALSE(indexes.isEmpty());
    for (const QString &ix : indexes)
        ASSERT_TRUE(QSqlQuery(operationDB::VededDB).exec(QStringLiteral("DROP INDEX ") + ix));
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    operationDB::CloseKakeiboDB();

    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (int open = 0; open < 3; ++open) {
        EXPECT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        EXPECT_TRUE(operationDB::OpenedReadOnly());
        operationDB::CloseKakeiboDB();
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings().size(), 1) << warnings().join(u'\n').toStdString();
    EXPECT_TRUE(warnings()[0].startsWith(QStringLiteral("家計簿「本」に検索用の索引を作れなかったため、"
                                                        "表示や集計に時間がかかることがあります（")))
        << warnings()[0].toStdString();
}

} // namespace
