// The household-data and card-statement reads: defects in their order and
// kinds, the classification of statement lines, dates and amounts.
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "core/DateModule.h"
#include "io/csv/CsvImport.h"
#include "io/csv/CsvText.h"
#include "support/PrintQString.h"
#include "support/ReadSweep.h"

namespace {

using CsvImport::RowKind;

// Adds to the book fixture a way to see whether a read left entries behind. The reads return their
// rows in a Result, so the tests judge them from that value.
class CsvReadTest : public CsvBookTest {
protected:
    // Entries now in the book. A provisional read must leave this at 0 when the test has inserted
    // none.
    static qint64 count() { return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(); }
};

// Each line carries one defect, and the first check that fails names the row: date, then account
// class, item and amount. The only good line stands among the bad ones, so a defect must not stop
// the lines after it.
TEST_F(CsvReadTest, HouseholdDefectsInTheirOrder)
{
    // Seven lines make seven rows: the heading, four defective lines, one good line and the blank
    // last line. The heading and the blank line are not skipped; they fail as dates.
    const QString text =
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "20240230,費用,食費,100,資産,財布,100,x\n"
                       "2024/1/5,収益,給料,100,資産,財布,100,x\n"
                       "2024/1/5,費用,ないもの,100,資産,財布,100,x\n"
                       "2024/1/5,費用,食費,500,資産,財布,300,x\n"
                       "2024/1/5,費用,食費,\"1,234\",資産,財布,１２３４,\"パン, \"\"牛乳\"\"\"\n"
                       "\n");
    const CsvImport::Result r = CsvImport::ReadHyojun(text, QStringLiteral("家計CSV読込20240105120000a.csv"), false);
    ASSERT_EQ(r.rows.size(), 7);
    EXPECT_EQ(r.rows[0].reason, QStringLiteral("取得不可"));
    EXPECT_TRUE(r.rows[0].raw.startsWith(QStringLiteral("日付,")));
    EXPECT_EQ(r.rows[1].reason, QStringLiteral("取得不可"));
    // 収益 on the debit side is refused even though 給料 is an item of it. The labels of both sides
    // are filled all the same, so the preview can show what the line named.
    EXPECT_EQ(r.rows[2].reason, QStringLiteral("勘定不備"));
    EXPECT_EQ(r.rows[2].kariLabel, QStringLiteral("収益-給料"));
    EXPECT_EQ(r.rows[2].kasiLabel, QStringLiteral("資産-財布"));
    EXPECT_EQ(r.rows[3].reason, QStringLiteral("科目不備"));
    EXPECT_EQ(r.rows[3].kariLabel, QStringLiteral("費用-ないもの"));
    // Both amounts can be read, but 500 against 300 does not balance. The row keeps both numbers
    // and asks for them to be shown.
    EXPECT_EQ(r.rows[4].reason, QStringLiteral("金額不備"));
    EXPECT_TRUE(r.rows[4].showAmounts);
    EXPECT_EQ(r.rows[4].kariGaku, 500);
    EXPECT_EQ(r.rows[4].kasiGaku, 300);
    const CsvImport::Row &ok = r.rows[5];
    // ASSERT, because the fields below mean nothing on a defective row.
    ASSERT_TRUE(ok.readable());
    EXPECT_EQ(ok.hiduke8, QStringLiteral("20240105"));
    EXPECT_EQ(ok.kariKanjo, 4);
    EXPECT_EQ(ok.kariID, 1);
    EXPECT_EQ(ok.kasiKanjo, 1);
    EXPECT_EQ(ok.kasiID, 1);
    // The debit has a quoted "1,234" and the credit a full-width １２３４. Both must come to 1234, or
    // the row would fail as unbalanced.
    EXPECT_EQ(ok.kariGaku, 1234);
    EXPECT_EQ(ok.naiyo, QStringLiteral("パン, \"牛乳\""));
    EXPECT_EQ(ok.kariMei, QStringLiteral("食費"));
    // The good line ends at its description, without the 追加日時 column, and its stamp is the name
    // passed to the read.
    EXPECT_EQ(ok.stamp, QStringLiteral("家計CSV読込20240105120000a.csv"));
    // The blank line is a date defect with nothing in raw, while the heading above keeps its text
    // there.
    EXPECT_EQ(r.rows[6].reason, QStringLiteral("取得不可"));
    EXPECT_TRUE(r.rows[6].raw.isEmpty());
    // The total is the sum of the four kinds: 3 dates (heading, 20240230, blank line) + 1 + 1 + 1
    // = 6.
    EXPECT_EQ(r.HubiJoukyou, QStringLiteral("不　備：6件（日付：3　勘定：1　科目：1　金額：1）"));
    EXPECT_EQ(count(), 0) << "a provisional read writes nothing";

