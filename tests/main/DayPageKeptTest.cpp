// A day whose rows cannot be read (a damaged page of the book, a table gone)
// is no empty day: a move there leaves the page on the day it showed, its
// rows, balances, date and diary as they were, while the box is up and after
// it; with no page of the book shown yet, the page says in place of its rows
// that the day could not be read.
#include <QAction>
#include <QLabel>
#include <functional>

#include "MainWindowFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"

namespace {

// Everything the day page shows: its date, the lists (the day's rows, the
// transfers and the balances) and the diary with whether it can be written.
QString pageShot(const MainWindow &w)
{
    QStringList parts{DateModule::Get8KetaFromDate(DateModule::NowPagedate),
                      w.DateFieldNen->text(),
                      w.DateFieldTuki->text(),
                      w.DateFieldNiti->text(),
                      w.DateFieldYoubi->text(),
                      w.CenterBtn->text()};
    for (const Kit::ListBox *lb : {w.BrauzListBox, w.BrauzHyojiListBox, w.IdouListBox, w.ZanListBox}) {
        QStringList rows;
        for (int r = 0; r < lb->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < lb->ColumnCount(); ++c)
                cells << lb->Cell(r, c);
            rows << cells.join(u',');
        }
        parts << rows.join(u';');
    }
    parts << w.NikkiField->toPlainText() << (w.NikkiField->isReadOnly() ? "locked" : "open");
    return parts.join(u'|');
}

const QLabel *unreadNote(const MainWindow &w)
{
    return w.findChild<QLabel *>(QStringLiteral("UnreadDayNote"));
}

bool noteShown(const MainWindow &w)
{
    const QLabel *note = unreadNote(w);
    return note && !note->isHidden();
}

// Records the boxes as the recording service does, with the page as it
// stands while each box is up.
class PageUnderTheBox : public Platform::MessageService {
public:
    explicit PageUnderTheBox(QStringList *shots) : shots_(shots) {}
    void okBox(const Platform::MessageRecord &m) override
    {
        if (const MainWindow *w = MainWindow::current())
            *shots_ << pageShot(*w);
        Platform::recordedMessages() << m;
    }

private:
    QStringList *shots_;
};

struct Damage {
    const char *name;
    // Puts the day's entries (2024-05-15) in place; damage() then makes the
    // day unreadable.
    std::function<void()> fill;
    std::function<void()> damage;
    // The words of the one box, and what its explanation begins with.
    QString words;
    QString named;
    // Whether 2024-05-14 (no entries) still reads with its balances.
    bool otherDayReads;
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

class DayPageKeptTest : public MainWindowTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DayPageKeptTest, AMoveToADayThatCannotBeReadKeepsThePageItShowed)
{
    const Damage &d = GetParam();
    d.fill();
    // The page the user is on: two entries, a transfer and a diary.
    addEntry(QStringLiteral("20240516"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    addEntry(QStringLiteral("20240516"), 3, 1, 5000, 1, 2, QStringLiteral("お礼"));
    addEntry(QStringLiteral("20240516"), 1, 1, 3000, 1, 2, QStringLiteral("引き出し"));
    execBook(QStringLiteral("INSERT OR REPLACE INTO Diary (Hiduke, Nikki) VALUES (20240516, '曇り')"));
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 16));
    QCoreApplication::processEvents();
    const QString before = pageShot(w);
    ASSERT_EQ(w.BrauzListBox->ListCount(), 3) << before.toStdString();
    ASSERT_EQ(w.IdouListBox->ListCount(), 1);
    ASSERT_GT(w.ZanListBox->ListCount(), 0);
    ASSERT_EQ(w.NikkiField->toPlainText(), QStringLiteral("曇り"));
    Platform::recordedMessages().clear();
    d.damage();
    Platform::recordedMessages().clear();

    struct Move {
        const char *name;
        std::function<void()> run;
    };
    const Move moves[] = {
        {"前日", [&] { w._MPrev_Action(); }},
        {"a date label's menu",
         [&] {
             QAction day(QStringLiteral("15日"));
             day.setData(DateValue(2024, 5, 15).TotalSeconds());
             w.DateField_ContextualMenuAction(&day);
         }},
        // As the calendar, the search results, the reports, the payments
        // window and the per-item list move the page.
        {"another window's move",
         [&] {
             DateModule::NowPagedate = DateValue(2024, 5, 15);
             w.LoadDayFile();
             w.OpenBrauz();
         }},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        QStringList underTheBox;
        Platform::setMessageService(std::make_unique<PageUnderTheBox>(&underTheBox));
        m.run();
        QCoreApplication::processEvents();
        Platform::setMessageService(nullptr);
        ASSERT_EQ(shownMessages(), QStringList{d.words});
        EXPECT_TRUE(Platform::recordedMessages().first().explanation.startsWith(d.named))
            << Platform::recordedMessages().first().explanation.toStdString();
        Platform::recordedMessages().clear();
        ASSERT_EQ(underTheBox.size(), 1);
        EXPECT_EQ(underTheBox.first(), before);
        EXPECT_EQ(pageShot(w), before);
        EXPECT_FALSE(noteShown(w));
    }

