/*
 * Fills a household book with made-up entries, reads back one kept from an earlier run, and wraps
 * a whole benchmark run around it. runBenchmarks creates the application, then buildForBenchmark
 * settles the size and the folder, and build opens the databases and fills or rereads the book.
 * Both ways through build leave the account IDs in g_chart, from which bookOne draws its accounts,
 * so insertBatch works only once build has run in the same process. Bookings go through App and
 * the SQL helpers through operationDB::VededDB, so they reach whichever book is open at that
 * moment. A failed statement in the building of the book ends the process through qFatal.
 */
#include "BookGenerator.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <cstdio>
#include <random>

#include "core/DateModule.h"
#include "ui/kit/ModalAnswers.h"
#include "core/KanjoKamokuModule.h"
#include "platform/DateValue.h"
#include "platform/Folders.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace BenchBook {
namespace {

// Account IDs in the order the accounts were made. The positions carry meaning: assets[0] is the
// wallet, assets[1] to assets[3] supply the cash withdrawals, and the last income item takes the
// card refunds.
struct Chart {
    QVector<qint64> assets, cards, income, expense;
};
// Refilled by build and left alone when another book is opened afterwards, so later bookings there
// still use the IDs of the book built last.
Chart g_chart;

// Both bounds are included, and lo must not exceed hi. The standard leaves the distribution's
// method open, so one seed gives the same numbers only with the same standard library.
qint64 uniform(std::mt19937_64 &rng, qint64 lo, qint64 hi)
{
    return std::uniform_int_distribution<qint64>(lo, hi)(rng);
}

// An item of a skewed choice: the first items are the common ones.
qint64 pick(std::mt19937_64 &rng, const QVector<qint64> &ids)
{
    // The smaller of two even draws favours low positions: of ten items the first comes up 19
    // times in 100, the last once. The list must not be empty.
    const qint64 a = uniform(rng, 0, ids.size() - 1), b = uniform(rng, 0, ids.size() - 1);
    return ids[std::min(a, b)];
}

// One entry of an ordinary day: mostly expenses from the wallet, the bank or
// a card, some transfers, incomes and card refunds.
bool bookOne(std::mt19937_64 &rng, const DateValue &day)
{
    // Out of 1000 rolls, 880 are expenses, 60 cash withdrawals, 55 incomes and 5 card refunds.
    const qint64 roll = uniform(rng, 0, 999);
    const Chart &c = g_chart;
    if (roll < 880) {
        const qint64 amount = uniform(rng, 1, 60) * 100 + uniform(rng, 0, 99);
        // Below 55 the wallet pays, from 55 to 69 an asset picked at random (which may be the
        // wallet again), and from 70 a card.
        const qint64 how = uniform(rng, 0, 99);
        qint64 kasiKanjo = 1, kasiID = c.assets[0];
        if (how >= 70) {
            kasiKanjo = 2;
            kasiID = pick(rng, c.cards);
        } else if (how >= 55) {
            kasiID = pick(rng, c.assets);
        }
        return App.NyuryokuVededData(day, 4, pick(rng, c.expense), amount, kasiKanjo, kasiID, amount,
                                     QStringLiteral("買い物"), 0, QString(), QString());
    }
    if (roll < 940) { // cash from the bank
        const qint64 amount = uniform(rng, 1, 5) * 10000;
        // Positions 1 to 3 leave out the wallet, so the money never moves from an account to
        // itself.
        return App.NyuryokuVededData(day, 1, c.assets[0], amount, 1, c.assets[1 + uniform(rng, 0, 2)], amount,
                                     QString(), 0, QString(), QString());
    }
    if (roll < 995) { // small incomes
        const qint64 amount = uniform(rng, 1, 300) * 100;
        return App.NyuryokuVededData(day, 1, pick(rng, c.assets), amount, 3, pick(rng, c.income), amount,
                                     QStringLiteral("入金"), 0, QString(), QString());
    }
    const qint64 amount = uniform(rng, 1, 30) * 100; // refund onto a card
    return App.NyuryokuVededData(day, 2, pick(rng, c.cards), amount, 3, c.income.last(), amount, QStringLiteral("返金"),
                                 0, QString(), QString());
}

// Values are bound to the question marks in their order in the list.
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("bench book: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// 0 also stands for a query that failed or gave no row.
qint64 scalar(const QString &sql)
{
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// kariIndex and kasiIndex are positions in the Chart lists, not IDs; side() turns them into IDs. A
// kessaiBi above 28 is booked on the last day of the month. doniti is only stored in Teiki and
// does not move the dates booked here.
struct Recurring {
    qint64 kessaiBi, doniti, kariKanjo, kariIndex, kasiKanjo, kasiIndex, amount;
    const char *naiyo;
};

// The counts of a book that is ready.
Built counts(const QElapsedTimer &timer);

} // namespace

Built build(const QString &root, const Shape &shape)
{
    QElapsedTimer timer;
    timer.start();
    // Set before the folder is asked for and the databases are opened, so that they lie below
    // root.
    Platform::setFolderRoot(root);
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    operationDB::OpenAppDB(); // with the default holiday rules
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!operationDB::OpenKakeiboDB(App.UserName))
        qFatal("bench book: cannot open the book");

    QSqlDatabase &db = operationDB::VededDB;
    Chart &c = g_chart;
    // Emptied first, so that a second build in one process does not append to the IDs of the
    // former book.
    c = Chart();
    // The shape has no effect on this path: a kept book stays the size it was made, even when
    // another number of years is asked for now.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM VededData")) > 0) {
        // A book kept from an earlier run: its chart in the order it was made.
        auto ids = [](const QString &sql) {
            QVector<qint64> v;
            QSqlQuery q(operationDB::VededDB);
            q.exec(sql);
            while (q.next())
                v.append(q.value(0).toLongLong());
            return v;
        };
        c.assets = ids(QStringLiteral("SELECT SisanID FROM Sisan ORDER BY SisanID"));
        c.cards = ids(QStringLiteral("SELECT HusaiID FROM Husai ORDER BY HusaiID"));
        c.income = ids(QStringLiteral("SELECT SyuekiID FROM Syueki ORDER BY SyuekiID"));
        c.expense = ids(QStringLiteral("SELECT HiyoID FROM Hiyo ORDER BY HiyoID"));
        return counts(timer);
    }
    // The whole fill is one transaction, so a run stopped halfway leaves no transactions behind
    // that the next run would take for a finished book.
    db.transaction();

