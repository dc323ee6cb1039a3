// Reading a CSV file while the items table has a damaged page: a name whose
// look-up fails is no missing item, so no row is previewed as defective or
// sent to another item, nothing is added or posted, and it is said once.
#include "CsvWindowFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"

namespace {

class CsvImportDamagedChartTest : public CsvWindowTest {
protected:
    void SetUp() override
    {
        CsvWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
        ASSERT_FALSE(DamagedChart::Unreadable(4, 101, 700).isEmpty());
        Platform::recordedMessages().clear();
    }
    // 費目0599 is the last item: finding it by name reads past the damage.
    const QByteArray lines = QStringLiteral("2024/05/15,費用,費目0599,1200,資産,財布,1200,パン\n"
                                            "20240515,資産,○○銀行,800,収益,給料,800,給料日\n")
                                 .toUtf8();
};

TEST_F(CsvImportDamagedChartTest, TheHouseholdReadPreviewsNothing)
{
    const QString path = writeFile(QStringLiteral("kakei.csv"), lines);
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    ASSERT_NE(w, nullptr);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LBMeisai->ListCount(), 0);
    EXPECT_FALSE(w->PBYomikomi->isEnabled());
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("malformed）"))) << messages().first().toStdString();
    EXPECT_EQ(count(), 0);
}

TEST_F(CsvImportDamagedChartTest, TheOlderImporterAddsAndPostsNothing)
{
    const QString path = writeFile(QStringLiteral("old.csv"), lines);
    Kit::Script::push(Kit::Script::file(path));
    Platform::scriptedQuestionAnswers() << 1;
    MainOpeners::openers().loadCSVFile();
    QCoreApplication::processEvents();
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("家計データを登録できませんでした。")) &&
                messages().first().contains(QStringLiteral("malformed）")))
        << messages().first().toStdString();
    // No item was added in place of the one that could not be read.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT MAX(HiyoID) FROM Hiyo")).toLongLong(), 700);
}

// An account chosen for a previewed row, whose name cannot be read once it
// is chosen: the row keeps its account and says it once.
TEST_F(CsvWindowTest, AChosenAccountThatCannotBeReadLeavesTheRow)
{
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QStringLiteral("口座")));
    const QString path = writeFile(QStringLiteral("kakei.csv"), "2024/5/15,費用,食費,1200,資産,財布,1200,パン\n");
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    ASSERT_NE(w, nullptr);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    ASSERT_EQ(w->LBMeisai->ListCount(), 1);
    ASSERT_EQ(w->LBMeisai->Cell(0, 13), QStringLiteral("財布"));
    // The disk fails while the choice is open, under an account it lists.
    Kit::Script::push([this](QDialog &d) {
        EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
        const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
        EXPECT_FALSE(lost.isEmpty());
        const QString name = QStringLiteral("口座%1").arg(lost.value(0) - 101, 4, 10, QLatin1Char('0'));
        return chooseName(name)(d);
    });
    Platform::recordedMessages().clear();
    editCell(w, 0, 13);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LBMeisai->Cell(0, 4), QStringLiteral("1"));
    EXPECT_EQ(w->LBMeisai->Cell(0, 5), QStringLiteral("1"));
    EXPECT_EQ(w->LBMeisai->Cell(0, 13), QStringLiteral("財布"));
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("malformed）"))) << messages().first().toStdString();
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
}

} // namespace