    // The page goes on from the day it kept: a diary typed there is its own.
    w.NikkiField->setPlainText(QStringLiteral("曇りのち雨"));
    if (d.otherDayReads) {
        QAction day(QStringLiteral("14日"));
        day.setData(DateValue(2024, 5, 14).TotalSeconds());
        w.DateField_ContextualMenuAction(&day);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("14"));
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240516")).toString(),
                  QStringLiteral("曇りのち雨"));
    }
}

// With no page of the book shown yet (the login), the day that cannot be
// read says so where its rows would be; its diary is not offered for
// writing. A day read after it takes the words away.
TEST_P(DayPageKeptTest, ADayThatCannotBeReadWithNoPageBeforeSaysSoInPlace)
{
    const Damage &d = GetParam();
    d.fill();
    MainWindow &w = openMain();
    QCoreApplication::processEvents();
    d.damage();
    Platform::recordedMessages().clear();
    w.forgetShownPage();
    DateModule::NowPagedate = DateValue(2024, 5, 15);
    EXPECT_FALSE(w.LoadDayFile());
    w.OpenBrauz();
    QCoreApplication::processEvents();
    ASSERT_EQ(shownMessages(), QStringList{d.words});
    Platform::recordedMessages().clear();
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("15"));
    EXPECT_EQ(w.BrauzListBox->ListCount(), 0);
    EXPECT_EQ(w.IdouListBox->ListCount(), 0);
    ASSERT_TRUE(noteShown(w));
    EXPECT_EQ(unreadNote(w)->text(), QStringLiteral("この日の記帳を読み込めませんでした。"));
    EXPECT_TRUE(w.NikkiField->isReadOnly());
    if (d.otherDayReads) {
        showPage(w, DateValue(2024, 5, 14));
        QCoreApplication::processEvents();
        EXPECT_FALSE(noteShown(w));
        EXPECT_FALSE(w.NikkiField->isReadOnly());
        EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("14"));
    }
}

// The book fixture's helpers, for the damages' set-ups.
struct Book : MainWindowTest {
    using MainWindowTest::addEntry;
    using MainWindowTest::bulkEntries;
    using MainWindowTest::execBook;
};

// Each new row of the class used once on 2024-05-15, then the middle page
// of its table damaged.
void chartFill(qint64 kanjo)
{
    ASSERT_TRUE(DamagedChart::AddMany(kanjo, 600, 101));
    for (qint64 id = 101; id <= 700; ++id)
        if (kanjo == 4)
            Book::addEntry(QStringLiteral("20240515"), 4, id, 100, 1, 1, QStringLiteral("x"));
        else
            Book::addEntry(QStringLiteral("20240515"), 4, 1, 100, 1, id, QStringLiteral("x"));
}

void damage(const QString &table, qint64 kanjo = 0)
{
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, table));
    if (kanjo)
        ASSERT_FALSE(DamagedChart::Unreadable(kanjo, 101, 700).isEmpty());
}

const QString kReadWords = HanyoMessageModule::ReadBrokeOffMessage();

INSTANTIATE_TEST_SUITE_P(
    Damages, DayPageKeptTest,
    ::testing::Values(
        Damage{"entries",
               [] {
                   Book::bulkEntries(400, 20240515, 4, 1, 1, 1, 100, QString(100, u'x'));
                   Book::bulkEntries(10, 20240515, 1, 1, 1, 2, 100, QString(100, u'y'));
               },
               [] {
                   damage(QStringLiteral("VededData"));
                   ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
               },
               kReadWords, QStringLiteral("読み込めなかったもの：家計データ"), true},
        Damage{"an item", [] { chartFill(4); }, [] { damage(QStringLiteral("Hiyo"), 4); }, kReadWords,
               QStringLiteral("データのファイルが壊れています"), true},
        Damage{"an account", [] { chartFill(1); }, [] { damage(QStringLiteral("Sisan"), 1); }, kReadWords,
               QStringLiteral("データのファイルが壊れています"), false},
        Damage{"the diary",
               [] {
                   // One diary a page, the day's in the middle.
                   Book::execBook(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT -2 UNION ALL SELECT i + 1 FROM n WHERE i < 2) "
                       "INSERT INTO Diary (Hiduke, Nikki) SELECT 20240515 + i, printf('%.3000c', 'x') FROM n"));
               },
               [] {
                   damage(QStringLiteral("Diary"));
                   ASSERT_TRUE(App.GetDiary(DateValue(2024, 5, 15)).failed());
               },
               kReadWords, QStringLiteral("読み込めなかったもの：日記"), true},
        Damage{"the entries' table gone", [] {},
               [] { Book::execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataAway")); },
               QStringLiteral("ページを表示できませんでした。データのファイルに必要な表または列がありません（表「VededData」がありません）"),
               QString(), false}),
    [](const ::testing::TestParamInfo<Damage> &info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

} // namespace
