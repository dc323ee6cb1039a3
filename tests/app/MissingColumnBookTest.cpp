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
