// The day page's commands that write, as the user gives them: the delete,
// the cut, the paste and the page moves, each with every read failing once in
// turn, are whole or nothing and said in one box; a diary that cannot be
// stored stays in the window and the command that would drop it does not run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/SystemError.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ImmutableFolder.h"
#include "support/PressedLabel.h"
#include "support/ReadSweep.h"
#include "support/UnwritableBook.h"
#include "ui/common/InputDateWindow.h"
#include "ui/main/DiaryExport.h"
#include "ui/main/MainWindowEntryLink.h"
#include "ui/main/NavCommands.h"
#include "ui/main/NavSteps.h"

namespace {

class DayPageWholeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Platform::scriptedQuestionAnswers().clear();
    }
    void TearDown() override
    {
        Platform::scriptedQuestionAnswers().clear();
        Platform::setFileDialogService(nullptr);
        MainWindowTest::TearDown();
    }

    // The book's entries (but those of `leaving`) and outstanding payments,
    // one line each.
    static QString bookRows(const QList<qint64> &leaving = {})
    {
        QString text;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                              "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData "
                              "ORDER BY VededDataID"));
        while (q.next()) {
            if (leaving.contains(q.value(0).toLongLong()))
                continue;
            for (int c = 1; c < 9; ++c)
                text += q.value(c).toString() + u',';
            text += u'\n';
        }
        QSqlQuery p(operationDB::VededDB);
        p.exec(QStringLiteral("SELECT VededDataID, SiharaiKingaku FROM SiharaiMisai ORDER BY 1"));
        while (p.next())
            if (!leaving.contains(p.value(0).toLongLong()))
                text += QStringLiteral("payment ") + p.value(0).toString() + u',' + p.value(1).toString() + u'\n';
        return text;
    }

    static QString diaries()
    {
        return bookValue(
                   QStringLiteral(
                       "SELECT GROUP_CONCAT(Hiduke || ':' || Nikki, ';') FROM (SELECT * FROM Diary ORDER BY Hiduke)"))
            .toString();
    }

    static qint64 lastID() { return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong(); }

    // A lunch from the wallet and a purchase on the card (with its
    // outstanding payment) on 2024-05-15, and a salary on another day.
    QList<qint64> twoEntriesOfTheDay()
    {
        execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunKessaiBi = 110 "
                                "WHERE HusaiID = 1"));
        addEntry(QStringLiteral("20240510"), 1, 2, 250000, 3, 1, QStringLiteral("給料"));
        const QString line = QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"
                                            "費用\t日用品費\t800\t負債\t○○カード\t800\t洗剤\r");
        const NavCommands::PasteResult r = NavCommands::pasteText(line, DateValue(2024, 5, 15));
        EXPECT_EQ(r.booked, 2);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai")).toLongLong(), 1);
        return {lastID() - 1, lastID()};
    }

    static void selectAll(Kit::ListBox *lb)
    {
        lb->setListIndex(-1);
        for (int r = 0; r < lb->ListCount(); ++r)
            lb->setSelected(r, true);
    }

    static QString page(MainWindow &w)
    {
        QString text = w.DateFieldNiti->text() + u'|';
        for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r)
            text += row(w.BrauzHyojiListBox, r).join(u',') + u';';
        return text + u'|' + w.NikkiField->toPlainText();
    }
};