    KanjoKamokuModule::TuikaTuka(QStringLiteral("円"), false);
    // The wallet has to be made first, because bookOne takes assets[0] for it.
    c.assets.append(
        KanjoKamokuModule::TuikaSisanKamoku(QStringLiteral("財布"), 0, 1, 30000, QStringLiteral("00000000")));
    for (int i = 1; i < shape.assets; ++i)
        c.assets.append(KanjoKamokuModule::TuikaSisanKamoku(QStringLiteral("口座%1").arg(i), 0, 1, 500000 * i,
                                                            QStringLiteral("00000000")));
    // Closing day, its rule, payment day (+100 next-but-one), its rule.
    const qint64 rules[][4] = {{15, 0, 10, 2}, {32, 0, 127, 2}, {5, 1, 27, 2}, {20, 0, 110, 1}, {10, 2, 4, 2}};
    for (int i = 0; i < shape.cards; ++i) {
        // The fourth card (i = 3) gets the rule {20, 0, 110, 1} and assets[1]; the sixth would
        // start again with the first rule.
        const qint64 *r = rules[i % 5];
        c.cards.append(KanjoKamokuModule::TuikaHusaiKamoku(QStringLiteral("カード%1").arg(i + 1), 0, 1, -20000 * i,
                                                           QStringLiteral("00000000"), c.assets[1 + i % 3], r[0], r[1],
                                                           r[2], r[3]));
    }
    for (int i = 0; i < shape.incomeItems; ++i)
        c.income.append(KanjoKamokuModule::TuikaSyuekiKamoku(QStringLiteral("収入%1").arg(i + 1), 0));
    for (int i = 0; i < shape.expenseItems; ++i)
        c.expense.append(KanjoKamokuModule::TuikaHiyoKamoku(QStringLiteral("費目%1").arg(i + 1), 0, 30000));

    // The positions used here set the smallest shape that works: five assets, three cards, one
    // income item and thirteen expense items.
    const Recurring recurring[] = {
        {25, 1, 1, 1, 3, 0, 320000, "給料"},   {27, 0, 4, 10, 1, 1, 85000, "家賃"},   {32, 2, 4, 1, 1, 1, 9000, "電気"},
        {10, 0, 4, 3, 2, 0, 6800, "携帯電話"}, {5, 2, 4, 12, 2, 1, 1980, "動画配信"}, {1, 1, 1, 4, 1, 1, 20000, "積立"},
        {15, 0, 4, 5, 1, 2, 12000, "保険料"},  {20, 0, 4, 6, 2, 2, 4500, "新聞"},
    };
    // The ID for a kind of account and a position: side(2, 0) is the first card. Any kind other
    // than 1, 2 or 3 is looked up among the expenses.
    auto side = [&](qint64 kanjo, qint64 index) {
        switch (kanjo) {
        case 1:
            return c.assets[index];
        case 2:
            return c.cards[index];
        case 3:
            return c.income[index];
        default:
            return c.expense[index];
        }
    };

