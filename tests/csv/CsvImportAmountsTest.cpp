// An amount of an imported file is read as the file has it or its line is
// one the import cannot read, counted and named in the window's summary:
// never booked cut to what the book's mode holds.
#include <QLabel>

#include "CsvWindowFixture.h"

namespace {

TEST_F(CsvWindowTest, AnAmountFinerThanTheModeHoldsIsALineNotReadNeverACutAmount)
{
    openMain();
    App.intCardCSVHusai = 1;
    App.intCardCSVHiyo = 5;
    const struct {
        bool gaika;
        int kind; // 1 household data, 2 card statement
        const char *amount;
    } cases[] = {
        {false, 1, "1234.56"}, {false, 1, "0.5"},   {true, 1, "12.345"}, {true, 1, "0.005"},     {false, 2, "1234.56"},
        {false, 2, "0.5"},     {true, 2, "12.345"}, {true, 2, "0.005"},  {false, 1, "1234。56"}, {true, 2, "1.001"},
    };
    int file = 0;
    for (const auto &c : cases) {
        const QString amount = QString::fromUtf8(c.amount);
        SCOPED_TRACE(std::string(c.gaika ? "decimal, " : "whole, ") + (c.kind == 1 ? "household, " : "card, ") +
                     c.amount);
        App.Gaika = c.gaika;
        const QString text = c.kind == 1 ? QStringLiteral("2024/5/15,費用,食費,100,資産,財布,100,good\n"
                                                          "2024/5/16,費用,食費,%1,資産,財布,%1,bad\n")
                                               .arg(amount)
                                         : QStringLiteral("2024/5/15,good,100,食費\n"
                                                          "2024/5/16,bad,%1,食費\n")
                                               .arg(amount);
        const QString path = writeFile(QStringLiteral("amount%1.csv").arg(++file), text.toUtf8());
        CSVYomiWindow *w = CSVYomiWindow::Open(c.kind);
        ASSERT_NE(w, nullptr);
        Kit::Script::push(Kit::Script::file(path));
        w->PBSentaku->click();
        Kit::ListBox *lb = w->LBMeisai;
        ASSERT_EQ(lb->ListCount(), 2);
        EXPECT_EQ(lb->Cell(1, 10), QStringLiteral("金額不備"));
        if (c.kind == 1) {
            // Both sides shown as the file has them.
            EXPECT_EQ(lb->Cell(1, 12), amount);
            EXPECT_EQ(lb->Cell(1, 14), amount);
        }
        EXPECT_EQ(w->LblKingaku->text().section(u'\n', 1),
                  c.kind == 1 ? QStringLiteral("不　備：1件（日付：0　勘定：0　科目：0　金額：1）")
                              : QStringLiteral("不　備：1件"));
        EXPECT_TRUE(w->LblKingaku->text().contains(QStringLiteral("読み込み可能：1件")));

        Platform::scriptedQuestionAnswers() << 1;
        w->PBYomikomi->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages().last(), QStringLiteral("1件のデータを読み込みました。"));
        EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = 'good'")), 1);
        EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = 'bad'")), 0);
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
}

} // namespace
