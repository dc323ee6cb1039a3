// The day page's load, paste, copy and template registering with each of
// their reads failing once in turn: each lists, books, copies or stores what
// it does on a sound disk, or nothing, said in one box.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "MainWindowFixture.h"
#include "ui/main/NavCommands.h"

namespace {

// The static helpers turn the book and the list boxes into plain text, so that a sweep can tell
// "as on a sound disk" from "nothing" by comparing strings.
class DayPageSweepTest : public MainWindowTest {
protected:
    // The book's entries and outstanding payments, one line each.
    static QString bookRows()
    {
        QString text;
        QSqlQuery q(operationDB::VededDB);
        // VededDataID only orders the rows and is left out of their text, so entries booked again
        // under other IDs still compare equal.
        q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                              "KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData ORDER BY VededDataID"));
        while (q.next()) {
            // The bound is the number of columns selected above and has to follow any change to
            // that list. A null column adds just its comma.
            for (int c = 0; c < 8; ++c)
                text += q.value(c).toString() + u',';
            text += u'\n';
        }
        QSqlQuery p(operationDB::VededDB);
        // ORDER BY 1 sorts by VededDataID, the first column. Here the ID does go into the text,
        // and the "payment " prefix keeps these lines apart from the entries.
        p.exec(QStringLiteral("SELECT VededDataID, SiharaiKingaku, SiharaiHiduke FROM SiharaiMisai ORDER BY 1"));
        while (p.next())
            text += QStringLiteral("payment ") + p.value(0).toString() + u',' + p.value(1).toString() + u',' +
                    p.value(2).toString() + u'\n';
        return text;
    }

    static QString cells(const Kit::ListBox *lb)
    {
        QString text;
        for (int r = 0; r < lb->ListCount(); ++r)
            text += row(lb, r).join(u'|') + u'\n';
        return text;
    }

    // Gives the highest ID in the book, so a test that wants the ID of an entry has to ask right
    // after adding it, before the next addEntry.
    static qint64 lastID() { return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong(); }
};

TEST_F(DayPageSweepTest, APasteBooksEveryLineOrNothingSaidOnce)
{
    // An expense from the wallet, income into the bank and a purchase on the
    // card (booked with its outstanding payment).
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunKessaiBi = 110 "
                            "WHERE HusaiID = 1"));
    // Each line has seven fields parted by tabs (kind, account and amount, twice over, then the
    // note) and ends in \r. The second line's note is empty, and no line has a date: the paste is
    // given 2024-05-16.
    const QString text = QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"
                                        "資産\t○○銀行\t250000\t収益\t給料\t250000\t\r"
                                        "費用\t日用品費\t800\t負債\t○○カード\t800\t洗剤\r");
    NavCommands::PasteResult r;
    ReadSweep::Command c;
    // Saying the result is part of the command, so the box shown by sayPaste falls within the run
    // being swept.
    c.run = [&] {
        r = NavCommands::pasteText(text, DateValue(2024, 5, 16));
        NavCommands::sayPaste(r);
    };
    // The count stands beside the rows, so a paste that reports lines the book does not hold gives
    // a text matching neither outcome.
    c.result = [&] { return bookRows() + QStringLiteral("booked ") + QString::number(r.booked); };
    // r outlives a run because the lambdas share it by reference. Without the reset, one run's
    // count could show up in a result taken for the next.
    c.tearDown = [&] { r = NavCommands::PasteResult(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_TRUE(HeldCommit::Sweep(c));
    // Without a run that ended in nothing, the sweep would not have shown that a failing read can
    // stop the paste.
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("booked 3")));
    EXPECT_TRUE(s.intactBoxes.isEmpty());
}

TEST_F(DayPageSweepTest, ANameThatCannotBeLookedUpIsNoUnknownName)
{
    // A pasted line whose account look-up fails is a failed line, never
    // one naming no account.
    const QString line = QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r");
    FailingReads::Guard sound;
    bool failedOnce = false;
    // n is the read that fails. If the look-ups make three reads, passes 1 to 3 must give Failed;
    // on pass 4 no read fails, the line must be Ok and the loop ends. The limit of 40 keeps the
    // loop finite.
    for (long long n = 1; n < 40; ++n) {
        ASSERT_TRUE(FailingReads::Arm(n));
        NavCommands::EntryLine e;
        // chopped(1) takes off the closing \r, so the line is handed over without its terminator.
        const NavCommands::LineStatus status = NavCommands::readEntryLine(line.chopped(1), e);
        const long long failed = FailingReads::Failed();
        FailingReads::Disarm();
        if (failed == 0) {
            EXPECT_EQ(status, NavCommands::LineStatus::Ok);
            break;
        }
        failedOnce = true;
        EXPECT_EQ(status, NavCommands::LineStatus::Failed) << n;
        EXPECT_FALSE(e.failure.isEmpty()) << n;
    }
    // Guards against a loop that ends on its first pass, with no failure tried at all.
    EXPECT_TRUE(failedOnce);
}