// The delete of two rows, the button's and the menu's: both entries leave
// the book with their payment, or neither, said once naming the delete; a
// page that cannot be shown after the delete was kept says the delete was
// done.
TEST_F(DayPageWholeTest, TheDeleteOfSeveralRowsIsOneTransaction)
{
    const QList<qint64> ids = twoEntriesOfTheDay();
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("預け入れ"));
    addEntry(QStringLiteral("20240515"), 1, 1, 500, 1, 2, QStringLiteral("引き出し"));
    const QList<qint64> transfers = {lastID() - 1, lastID()};
    MainWindow &w = openMain();
    struct Case {
        const char *name;
        qint64 focus;
        std::function<Kit::ListBox *()> list;
        std::function<void()> run;
        QList<qint64> leaving;
    };
    const Case cases[] = {
        {"the delete button", 1, [&] { return w.BrauzHyojiListBox; },
         [&] { w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{}); }, ids},
        {"クリア", 1, [&] { return w.BrauzHyojiListBox; }, [&] { w._EditClear_Action(); }, ids},
        {"the transfers' delete button", 5, [&] { return w.IdouListBox; },
         [&] { w.DeleteButton_MouseDown(w.DeleteYobaraiButton, Kit::Press{}); }, transfers},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const QString after = bookRows(k.leaving);
        ReadSweep::Command c;
        c.setUp = [&] {
            showPage(w, DateValue(2024, 5, 15));
            selectAll(k.list());
            App.whfocus = k.focus;
            Platform::scriptedQuestionAnswers() = {1};
        };
        // A statement whose prepare meets the failing read says the read's
        // reason, never the driver's complaint about the value it could not
        // bind.
        int mismatches = 0;
        c.run = [&] {
            k.run();
            for (const Platform::MessageRecord &m : Platform::recordedMessages())
                mismatches += (m.message + m.explanation).contains(QStringLiteral("Parameter count mismatch"));
        };
        c.result = [] { return bookRows(); };
        c.failureWords = QStringLiteral("削除できませんでした。");
        c.alsoSound = [&](const QString &result, const QStringList &boxes) {
            return result == after && boxes.size() == 1 &&
                   boxes.first().startsWith(QStringLiteral("削除しましたが、ページを表示できませんでした。"));
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_TRUE(HeldCommit::Sweep(c));
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, after);
        EXPECT_TRUE(s.intactBoxes.isEmpty());
    }
}

// A statement of the delete that meets a failing read is said with the
// read's reason, never the driver's "Parameter count mismatch"; the book
// keeps both entries whenever it says so.
TEST_F(DayPageWholeTest, AFailedDeleteSaysTheReadsOwnReason)
{
    const QList<qint64> ids = twoEntriesOfTheDay();
    const QString before = bookRows();
    FailingReads::Guard sound;
    int failures = 0;
    for (long long n = 1; n < 200; ++n) {
        // Each try starts on a connection that has read nothing yet.
        operationDB::VededDB.close();
        ASSERT_TRUE(operationDB::VededDB.open());
        ASSERT_TRUE(FailingReads::Arm(n));
        QString reason;
        const bool done = NavCommands::DeleteEntries(ids, &reason);
        const long long reads = FailingReads::Reads();
        FailingReads::Disarm();
        if (done) {
            EXPECT_EQ(bookRows(), bookRows(ids)) << n;
            break;
        }
        ++failures;
        EXPECT_EQ(bookRows(), before) << n;
        EXPECT_FALSE(reason.isEmpty()) << n;
        EXPECT_FALSE(reason.contains(QStringLiteral("Parameter count mismatch"))) << n << reason.toStdString();
        ASSERT_LT(n, reads + 1);
    }
    EXPECT_GT(failures, 0);
}

// A statement that cannot be prepared (a table it needs is gone) is said
// with the database's own reason, never the driver's "Parameter count
// mismatch", and nothing is kept.
TEST_F(DayPageWholeTest, AStatementThatCannotBePreparedSaysTheDatabasesReason)
{
    const QList<qint64> ids = twoEntriesOfTheDay();
    struct Case {
        const char *name;
        const char *table;
        std::function<void()> run;
        const char *said;
    };
    const Case cases[] = {
        {"the delete", "SiharaiMisai", [&] { NavCommands::DoDelete(ids[0]); },
         "削除できませんでした。データのファイルに必要な表または列がありません（表「SiharaiMisai」がありません）"},
        {"the template registering", "VededData", [&] { NavCommands::registerTemplates(ids); },
         "いつもの記帳に登録できませんでした。\nデータのファイルに必要な表または列がありません（表「VededData」がありま"
         "せん）"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const QString before = bookRows();
        const QString table = QString::fromLatin1(k.table);
        execBook(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(table));
        Platform::recordedMessages().clear();
        k.run();
        QStringList said;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            said << (m.explanation.isEmpty() ? m.message : m.message + u'\n' + m.explanation);
        execBook(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(table));
        EXPECT_EQ(said, QStringList{QString::fromUtf8(k.said)});
        EXPECT_EQ(bookRows(), before);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 0);
    }
}

