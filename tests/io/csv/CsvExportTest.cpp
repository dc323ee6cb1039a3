// The transactions and expense-settlement writers: exact bytes, the options,
// the count pass, failures, and the round trip through the household read.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <iterator>
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "core/DateModule.h"
#include "io/csv/CsvExport.h"
#include "io/csv/CsvImport.h"
#include "io/csv/CsvText.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/PrintQString.h"

namespace {

using CsvExport::Options;
using Outcome = CsvExport::WriteResult::Outcome;

class CsvExportTest : public CsvBookTest {
protected:
    // id, date, debit (class, ID), credit (class, ID), amount, description.
    void add(qint64 id, qint64 hiduke, qint64 kk, qint64 ki, qint64 sk, qint64 si, qint64 gaku, const QString &naiyo)
    {
        execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                                "TuikaNitiji, SyuseiNitiji, Memo1, Memo2) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '20240305101112', '20240306101112', '', '')"),
                 {id, hiduke, kk, ki, gaku, sk, si, gaku, naiyo});
    }
    QString path(const QString &name) const { return QDir(root()).filePath(name); }
    static QByteArray bytes(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(CsvExportTest, ExactBytesOfASmallBook)
{
    add(1, 20240305, 4, 1, 1, 1, 1500, QStringLiteral("パン,牛乳"));
    add(2, 20241231, 1, 2, 3, 1, 200000, QStringLiteral("say \"hi\"\r\nbye"));
    Options o;
    auto r = CsvExport::KakidasiCSV(path("a.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(int(r.outcome), int(Outcome::Written));
    EXPECT_EQ(
        bytes(path("a.csv")),
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "20240305,費用,食費,1500,資産,財布,1500,パン,牛乳,20240305101112,20240306101112\n"
                       "20241231,資産,○○銀行,200000,収益,給料,200000,say \"hi\"\r\nbye,20240305101112,"
                       "20240306101112\n")
            .toUtf8());
    EXPECT_EQ(CsvExport::ResultMessage(r, o),
              QStringLiteral(
                  "2件のデータを書き出しました。\r「コンマ」の含まれるデータが1件ありましたが、置き換え処理は行って"
                  "いません。\r「改行」の含まれるデータが1件ありましたが、置き換え処理は行っていません。"));

    o.dblQuote = true;
    o.comma = true;
    o.strComma = QStringLiteral("、");
    o.ret = true;
    o.dateForm = 4;
    App.Gaika = true;
    r = CsvExport::KakidasiCSV(path("b.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(
        bytes(path("b.csv")),
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "\"2024年3月5日\",\"費用\",\"食費\",\"15\",\"資産\",\"財布\",\"15\",\"パン、牛乳\","
                       "\"20240305101112\",\"20240306101112\"\n"
                       "\"2024年12月31日\",\"資産\",\"○○銀行\",\"2000\",\"収益\",\"給料\",\"2000\","
                       "\"say \"\"hi\"\"bye\",\"20240305101112\",\"20240306101112\"\n")
            .toUtf8());
    EXPECT_EQ(CsvExport::ResultMessage(r, o),
              QStringLiteral(
                  "2件のデータを書き出しました。\r「コンマ」の含まれるデータが1件あり、すべて「、」に置き換えました。"
                  "\r「改行」の含まれるデータが1件あり、「改行」についてはすべて削除しました。"));
}

TEST_F(CsvExportTest, DateFormsAndSettlementFile)
{
    const char *forms[] = {"20240305", "2024.3.5", "2024/3/5", "2024-3-5", "2024年3月5日"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CsvExport::DateText(QStringLiteral("20240305"), i), QString::fromUtf8(forms[i]));
    EXPECT_EQ(CsvExport::DateText(QStringLiteral("2024035"), 0), QStringLiteral("99991231"));

    add(1, 20210401, 4, 1, 1, 1, 1500, QStringLiteral("a,b"));
    add(2, 20211231, 4, 2, 2, 1, 12345, QString());
    Options o;
    o.dblQuote = true;
    App.Gaika = true;
    const auto r = CsvExport::KakidasiTatekaeCSV(path("t.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(bytes(path("t.csv")), QStringLiteral("日付\t内容\t金額\n\"2021/04/01\"\t\"a,b\"\t\"15\"\n"
                                                   "\"2021/12/31\"\t\"\"\t\"123.45\"\n")
                                        .toUtf8());
    EXPECT_EQ(r.commaRows, 1);
}

TEST_F(CsvExportTest, HundredthsStoredAsNoWholeNumberAreWrittenAsFailed)
{
    // A file edited by hand: the second entry holds 1500.5 hundredths on
    // both sides, which have no text of whole and hundredths.
    add(1, 20240305, 4, 1, 1, 1, 1500, QStringLiteral("a"));
    add(2, 20240306, 4, 1, 1, 1, 1500, QStringLiteral("b"));
    execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = 1500.5, KasikataKingaku = 1500.5 "
                            "WHERE VededDataID = 2"));
    App.Gaika = true;
    Platform::recordedMessages().clear();
    const auto r = CsvExport::KakidasiCSV(path("g.csv"), CsvExport::WholeBook(), true, Options());
    EXPECT_EQ(int(r.outcome), int(Outcome::Written));
    const QList<QByteArray> lines = bytes(path("g.csv")).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(QString::fromUtf8(lines[1]),
              QStringLiteral("20240305,費用,食費,15,資産,財布,15,a,20240305101112,20240306101112"));
    EXPECT_EQ(
        lines[2],
        QStringLiteral("20240306,費用,食費,計算不能,資産,財布,計算不能,b,20240305101112,20240306101112").toUtf8());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST(CsvExportNames, TheSuggestedNameFitsAFileName)
{
    const DateValue t(2024, 3, 5, 9, 8, 7);
    EXPECT_EQ(CsvExport::SuggestedName(t, QStringLiteral("わが/家")),
              QStringLiteral("20240305090807_わが_家_家計データ.csv"));
    QString wide;
    for (int i = 0; i < 64; ++i)
        wide += QString::fromUcs4(U"\U00020BB7");
    const QString name = CsvExport::SuggestedName(t, wide);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_EQ(name, QStringLiteral("20240305090807_") + wide.left(2 * 55) + QStringLiteral("_家計データ.csv"));
}

TEST_F(CsvExportTest, SearchSelectionAndFailures)
{
    add(1, 20240101, 4, 1, 1, 1, 100, QStringLiteral("x"));
    add(2, 20240102, 4, 1, 1, 1, 200, QStringLiteral("y"));
    const FindModule::Query q{QStringLiteral("SELECT * FROM VededData WHERE Naiyo = ? ORDER BY Hiduke"),
                              {QStringLiteral("y")}};
    Options o;
    auto r = CsvExport::KakidasiCSV(path("s.csv"), q, false, o);
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(bytes(path("s.csv")).contains(",200,"));

    // No rows: the header alone and the no-data message.
    const FindModule::Query none{QStringLiteral("SELECT * FROM VededData WHERE Naiyo = ?"), {QStringLiteral("z")}};
    r = CsvExport::KakidasiCSV(path("n.csv"), none, false, o);
    EXPECT_EQ(CsvExport::ResultMessage(r, o), QStringLiteral("書き出しデータが存在しません。"));
    EXPECT_EQ(bytes(path("n.csv")).count('\n'), 1);

    // A file that cannot be created: the failure text and no count.
    r = CsvExport::KakidasiCSV(path("no/such/folder/x.csv"), q, false, o);
    EXPECT_EQ(int(r.outcome), int(Outcome::WriteFailed));
    const QString m = CsvExport::ResultMessage(r, o);
    EXPECT_TRUE(m.startsWith(QStringLiteral("ファイルの書き出しに失敗しました。\r"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("件のデータを書き出しました")));
}

TEST_F(CsvExportTest, CountPass)
{
    add(1, 20240101, 4, 1, 1, 1, 100, QStringLiteral("a,b,c,d\r\n"));
    add(2, 20240102, 4, 1, 1, 1, 200, QStringLiteral("全角，だけ"));
    add(3, 20240103, 4, 1, 1, 1, 300, QStringLiteral("lf\n"));
    auto c = CsvExport::KensuuCheck(CsvExport::WholeBook());
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.total, 3);
    EXPECT_EQ(c.comma, 1);
    EXPECT_EQ(c.ret, 2);
    // A comma in an item name counts too.
    execBook(QStringLiteral("UPDATE Hiyo SET Kamoku = '食,費' WHERE HiyoID = 1"));
    c = CsvExport::KensuuCheck(CsvExport::WholeBook());
    EXPECT_EQ(c.comma, 3);
    EXPECT_FALSE(CsvExport::KensuuCheck({QStringLiteral("SELECT nonsense"), {}}).ok);
}

TEST_F(CsvExportTest, RoundTripThroughTheHouseholdRead)
{
    const QStringList descriptions = {QStringLiteral("パン, 牛乳"), QStringLiteral("\"quoted\" and \"\""),
                                      QStringLiteral("＜＜【借り区切り】＞＞"), QString(), QStringLiteral("a\"b")};
    add(1, 20240305, 4, 1, 1, 1, 1500, descriptions[0]);
    add(2, 20240306, 1, 2, 3, 1, 12345, descriptions[1]);
    add(3, 20240307, 2, 1, 1, 2, 7, descriptions[2]);
    add(4, 20241231, 4, 3, 2, 1, -5, descriptions[3]);
    add(5, 20250101, 1, 1, 1, 2, 150000, descriptions[4]);
    for (bool gaika : {false, true}) {
        for (bool quote : {false, true}) {
            for (int form = 0; form < 5; ++form) {
                App.Gaika = gaika;
                Options o;
                o.dblQuote = quote;
                o.dateForm = form;
                const QString p = path(QStringLiteral("rt.csv"));
                ASSERT_EQ(int(CsvExport::KakidasiCSV(p, CsvExport::WholeBook(), true, o).outcome),
                          int(Outcome::Written));
                const auto read = CsvImport::ReadHyojun(CsvText::Decode(bytes(p), false), QString(), gaika);
                const QString where = QStringLiteral("gaika %1 quote %2 form %3").arg(gaika).arg(quote).arg(form);
                ASSERT_EQ(read.rows.size(), 6) << where.toStdString();
                EXPECT_EQ(read.hubiDate, 1) << "the header line";
                QSqlQuery q(operationDB::VededDB);
                q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                      "KasikataKanjo, KasikataKamokuID, Naiyo FROM VededData ORDER BY Hiduke"));
                for (int i = 1; q.next(); ++i) {
                    const CsvImport::Row &r = read.rows[i];
                    const std::string at = where.toStdString() + " row " + std::to_string(i);
                    ASSERT_TRUE(r.readable()) << at << " " << r.reason.toStdString();
                    EXPECT_EQ(r.hiduke8, q.value(0).toString()) << at;
                    EXPECT_EQ(r.kariKanjo, q.value(1).toLongLong()) << at;
                    EXPECT_EQ(r.kariID, q.value(2).toLongLong()) << at;
                    EXPECT_EQ(r.kariGaku, q.value(3).toLongLong()) << at;
                    EXPECT_EQ(r.kasiKanjo, q.value(4).toLongLong()) << at;
                    EXPECT_EQ(r.kasiID, q.value(5).toLongLong()) << at;
                    // Unquoted, a comma or a leading quote of a description
                    // cannot survive; quoted, every description does.
                    const QString naiyo = q.value(6).toString();
                    if (quote || (!naiyo.contains(u',') && !naiyo.startsWith(u'"')))
                        EXPECT_EQ(r.naiyo, naiyo) << at;
                }
            }
        }
    }
}

