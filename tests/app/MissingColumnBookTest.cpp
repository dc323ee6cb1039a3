// A book whose later table lacks a column the program writes (a diary table
// without its time of adding, from an older layout) is brought to the form
// at its open, its rows kept, and its diary stored as the program runs; a
// table lacking a column of its key, which no upgrade can add, is said at
// the open as a book that cannot be used, never opened to fail at each
// store.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>

#include "storage/DateModuleGlobals.h"
#include "support/ShownBoxes.h"

namespace {

class MissingColumnBookTest : public InstalledAppTest {
protected:
    QString book() const { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); }
    // Replaces a table of the closed book A with one of another layout,
    // its rows carried.
    void relayout(const QString &table, const QString &create, const QString &columns)
    {
        operationDB::CloseKakeiboDB();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("relayout"));
        db.setDatabaseName(book());
        ASSERT_TRUE(db.open());
        for (const QString &sql : {QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO Old"), create,
                                   QStringLiteral("INSERT INTO ") + table + u'(' + columns +
                                       QStringLiteral(") SELECT ") + columns + QStringLiteral(" FROM Old"),
                                   QStringLiteral("DROP TABLE Old")})
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("relayout"));
    }
    QStringList columnsOf(const QString &table) const
    {
        QStringList c;
        const QString connection = QStringLiteral("columns");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(book());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('") + table + QStringLiteral("')")));
            while (q.next())
                c << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(connection);
        return c;
    }
};

TEST_F(MissingColumnBookTest, ADiaryTableWithoutItsColumnIsBroughtToTheFormAndTheDiaryStored)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(QSqlQuery(operationDB::VededDB)
                    .exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, SyuseiNitiji) "
                                         "VALUES (20200101, '古い日記', '20200101090000')")));
    relayout(QStringLiteral("Diary"),
             QStringLiteral("CREATE TABLE Diary (Hiduke INTEGER, Nikki TEXT, SyuseiNitiji TEXT, PRIMARY KEY(Hiduke))"),
             QStringLiteral("Hiduke, Nikki, SyuseiNitiji"));
    ASSERT_FALSE(columnsOf(QStringLiteral("Diary")).contains(QStringLiteral("TuikaNitiji")));

    Platform::recordedMessages().clear();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    MainWindow *mw = MainWindow::current();
    ASSERT_NE(mw, nullptr);
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    EXPECT_EQ(columnsOf(QStringLiteral("Diary")),
              (QStringList{QStringLiteral("Hiduke"), QStringLiteral("Nikki"), QStringLiteral("SyuseiNitiji"),
                           QStringLiteral("TuikaNitiji")}));
    const QString day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
    mw->NikkiField->setPlainText(QStringLiteral("今日の日記"));
    EXPECT_TRUE(mw->SaveDiary());
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    EXPECT_EQ(valueIn(book(), QStringLiteral("SELECT Nikki || '|' || (TuikaNitiji IS NOT NULL) FROM Diary WHERE "
                                             "Hiduke = ") +
                                  day),
              QStringLiteral("今日の日記|1"));
    EXPECT_EQ(valueIn(book(), QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20200101")),
              QStringLiteral("古い日記"));
}

// A column of the table's key cannot be added to its rows: the book is not
// opened, said once at its open, and left as it was.
TEST_F(MissingColumnBookTest, ATableWithoutAColumnOfItsKeyIsSaidAtTheOpenAsABookThatCannotBeUsed)
{
    relayout(QStringLiteral("Yosan"),
             QStringLiteral("CREATE TABLE Yosan (Nen INTEGER, Getu INTEGER, Yosangaku INTEGER, PRIMARY KEY(Nen,Getu))"),
             QStringLiteral("Nen, Getu, Yosangaku"));
    const QByteArray before = fileBytes(book());
    Platform::recordedMessages().clear();
    Kit::Script::push([](QDialog &d) {
        d.reject();
        return d.result();
    });
    Startup::start();
    EXPECT_EQ(MainWindow::current(), nullptr);
    const QStringList said = ShownBoxes::thisTurnWithReasons(u'\n');
    ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("家計簿の表「Yosan」に列「HiyoID」がなく、この列は追加できないため、"
                                                "この家計簿は使えません。")))
        << said[0].toStdString();
    EXPECT_EQ(fileBytes(book()), before);
}

} // namespace

