#pragma once
// A synthetic household book of twenty years, built through the program's
// own functions: the chart through the accounts module, every transaction
// through App.NyuryokuVededData (so card purchases get their outstanding
// payments by the card's rule), the card payments of all but the last month
// paid, and recurring entries due next month.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace BenchBook {

struct Shape {
    int firstYear = 2005;
    int years = 20;
    int entriesPerDay = 40;
    int assets = 10;
    int cards = 5;
    int incomeItems = 10;
    int expenseItems = 30;
};

struct Built {
    qint64 transactions = 0;
    qint64 outstandingPayments = 0;
    qint64 unpaidPayments = 0;
    qint64 recurringEntries = 0;
    double seconds = 0;
};

// Creates the data folder below root, the application database and the book
// "Kakeibo_0001", fills the book unless it already holds transactions (a
// book kept from an earlier run), and leaves it open in operationDB::VededDB.
// Deterministic for a given shape.
Built build(const QString &root, const Shape &shape = Shape());

// The book every benchmark measures: accounting months ending on the last day
// of the month and years in December; the last year is lastYear. The
// environment may make it smaller (TOMEKARI_BENCH_YEARS) and keep it in a
// folder between runs (TOMEKARI_BENCH_DIR); otherwise it lies in tempRoot.
// Prints what was built.
Built buildForBenchmark(int lastYear, const QString &tempRoot);

// The expense item with the largest total in `year` (1 when none has any).
qint64 largestExpenseItem(int year);

// Books `count` transactions of the book's usual mix, dated within
// `year`, in one database transaction. False when one of them failed.
bool insertBatch(int count, int year, quint64 seed);

// Lists a book in the application database under a name of its own (its
// place in the list its ID); stops the benchmark where it cannot.
void listBook(qint64 id, const QString &file, const QString &name);

// The whole main of a benchmark executable: an application (offscreen, with
// widgets when `widgets`), the benchmark's book, no question waiting for an
// answer, `ready` run before the benchmarks, and every window closed and the
// book closed after them.
int runBenchmarks(int argc, char **argv, int lastYear, bool widgets, const std::function<void()> &ready = {});

} // namespace BenchBook
