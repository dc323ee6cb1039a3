// The import beside another copy of the program on the book: an account the
// preview resolved and the other copy purged, or whose ID the other copy's
// new account took, books nothing; the box names the account gone or
// changed elsewhere, and the other copy's account keeps its entries.
#include "CsvWindowFixture.h"
#include "support/OtherCopy.h"

namespace {

TEST_F(CsvWindowTest, AnAccountPurgedOrTakenElsewhereSinceTheReadBooksNothing)
{
    const struct {
        const char *name;
        const char *account; // the line's asset account, ID 2 (the newest)
        const char *other;   // what the other copy stores after the read
        const char *said;
    } cases[] = {
        {"purged", "○○銀行", "DELETE FROM Sisan WHERE SisanID = 2",
         "「○○銀行」（資産）は、ほかで（同じ家計簿を開いている別のプログラムなどで）削除されていたため、"
         "家計データを読み込みませんでした。ファイルをもう一度読み込んで、口座・費目を確かめてください。"},
        {"its ID taken", "○○銀行",
         "DELETE FROM Sisan WHERE SisanID = 2; INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, "
         "KaisiZandaka, Junban, Sakujo) VALUES (2, 'Bの貯金', 0, 1, 0, 0, 3, 0)",
         "「○○銀行」（資産）は、ほかで（同じ家計簿を開いている別のプログラムなどで）変更されていたため、"
         "家計データを読み込みませんでした。ファイルをもう一度読み込んで、口座・費目を確かめてください。"},
    };
    openMain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            writeFile(QStringLiteral("kakei.csv"), (QStringLiteral("2024/5/15,費用,食費,1200,資産,") +
                                                    QString::fromUtf8(c.account) + QStringLiteral(",1200,パン\n"))
                                                       .toUtf8());
        CSVYomiWindow *w = CSVYomiWindow::Open(1);
        ASSERT_NE(w, nullptr);
        Kit::Script::push(Kit::Script::file(path));
        w->PBSentaku->click();
        ASSERT_EQ(w->LBMeisai->ListCount(), 1);
        ASSERT_EQ(w->LBMeisai->Cell(0, 13), QString::fromUtf8(c.account));
        {
            OtherCopy other;
            ASSERT_TRUE(other.open());
            for (const QString &sql : QString::fromUtf8(c.other).split(QStringLiteral("; ")))
                other.exec(sql);
        }
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() << 1;
        w->PBYomikomi->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.said)});
        EXPECT_EQ(count(QStringLiteral(" WHERE Naiyo = 'パン'")), 0);
        EXPECT_EQ(count(QStringLiteral(" WHERE KasikataKanjo = 1 AND KasikataKamokuID = 2")), 0);
        // The window keeps its rows for a read anew.
        ASSERT_EQ(CSVYomiWindow::current(), w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        execBook(QStringLiteral("DELETE FROM Sisan WHERE SisanID = 2"));
        execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                                "Junban, Sakujo) VALUES (2, '○○銀行', 0, 1, 0, 0, 2, 0)"));
    }
}

} // namespace
