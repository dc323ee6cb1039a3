// The migration run as a whole, with the book list replaced by a small stand-
// in: books that fail are removed and reported, the others go on.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "LegacyWriter.h"
#include "migration/LegacyPaths.h"
#include "migration/Migration.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

class MigrationDriverTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        old_ = root() + QStringLiteral("/old");
        LegacyPaths::setOverride(old_, root() + QStringLiteral("/prefs"));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        hooks_.makeKakeiboFileName = [this] {
            // The next number whose folder does not exist.
            ++calls_;
            for (int n = 1;; ++n) {
                const QString name = QStringLiteral("Kakeibo_%1").arg(n, 4, 10, QLatin1Char('0'));
                if (!QFileInfo::exists(QDir(TomekariApp::GetTomekariFolder()).filePath(name))) {
                    if (breakCall_ == calls_) // a folder where the book's file goes: the open fails
                        QDir().mkpath(QDir(TomekariApp::GetTomekariFolder())
                                          .filePath(name + u'/' + name + QStringLiteral(".sqlite")));
                    return name;
                }
            }
        };
        hooks_.addToKakeiboList = [this](const QString &file, const QString &name, qint64 junban, const DateValue &) {
            if (name == refuse_)
                return false;
            registered_ << file + u'|' + name + u'|' + QString::number(junban);
            return true;
        };
    }
    void TearDown() override
    {
        LegacyPaths::setOverride(QString(), QString());
        TempDataFolderTest::TearDown();
    }
    QStringList dataFolder() const
    {
        return QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QString old_;
    Migration::Hooks hooks_;
    QStringList registered_;
    QString refuse_;
    int breakCall_ = 0;
    int calls_ = 0;
};

TEST_F(MigrationDriverTest, ABookThatFailsIsRemovedAndReportedAndTheNextUserGoesOn)
{
    for (const char *u : {"A", "B", "C", "D"})
        LegacyWriter::put(old_, QLatin1String(u) + QStringLiteral("/idoudata/2009/03/07"),
                          LegacyWriter::transfer(-1, 0, 100));
    refuse_ = QStringLiteral("B"); // registration fails
    breakCall_ = 3;                // C's book cannot be opened
    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_FALSE(operationDB::AppDB.isOpen());
    // A failed book leaves no folder, so its number may be given again.
    EXPECT_EQ(registered_, (QStringList{QStringLiteral("Kakeibo_0001|A|1"), QStringLiteral("Kakeibo_0002|D|4")}));
    EXPECT_EQ(dataFolder(), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002"),
                                         QStringLiteral("TomekariPrefs.sqlite")}));
    ASSERT_EQ(Platform::recordedMessages().size(), 2); // the failed open's own message, then the summary
    const QString summary = Platform::recordedMessages().last().message;
    EXPECT_TRUE(summary.contains(QStringLiteral("「B」"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("「C」"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("「A」")));
}

TEST_F(MigrationDriverTest, RefusalCreatesNothingAndTheSummaryListsFirstLinesThenACount)
{
    QDir().mkpath(old_ + QStringLiteral("/A"));
    Platform::scriptedQuestionAnswers() << -1; // Escape
    EXPECT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Refused);
    EXPECT_TRUE(QDir(Platform::applicationDataFolder()).isEmpty());

    Migration::Report r;
    for (int i = 1; i <= 7; ++i)
        r.add(QStringLiteral("U"), QStringLiteral("p%1").arg(i));
    const QString s = r.summary();
    EXPECT_TRUE(s.contains(QStringLiteral("・p5")));
    EXPECT_FALSE(s.contains(QStringLiteral("・p6")));
    EXPECT_TRUE(s.contains(QStringLiteral("ほか 2 件")));
}

} // namespace