// Stored bytes of every kind at the edges of well-formed UTF-8: the file
// holds each description as the string the book reads back, in UTF-8, both
// where a line can be written from the stored bytes and where it cannot.
TEST_F(CsvExportTest, DescriptionsAreTheStringsTheBookReads)
{
    const char *const stored[] = {
        "41",           // ASCII
        "C280",         // U+0080, the least two-byte character
        "DFBF",         // U+07FF
        "E0A080",       // U+0800
        "EFBFBD",       // U+FFFD itself
        "EFBFBE",       // U+FFFE, read as U+FFFD
        "EFBFBF",       // U+FFFF, read as U+FFFD
        "F09F9880",     // outside the basic plane
        "F48FBFBF",     // U+10FFFF
        "F4908080",     // beyond U+10FFFF
        "EDA080",       // a surrogate code
        "C0AF",         // an overlong form
        "E08080",       // an overlong form
        "80",           // a lone continuation byte
        "E381",         // a character cut short at the end
        "E38141",       // ... and before another
        "F5808080",     // no lead byte of UTF-8
        "610062",       // a NUL inside
        "E38182E38184", // two kana
    };
    const int n = int(std::size(stored));
    for (int i = 0; i < n; ++i) {
        add(i + 1, 20240101 + i, 4, 1, 1, 1, 100, QStringLiteral("x"));
        execBook(QStringLiteral("UPDATE VededData SET Naiyo = CAST(X'%1' AS TEXT) WHERE VededDataID = ?")
                     .arg(QLatin1String(stored[i])),
                 {i + 1});
    }
    for (bool quote : {false, true}) {
        Options o;
        o.dblQuote = quote;
        ASSERT_EQ(int(CsvExport::KakidasiCSV(path("e.csv"), CsvExport::WholeBook(), true, o).outcome),
                  int(Outcome::Written));
        const QList<QByteArray> lines = bytes(path("e.csv")).split('\n');
        ASSERT_EQ(lines.size(), n + 2); // the header and the empty end
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Naiyo FROM VededData ORDER BY Hiduke")));
        for (int i = 0; i < n && q.next(); ++i) {
            const auto field = [quote](const QByteArray &f) { return quote ? '"' + f + '"' : f; };
            const QByteArray want = q.value(0).toString().toUtf8();
            EXPECT_TRUE(
                lines.at(i + 1).contains(field("100") + ',' + field(want) + ',' + field("20240305101112") + ','))
                << stored[i] << " quote " << quote << ": " << lines.at(i + 1).toHex(' ').toStdString();
        }
    }
}