// The cut of two rows: the entries leave the book and their lines go onto
// the clipboard, or the book and the clipboard stay as they were, said once
// naming the cut. A paste of what is on the clipboard then never makes a
// second of an entry still in the book.
TEST_F(DayPageWholeTest, TheCutSetsTheClipboardOnlyOnceTheDeleteIsKept)
{
    const QList<qint64> ids = twoEntriesOfTheDay();
    const QString after = bookRows(ids);
    const QString lines = QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"
                                         "費用\t日用品費\t800\t負債\t○○カード\t800\t洗剤\r\r");
    MainWindow &w = openMain();
    ReadSweep::Command c;
    c.setUp = [&] {
        Platform::setClipboardText(QStringLiteral("前からの内容"));
        showPage(w, DateValue(2024, 5, 15));
        selectAll(w.BrauzHyojiListBox);
        App.whfocus = 1;
    };
    c.run = [&] { w._EditCut_Action(); };
    c.result = [] { return bookRows() + QStringLiteral("clipboard:") + Platform::clipboardText(); };
    c.failureWords = QStringLiteral("カットできませんでした。");
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        return result == after + QStringLiteral("clipboard:") + lines && boxes.size() == 1 &&
               boxes.first().startsWith(QStringLiteral("カットしましたが、ページを表示できませんでした。"));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_TRUE(HeldCommit::Sweep(c));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, after + QStringLiteral("clipboard:") + lines);
}

// The paste of 20 lines through the window, on a book of some entries whose
// reload after the paste reads the file: the lines booked, or none, said once
// naming the paste; lines booked whose page cannot be shown are said as
// pasted.
TEST_F(DayPageWholeTest, APasteWhosePageCannotBeShownIsSaidAsPasted)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "SELECT 20230101 + (i % 28), 4, 1 + i % 15, i, 1, 1, i, printf('%.40c', 'x'), 1 FROM n"));
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240516, '晴れ')"));
    QString text, booked;
    for (int i = 1; i <= 20; ++i) {
        text += QStringLiteral("費用\t食費\t%1\t資産\t財布\t%1\t昼%1\r").arg(i * 10);
        booked += QStringLiteral("20240516,4,1,%1,1,1,%1,昼%1,\n").arg(i * 10);
    }
    // The book's rows as a digest, so that a failing run's text stays short.
    const auto digest = [](const QString &rows) {
        return QString::fromLatin1(QCryptographicHash::hash(rows.toUtf8(), QCryptographicHash::Sha1).toHex());
    };
    const QString after = QStringLiteral("book:") + digest(bookRows() + booked);
    MainWindow &w = openMain();
    ReadSweep::Command c;
    c.setUp = [&] {
        showPage(w, DateValue(2024, 5, 16));
        Platform::setClipboardText(text);
        App.whfocus = 1;
    };
    c.run = [&] { w._EditPaste_Action(); };
    c.result = [&] { return QStringLiteral("book:") + digest(bookRows()) + QStringLiteral(" page:") + page(w); };
    // The runs in which the lines were booked and the page could not be
    // shown: the sweep reaches the reload after the paste.
    int pageNotShown = 0;
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        // Booked whole; the page not shown, or shown without its balances.
        const bool sound =
            result.startsWith(after + QStringLiteral(" page:")) && boxes.size() == 1 &&
            boxes.first().startsWith(QStringLiteral("20行を貼り付けましたが、ページを表示できませんでした。"));
        pageNotShown += sound ? 1 : 0;
        return sound;
    };
    c.failureWords = QStringLiteral("貼り付けできませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_TRUE(HeldCommit::Sweep(c));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_GT(pageNotShown, 0);
    EXPECT_TRUE(s.intactResult.startsWith(after + QStringLiteral(" page:16|"))) << s.intactResult.toStdString();
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("|晴れ")));

    // A disk that gives out from some read on, on lines of a card (whose
    // booking reads the card's rules for its payment): every read after the
    // failing one fails too, and the paste says one box all the same.
    text.clear();
    for (int i = 1; i <= 20; ++i)
        text += QStringLiteral("費用\t食費\t%1\t負債\t○○カード\t%1\t昼%1\r").arg(i * 10);
    auto intact = std::make_shared<QString>();
    c.nothing = [&] { return QStringLiteral("book:") + digest(bookRows()) + QStringLiteral(" page:") + page(w); };
    c.result = [&, intact] {
        const QString r = c.nothing();
        if (intact->isEmpty())
            *intact = r;
        return r;
    };
    pageNotShown = 0;
    c.alsoSound = [&, intact](const QString &result, const QStringList &boxes) {
        const bool sound =
            result.section(QStringLiteral(" page:"), 0, 0) == intact->section(QStringLiteral(" page:"), 0, 0) &&
            boxes.size() == 1 &&
            boxes.first().startsWith(QStringLiteral("20行を貼り付けましたが、ページを表示できませんでした。"));
        pageNotShown += sound ? 1 : 0;
        return sound;
    };
    c.failFromThenOn = true;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_GT(pageNotShown, 0);
    EXPECT_GT(s.reads, 160);
}