    // A null text gives no defects, yet the summary is still written out in full with zeros.
    const CsvImport::Result clean = CsvImport::ReadHyojun(QString(), QString(), false);
    EXPECT_EQ(clean.HubiJoukyou, QStringLiteral("不　備：0件（日付：0　勘定：0　科目：0　金額：0）"));
}

// Accepted forms all come out as eight digits, with month and day padded: 2024/1/5 gives 20240105.
TEST_F(CsvReadTest, DateForms)
{
    // A null second value means the date must be refused. A two-digit year lands in the 2000s (24
    // gives 2024), and full-width digits and dots are taken. Refused are days that do not exist
    // (30 February, with or without separators), the years 1899 and 2201, and seven digits without
    // separators, which cannot be split surely.
    const std::pair<const char *, const char *> cases[] = {
        {"2024/1/5", "20240105"},
        {"24-1-5", "20240105"},
        {"2024年1月5日", "20240105"},
        {"20240105", "20240105"},
        {"２０２４．１．５", "20240105"},
        {"20240230", nullptr},
        {"18991231", nullptr},
        {"2201/1/1", nullptr},
        {"2024/2/30", nullptr},
        {"2024015", nullptr},
        {"", nullptr},
        {"abc", nullptr},
    };
    for (const auto &[field, want] : cases) {
        QString code;
        // The code is compared only for accepted dates; what a refused one leaves in it is not
        // part of the check.
        const bool ok = CsvImport::ReadDate(QString::fromUtf8(field), code);
        EXPECT_EQ(ok, want != nullptr) << field;
        if (want)
            EXPECT_EQ(code, QString::fromUtf8(want)) << field;
    }
}

// The last argument chooses the unit of the integer amounts. With true, 12.34 is held as 1234
// hundredths; with false, 12.00 is the whole number 12 and balances against a plain 12 on the
// other side.
TEST_F(CsvReadTest, SubUnitAmounts)
{
    const CsvImport::Result r =
        CsvImport::ReadHyojun(QStringLiteral("2024/1/5,費用,食費,12.34,資産,財布,12.34,x"), QString(), true);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(r.rows[0].kariGaku, 1234);
    const CsvImport::Result whole =
        CsvImport::ReadHyojun(QStringLiteral("2024/1/5,費用,食費,12.00,資産,財布,12,x"), QString(), false);
    ASSERT_EQ(whole.valid, 1);
    EXPECT_EQ(whole.rows[0].kariGaku, 12);
}