TEST_F(DayPageSweepTest, ACopyGivesEveryLineOrNothingSaidOnce)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    const qint64 lunch = lastID();
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("預け入れ"));
    const qint64 deposit = lastID();
    QString copiedText;
    QList<qint64> copied, skipped;
    ReadSweep::Command c;
    c.run = [&] { copiedText = NavCommands::copyText({lunch, deposit}, &copied, &skipped); };
    // The text copied, a '#', the IDs copied and the number skipped form one string, so a list
    // that disagrees with the text shows as a difference.
    c.result = [&] {
        QString t = copiedText + u'#';
        for (qint64 id : copied)
            t += QString::number(id) + u',';
        return t + QString::number(skipped.size());
    };
    // The text and both lists are shared by all runs, so they are emptied to keep one run's IDs
    // out of the next result.
    c.tearDown = [&] {
        copiedText.clear();
        copied.clear();
        skipped.clear();
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

TEST_F(DayPageSweepTest, RegisteringTemplatesStoresEveryEntryOrNothingSaidOnce)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    const qint64 lunch = lastID();
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("預け入れ"));
    const qint64 deposit = lastID();
    qint64 registered = 0;
    ReadSweep::Command c;
    c.run = [&] { registered = NavCommands::registerTemplates({lunch, deposit}); };
    // Both the rows stored and the number returned are compared. Junban is among the columns, so a
    // template stored at another place counts as a difference too.
    c.result = [&] {
        QString text;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Junban, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                              "KasikataKamokuID, KasikataKingaku, Naiyo FROM Yokuaru ORDER BY Junban"));
        while (q.next()) {
            for (int col = 0; col < 8; ++col)
                text += q.value(col).toString() + u',';
            text += u'\n';
        }
        return text + QStringLiteral("registered ") + QString::number(registered);
    };
    c.tearDown = [&] { registered = 0; };
    c.failureWords = QStringLiteral("いつもの記帳に登録できませんでした");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_TRUE(HeldCommit::Sweep(c));
    EXPECT_GT(s.nothingRuns, 0);
    // Two IDs are handed over, so the run with no failure has to report 2.
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("registered 2")));
}

TEST_F(DayPageSweepTest, APageLoadListsTheDayOrNothingSaidOnce)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    addEntry(QStringLiteral("20240515"), 1, 1, 250000, 3, 1, QStringLiteral("給料日"));
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("預け入れ"));
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    MainWindow &w = openMain();
    ReadSweep::Command c;
    // Each run starts from the 14th, which has no entries or diary here, so a page that was not
    // loaded cannot be mistaken for the 15th listed whole.
    c.setUp = [&] { showPage(w, DateValue(2024, 5, 14)); };
    c.run = [&] { showPage(w, DateValue(2024, 5, 15)); };
    const auto page = [&] {
        return cells(w.BrauzHyojiListBox) + u'/' + cells(w.IdouListBox) + u'/' + w.NikkiField->toPlainText();
    };
    // The balances are today's, the same on either page.
    const auto balances = [&] { return w.ZanListBox->ListCount() > 0 ? QStringLiteral("balances") : QString(); };
    // With the balances shown the text ends in "/balances"; with a blank panel it ends in "/", the
    // form that alsoSound accepts below.
    c.result = [&] { return page() + u'/' + balances(); };
    // The balances are a read of their own: a panel left blank, said once,
    // beside the day listed whole, is sound too.
    QString intactPage;
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        return boxes.size() == 1 && boxes.first().contains(QStringLiteral("残高を表示できませんでした")) &&
               result == intactPage + u'/';
    };
    // The page is loaded once with no failure armed to fill intactPage. This must come before the
    // sweep, since alsoSound holds it by reference and compares against it.
    showPage(w, DateValue(2024, 5, 15));
    intactPage = page();
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

TEST_F(DayPageSweepTest, ADiaryThatCannotBeReadIsNotOfferedForWriting)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 14));
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    FailingReads::Guard sound;
    int locked = 0, kept = 0;
    // reads starts equal to n so that the first pass is entered. After that the loop goes on while
    // the last load made at least n reads: if the load for n = 5 made 5, n becomes 6 and the loop
    // ends.
    for (long long n = 1, reads = n; reads >= n; ++n) {
        // A move from the 14th keeps that page where the 15th cannot be
        // read; a page loaded with none shown before it locks its diary.
        for (const bool moved : {true, false}) {
            if (!moved)
                w.forgetShownPage();
            ASSERT_TRUE(FailingReads::Arm(n));
            showPage(w, DateValue(2024, 5, 15));
            // The count is taken before the checks below and the return to the 14th, which do
            // reads of their own.
            reads = FailingReads::Reads();
            FailingReads::Disarm();
            shownThisTurn();
            // A load may end in three ways: the diary locked, the 14th kept, or the 15th shown
            // with its true text. An empty field open for writing on the 15th fails the last
            // branch.
            if (w.NikkiField->isReadOnly()) {
                ++locked;
                // What is typed into a field that could not be loaded never
                // replaces the day's diary.
                w.NikkiField->setPlainText(QStringLiteral("上書き"));
                // In Qt a read-only field bars the user's typing but not setPlainText, so the text
                // is really in the field and only SaveDiary can keep it out of the book.
                w.SaveDiary();
            } else if (w.DateFieldNiti->text() == QStringLiteral("14")) {
                ++kept;
                // Only a move has a page to fall back on; after forgetShownPage the 14th must not
                // stay. The kept page's diary is empty, as only the 15th has one.
                EXPECT_TRUE(moved) << n;
                EXPECT_EQ(w.NikkiField->toPlainText(), QString()) << n;
            } else {
                EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("晴れ")) << n;
            }
            // Checked after every pass, whichever way the load ended, and with the failure
            // disarmed so that this read is sound.
            EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString(),
                      QStringLiteral("晴れ"))
                << n;
            // Goes back to the 14th on a sound disk, so that the next pass starts from a page
            // loaded whole.
            showPage(w, DateValue(2024, 5, 14));
            shownThisTurn();
        }
    }
    // Both outcomes must have come up, or the branches above would have passed without being
    // tried.
    EXPECT_GT(locked, 0);
    EXPECT_GT(kept, 0);
    // The lock must not outlast the failure: a sound load of the same day opens the field again
    // with the stored text.
    showPage(w, DateValue(2024, 5, 15));
    EXPECT_FALSE(w.NikkiField->isReadOnly());
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("晴れ"));
}

} // namespace
