// A setting the user set in this run is stored at 終了 wherever the file
// holds another text, even where it was set back to the value this run
// loaded: another instance's value stored meanwhile does not stand in for
// the user's last word. Two instances on one data folder: the other one is a
// connection of the test's own. The program runs as main runs it.
#include "AppFixture.h"

#include <QTimer>
#include <functional>

#include "app/Startup.h"
#include "storage/BankModuleGlobals.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/Menus.h"

namespace {

const QString kBook = QStringLiteral("Kakeibo_0001");

class SetInRunTest : public AppTest {
protected:
    // One run: `first` once the book is open, then, after the program has
    // waited for the user again, `then` and 終了. No box, no question.
    void run(const std::function<void()> &first, const std::function<void()> &then)
    {
        QTimer::singleShot(0, [&] {
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            first();
            QTimer::singleShot(30, [&] {
                then();
                Kit::menus().choose(QStringLiteral("FileQuit"));
            });
        });
        EXPECT_EQ(Startup::run(*qApp), 0);
        Platform::setMessageService(nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ShownBoxes::messages().isEmpty()) << ShownBoxes::messages().join(u'|').toStdString();
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        closeAllWindows();
        resetApp();
    }

    // The other instance: a key of the book's Prefs written (where value is
    // given) and read on a connection of its own.
    static QString inTheBook(const QString &key, const QString &value = QString())
    {
        QString read;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(operationDB::KakeiboDBFile(kBook));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            if (!value.isNull()) {
                q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = ?"));
                q.addBindValue(value);
                q.addBindValue(key);
                EXPECT_TRUE(q.exec() && q.numRowsAffected() == 1) << key.toStdString();
            }
            q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?"));
            q.addBindValue(key);
            EXPECT_TRUE(q.exec() && q.next()) << key.toStdString();
            read = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        return read;
    }
};

// Settings of each kind, loaded as L: the other instance stores its own, the
// user sets another and then L again; 終了 stores L. Left alone, the other
// instance's value stays.
TEST_F(SetInRunTest, ASettingSetBackToTheLoadedValueIsStoredOverAnotherInstances)
{
    answerName(QStringLiteral("本"));
    run([] {}, [] {});
    const struct {
        const char *key;
        QString other;
        std::function<void(bool back)> set; // the user's setting: another value, or back to the loaded one
    } cases[] = {
        {"MisaiCheckNisuu", QStringLiteral("5"),
         [](bool back) {
             static qint64 loaded = 0;
             if (!back)
                 loaded = std::exchange(App.MisaiCheckNisuu, App.MisaiCheckNisuu == 9 ? 8 : 9);
             else
                 App.MisaiCheckNisuu = loaded;
         }},
        {"OnHelp", QStringLiteral("0"), [](bool) { App.OnHelp = !App.OnHelp; }},
        {"NameOfSaihu", QStringLiteral("がま口"),
         [](bool back) {
             static QString loaded;
             if (!back)
                 loaded = std::exchange(BankModule::NameOfSaihu, QStringLiteral("小銭入れ"));
             else
                 BankModule::NameOfSaihu = loaded;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        const QString loaded = inTheBook(key);
        ASSERT_NE(loaded, c.other);
        run(
            [&] {
                inTheBook(key, c.other);
                c.set(false);
            },
            [&] { c.set(true); });
        EXPECT_EQ(inTheBook(key), loaded);
        // Untouched in this run: the other instance's value stays.
        run([&] { inTheBook(key, c.other); }, [] {});
        EXPECT_EQ(inTheBook(key), c.other);
        inTheBook(key, loaded);
    }
}

} // namespace
