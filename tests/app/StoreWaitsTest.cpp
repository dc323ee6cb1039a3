// Two instances of the program on one book: the quit's store meets the
// other instance's store holding the file's write lock, and waits for it
// (within the busy timeout) instead of being refused at once; both stores
// are then in the file.
#include "InstalledAppFixture.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>

#include "core/DateModule.h"
#include "support/OtherWriter.h"
#include "support/ShownBoxes.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainWindow.h"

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

// 終了 with three days' diaries kept (typed while the book took no writes)
// and a setting changed, while another instance holds the book's write lock
// past the busy time: the quit waits for it once, not once per day and
// setting, and then asks its one question naming every kept day.
TEST_F(StoreWaitsTest, TheQuitWithThreeKeptDaysWaitsForAnotherInstanceOnce)
{
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    std::unique_ptr<OtherWriter> other;
    qint64 waited = -1;
    QList<Platform::QuestionRecord> asked;
    EXPECT_EQ(runAsMain([&] {
                  MainWindow *mw = MainWindow::current();
                  ASSERT_TRUE(mw);
                  ASSERT_TRUE(UnwritableBook::MakeReadOnly());
                  const auto show = [mw](int day) {
                      mw->SaveDiary();
                      DateModule::NowPagedate = DateValue(2024, 5, day);
                      mw->LoadDayFile();
                      mw->OpenBrauz();
                  };
                  for (int day : {15, 16, 17}) {
                      show(day);
                      mw->NikkiField->setPlainText(QStringLiteral("日記%1").arg(day));
                  }
                  show(18);
                  ASSERT_EQ(mw->unsavedDiaryDays(), (QList<qint64>{20240515, 20240516, 20240517}));
                  ASSERT_TRUE(UnwritableBook::MakeWritable());
                  App.MisaiCheckNisuu = 24;
                  Platform::recordedMessages().clear();
                  other = std::make_unique<OtherWriter>(file, operationDB::BusyTimeoutMs * 3 / 2);
                  ASSERT_TRUE(other->holding());
                  Platform::scriptedQuestionAnswers() = {1}; // 戻る
                  QElapsedTimer t;
                  t.start();
                  Kit::menus().choose(QStringLiteral("FileQuit"));
                  waited = t.elapsed();
                  asked = Platform::recordedQuestions();
                  EXPECT_FALSE(App.QuitRequested);
                  EXPECT_TRUE(other->finish()) << other->error();
                  // The book free again: the quit stores them all.
                  Kit::menus().choose(QStringLiteral("FileQuit"));
              }),
              0);
    EXPECT_GE(waited, operationDB::BusyTimeoutMs - 100);
    EXPECT_LT(waited, operationDB::BusyTimeoutMs + 1000);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].message.startsWith(
        QStringLiteral("入力した日記（2024年5月15日、2024年5月16日、2024年5月17日）と家計簿の設定を保存できませんでし"
                       "た。")))
        << asked[0].message.toStdString();
    EXPECT_EQ(valueIn(file, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240516")),
              QStringLiteral("日記16"));
    EXPECT_EQ(valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
              QStringLiteral("24"));
    Platform::scriptedQuestionAnswers().clear();
}

} // namespace
