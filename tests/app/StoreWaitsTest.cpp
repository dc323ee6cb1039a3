// Two instances of the program on one book: the quit's store meets the
// other instance's store holding the file's write lock, and waits for it
// (within the busy timeout) instead of being refused at once; both stores
// are then in the file.
#include "InstalledAppFixture.h"

#include <QElapsedTimer>

#include "support/OtherWriter.h"
#include "support/ShownBoxes.h"
#include "ui/kit/Menus.h"

namespace {

class StoreWaitsTest : public InstalledAppTest {};

// 終了 with a setting of the book or of the application changed, while
// another instance's store holds that file's write lock for a second: no
// question, the quit waits for the other store and then writes its own; the
// other store's row is there too.
TEST_F(StoreWaitsTest, TheQuitsStoreWaitsForAnotherInstancesStore)
{
    const struct {
        const char *name;
        std::function<QString()> file;
        std::function<void()> change;
        QString table, keyColumn, valueColumn, key, value;
    } cases[] = {
        {"the book", [] { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); },
         [] { App.MisaiCheckNisuu = 23; }, QStringLiteral("Prefs"), QStringLiteral("PrefKey"),
         QStringLiteral("PrefValue"), QStringLiteral("MisaiCheckNisuu"), QStringLiteral("23")},
        {"the list of books", [] { return dataPath(QStringLiteral("TomekariPrefs.sqlite")); },
         [] { App.AppKidouji = 0; }, QStringLiteral("AppPrefs"), QStringLiteral("AppPrefKey"),
         QStringLiteral("AppPrefValue"), QStringLiteral("AppKidouji"), QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.file();
        const QString otherKey = QStringLiteral("OtherInstancesKey");
        std::unique_ptr<OtherWriter> other;
        std::chrono::steady_clock::time_point stored;
        EXPECT_EQ(runAsMain([&] {
                      c.change();
                      other =
                          std::make_unique<OtherWriter>(file, 1000,
                                                        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('%4', 'other')")
                                                            .arg(c.table, c.keyColumn, c.valueColumn, otherKey));
                      EXPECT_TRUE(other->holding());
                      // 破棄する, should the store be refused.
                      Platform::scriptedQuestionAnswers() = {2};
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      stored = std::chrono::steady_clock::now();
                  }),
                  0);
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->finish()) << other->error();
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
            << Platform::recordedQuestions().value(0).message.toStdString() << "／"
            << Platform::recordedQuestions().value(0).explanation.toStdString();
        EXPECT_TRUE(ShownBoxes::messages().isEmpty()) << shownMessages().join(u'|').toStdString();
        // The quit's store waited for the other one, which held the lock
        // until its commit: it ended after that.
        EXPECT_TRUE(stored > other->commitTime()) << "the quit ended before the other store's commit";
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'");
        EXPECT_EQ(valueIn(file, select.arg(c.valueColumn, c.table, c.keyColumn, c.key)), c.value);
        EXPECT_EQ(valueIn(file, select.arg(c.valueColumn, c.table, c.keyColumn, otherKey)), QStringLiteral("other"));
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
        closeAllWindows();
        resetApp();
    }
}

} // namespace
