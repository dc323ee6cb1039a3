// The paste with another program reading the book across its commit: nothing
// is booked, one box says the paste did not happen, and the connection is out
// of its transaction, so the next paste is booked and still there after the
// book is closed and opened again.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "MainWindowFixture.h"
#include "support/HeldCommit.h"
#include "ui/main/NavCommands.h"

namespace {

class HeldCommitPasteTest : public MainWindowTest {
protected:
    static QString bookRows()
    {
        QString text;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Hiduke, KarikataKamokuID, KarikataKingaku, KasikataKamokuID, Naiyo "
                              "FROM VededData ORDER BY VededDataID"));
        while (q.next()) {
            for (int c = 0; c < 5; ++c)
                text += q.value(c).toString() + u',';
            text += u'\n';
        }
        return text;
    }
};

TEST_F(HeldCommitPasteTest, APasteWhoseCommitIsHeldOffKeepsNothingAndTheNextIsStored)
{
    const QString text = QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"
                                        "資産\t○○銀行\t250000\t収益\t給料\t250000\t\r");
    NavCommands::PasteResult r;
    ReadSweep::Command c;
    c.run = [&] {
        r = NavCommands::pasteText(text, DateValue(2024, 5, 16));
        NavCommands::sayPaste(r);
    };
    c.result = [&] { return bookRows(); };
    c.tearDown = [&] { r = NavCommands::PasteResult(); };
    c.failureWords = QStringLiteral("貼り付けできませんでした");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("お昼")));
}

} // namespace
