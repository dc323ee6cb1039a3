// An amount of an imported file is read as the file has it or its line is
// one the import cannot read, counted and named in the window's summary:
// never booked cut to what the book's mode holds.
#include <QLabel>

#include "CsvWindowFixture.h"

namespace {

// The shown cells of a row, from the check column on.
QStringList rowCells(Kit::ListBox *lb, int row)
{
    QStringList out;
    for (int c = 9; c <= 14; ++c)
        out << lb->Cell(row, c);
    return out;
}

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
        if (c.kind == 1) {
            EXPECT_EQ(lb->Cell(1, 10), QStringLiteral("金額不備"));
            // Both sides shown as the file has them.
            EXPECT_EQ(lb->Cell(1, 12), amount);
            EXPECT_EQ(lb->Cell(1, 14), amount);
        } else {
            // The statement's line as it stands, and why it is left out.
            EXPECT_EQ(rowCells(lb, 1), QStringList({"-", "2024/5/16", "bad", "食費", amount, "金額不備"}));
        }
        EXPECT_EQ(w->LblKingaku->text().section(u'\n', 1),
                  c.kind == 1 ? QStringLiteral("不　備：1件（日付：0　勘定：0　科目：0　金額：1）")
                              : QStringLiteral("不　備：1件"));
        EXPECT_TRUE(w->LblKingaku->text().contains(QStringLiteral("読み込み可能：1件")));

        Platform::scriptedQuestionAnswers() << 1;
        w->PBYomikomi->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages().last(),
                  QStringLiteral("1件のデータを読み込みました。\r1件のデータを読み込みませんでした。"));
        EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = 'good'")), 1);
        EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = 'bad'")), 0);
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
}

// Every line of a card statement the import leaves out is named by the
// file's own texts, with its reason; the closing words count those lines
// beside the ones read, and a row the user unchecked counts among them.
TEST_F(CsvWindowTest, ACardStatementsLinesLeftOutAreNamedAndCounted)
{
    openMain();
    App.intCardCSVHusai = 1;
    App.intCardCSVHiyo = 5;
    const QString path = writeFile(QStringLiteral("card.csv"), QStringLiteral("利用日,利用店名,利用金額,費目\n"
                                                                              "2024/5/15,八百屋,100,食費\n"
                                                                              "2024/5/16,肉屋,12.5,食費\n"
                                                                              "2024/5/17,魚屋,300,\n"
                                                                              "2024/5/18,花屋,200,食費\n")
                                                                   .toUtf8());
    CSVYomiWindow *w = CSVYomiWindow::Open(2);
    ASSERT_NE(w, nullptr);
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    Kit::ListBox *lb = w->LBMeisai;
    ASSERT_EQ(lb->ListCount(), 5);
    EXPECT_EQ(rowCells(lb, 0), QStringList({"-", "利用日", "利用店名", "費目", "利用金額", "取得不可"}));
    EXPECT_EQ(rowCells(lb, 2), QStringList({"-", "2024/5/16", "肉屋", "食費", "12.5", "金額不備"}));
    EXPECT_EQ(w->LblKingaku->text().section(u'\n', 1), QStringLiteral("不　備：2件"));
    // 花屋 is left out by the user.
    lb->setCellCheck(4, 9, false);

    Platform::scriptedQuestionAnswers() << 1;
    w->PBYomikomi->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages().last(), QStringLiteral("2件のデータを読み込みました。\r3件のデータを読み込みませんでした。"));
    EXPECT_EQ(count(), 2);
}

} // namespace
