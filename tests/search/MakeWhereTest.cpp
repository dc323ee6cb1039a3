// The condition builder: fragments, their bound values and the summary lines.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "core/FindMakeWhere.h"
#include "storage/FindModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"

namespace FM = FindModule;

namespace {

// Checks how MakeWhere turns the search settings held in FindModule's globals into three results:
// SQL condition text, the list of values to bind, and the summary shown to the user. A test sets
// flags and values, calls MakeWhere, then reads StrWhere, WhereParams and StrJoken, or runs the
// condition on a small book to count hits. Because the settings outlive a call, they are reset
// before and after each test and between table cases. Values must stand in the same order as the
// question marks in the text.
const QString CR = QString(QChar(13));

class MakeWhereTest : public BookTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: rows 12 and 15 must already exist, since an UPDATE
        // that matches no row changes nothing and reports no error.
        BookTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        FM::ResetFindProperties();
        execBook(QStringLiteral("UPDATE Hiyo SET Kamoku = '光熱費' WHERE HiyoID = 12"));
        execBook(QStringLiteral("UPDATE Hiyo SET Kamoku = '食費' WHERE HiyoID = 15"));
        // OR REPLACE makes this work whether or not the book already has an item 31.
        execBook(QStringLiteral("INSERT OR REPLACE INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES "
                                "(31, '交通費', 0, 0, 31, 0)"));
    }
    void TearDown() override
    {
        // The search settings are globals, so anything left set here would reach the next test
        // that runs in the same process.
        FM::ResetFindProperties();
        BookTest::TearDown();
    }

    // Builds the 64-bit variant that the expected value lists use for classes, items, amounts and
    // dates.
    static QVariant n(qint64 v) { return QVariant::fromValue<qint64>(v); }

    // Number of hits of the last condition run on the book.
    static qint64 count()
    {
        // Appends StrWhere directly after WHERE, so the last MakeWhere must have produced a
        // condition; with an empty one the statement would not prepare. Values are bound by
        // position, in list order. A result of -1 means that no row came back, which keeps a
        // failed query apart from a genuine count of 0.
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE ") + FM::StrWhere));
        for (const QVariant &v : FM::WhereParams)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    static void entry(qint64 id, qint64 date, qint64 kk, qint64 kid, qint64 sk, qint64 sid, qint64 amount,
                      const QString &naiyo, const QString &memo2 = QString())
    {
        // The one amount is bound twice, as debit and as credit, so both sides of the entry
        // balance. Memo1 is fixed to an empty string, which is why eleven columns take only ten
        // values.
        execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, Memo1, "
                                "Memo2) VALUES (?,?,?,?,?,?,?,?,?,'',?)"),
                 {id, date, kk, kid, amount, sk, sid, amount, naiyo, operationDB::TextParam(memo2)});
    }
};

TEST_F(MakeWhereTest, ExampleRequestGivesFragmentsValuesAndSummaryInOrder)
{
    // Only the description flag is set, not the exact-match one, so the equality expected below
    // relies on the reset leaving exact matching on.
    FM::BoolFindContent = true;
    FM::strFindContent = QStringLiteral("電気代");
    FM::BoolFindKasiKariRyouhou = true;
    FM::intFindKasiKariPLKanjo = 4;
    FM::intFindKasiKariPLKamoku = 12;
    FM::BoolFindKikanKaisi = true;
    FM::strFindKikanKaisi = QStringLiteral("20210401");
    FM::BoolFindKikanSyuryo = true;
    FM::strFindKikanSyuryo = QStringLiteral("20210430");
    FM::MakeWhere(true);

    EXPECT_EQ(FM::StrWhere, QStringLiteral(" Naiyo = ?  AND  ((KarikataKanjo = ? AND KarikataKamokuID = ?) OR "
                                           "(KasikataKanjo = ? AND KasikataKamokuID = ?))  AND  Hiduke >= ?  AND  "
                                           "Hiduke <= ? "));
    // Class 4 and item 12 appear twice because the item may stand on either side of the entry, and
    // each side has its own pair of placeholders. The dates are set as text but bound as the
    // numbers 20210401 and 20210430.
    const QVariantList want{QStringLiteral("電気代"), n(4), n(12), n(4), n(12), n(20210401), n(20210430)};
    EXPECT_EQ(FM::WhereParams, want);
    // Variants holding numbers compare by value, so the list comparison would also pass with a
    // plain int; the stored type needs its own check.
    EXPECT_EQ(FM::WhereParams[1].typeId(), QMetaType::LongLong);
    EXPECT_EQ(FM::StrJoken, QStringLiteral("内容（完全）：電気代") + CR + QStringLiteral("費目：光熱費") + CR +
                                QStringLiteral("期間：2021年4月1日から2021年4月30日まで") + CR);
}