TEST_F(CsvReadTest, CardLinesByKind)
{
    // An earlier entry to guess from: "コンビニ" bought as 日用品費 (3) and a
    // refund of "返金テスト" booked as 報酬 (3).
    execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) VALUES "
                            "(1, 20231201, 4, 3, 100, 1, 1, 100, 'コンビニ'), "
                            "(2, 20231202, 2, 1, 50, 3, 3, 50, '返金テスト')"));
    // The fields are date, description, amount and item name. The first eight lines each settle on
    // a different path of the classification; the last four test the amount and date fields.
    const QString text = QStringLiteral("2024/1/5,レストラン,1000,食費\n"
                                        "2024/1/6,返品,-500,利子\n"
                                        "2024/1/7,返金テスト,-300,\n"
                                        "2024/1/8,振替,2000,○○銀行\n"
                                        "2024/1/9,ローン返済,700,△△ローン\n"
                                        "2024/1/10,知らない店,800,\n"
                                        "2024/1/11,コンビニ,400,\n"
                                        "2024/1/12,返品２,-200,食費\n"
                                        "2024/1/13,\"1,234\"\n"
                                        "2024/1/13,x,1,234\n"
                                        "2024/1/14,x,abc,食費\n"
                                        "利用日,内容,金額\n");
    // The 1 is the card's ID among the liabilities (class 2), which is why 2, 1 stands on one side
    // of each expected row below. The 5 is the expense item taken when a line names none and no
    // earlier entry matches.
    const CsvImport::Result r = CsvImport::ReadCard(text, 1, 5, QStringLiteral("stamp"), false);
    ASSERT_EQ(r.rows.size(), 12);
    // The expected row. One amount serves for both sides, since a statement line has a single
    // amount and must balance.
    struct Want {
        RowKind kind;
        qint64 kariKanjo, kariID, amount, kasiKanjo, kasiID;
        const char *mark;
    };
    // A purchase debits the item and credits the card. A negative amount with an income item turns
    // round: -500 with 利子 becomes 500, card on the debit side. With the expense item 食費, -200
    // stays a purchase and keeps its sign. An asset or liability name makes a transfer. The mark
    // is empty when the line names the item, "1" for the default item and "2" for a guess from an
    // earlier entry.
    const Want want[] = {
        {RowKind::Purchase, 4, 1, 1000, 2, 1, ""}, {RowKind::Refund, 2, 1, 500, 3, 4, ""},
        {RowKind::Refund, 2, 1, 300, 3, 3, "2"},   {RowKind::Transfer, 1, 2, 2000, 2, 1, ""},
        {RowKind::Transfer, 2, 2, 700, 2, 1, ""},  {RowKind::Purchase, 4, 5, 800, 2, 1, "1"},
        {RowKind::Purchase, 4, 3, 400, 2, 1, "2"}, {RowKind::Purchase, 4, 1, -200, 2, 1, ""},
    };
    for (int i = 0; i < 8; ++i) {
        const CsvImport::Row &row = r.rows[i];
        EXPECT_EQ(int(row.kind), int(want[i].kind)) << i;
        EXPECT_EQ(row.kariKanjo, want[i].kariKanjo) << i;
        EXPECT_EQ(row.kariID, want[i].kariID) << i;
        EXPECT_EQ(row.kariGaku, want[i].amount) << i;
        EXPECT_EQ(row.kasiGaku, want[i].amount) << i;
        EXPECT_EQ(row.kasiKanjo, want[i].kasiKanjo) << i;
        EXPECT_EQ(row.kasiID, want[i].kasiID) << i;
        EXPECT_EQ(row.mark, QString::fromUtf8(want[i].mark)) << i;
    }
    // The description stays as the file has it; the fourth field supplies the item's name on the
    // side opposite the card.
    EXPECT_EQ(r.rows[3].naiyo, QStringLiteral("振替"));
    EXPECT_EQ(r.rows[3].kariMei, QStringLiteral("○○銀行"));
    EXPECT_EQ(r.rows[1].kasiMei, QStringLiteral("利子"));
    // Quoted 1,234 is one amount; unquoted it splits into amount and name.
    EXPECT_EQ(r.rows[8].kariGaku, 0) << "a quoted description field holds 1,234; no amount";
    EXPECT_EQ(r.rows[9].kariGaku, 1);
    EXPECT_EQ(r.rows[10].kariGaku, 0) << "an unreadable amount is 0";
    // The heading comes last here, and 利用日 is no date, so it fails just as a heading at the top
    // would.
    EXPECT_EQ(r.rows[11].reason, QStringLiteral("取得不可"));
    // One defect, the heading. The lines with the amounts 0, 1 and 0 above are not counted,
    // because an unreadable statement amount is no defect.
    EXPECT_EQ(r.HubiJoukyou, QStringLiteral("不　備：1件"));

    // No default item and nothing to guess from: "科目不備".
    const CsvImport::Result bad =
        CsvImport::ReadCard(QStringLiteral("2024/1/5,誰も知らない,10,"), 1, 0, QString(), false);
    ASSERT_EQ(bad.rows.size(), 1);
    EXPECT_EQ(bad.rows[0].reason, QStringLiteral("科目不備"));
}