// The page's moves with a diary typed: the diary stored and the page of
// 2024-05-15 shown, or the page kept with the text typed, said once naming
// the move; a next page that cannot be read after the diary was stored is
// said once by the page's load, which keeps the page with the text stored.
TEST_F(DayPageWholeTest, AMoveStoresTheDiaryAndShowsThePageOrKeepsBoth)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    MainWindow &w = openMain();
    MainWindowEntryLink link;
    struct Case {
        const char *name;
        DateValue from;
        std::function<void()> run;
    };
    const auto may = [](int day) { return DateValue(2024, 5, day); };
    // A press of the label-button as the mouse gives it.
    const auto press = [](Kit::LabelButton *label, Qt::MouseButton button) {
        return [label, button] { pressLabel(label, button); };
    };
    // A right click on the label-button and its menu's entry chosen: the
    // entry for the 15th of a date label's menu, or the entry named.
    const auto menuOf = [&](Kit::LabelButton *label, std::function<QString()> entry) {
        return [click = press(label, Qt::RightButton), entry] {
            Kit::Script::pushMenuChoice(entry());
            click();
        };
    };
    const auto dateLabel = [&](Kit::LabelButton *label, Nav::ShiftUnit unit) {
        return menuOf(label, [unit] {
            for (const Nav::ShiftEntry &e : Nav::shiftMenu(DateModule::NowPagedate, unit))
                if (DateModule::Get8KetaFromDate(e.date) == QStringLiteral("20240515"))
                    return e.caption;
            return QString();
        });
    };
    const Case cases[] = {
        {"次日", may(14), [&] { w._MNext_Action(); }},
        {"前日", may(16), [&] { w._MPrev_Action(); }},
        {"次ページ", may(14), [&] { w._MNiniNext_Action(); }},
        {"前ページ", may(16), [&] { w._MNiniPrev_Action(); }},
        {"今日", may(14), [&] { w._MNow_Action(); }},
        {"→", may(14), press(w.RightArrowBtn, Qt::LeftButton)},
        {"←", may(16), press(w.LeftArrowBtn, Qt::LeftButton)},
        {"●", may(20), press(w.CenterBtn, Qt::LeftButton)},
        {"an entry window's 次日", may(14), [&] { link.GoPrevNext(1, false); }},
        {"an entry window's 今日", may(20), [&] { link.GoToday(); }},
        {"日付入力...", may(20),
         [&] {
             Kit::Script::push([](QDialog &d) {
                 auto &sheet = static_cast<inputDateWindow &>(d);
                 sheet.SetDate(DateValue(2024, 5, 15));
                 sheet.OKBtn_Action();
                 return sheet.result();
             });
             w._MinDate_Action();
         }},
        {"the year label's menu", DateValue(2023, 5, 15), dateLabel(w.DateFieldNen, Nav::ShiftUnit::Year)},
        {"the month label's menu", DateValue(2024, 4, 15), dateLabel(w.DateFieldTuki, Nav::ShiftUnit::Month)},
        {"the day label's menu", may(14), dateLabel(w.DateFieldNiti, Nav::ShiftUnit::Day)},
        {"the weekday label's menu", may(8), dateLabel(w.DateFieldYoubi, Nav::ShiftUnit::Week)},
        {"→'s 次の記帳", may(14), menuOf(w.RightArrowBtn, [] { return QStringLiteral("次の記帳"); })},
    };
    App.SelInterval = 1;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [&] {
            // A text a run before kept in the field is not stored here: the
            // store belongs to the command.
            w.NikkiField->setPlainText(w.inhon);
            showPage(w, k.from);
            w.NikkiField->setPlainText(QStringLiteral("書いた日記"));
        };
        c.run = k.run;
        // A date sheet a move that did not happen left unasked goes.
        c.tearDown = [] { Kit::Script::begin(); };
        c.result = [&] { return diaries() + QStringLiteral("/page:") + page(w); };
        const QString fromCode = DateModule::Get8KetaFromDate(k.from);
        const QString typed = fromCode + QStringLiteral(":書いた日記");
        const QString stored = (fromCode < QStringLiteral("20240515") ? typed + QStringLiteral(";20240515:晴れ")
                                                                      : QStringLiteral("20240515:晴れ;") + typed) +
                               QStringLiteral("/page:15|");
        // A page that cannot be read after the diary was stored (the step
        // to the page with entries reads the book too) keeps the page, with
        // the diary stored.
        const QString storedHere = stored.left(stored.indexOf(QStringLiteral("/page:"))) + QStringLiteral("/page:") +
                                   QString::number(k.from.Day()) + QStringLiteral("||書いた日記");
        c.alsoSound = [&](const QString &result, const QStringList &boxes) {
            return boxes.size() == 1 && (result.startsWith(stored) || result == storedHere);
        };
        c.failureWords = QStringLiteral("ページを移動できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_TRUE(HeldCommit::Sweep(c));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(stored)) << s.intactResult.toStdString();
        EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("|晴れ")));
    }
}