    // One generator serves all the days, so one draw more or less changes every random entry after
    // it.
    std::mt19937_64 rng(20240101);
    const int lastYear = shape.firstYear + shape.years - 1;
    DateValue day(shape.firstYear, 1, 1);
    const DateValue end(lastYear, 12, 31);
    while (day.DayNumber() <= end.DayNumber()) {
        // With 40 entries a day this gives 35 to 45.
        const qint64 n = uniform(rng, shape.entriesPerDay - 5, shape.entriesPerDay + 5);
        for (qint64 i = 0; i < n; ++i)
            bookOne(rng, day);
        // The recurring entries, booked as the recurring posting does.
        for (const Recurring &r : recurring) {
            // A kessaiBi of 32 becomes 29 in February 2024 and 30 in April, so each entry is
            // booked exactly once a month.
            const qint64 dom = r.kessaiBi > 28 ? day.DaysInMonth() : r.kessaiBi;
            if (day.Day() != dom)
                continue;
            const QString note = QStringLiteral("定期処理（%1年%2月分）   ")
                                     .arg(day.Year())
                                     .arg(TomekariApp::zeroSet(quint64(day.Month())));
            App.NyuryokuVededData(day, r.kariKanjo, side(r.kariKanjo, r.kariIndex), r.amount, r.kasiKanjo,
                                  side(r.kasiKanjo, r.kasiIndex), r.amount, QString::fromUtf8(r.naiyo), 0, note,
                                  QStringLiteral("毎月の記帳（%1010900000）").arg(day.Year() * 100 + day.Month()));
        }
        day.addDays(1);
    }
    // The next month due is January after the last year, 202501 for a book ending in 2024, because
    // the loop above has booked everything before it.
    for (const Recurring &r : recurring)
        exec(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)"),
             {r.kessaiBi, r.doniti, r.kariKanjo, side(r.kariKanjo, r.kariIndex), r.amount, r.kasiKanjo,
              side(r.kasiKanjo, r.kasiIndex), r.amount, QString::fromUtf8(r.naiyo), (lastYear + 1) * 100 + 1});

    // Card payments paid up to the last month, as the payments window books
    // them: one repayment per card, date and paying account.
    const qint64 cutoff = qint64(lastYear) * 10000 + 1201;
    {
        // The cutoff is a date as a number, 20241201 for 2024, and is itself left out: payments
        // dated up to the end of November are paid, and later ones stay open.
        QSqlQuery groups(db);
        groups.prepare(QStringLiteral("SELECT HensaiHusaiID, SiharaiHiduke, SiharaiSisanID, SUM(SiharaiKingaku) "
                                      "FROM SiharaiMisai WHERE SiharaiSumi = 0 AND SiharaiHiduke < ? "
                                      "GROUP BY HensaiHusaiID, SiharaiHiduke, SiharaiSisanID"));
        groups.addBindValue(cutoff);
        if (!groups.exec())
            qFatal("bench book: %s", qPrintable(groups.lastError().text()));
        struct Payment {
            qint64 card, date, sisan, amount;
        };
        QVector<Payment> payments;
        while (groups.next())
            payments.append({groups.value(0).toLongLong(), groups.value(1).toLongLong(), groups.value(2).toLongLong(),
                             groups.value(3).toLongLong()});
        // The groups are copied out and the query finished before anything is booked, so no read
        // is open on the connection while the bookings write.
        groups.finish();
        // The date is taken apart by division: 20240927 gives 2024, 9 and 27.
        for (const Payment &p : payments)
            App.NyuryokuVededData(DateValue(p.date / 10000, p.date / 100 % 100, p.date % 100), 2, p.card, p.amount, 1,
                                  p.sisan, p.amount, QString(), 0, QString(), QStringLiteral("支払実行"));
        // The condition has to stay the same as in the query above, or payments would be marked
        // paid without a repayment, or repaid and left open.
        exec(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE SiharaiSumi = 0 AND SiharaiHiduke < ?"),
             {cutoff});
    }
    if (!db.commit())
        qFatal("bench book: commit failed: %s", qPrintable(db.lastError().text()));
    return counts(timer);
}