// The reads of both files with each read of the book failing once in turn:
// a name, an ID or a guess that could not be read is no missing one, so a read
// gives the intact run's rows or none at all with the failure's reason, and
// shows nothing itself (the window says it).
TEST_F(CsvReadTest, AReadWithALookUpFailingGivesTheIntactRowsOrNone)
{
    // Gives the card read an earlier コンビニ entry with item 3 to guess from, so that the look-up
    // behind a guess is among those made to fail.
    execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) VALUES "
                            "(1, 20231201, 4, 3, 100, 1, 1, 100, 'コンビニ'), "
                            "(2, 20231202, 2, 1, 50, 3, 3, 50, '返金テスト')"));
    // The reads are held as functions so that the sweep can run the same one again for each
    // failure.
    const struct {
        const char *name;
        std::function<CsvImport::Result()> read;
    } reads[] = {{"household",
                  [] {
                      return CsvImport::ReadHyojun(QStringLiteral("2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                                                                  "20240515,資産,○○銀行,800,収益,給料,800,給料日\n"),
                                                   QStringLiteral("stamp"), false);
                  }},
                 {"card", [] {
                      // The second line's guess is its last read: every name it
                      // needs was read for the first line.
                      return CsvImport::ReadCard(QStringLiteral("2024/1/5,映画,1000,娯楽費\n"
                                                                "2024/1/11,コンビニ,400,\n"),
                                                 1, 5, QStringLiteral("stamp"), false);
                  }}};
    for (const auto &r : reads) {
        QString got;
        ReadSweep::Command c;
        // Flattens a result into one text, so that runs can be compared as a whole: a line for
        // each row, then the summary. A wrong ID, name or mark under a failed look-up changes the
        // text.
        c.run = [&] {
            const CsvImport::Result res = r.read();
            QStringList out;
            for (const CsvImport::Row &row : res.rows)
                out << QStringList{row.reason,
                                   row.hiduke8,
                                   QString::number(row.kariKanjo),
                                   QString::number(row.kariID),
                                   QString::number(row.kasiKanjo),
                                   QString::number(row.kasiID),
                                   row.kariMei,
                                   row.kasiMei,
                                   row.mark}
                           .join(u'|');
            // Rows handed over together with a failure get a text of their own. It matches neither
            // the intact run nor the "failed" accepted below, so a half-finished read cannot pass.
            got = res.failure.isEmpty()
                      ? out.join(u'\n') + u'\n' + res.HubiJoukyou
                      : (res.rows.isEmpty() ? QStringLiteral("failed") : QStringLiteral("rows and failed"));
        };
        c.result = [&] { return got; };
        // A text that run never produces, since a successful read has at least a line break in it.
        c.nothing = [] { return QStringLiteral("nothing read"); };
        // Besides the intact result, a failed read is sound only if it came without rows and
        // without a message box.
        c.alsoSound = [](const QString &result, const QStringList &boxes) {
            return result == QStringLiteral("failed") && boxes.isEmpty();
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s)) << r.name;
        // Without this the sweep could pass with no failure ever having reached the read.
        EXPECT_GT(s.failedRuns, 0) << r.name;
        // Shows that the guess really happened in the intact run: 2024/1/11 with item 3 debited,
        // the card credited and the mark "2". Otherwise the failing of the guess would go
        // untested.
        if (QString(QLatin1String(r.name)) == QStringLiteral("card"))
            EXPECT_TRUE(s.intactResult.contains(QStringLiteral("|20240111|4|3|2|1|日用品費|○○カード|2")))
                << s.intactResult.toStdString();
    }
}

// Runs the bytes of a CP932 statement through decoding and reading together, with half-width kana,
// ① and CRLF line ends.
TEST_F(CsvReadTest, CardAmountsQuotedAndCp932)
{
    QStringEncoder enc("windows-31j");
    const QString text = QStringLiteral("2024/1/5,ｶﾌｪ①,\"1,234\",食費\r\n2024/1/6,本屋,1,234\r\n");
    const QString decoded = CsvText::Decode(enc.encode(text), true);
    const CsvImport::Result r = CsvImport::ReadCard(decoded, 1, 5, QString(), false);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].naiyo, QStringLiteral("ｶﾌｪ①"));
    EXPECT_EQ(r.rows[0].kariGaku, 1234);
    EXPECT_EQ(r.rows[0].kariID, 1);
    // Unquoted, 1,234 falls into two fields: the amount 1 and the item name 234, which leaves the
    // line to the default item.
    EXPECT_EQ(r.rows[1].kariGaku, 1);
    EXPECT_EQ(r.rows[1].mark, QStringLiteral("1")) << "\"234\" names no item";
    // Sub-unit mode: 12.34 is 1234 hundredths.
    const CsvImport::Result g = CsvImport::ReadCard(QStringLiteral("2024/1/5,x,12.34,食費"), 1, 5, QString(), true);
    EXPECT_EQ(g.rows[0].kariGaku, 1234);
}