// A book that cannot be written (its file may only be read): a diary typed
// and a command given that would leave or reload the page. A page move goes
// on, the text kept with its day, said in one box for the opening; a command
// that writes does not happen and says so in one box naming it and the
// diary, the page and the text typed staying. Once the book can be written,
// the next store writes the diary.
TEST_F(DayPageWholeTest, ADiaryThatCannotBeStoredStaysInTheWindow)
{
    addEntry(QStringLiteral("20240514"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    MainWindow &w = openMain();
    MainWindowEntryLink link;
    struct Case {
        const char *name;
        std::function<void()> run;
        const char *words; // empty: a move, which goes on
    };
    const Case cases[] = {
        {"→", [&] { w.ArrowBtn_MouseDown(w.RightArrowBtn, Kit::Press{}); }, ""},
        {"←", [&] { w.ArrowBtn_MouseDown(w.LeftArrowBtn, Kit::Press{}); }, ""},
        {"次日", [&] { w._MNext_Action(); }, ""},
        {"次ページ", [&] { w._MNiniNext_Action(); }, ""},
        {"今日", [&] { w._MNow_Action(); }, ""},
        {"● (today)", [&] { w.CenterBtn_MouseDown(Kit::Press{}); }, ""},
        {"日付入力...",
         [&] {
             Kit::Script::push([](QDialog &d) {
                 auto &sheet = static_cast<inputDateWindow &>(d);
                 sheet.SetDate(DateValue(2024, 5, 16));
                 sheet.OKBtn_Action();
                 return sheet.result();
             });
             w._MinDate_Action();
         },
         ""},
        {"an entry window's 次日", [&] { link.GoPrevNext(1, false); }, ""},
        {"an entry window's 今日", [&] { link.GoToday(); }, ""},
        {"ペースト",
         [&] {
             App.whfocus = 1;
             w._EditPaste_Action();
         },
         "貼り付けできませんでした。"},
        {"カット",
         [&] {
             selectAll(w.BrauzHyojiListBox);
             App.whfocus = 1;
             w._EditCut_Action();
         },
         "カットできませんでした。"},
        {"the delete button",
         [&] {
             selectAll(w.BrauzHyojiListBox);
             App.whfocus = 1;
             Platform::scriptedQuestionAnswers() = {1};
             w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
         },
         "削除できませんでした。"},
    };
    const QString book = bookRows();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        showPage(w, DateValue(2024, 5, 14));
        w.NikkiField->setPlainText(QStringLiteral("残したい日記"));
        ASSERT_TRUE(UnwritableBook::MakeReadOnly());
        // A line of an entry, for the paste; the cut leaves it as it is.
        const QString line = QStringLiteral("費用\t食費\t5\t資産\t財布\t5\t\r");
        Platform::setClipboardText(line);
        Platform::recordedMessages().clear();
        k.run();
        const QStringList said = shownThisTurn();
        const QString clipboard = Platform::clipboardText();
        ASSERT_TRUE(UnwritableBook::MakeWritable());
        if (!*k.words) {
            // Said once for the book's opening, at the first move.
            ASSERT_LE(said.size(), 1) << said.join(u'|').toStdString();
            for (const QString &box : said)
                EXPECT_TRUE(box.startsWith(QStringLiteral("日記を保存できませんでした。")) &&
                            box.contains(QStringLiteral("入力した日記は日付ごとに残して")))
                    << box.toStdString();
            EXPECT_NE(DateModule::Get8KetaFromDate(DateModule::NowPagedate), QStringLiteral("20240514"));
            EXPECT_EQ(w.NikkiField->toPlainText(), QString());
            EXPECT_EQ(w.unsavedDiaryDays(), QList<qint64>{20240514});
            EXPECT_EQ(bookRows(), book);
            EXPECT_EQ(diaries(), QString());
            // Once the book can be written, the next store writes the text
            // kept with its day.
            w.SaveDiary();
            EXPECT_EQ(diaries(), QStringLiteral("20240514:残したい日記"));
            EXPECT_TRUE(shownThisTurn().isEmpty());
            execBook(QStringLiteral("DELETE FROM Diary"));
            continue;
        }
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(
            said[0].startsWith(QString::fromUtf8(k.words) +
                               QStringLiteral("日記を保存できないため、入力した日記はこのページに残してあります。")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(u'（')) << said[0].toStdString();
        EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("14"));
        EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("残したい日記"));
        EXPECT_EQ(bookRows(), book);
        EXPECT_EQ(clipboard, line);
        EXPECT_EQ(diaries(), QString());
        // Leaving the page the other ways (another window taking the focus)
        // says nothing more about the same text.
        w.Event_Deactivate();
        EXPECT_TRUE(shownThisTurn().isEmpty());
        // Once the book can be written, the text goes into the book.
        w.SaveDiary();
        EXPECT_EQ(diaries(), QStringLiteral("20240514:残したい日記"));
        // The next case starts from an empty diary, loaded as such.
        execBook(QStringLiteral("DELETE FROM Diary"));
        w.LoadDayFile();
        w.OpenBrauz();
        shownThisTurn();
    }
    // Another window that moves the page after the store failed (a report's
    // jump to a day) does not lose the text: the day's page shows it again,
    // and leaving it stores it.
    showPage(w, DateValue(2024, 5, 14));
    w.NikkiField->setPlainText(QStringLiteral("あとで保存する日記"));
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w.SaveDiary();
    // A reload of the same page (an entry booked from an entry window) shows
    // it still.
    w.LoadDayFile();
    w.OpenBrauz();
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("あとで保存する日記"));
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    w.LoadDayFile();
    w.OpenBrauz();
    // The book's state was said at the first move of its opening, above.
    EXPECT_EQ(shownThisTurn(), QStringList());
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    EXPECT_EQ(w.NikkiField->toPlainText(), QString());
    // The book takes writes again: leaving the other page stores the kept
    // text with it.
    showPage(w, DateValue(2024, 5, 14));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("あとで保存する日記"));
    EXPECT_EQ(diaries(), QStringLiteral("20240514:あとで保存する日記"));
    showPage(w, DateValue(2024, 5, 20));
    EXPECT_EQ(diaries(), QStringLiteral("20240514:あとで保存する日記"));
    showPage(w, DateValue(2024, 5, 14));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("あとで保存する日記"));
    EXPECT_TRUE(shownThisTurn().isEmpty());
    execBook(QStringLiteral("DELETE FROM Diary"));
    w.LoadDayFile();
    w.OpenBrauz();

    // A move on a book that can be written stores the diary and moves.
    showPage(w, DateValue(2024, 5, 14));
    w.NikkiField->setPlainText(QStringLiteral("書けた日記"));
    w.ArrowBtn_MouseDown(w.RightArrowBtn, Kit::Press{});
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("15"));
    EXPECT_EQ(diaries(), QStringLiteral("20240514:書けた日記"));
    EXPECT_TRUE(shownThisTurn().isEmpty());
}

// The diary export into a folder in which nothing can be made: the box says
// in Japanese what did not happen and what the system said, its own text only
// in （…）.
TEST_F(DayPageWholeTest, ADiaryExportIntoAnImmutableFolderIsSaidInWords)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    const QString folder = QDir(root()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ImmutableFolder locked(folder);
    if (!locked.ok())
        GTEST_SKIP() << "this file system has no immutable folders";
    const QString path = QDir(folder).filePath(QStringLiteral("diary.txt"));
    Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{path}));
    Platform::recordedMessages().clear();
    DiaryModule::FSaveDiary();
    const QStringList said = shownThisTurn();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("日記データを書き出せませんでした。"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].endsWith(Platform::SystemErrorWords(EPERM))) << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("。Operation"))) << said[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
