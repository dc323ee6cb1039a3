// Outstanding payments when a query they depend on fails outright: said once,
// the caller stops, and the book stays as it was.
#include <QSqlRecord>

#include "core/PostingFixture.h"

namespace {

enum class Action { Insert, RewriteOnCard, RewriteIntoCash, SetById, SetLast, Bulk, BulkOfCard };

struct QueryFailCase {
    const char *name;
    const char *breakSql; // makes the one statement fail that the case is about
    Action action;
    const char *lead; // how the one message begins: the command that did not happen
};

const QueryFailCase kCases[] = {
    // The existing payment row cannot be looked up: no second row.
    {"ExistingRowOnRewrite", "ALTER TABLE SiharaiMisai RENAME COLUMN SiharaiMisaiID TO Renamed", Action::RewriteOnCard,
     "家計データを修正できませんでした。"},
    {"ExistingRowInBulk", "ALTER TABLE SiharaiMisai RENAME COLUMN SiharaiMisaiID TO Renamed", Action::Bulk,
     "支払未済データを一括更新できませんでした。"},
    // The card's rule cannot be read: no row without its date.
    {"CardRuleOnInsert", "ALTER TABLE Husai RENAME COLUMN HyojunSimeBi TO Renamed", Action::Insert,
     "家計データを登録できませんでした。"},
    {"CardRuleInBulk", "ALTER TABLE Husai RENAME COLUMN HyojunSimeBi TO Renamed", Action::Bulk,
     "支払未済データを一括更新できませんでした。"},
    // The bulk run's transactions cannot be listed: no "0件" result.
    {"BulkIDs", "ALTER TABLE VededData RENAME COLUMN KasikataKanjo TO Renamed", Action::Bulk,
     "支払未済データを一括更新できませんでした。"},
    {"BulkIDsOfOneCard", "ALTER TABLE VededData RENAME COLUMN KasikataKanjo TO Renamed", Action::BulkOfCard,
     "支払未済データを一括更新できませんでした。"},
    // The transaction itself cannot be read back: no silent "no such
    // transaction".
    {"TransactionReadBack", "ALTER TABLE VededData RENAME COLUMN KasikataKanjo TO Renamed", Action::SetById,
     "支払未済データを登録できませんでした。"},
    {"LastInserted", "ALTER TABLE VededData RENAME COLUMN VededDataID TO Renamed", Action::SetLast,
     "支払未済データを登録できませんでした。"},
    // The rows of a transaction turned into cash cannot be looked up: they
    // do not stay behind.
    {"RowsOfATransactionTurnedCash", "ALTER TABLE SiharaiMisai RENAME COLUMN VededDataID TO Renamed",
     Action::RewriteIntoCash, "家計データを修正できませんでした。"},
};

class SiharaiQueryFailsTest : public PostingTest, public ::testing::WithParamInterface<QueryFailCase> {
protected:
    // Every value of every row of the table, in stored order, whatever its
    // columns are called; one line a row.
    static std::string rowsOf(const QString &table)
    {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(u',');
        }
        return rows.join(u'\n').toStdString();
    }

    // Runs the case's operation; true when it told its caller that it failed.
    static bool run(Action action, qint64 id)
    {
        switch (action) {
        case Action::Insert:
            return !App.NyuryokuVededData(DateValue(2024, 3, 13), 4, 1, 800, 2, 1, 800, QString(), 0, QString(),
                                          QString());
        case Action::RewriteOnCard:
            return !App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 900, 2, 1, 900, QString(), 0, 0, QString(),
                                        QString());
        case Action::RewriteIntoCash:
            return !App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 900, 1, 1, 900, QString(), 0, 0, QString(),
                                        QString());
        case Action::SetById:
            return SiharaiModule::SetSiharaiData(id) == -1;
        case Action::SetLast:
            return SiharaiModule::SetSiharaiData(-1) == -1;
        case Action::Bulk:
            SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240301"), QStringLiteral("99999999"), 0);
            return true;
        case Action::BulkOfCard:
            SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240301"), QStringLiteral("99999999"), 1);
            return true;
        }
        return false;
    }
};

} // namespace

TEST_P(SiharaiQueryFailsTest, IsSaidOnceAndWritesNothing)
{
    const QueryFailCase &c = GetParam();
    setCardRule(1, 2, 15, 0, 10, 2);
    const qint64 id = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500);
    // A second card purchase whose row went missing: the bulk run would
    // insert it, were it to go on.
    const qint64 other = book(DateValue(2024, 3, 14), 4, 1, 2, 1, 300);
    execBook(QStringLiteral("DELETE FROM SiharaiMisai WHERE VededDataID = ?"), {other});
    const std::string transactions = rowsOf(QStringLiteral("VededData"));
    const std::string payments = rowsOf(QStringLiteral("SiharaiMisai"));
    ASSERT_EQ(count(QStringLiteral("SiharaiMisai")), 1);
    execBook(QString::fromUtf8(c.breakSql));
    Platform::recordedMessages().clear();

    EXPECT_TRUE(run(c.action, id));
    EXPECT_EQ(rowsOf(QStringLiteral("VededData")), transactions);
    EXPECT_EQ(rowsOf(QStringLiteral("SiharaiMisai")), payments);
    QStringList shown;
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        shown << m.message + m.explanation;
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    // What did not happen, then the reason in words with the database's
    // own text after them; no tag of the program's.
    EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.lead))) << shown.first().toStdString();
    EXPECT_TRUE(
        shown.first().contains(QStringLiteral("データのファイルに必要な表または列がありません（列「")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("）"))) << shown.first().toStdString();
    EXPECT_FALSE(shown.first().contains(QStringLiteral("Error"))) << shown.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Payments, SiharaiQueryFailsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QueryFailCase> &i) { return std::string(i.param.name); });