TEST_F(MakeWhereTest, SummaryLinesAndPrecedenceTable)
{
    // One row of the table: set fills the globals after a reset, withSummary is handed to
    // MakeWhere, and the last three fields are the exact results expected.
    struct Case {
        const char *name;
        std::function<void()> set;
        bool withSummary;
        QString where;
        QVariantList params;
        QString joken;
    };
    // The class numbers are written into the text here, so this condition brings no values to
    // bind.
    const QString allSyusi =
        QStringLiteral(" (KarikataKanjo = 4 OR KasikataKanjo = 3 OR KarikataKanjo = 3 OR KasikataKanjo = 4) ");
    const QList<Case> cases{
        {"after reset nothing", [] {}, true, {}, {}, {}},
        {"remark batch description in that order",
         [] {
             // The settings are made in a different order from the expected fragments, so the
             // order comes from MakeWhere. The % in the description stays a wildcard, giving
             // %a%b%, and only the Memo2 fragment carries an ESCAPE clause. The Memo2 summary line
             // is the separate label, not the searched text.
             FM::BoolFindContent = true;
             FM::BoolNaiyoAllSame = false;
             FM::strFindContent = QStringLiteral("a%b");
             FM::BoolFindMemo1 = true;
             FM::strFindMemo1 = QStringLiteral("m1");
             FM::BoolFindMemo2 = true;
             FM::strFindMemo2 = QStringLiteral("20240101");
             FM::strFindJokenMemo2 = QStringLiteral("毎月の記帳");
         },
         true,
         QStringLiteral(" Memo1 LIKE ?  AND  Memo2 LIKE ? ESCAPE '\\'  AND  Naiyo LIKE ? "),
         {QStringLiteral("%m1%"), QStringLiteral("%20240101%"), QStringLiteral("%a%b%")},
         QStringLiteral("備考：m1") + CR + QStringLiteral("毎月の記帳") + CR + QStringLiteral("内容（部分）：a%b") +
             CR},
        {"import stamp with a file name matched literally",
         [] {
             // In Memo2 the characters _ and % are escaped, so a_b%c becomes a\_b\%c and matches
             // only that file name, while the outer % signs still allow text around it.
             FM::BoolFindMemo2 = true;
             FM::strFindMemo2 = QStringLiteral("CSV読込20240101a_b%c.csv");
             FM::strFindJokenMemo2 = QStringLiteral("CSV読み込み");
         },
         true,
         QStringLiteral(" Memo2 LIKE ? ESCAPE '\\' "),
         {QStringLiteral("%CSV読込20240101a\\_b\\%c.csv%")},
         QStringLiteral("CSV読み込み") + CR},
        {"empty exact description with income mark",
         [] {
             // The search text stays empty after the reset. IFNULL lets the exact match find a
             // NULL description as well as an empty one. The income condition needs one side
             // outside classes 1, 2 and 4: debit 1 with credit 3 passes, debit 4 with credit 1
             // does not.
             FM::BoolFindContent = true;
             FM::BoolOnlySyunyu = true;
         },
         true,
         QStringLiteral(
             " IFNULL(Naiyo, '') = ?  AND  ((KarikataKanjo <> 1 AND KarikataKanjo <> 2 AND KarikataKanjo <> 4) OR "
             "(KasikataKanjo <> 1 AND KasikataKanjo <> 2 AND KasikataKanjo <> 4)) "),
         {QString("")},
         QStringLiteral("内容：（空白）（収入）") + CR},
        {"all income and expenses hides the item",
         [] {
             // The first flag wins over the two others: item 12 appears neither in the condition
             // nor in the values or the summary.
             FM::BoolOnlyAndAllSyusi = true;
             FM::BoolOnlyAndAllSisanIdou = true;
             FM::BoolFindKasiKariRyouhou = true;
             FM::intFindKasiKariPLKanjo = 4;
             FM::intFindKasiKariPLKamoku = 12;
         },
         true,
         allSyusi,
         {},
         QStringLiteral("費目：全ての収入及び支出") + CR},
        {"either side class 4 without item",
         [] {
             // Item 0 stands for the whole class, so the item comparison drops out and one value
             // per side remains.
             FM::BoolFindKasiKariRyouhou = true;
             FM::intFindKasiKariPLKanjo = 4;
             FM::intFindKasiKariPLKamoku = 0;
         },
         true,
         QStringLiteral(" (KarikataKanjo = ? OR KasikataKanjo = ?) "),
         {n(4), n(4)},
         QStringLiteral("費目：全支出") + CR},
        {"every account is a line only",
         [] {
             // Class 0 with item 0 restricts nothing, so the condition stays empty although a
             // summary line is still written.
             FM::BoolFindKasiKariRyouhou = true;
             FM::intFindKasiKariBSKanjo = 0;
             FM::intFindKasiKariBSKamoku = 0;
         },
         true,
         {},
         {},
         QStringLiteral("口座：全口座") + CR},
        {"debit list names without trailing separator",
         [] {
             // The listed items show up in the summary only; the condition compares just the
             // class. The commas at both ends of the list must not produce empty names or a
             // trailing separator.
             FM::intFindKariKanjo = 4;
             FM::strFindKariKoredake = QStringLiteral(",12,15,31,");
         },
         true,
         QStringLiteral(" KarikataKanjo = ? "),
         {n(4)},
         QStringLiteral("費目：光熱費、食費、交通費") + CR},
        {"debit item",
         [] {
             FM::intFindKariKanjo = 4;
             FM::intFindKariKamoku = 12;
         },
         true,
         QStringLiteral(" KarikataKanjo = ? AND KarikataKamokuID = ? "),
         {n(4), n(12)},
         QStringLiteral("費目：光熱費（支出）") + CR},
        {"equality beats the bounds",
         [] {
             // With an exact amount set, the lower bound of 5 disappears from the condition, the
             // values and the summary alike.
             FM::BoolFIndGakuAllSame = true;
             FM::intFindGaku = 1200;
             FM::BoolFindGakuKagen = true;
             FM::intFindKagenGaku = 5;
         },
         true,
         QStringLiteral(" KarikataKingaku = ? "),
         {n(1200)},
         QStringLiteral("金額：1,200円") + CR},
        {"a zero amount is said as 0",
         [] {
             // The flag decides whether the amount counts, not the value, so 0 is a real search
             // amount and must not be taken for unset.
             FM::BoolFIndGakuAllSame = true;
             FM::intFindGaku = 0;
         },
         true,
         QStringLiteral(" KarikataKingaku = ? "),
         {n(0)},
         QStringLiteral("金額：0円") + CR},
        {"a zero lower bound is said as 0",
         [] {
             FM::BoolFindGakuKagen = true;
             FM::intFindKagenGaku = 0;
         },
         true,
         QStringLiteral(" KarikataKingaku >= ? "),
         {n(0)},
         QStringLiteral("金額：0円 以上 ") + CR},
        {"both bounds",
         [] {
             FM::BoolFindGakuKagen = true;
             FM::intFindKagenGaku = 1000;
             FM::BoolFindGakuJogen = true;
             FM::intFindJogenGaku = 5000;
         },
         true,
         QStringLiteral(" KarikataKingaku >= ?  AND  KarikataKingaku <= ? "),
         {n(1000), n(5000)},
         QStringLiteral("金額：1,000円 以上 5,000円 以下 ") + CR},
        {"single day with summary",
         [] {
             // The single day replaces the period start in both condition and summary. Its line is
             // the only one in the table without a closing CR.
             FM::BoolFindKikanHiduke = true;
             FM::strFindKikanHiduke = QStringLiteral("20240305");
             FM::BoolFindKikanKaisi = true;
             FM::strFindKikanKaisi = QStringLiteral("20240101");
         },
         true,
         QStringLiteral(" Hiduke = ? "),
         {n(20240305)},
         QStringLiteral("日付：2024.3.5")},
        {"single day in a count shows the period",
         [] {
             // Same settings as the case before, but without the summary argument: the condition
             // still uses the single day, while the summary text describes the period start
             // instead.
             FM::BoolFindKikanHiduke = true;
             FM::strFindKikanHiduke = QStringLiteral("20240305");
             FM::BoolFindKikanKaisi = true;
             FM::strFindKikanKaisi = QStringLiteral("20240101");
         },
         false,
         QStringLiteral(" Hiduke = ? "),
         {n(20240305)},
         QStringLiteral("期間：2024年1月1日から") + CR},
        {"end only",
         [] {
             FM::BoolFindKikanSyuryo = true;
             FM::strFindKikanSyuryo = QStringLiteral("20241231");
         },
         true,
         QStringLiteral(" Hiduke <= ? "),
         {n(20241231)},
         QStringLiteral("期間：2024年12月31日まで") + CR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, flags from the previous case would add their fragments to this one.
        FM::ResetFindProperties();
        c.set();
        FM::MakeWhere(c.withSummary);
        EXPECT_EQ(FM::StrWhere, c.where);
        EXPECT_EQ(FM::WhereParams, c.params);
        EXPECT_EQ(FM::StrJoken, c.joken);
    }
}

TEST_F(MakeWhereTest, UserTextReachesTheBookOnlyAsBoundValue)
{
    // The first entry alone contains the first three words tried below; the third has an empty
    // description for the checks at the end.
    entry(1, 20240101, 4, 12, 1, 1, 100, QStringLiteral("O'Brien -- 50%off"));
    entry(2, 20240102, 4, 12, 1, 1, 100, QStringLiteral("plain"));
    entry(3, 20240103, 4, 12, 1, 1, 100, QStringLiteral(""));
    for (const QString &word : {QStringLiteral("O'Brien"), QStringLiteral("--"), QStringLiteral("50%o"),
                                QStringLiteral("'; DROP TABLE VededData; --")}) {
        FM::ResetFindProperties();
        FM::BoolFindContent = true;
        FM::BoolNaiyoAllSame = false;
        FM::strFindContent = word;
        FM::MakeWhere(true);
        EXPECT_FALSE(FM::StrWhere.contains(word));
        // Only the DROP TABLE text both starts with a quote and is longer than ten characters, so
        // it expects 0 hits; the other words expect exactly entry 1.
        EXPECT_EQ(count(), word.startsWith(QLatin1Char('\'')) && word.size() > 10 ? 0 : 1) << word.toStdString();
    }
    // "%" keeps its wildcard meaning; an exact empty description finds the empty one.
    FM::strFindContent = QStringLiteral("%");
    // The description flag and partial matching are still set from the last pass of the loop, so
    // the pattern becomes %%% and matches even the empty description.
    FM::MakeWhere(true);
    EXPECT_EQ(count(), 3);
    FM::BoolNaiyoAllSame = true;
    FM::strFindContent.clear();
    FM::MakeWhere(true);
    EXPECT_EQ(count(), 1);
    // All three rows still being there shows that the DROP TABLE text was compared as data and not
    // executed.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toInt(), 3);
}

TEST_F(MakeWhereTest, BatchWithoutLabelNamesTheMomentOfTheSearch)
{
    FM::BoolFindMemo2 = true;
    FM::strFindMemo2 = QStringLiteral("20240101");
    FM::MakeWhere(true);
    // No label was set for the Memo2 search, so MakeWhere supplies its own line. Only the fixed
    // ending is compared, leaving the text before it open.
    EXPECT_TRUE(FM::StrJoken.endsWith(QStringLiteral(" 検索実行分") + CR)) << FM::StrJoken.toStdString();
}

} // namespace