namespace {

// A later table of the book and one of its columns that the open adds where
// a book lacks it.
struct LaterColumn {
    QString table;
    QString column;
};

void PrintTo(const LaterColumn &c, std::ostream *os)
{
    *os << c.table.toStdString() << '.' << c.column.toStdString();
}

// A row of each later table as the program writes it: the recurring 家賃,
// a currency, a diary, a group, a template, a card payment due and a budget.
QString rowOf(const QString &table)
{
    static const QHash<QString, QString> rows{
        {QStringLiteral("TukaKanri"), QStringLiteral("9, 'ドル', 2, 9, 0")},
        {QStringLiteral("Diary"), QStringLiteral("20200101, '古い日記', '20200101090000', '20200101090000'")},
        {QStringLiteral("Teiki"), QStringLiteral("1, 1, 0, 4, 1, 80000, 1, 1, 80000, '家賃', 1, 202001, 0")},
        {QStringLiteral("KamokuGroup"), QStringLiteral("1, 4, '食', '外食も'")},
        {QStringLiteral("Yokuaru"), QStringLiteral("1, 4, 1, 500, 1, 1, 500, '昼食', 1, 1")},
        {QStringLiteral("SiharaiMisai"), QStringLiteral("1, 1, 20200110, 1, 1, 5000, 0")},
        {QStringLiteral("Yosan"), QStringLiteral("2020, 1, 1, 3000")},
    };
    return rows.value(table);
}

// What the program's reads of a table ask of a row to take it: a recurring
// entry or a currency not hidden, a payment not paid.
QString takenBy(const QString &table)
{
    if (table == QLatin1String("Teiki") || table == QLatin1String("TukaKanri"))
        return QStringLiteral("Sakujo <> 1");
    if (table == QLatin1String("SiharaiMisai"))
        return QStringLiteral("SiharaiSumi <> 1");
    return QStringLiteral("1");
}

// Every column of every later table that is of no key, as the program's own
// statements declare them.
std::vector<LaterColumn> laterColumns()
{
    static const QStringList core{QStringLiteral("VededData"), QStringLiteral("Sisan"), QStringLiteral("Husai"),
                                  QStringLiteral("Syueki"),    QStringLiteral("Hiyo"),  QStringLiteral("Prefs")};
    std::vector<LaterColumn> out;
    for (const QString &create : operationDB::BookTableStatements()) {
        const QString table = create.section(u' ', 2, 2);
        if (core.contains(table))
            continue;
        const QString key = create.section(QStringLiteral("PRIMARY KEY("), 1).section(u')', 0, 0);
        for (const QString &column : operationDB::BookTableColumns(table))
            if (!key.split(u',').contains(column))
                out.push_back({table, column});
    }
    return out;
}

class LaterColumnTest : public MissingColumnBookTest, public ::testing::WithParamInterface<LaterColumn> {};

// A book whose later table lacks a column is opened as the program starts,
// and each row that was there is taken by the reads afterwards as before.
TEST_P(LaterColumnTest, EveryRowThereBeforeTheOpenIsReadAfterIt)
{
    const LaterColumn c = GetParam();
    const QString create = [&] {
        for (const QString &s : operationDB::BookTableStatements())
            if (s.section(u' ', 2, 2) == c.table)
                return s;
        return QString();
    }();
    ASSERT_FALSE(rowOf(c.table).isEmpty()) << c.table.toStdString();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(
        QSqlQuery(operationDB::VededDB)
            .exec(QStringLiteral("INSERT INTO ") + c.table + QStringLiteral(" VALUES (") + rowOf(c.table) + u')'));
    const QString taken =
        QStringLiteral("SELECT COUNT(*) FROM ") + c.table + QStringLiteral(" WHERE ") + takenBy(c.table);
    const QString before = valueIn(book(), taken);
    ASSERT_NE(before, QStringLiteral("0"));
    QStringList kept = operationDB::BookTableColumns(c.table);
    kept.removeOne(c.column);
    QString without = create;
    without.remove(QStringLiteral(", ") + c.column + u' ' +
                   create.section(QStringLiteral(", ") + c.column + u' ', 1).section(u',', 0, 0));
    ASSERT_NE(without, create);
    relayout(c.table, without, kept.join(QStringLiteral(", ")));
    ASSERT_FALSE(columnsOf(c.table).contains(c.column));

    Platform::scriptedQuestionAnswers() = {2, -1}; // the due questions: "今は実行しない", then Esc
    Platform::recordedMessages().clear();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    EXPECT_TRUE(columnsOf(c.table).contains(c.column));
    EXPECT_EQ(valueIn(book(), taken), before);
}

INSTANTIATE_TEST_SUITE_P(EveryLaterColumn, LaterColumnTest, ::testing::ValuesIn(laterColumns()),
                         [](const ::testing::TestParamInfo<LaterColumn> &i) {
                             return (i.param.table + u'_' + i.param.column).toStdString();
                         });

// The recurring 家賃 and the card payment of a book whose tables lack their
// Sakujo and SiharaiSumi are due at the login as they were before the open.
TEST_F(MissingColumnBookTest, TheRecurringEntryAndThePaymentOfABookWithoutTheirFlagsFallDue)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    for (const QString &table : {QStringLiteral("Teiki"), QStringLiteral("SiharaiMisai")})
        ASSERT_TRUE(
            QSqlQuery(operationDB::VededDB)
                .exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES (") + rowOf(table) + u')'));
    relayout(QStringLiteral("Teiki"),
             QStringLiteral("CREATE TABLE Teiki (TeikiID INTEGER, KessaiBi INTEGER, KessaiDoniti INTEGER, "
                            "KarikataKanjo INTEGER, KarikataKamokuID INTEGER, KarikataKingaku INTEGER, KasikataKanjo "
                            "INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, Naiyo TEXT, TukaID INTEGER, "
                            "JikaiNengetu INTEGER, PRIMARY KEY(TeikiID))"),
             QStringLiteral("TeikiID, KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, JikaiNengetu"));
    relayout(QStringLiteral("SiharaiMisai"),
             QStringLiteral("CREATE TABLE SiharaiMisai (SiharaiMisaiID INTEGER, VededDataID INTEGER, SiharaiHiduke "
                            "INTEGER, HensaiHusaiID INTEGER, SiharaiSisanID INTEGER, SiharaiKingaku INTEGER, "
                            "PRIMARY KEY(SiharaiMisaiID))"),
             QStringLiteral("SiharaiMisaiID, VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku"));

    Platform::scriptedQuestionAnswers() = {2, -1};
    Platform::recordedQuestions().clear();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    QStringList asked;
    for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
        asked << q.message;
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。"),
                           QStringLiteral("期日の到来した支払があります。到来分の明細を表示しますか？")}));
}

} // namespace
