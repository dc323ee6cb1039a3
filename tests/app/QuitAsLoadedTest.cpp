// 終了 stores what changed in this run, against what the run loaded: a new
// book untouched holds nothing to store, a value another instance stored
// meanwhile is never written over, and the page left that a book which takes
// no writes cannot keep is given up without a question. The program runs as
// main runs it, 終了 chosen from the File menu.
#include "AppFixture.h"

#include <QTimer>
#include <functional>

#include "app/Startup.h"
#include "support/FailingWrites.h"
#include "support/ShownBoxes.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

const QString kBook = QStringLiteral("Kakeibo_0001");

class QuitAsLoadedTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The first run makes the book "本" and opens it at every start.
        answerName(QStringLiteral("本"));
    }

    // The program run: `during` once the book is open, then 終了, the
    // questions answered with `answers`. Returns the questions asked; no box
    // is shown.
    QStringList quitAfter(const std::function<void()> &during, const QList<qint64> &answers = {})
    {
        QTimer::singleShot(0, [&] {
            // run() installed the real message window; the quit's boxes and
            // questions are recorded instead.
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            during();
            // 破棄する for a question that was not to come, so that the
            // program still ends.
            Platform::scriptedQuestionAnswers() = answers;
            Platform::scriptedQuestionAnswers() << 2;
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        EXPECT_EQ(Startup::run(*qApp), 0);
        Platform::setMessageService(nullptr);
        QCoreApplication::processEvents();
        FailingWrites::Disarm();
        QStringList asked;
        for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
            asked << q.message;
        EXPECT_TRUE(ShownBoxes::messages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(Platform::scriptedQuestionAnswers().size(), 1) << "answers left unasked";
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        closeAllWindows();
        resetApp();
        return asked;
    }

    // Another instance of the program on the same data folder: a key of a
    // settings table (Prefs of a book, AppPrefs of the list) written, or
    // read, through a connection of its own.
    static QString otherInstance(const QString &file, bool appTable, const QString &key,
                                 const QString &value = QString())
    {
        QString read;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open()) << file.toStdString();
            QSqlQuery q(db);
            const QString table = appTable ? QStringLiteral("AppPrefs") : QStringLiteral("Prefs");
            const QString column = appTable ? QStringLiteral("AppPref") : QStringLiteral("Pref");
            if (!value.isNull()) {
                q.prepare(QStringLiteral("UPDATE %1 SET %2Value = ? WHERE %2Key = ?").arg(table, column));
                q.addBindValue(value);
                q.addBindValue(key);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
                EXPECT_EQ(q.numRowsAffected(), 1) << key.toStdString();
            }
            q.prepare(QStringLiteral("SELECT %2Value FROM %1 WHERE %2Key = ?").arg(table, column));
            q.addBindValue(key);
            EXPECT_TRUE(q.exec() && q.next()) << key.toStdString();
            read = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        return read;
    }
    static QString inTheBook(const QString &key, const QString &value = QString())
    {
        return otherInstance(operationDB::KakeiboDBFile(kBook), false, key, value);
    }
    static QString inTheList(const QString &key, const QString &value = QString())
    {
        return otherInstance(TomekariApp::GetAppPrefs(), true, key, value);
    }
};

// A book just made, by the first run or by 新しい家計簿…, that cannot be
// written by the time of its first 終了: nothing was changed, nothing is
// asked.
TEST_F(QuitAsLoadedTest, ANewBookUntouchedThatCannotBeWrittenQuitsWithoutAQuestion)
{
    EXPECT_EQ(quitAfter([] { ASSERT_TRUE(UnwritableBook::MakeReadOnly()); }), QStringList());
    EXPECT_EQ(quitAfter([] {
                  // The book left takes writes; the new one is made, then
                  // turns read-only.
                  ASSERT_TRUE(UnwritableBook::MakeWritable());
                  answerName(QStringLiteral("新しい本"));
                  // 引き継がない at the carry-over's question.
                  Platform::scriptedQuestionAnswers() = {2};
                  App._MNewKakeibo_Action();
                  ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
                  ASSERT_TRUE(Platform::scriptedQuestionAnswers().isEmpty());
                  ASSERT_TRUE(UnwritableBook::MakeReadOnly());
              }),
              QStringList{QStringLiteral("　現在開いている家計簿（本）の口座及び費目設定を引き継ぎますか。")});
}

// A book of an earlier build that can only be read, opened at the start and
// quit untouched: what its load corrected, a key it never held, a colour
// read back in another form, the version stamp and the constant rows of an
// older release are no change of the user's, and nothing is asked.
TEST_F(QuitAsLoadedTest, AnUntouchedBookOfAnEarlierBuildQuitsWithoutAQuestion)
{
    ASSERT_TRUE(quitAfter([] {}).isEmpty());
    const struct {
        const char *name;
        QStringList sql;
    } cases[] = {
        {"a month window narrower than its least", {prefSetSql("TukiWinWidth", "500")}},
        {"a main window at the left edge and a double click too short",
         {prefSetSql("MainWinLeft", "0"), prefSetSql("intDblClick", "50")}},
        {"no custom button",
         {prefSetSql("strOpenBtn0", ""), prefSetSql("strOpenBtn1", ""), prefSetSql("strOpenBtn2", ""),
          prefSetSql("intOpenBtn0", "0"), prefSetSql("intOpenBtn1", "0"), prefSetSql("intOpenBtn2", "0")}},
        {"a colour stored in a longer form", {prefSetSql("NenDeMojiColorH", "0.12345678901234567")}},
        {"a key the build did not store yet", {QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'KamotukiWinWidth'")}},
        {"an older release's stamp and no constant row",
         {prefSetSql("lstver", "300000105"), QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'NumOfVer'")}},
    };
    const QString file = operationDB::KakeiboDBFile(kBook);
    // On a connection of the test's own: the statements, then the file's
    // header made to say it may only be read.
    const auto readOnlyAfter = [&file](const QStringList &sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            for (const QString &statement : sql)
                EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
            EXPECT_TRUE(UnwritableBook::MakeReadOnly(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    };
    // Each case starts from the book as this build left it.
    const QByteArray asLeft = fileBytes(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(asLeft) == asLeft.size());
        }
        readOnlyAfter(c.sql);
        const QByteArray bytes = fileBytes(file);
        EXPECT_EQ(quitAfter([] { ASSERT_TRUE(operationDB::OpenedReadOnly()); }), QStringList());
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// A read-only book whose stored day-page frame lies beyond this screen: the
// program pulls the day page onto the screen, which is no change of the
// user's; 終了 asks nothing and the file stays as it was. A move of the
// user's afterwards is a change, asked about.
TEST_F(QuitAsLoadedTest, AFrameTheProgramPlacedOnTheScreenCountsAsLoaded)
{
    ASSERT_TRUE(quitAfter([] {}).isEmpty());
    const QString file = operationDB::KakeiboDBFile(kBook);
    inTheBook(QStringLiteral("MainWinLeft"), QStringLiteral("3000"));
    inTheBook(QStringLiteral("MainWinTop"), QStringLiteral("2400"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        EXPECT_TRUE(UnwritableBook::MakeReadOnly(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    const QByteArray bytes = fileBytes(file);
    const struct {
        const char *name;
        bool moved;
        QList<qint64> answers;
        QStringList asked;
    } cases[] = {
        {"placed by the program", false, {}, {}},
        {"moved by the user", true, {2}, {QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quitAfter(
                      [&c] {
                          ASSERT_TRUE(operationDB::OpenedReadOnly());
                          MainWindow *mw = MainWindow::current();
                          ASSERT_NE(mw, nullptr);
                          EXPECT_LT(mw->x(), 1600);
                          EXPECT_LT(mw->y(), 1000);
                          if (c.moved) {
                              mw->move(mw->pos() + QPoint(-11, -13));
                              QCoreApplication::processEvents();
                          }
                      },
                      c.answers),
                  c.asked);
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// A book opened for writing whose writes then fail (its folder turned
// read-only or immutable), last left on an earlier day: the page left today
// is the program's own note, given up without a word; a setting the user
// changed is still asked about.
TEST_F(QuitAsLoadedTest, ThePageLeftOnABookThatTakesNoWritesIsGivenUpWithoutAQuestion)
{
    ASSERT_TRUE(quitAfter([] {}).isEmpty());
    const struct {
        const char *name;
        std::function<void()> change;
        QList<qint64> answers;
        QStringList asked;
    } cases[] = {
        {"nothing changed", [] {}, {}, {}},
        {"a setting changed",
         [] { App.MisaiCheckNisuu = App.MisaiCheckNisuu == 9 ? 8 : 9; },
         {2},
         {QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        inTheBook(QStringLiteral("KidoujiZenkaiSyuryoDate"), QStringLiteral("20200101"));
        const QString nisuu = inTheBook(QStringLiteral("MisaiCheckNisuu"));
        EXPECT_EQ(quitAfter(
                      [&c] {
                          ASSERT_EQ(App.KidoujiZenkaiSyuryoDate, QStringLiteral("20200101"));
                          ASSERT_FALSE(operationDB::OpenedReadOnly());
                          ASSERT_TRUE(FailingWrites::Arm(1));
                          c.change();
                      },
                      c.answers),
                  c.asked);
        EXPECT_EQ(inTheBook(QStringLiteral("KidoujiZenkaiSyuryoDate")), QStringLiteral("20200101"));
        EXPECT_EQ(inTheBook(QStringLiteral("MisaiCheckNisuu")), nisuu);
    }
}

// Two instances on one data folder: one stores a start book and a setting of
// the book while the other runs; the other's 終了 stores only what it changed
// itself, so the first one's values survive it.
TEST_F(QuitAsLoadedTest, AQuitStoresOnlyWhatThisRunChanged)
{
    ASSERT_TRUE(quitAfter([] {}).isEmpty());
    const struct {
        const char *name;
        bool startBookChangedHere;
    } cases[] = {{"untouched here", false}, {"the start mode changed here", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mode = inTheList(QStringLiteral("AppKidouji"));
        const QString nisuu = inTheBook(QStringLiteral("MisaiCheckNisuu"));
        const QString otherBook = QString::number(inTheList(QStringLiteral("AppKidouKakeiboID")).toLongLong() + 1);
        const QString otherNisuu = QString::number(nisuu.toLongLong() + 1);
        EXPECT_TRUE(quitAfter([&] {
                        inTheList(QStringLiteral("AppKidouKakeiboID"), otherBook);
                        inTheBook(QStringLiteral("MisaiCheckNisuu"), otherNisuu);
                        if (c.startBookChangedHere)
                            App.AppKidouji = App.AppKidouji == 1 ? 0 : 1;
                    }).isEmpty());
        EXPECT_EQ(inTheList(QStringLiteral("AppKidouKakeiboID")), otherBook);
        EXPECT_EQ(inTheBook(QStringLiteral("MisaiCheckNisuu")), otherNisuu);
        EXPECT_EQ(inTheList(QStringLiteral("AppKidouji")),
                  c.startBookChangedHere ? QString::number(mode == QStringLiteral("1") ? 0 : 1) : mode);
        // The next start opens the book again.
        inTheList(QStringLiteral("AppKidouji"), QStringLiteral("1"));
        inTheList(QStringLiteral("AppKidouKakeiboID"), QStringLiteral("1"));
    }
}

} // namespace