namespace {

Built counts(const QElapsedTimer &timer)
{
    Built b;
    b.transactions = scalar(QStringLiteral("SELECT COUNT(*) FROM VededData"));
    // Counts every row, the paid ones too; unpaidPayments is the part still open.
    b.outstandingPayments = scalar(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai"));
    b.unpaidPayments = scalar(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiSumi <> 1"));
    b.recurringEntries = scalar(QStringLiteral("SELECT COUNT(*) FROM Teiki"));
    // For a kept book this is the time taken to open it and read its chart, not to fill it.
    b.seconds = timer.elapsed() / 1000.0;
    return b;
}

} // namespace

bool insertBatch(int count, int year, quint64 seed)
{
    std::mt19937_64 rng(seed);
    QSqlDatabase &db = operationDB::VededDB;
    // SQLite does not nest transactions, so this returns false when one is already open on the
    // connection.
    if (!db.transaction())
        return false;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // The month moves on with each entry and the day after every twelve: entry 0 is 1 January,
        // 11 is 1 December, 12 is 2 January. Days stop at 28 to suit every month, and the dates
        // repeat after 336 entries.
        const DateValue day(year, 1 + i % 12, 1 + (i / 12) % 28);
        // bookOne stands first so that it still runs after a failure; the entries that succeeded
        // are committed even when the result is false.
        ok = bookOne(rng, day) && ok;
    }
    return db.commit() && ok;
}

qint64 largestExpenseItem(int year)
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(
        QStringLiteral("SELECT KarikataKamokuID FROM VededData WHERE KarikataKanjo = 4 AND Hiduke BETWEEN ? AND ? "
                       "GROUP BY KarikataKamokuID ORDER BY SUM(KarikataKingaku) DESC LIMIT 1"));
    // Dates are compared as numbers, 20240101 to 20241231 for 2024.
    q.addBindValue(year * 10000 + 101);
    q.addBindValue(year * 10000 + 1231);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 1;
}

Built buildForBenchmark(int lastYear, const QString &tempRoot)
{
    DateModule::initDates();
    App.SimeBi = 0;
    App.SimeDoniti = 0;
    App.SimeTuki = 12;
    Shape shape;
    // Unset, not a number, zero or negative keeps the default of the shape.
    if (const int years = qEnvironmentVariableIntValue("TOMEKARI_BENCH_YEARS"); years > 0)
        shape.years = years;
    // Five years ending in 2024 start in 2020.
    shape.firstYear = lastYear - shape.years + 1;
    const QString root =
        qEnvironmentVariableIsSet("TOMEKARI_BENCH_DIR") ? qEnvironmentVariable("TOMEKARI_BENCH_DIR") : tempRoot;
    const Built b = build(root, shape);
    std::printf("synthetic book: %lld transactions, %lld outstanding payments (%lld unpaid), %lld recurring "
                "entries, built in %.1f s\n",
                static_cast<long long>(b.transactions), static_cast<long long>(b.outstandingPayments),
                static_cast<long long>(b.unpaidPayments), static_cast<long long>(b.recurringEntries), b.seconds);
    std::fflush(stdout);
    return b;
}

// Opens and closes the application database itself, so a caller cannot count on it being open
// afterwards.
void listBook(qint64 id, const QString &file, const QString &name)
{
    operationDB::OpenAppDB();
    QSqlQuery q(operationDB::AppDB);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, "
                             "KakeiboJunban, KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                             "VALUES (?, ?, ?, ?, '20240101090000', 0, '')"));
    for (const QVariant &v : {QVariant(id), QVariant(file), QVariant(name), QVariant(id)})
        q.addBindValue(v);
    if (!q.exec())
        qFatal("bench: cannot list %s", qPrintable(file));
    operationDB::CloseAppDB();
}

int runBenchmarks(int argc, char **argv, int lastYear, bool widgets, const std::function<void()> &ready)
{
    std::unique_ptr<QCoreApplication> app;
    if (widgets) {
        // Qt reads the platform when the application object is made, so this must come before it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    // Declared after the application and so destroyed before it, but only once the book in it has
    // been closed below.
    QTemporaryDir dir;
    if (widgets)
        Kit::Script::begin(); // no question may wait for an answer
    buildForBenchmark(lastYear, dir.path());
    if (ready)
        ready();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows are closed while the book is still open.
    if (widgets)
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    operationDB::CloseKakeiboDB();
    return 0;
}

} // namespace BenchBook