// A read of the book that breaks off after some rows writes no file cut
// short: the old file stays and the failure is told; the count pass reports
// that it could not count.
TEST_F(CsvExportTest, AReadThatBreaksOffIsAFailure)
{
    add(1, 20240101, 4, 1, 1, 1, 100, QStringLiteral("a"));
    add(2, 20240102, 4, 1, 1, 1, 200, QStringLiteral("b"));
    execBook(QStringLiteral("UPDATE VededData SET KasikataKingaku = -9223372036854775808 WHERE VededDataID = 2"));
    // abs() of the least integer overflows on the second row.
    const FindModule::Query q{QStringLiteral("SELECT *, abs(KasikataKingaku) AS Probe FROM VededData ORDER BY Hiduke"),
                              {}};
    {
        QFile old(path("x.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const auto r = CsvExport::KakidasiCSV(path("x.csv"), q, false, Options());
    EXPECT_EQ(int(r.outcome), int(Outcome::ReadFailed));
    EXPECT_EQ(r.error, HanyoMessageModule::TotalOutOfRangeMessage());
    EXPECT_TRUE(CsvExport::ResultMessage(r, Options()).startsWith(CsvExport::ReadFailedMessage()));
    EXPECT_EQ(bytes(path("x.csv")), QByteArray("old"));
    EXPECT_FALSE(CsvExport::KensuuCheck(q).ok);

    // Failing on the first row is a read that broke off as well (a sorted
    // read steps through the whole table there): no file and no "no data".
    const FindModule::Query first{
        QStringLiteral("SELECT *, abs(KasikataKingaku) AS Probe FROM VededData ORDER BY Hiduke DESC"), {}};
    const auto f = CsvExport::KakidasiCSV(path("y.csv"), first, false, Options());
    EXPECT_EQ(int(f.outcome), int(Outcome::ReadFailed));
    EXPECT_FALSE(QFile::exists(path("y.csv")));
}

// A damaged page met while the rows are read, whether the read steps
// through the index part-way or sorts the whole selection at its first row:
// no file is written (the old one stays), and the message is the failure.
TEST_F(CsvExportTest, ADamagedPageWritesNoFile)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
                            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                            "SELECT 20240101 + i % 28, 4, 1, 100, 1, 1, 100, printf('%.100c', 'x'), 1, '', '' FROM n"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
    const struct {
        const char *name;
        FindModule::Query query;
        bool settlement;
    } cases[] = {
        {"the whole book", CsvExport::WholeBook(), false},
        {"a selection sorted at its first row",
         {QStringLiteral("SELECT * FROM VededData WHERE KarikataKanjo = ? ORDER BY Naiyo, Hiduke"), {4}},
         false},
        {"the settlement file", CsvExport::WholeBook(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile old(path("x.csv"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const auto r = c.settlement ? CsvExport::KakidasiTatekaeCSV(path("x.csv"), c.query, false, Options())
                                    : CsvExport::KakidasiCSV(path("x.csv"), c.query, false, Options());
        EXPECT_EQ(int(r.outcome), int(Outcome::ReadFailed));
        EXPECT_TRUE(r.error.contains(QStringLiteral("malformed"))) << r.error.toStdString();
        // The read failed, not the write.
        const QString m = CsvExport::ResultMessage(r, Options());
        EXPECT_TRUE(m.startsWith(CsvExport::ReadFailedMessage())) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("ファイルの書き出しに失敗しました。")));
        EXPECT_EQ(bytes(path("x.csv")), QByteArray("old"));
        const auto counts = CsvExport::KensuuCheck(c.query);
        EXPECT_FALSE(counts.ok);
        EXPECT_TRUE(counts.error.contains(QStringLiteral("malformed"))) << counts.error.toStdString();
    }
}

// An item of an entry lying on a damaged page of the items table: its name
// is no empty name. Neither file is written (nor the old one touched), the
// count pass fails too, and no look-up shows a box of its own.
TEST_F(CsvExportTest, AnItemThatCannotBeReadWritesNoFile)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                            "SELECT 20240320, 4, HiyoID, 4242, 1, 1, 4242, 'x', 1, '', '' FROM Hiyo"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    ASSERT_FALSE(DamagedChart::Unreadable(4, 101, 700).isEmpty());
    for (const bool quoted : {false, true}) {
        SCOPED_TRACE(quoted);
        Options o;
        o.dblQuote = quoted;
        {
            QFile old(path("x.csv"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const auto r = CsvExport::KakidasiCSV(path("x.csv"), CsvExport::WholeBook(), true, o);
        EXPECT_EQ(int(r.outcome), int(Outcome::ReadFailed));
        EXPECT_TRUE(r.error.endsWith(QStringLiteral("malformed）"))) << r.error.toStdString();
        EXPECT_EQ(bytes(path("x.csv")), QByteArray("old"));
    }
    const auto counts = CsvExport::KensuuCheck(CsvExport::WholeBook());
    EXPECT_FALSE(counts.ok);
    EXPECT_TRUE(counts.error.endsWith(QStringLiteral("malformed）"))) << counts.error.toStdString();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A book of several accounts whose cells hold every kind of value a book can
// hold: rows of one day stored out of order, NULL and empty texts, a real and
// a text amount, a blob, a date that is no date code, text that is no valid
// UTF-8, a character outside the basic plane and a noncharacter. The bytes of
// both files and the counts are pinned, whatever way the rows are read.
class CsvExportCellsTest : public CsvExportTest {
protected:
    void SetUp() override
    {
        CsvExportTest::SetUp();
        if (HasFatalFailure())
            return;
        add(7, 20240110, 4, 1, 1, 1, 1500, QStringLiteral("パン 😀"));
        add(3, 20240110, 4, 2, 2, 1, 800, QStringLiteral("say \"hi\""));
        add(5, 20240110, 1, 2, 3, 1, 250000, QStringLiteral("給料"));
        add(1, 20240102, 2, 1, 1, 2, 30000, QStringLiteral("x") + QChar(0xFFFE));
        add(9, 20231231, 4, 99, 1, 1, 5, QStringLiteral("消えた費目"));
        add(2, 20240301, 4, 3, 1, 1, 0, QString());
        execBook(QStringLiteral("UPDATE VededData SET Naiyo = NULL, TuikaNitiji = NULL WHERE VededDataID = 2"));
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = 12.5, KasikataKingaku = '1,200' "
                                "WHERE VededDataID = 3"));
        execBook(QStringLiteral("UPDATE VededData SET Naiyo = x'41422C43' WHERE VededDataID = 5"));
        execBook(QStringLiteral("UPDATE VededData SET Naiyo = CAST(x'E381412C80E3818242' AS TEXT), "
                                "SyuseiNitiji = 'a\nb' WHERE VededDataID = 9"));
        execBook(QStringLiteral("UPDATE VededData SET Hiduke = '2024/3/2', KasikataKamokuID = 'x' "
                                "WHERE VededDataID = 2"));
    }
};

TEST_F(CsvExportCellsTest, TransactionsFileBytes)
{
    Options o;
    auto r = CsvExport::KakidasiCSV(path("plain.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(r.written, 6);
    EXPECT_EQ(
        bytes(path("plain.csv")),
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "20231231,費用,,5,資産,財布,5,\u00C1A,\u0080あB,20240305101112,a\nb\n"
                       "20240102,負債,○○カード,30000,資産,○○銀行,30000,x\uFFFD,20240305101112,20240306101112\n"
                       "20240110,費用,水道光熱費,12.5,負債,○○カード,1,200,say \"hi\",20240305101112,20240306101112\n"
                       "20240110,資産,○○銀行,250000,収益,給料,250000,AB,C,20240305101112,20240306101112\n"
                       "20240110,費用,食費,1500,資産,財布,1500,パン \U0001F600,20240305101112,20240306101112\n"
                       "20231130,費用,日用品費,0,資産,,0,,,20240306101112\n")
            .toUtf8());
    EXPECT_EQ(r.commaRows, 3);
    EXPECT_EQ(r.returnRows, 1);

    o.dblQuote = true;
    o.comma = true;
    o.strComma = QStringLiteral("，");
    o.ret = true;
    o.strReturn = QStringLiteral("⏎");
    o.dateForm = 2;
    App.Gaika = true;
    r = CsvExport::KakidasiCSV(path("options.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(
        bytes(path("options.csv")),
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "\"2023/12/31\",\"費用\",\"\",\"0.05\",\"資産\",\"財布\",\"0.05\",\"\u00C1A，\u0080あB\","
                       "\"20240305101112\",\"a⏎b\"\n"
                       "\"2024/1/2\",\"負債\",\"○○カード\",\"300\",\"資産\",\"○○銀行\",\"300\",\"x\uFFFD\","
                       "\"20240305101112\",\"20240306101112\"\n"
                       "\"2024/1/10\",\"費用\",\"水道光熱費\",\"計算不能\",\"負債\",\"○○カード\",\"計算不能\","
                       "\"say \"\"hi\"\"\",\"20240305101112\",\"20240306101112\"\n"
                       "\"2024/1/10\",\"資産\",\"○○銀行\",\"2500\",\"収益\",\"給料\",\"2500\",\"AB，C\","
                       "\"20240305101112\",\"20240306101112\"\n"
                       "\"2024/1/10\",\"費用\",\"食費\",\"15\",\"資産\",\"財布\",\"15\",\"パン \U0001F600\","
                       "\"20240305101112\",\"20240306101112\"\n"
                       "\"2023/11/30\",\"費用\",\"日用品費\",\"0\",\"資産\",\"\",\"0\",\"\",\"\",\"20240306101112\"\n")
            .toUtf8());
    EXPECT_EQ(r.commaRows, 2);
    EXPECT_EQ(r.returnRows, 1);
    // The real and the text amount have no hundredths: they read as a failed
    // total does, said once.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(CsvExportCellsTest, SettlementFileAndCounts)
{
    Options o;
    o.dblQuote = true;
    const auto r = CsvExport::KakidasiTatekaeCSV(path("t.csv"), CsvExport::WholeBook(), true, o);
    EXPECT_EQ(bytes(path("t.csv")), QStringLiteral("日付\t内容\t金額\n"
                                                   "\"2023/12/31\"\t\"\u00C1A,\u0080あB\"\t\"5\"\n"
                                                   "\"2024/01/02\"\t\"x\uFFFD\"\t\"30000\"\n"
                                                   "\"2024/01/10\"\t\"say \"\"hi\"\"\"\t\"12.5\"\n"
                                                   "\"2024/01/10\"\t\"AB,C\"\t\"250000\"\n"
                                                   "\"2024/01/10\"\t\"パン \U0001F600\"\t\"1500\"\n"
                                                   "\"2023/11/30\"\t\"\"\t\"0\"\n")
                                        .toUtf8());
    EXPECT_EQ(r.commaRows, 2);
    const auto c = CsvExport::KensuuCheck(CsvExport::WholeBook());
    EXPECT_EQ(c.total, 6);
    EXPECT_EQ(c.comma, 2);
    EXPECT_EQ(c.ret, 1);

    // A search's selection with its bound values: a number and a text.
    const FindModule::Query day{QStringLiteral("SELECT * FROM VededData WHERE Hiduke = ? AND KarikataKanjo = ? "
                                               "ORDER BY Hiduke;"),
                                {QVariant::fromValue<qint64>(20240110), QVariant::fromValue<qint64>(4)}};
    const auto d = CsvExport::KensuuCheck(day);
    EXPECT_EQ(d.total, 2);
    EXPECT_EQ(d.comma, 1);
    EXPECT_EQ(d.ret, 0);
    const FindModule::Query text{QStringLiteral("SELECT * FROM VededData WHERE Naiyo = ?"),
                                 {QStringLiteral("say \"hi\"")}};
    EXPECT_EQ(CsvExport::KensuuCheck(text).total, 1);
    // A value too few is a statement that cannot run.
    EXPECT_FALSE(CsvExport::KensuuCheck({day.statement, {day.params.first()}}).ok);
}

} // namespace