// An amount is read as the file has it or its line is a "金額不備" line,
// counted and named in the summary: never beyond the range, never cut to
// what the mode holds.
TEST_F(CsvReadTest, AmountsBeyondTheRangeOrFinerThanTheModeAreDefectiveRows)
{
    // One amount text, the mode it is read in and the integer it must give.
    struct Case {
        bool gaika;
        const char *amount;
        qint64 read; // -1: a "金額不備" row
    };
    // The limit is 999999999999999 in either mode, so with hundredths it is 9999999999999.99. Sums
    // are worked out before the check: 999999999999999+1 is refused. What counts is the value and
    // not the digits written: 1.23456k is 1234.56, or 123456 hundredths, while 1.234567k is
    // 1234.567 and too fine. 1/4 gives 25, but 10/3 has no exact value. 0.005 is refused, not
    // rounded.
    const Case cases[] = {
        {false, "1000000000000000", -1},
        {false, "-1000000000000000", -1},
        {false, "999999999999999+1", -1},
        {false, "99999999999999999999", -1},
        {true, "10000000000000.00", -1},
        {true, "92233720368547758.08", -1},
        {false, "999999999999999", 999999999999999},
        {true, "9999999999999.99", 999999999999999},
        {false, "abc", 0}, // unreadable counts 0 on a statement
        {false, "1234.56", -1},
        {false, "0.5", -1},
        {false, "1234。56", -1},
        {false, "100/3", -1},
        {false, "1234.00", 1234},
        {false, "1.5k", 1500},
        {true, "12.345", -1},
        {true, "0.005", -1},
        {true, "-0.001", -1},
        {true, "10/3", -1},
        {true, "1.23456k", 123456},
        {true, "1.234567k", -1},
        {true, "12.340", 1234},
        {true, "1234。56", 123456},
        {true, "0.5*3", 150},
        {true, "1/4", 25},
    };
    // Each amount goes through both readers, which must agree on what is out of range or too fine.
    for (const Case &c : cases) {
        const QString amount = QString::fromUtf8(c.amount);
        const CsvImport::Result card = CsvImport::ReadCard(
            QStringLiteral("2024/1/5,x,") + amount + QStringLiteral(",食費"), 1, 5, QString(), c.gaika);
        ASSERT_EQ(card.rows.size(), 1) << c.amount;
        // The same text stands on both sides, so the line balances and a defect can come only from
        // the amount itself.
        const QString line = QStringLiteral("2024/1/5,費用,食費,%1,資産,財布,%1,x").arg(amount);
        const CsvImport::Result household = CsvImport::ReadHyojun(line, QString(), c.gaika);
        ASSERT_EQ(household.rows.size(), 1) << c.amount;
        if (c.read < 0) {
            EXPECT_EQ(card.rows[0].reason, QStringLiteral("金額不備")) << c.amount;
            EXPECT_EQ(card.valid, 0) << c.amount;
            // The card summary gives just the total; the household one splits it by kind.
            EXPECT_EQ(card.HubiJoukyou, QStringLiteral("不　備：1件")) << c.amount;
            const CsvImport::Row &h = household.rows[0];
            EXPECT_EQ(h.reason, QStringLiteral("金額不備")) << c.amount;
            EXPECT_EQ(household.valid, 0) << c.amount;
            EXPECT_EQ(household.HubiJoukyou, QStringLiteral("不　備：1件（日付：0　勘定：0　科目：0　金額：1）"))
                << c.amount;
            // The preview shows what the file says, not some number for it.
            EXPECT_EQ(h.kariGakuText, amount) << c.amount;
            EXPECT_EQ(h.kasiGakuText, amount) << c.amount;
        } else {
            // The household row is compared only for amounts above 0, because reading abc as 0 is
            // the rule for statements.
            EXPECT_TRUE(card.rows[0].readable()) << c.amount;
            EXPECT_EQ(card.rows[0].kariGaku, c.read) << c.amount;
            if (c.read > 0)
                EXPECT_EQ(household.rows[0].kariGaku, c.read) << c.amount;
        }
    }
}

} // namespace
