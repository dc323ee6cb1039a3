// The transactions and expense-settlement writers: exact bytes, the options,
// the count pass, failures, and the round trip through the household read.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "core/DateModule.h"
#include "io/csv/CsvExport.h"
#include "io/csv/CsvImport.h"
#include "io/csv/CsvText.h"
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

} // namespace
