// The deletes of the template and recurring entries windows with each read
// failing once in turn: every selected row goes, or none does, said in one
// box that names the delete; and the previous version's template import
// whose commit another program holds off says so in words.
#include <QDir>
#include <QFile>
#include <memory>

#include "RecurringFixture.h"
#include "io/BinaryReader.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/common/HanyoMessage.h"

namespace {

QString tableText(const QString &table, const QString &idColumn)
{
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(idColumn, table));
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return table + u' ' + ids.join(u',');
}

QString listText(const Kit::ListBox *l)
{
    QStringList ids;
    for (int r = 0; r < l->ListCount(); ++r)
        ids << l->Cell(r, 0);
    return ids.join(u',');
}

const QString kLists = QStringLiteral("\n--\n");

// A statement whose prepare met the failed read is said with the read's own
// reason, never as a count of bound values that does not fit.
void countUnprepared(int &count)
{
    QCoreApplication::processEvents();
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        if ((m.message + m.explanation).contains(QStringLiteral("Parameter count mismatch")))
            ++count;
}

} // namespace

TEST_F(RecurringTest, TheDeletesOfTemplatesAndRecurringEntriesAreWholeOrNothing)
{
    for (int i = 0; i < 3; ++i) {
        YokuaruWindow::TourokuYokuaru(4, 1 + i, 100, 1, 1, 100, QString(), 0);
        addTeiki(1 + i, 0, 4, 1 + i, 1, 1, 100);
    }
    YokuaruWindow::TourokuYokuaru(1, 1, 100, 1, 2, 100, QString(), 0);
    addTeiki(9, 0, 1, 1, 1, 2, 300);

    struct Case {
        const char *command;
        bool templates;
        qint64 focus;
        std::function<void()> run;
        QString failureWords;
        QString intactAfter;
    };
    const QList<Case> cases{
        {"YokuaruWindow.DeleteButton", true, 57, [] { YokuaruWindow::current()->DeleteButton_MouseDown(); },
         "いつもの記帳を削除できませんでした", "Yokuaru 3\n"},
        {"YokuaruWindow EditClear", true, 57, [] { YokuaruWindow::current()->_EditClear_Action(); },
         "いつもの記帳を削除できませんでした", "Yokuaru 3,4\n"},
        {"TeikiWindow.DeleteButton", false, 58, [] { TeikiWindow::current()->DeleteButton_MouseDown(); },
         "毎月の記帳を削除できませんでした", "Teiki 3,4\n"},
        {"TeikiWindow.DeleteIdouButton", false, 60, [] { TeikiWindow::current()->DeleteIdouButton_MouseDown(); },
         "毎月の記帳を削除できませんでした", "Teiki 1,2,3\n"},
        {"TeikiWindow EditClear", false, 58, [] { TeikiWindow::current()->_EditClear_Action(); },
         "毎月の記帳を削除できませんでした", "Teiki 3,4\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        ReadSweep::Command c;
        c.setUp = [k] {
            Kit::ListBox *upper, *lower;
            if (k.templates) {
                YokuaruWindow::Open();
                upper = YokuaruWindow::current()->LBYokuaruSyusi;
                lower = YokuaruWindow::current()->LBYokuaruIdou;
            } else {
                TeikiWindow::Open();
                upper = TeikiWindow::current()->RegularListBox;
                lower = TeikiWindow::current()->RegularIdouListBox;
            }
            // The first two rows above, and the transfer below; the focus
            // in the list the command acts on, as a click gives it.
            upper->setSelected(0, true);
            upper->setSelected(1, true);
            lower->setSelected(0, true);
            upper->window()->activateWindow();
            QCoreApplication::processEvents();
            (k.focus == 60 ? lower : upper)->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            App.whfocus = k.focus;
            Platform::scriptedQuestionAnswers() = {1};
        };
        auto unprepared = std::make_shared<int>(0);
        c.run = [k, unprepared] {
            k.run();
            countUnprepared(*unprepared);
        };
        const auto shown = [k] {
            if (k.templates ? !YokuaruWindow::current() : !TeikiWindow::current())
                return (k.templates ? tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"))
                                    : tableText(QStringLiteral("Teiki"), QStringLiteral("TeikiID"))) +
                       kLists + QStringLiteral("(window closed)");
            if (k.templates)
                return tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID")) + kLists +
                       listText(YokuaruWindow::current()->LBYokuaruSyusi) + u'|' +
                       listText(YokuaruWindow::current()->LBYokuaruIdou);
            return tableText(QStringLiteral("Teiki"), QStringLiteral("TeikiID")) + kLists +
                   listText(TeikiWindow::current()->RegularListBox) + u'|' +
                   listText(TeikiWindow::current()->RegularIdouListBox);
        };
        // result() is taken after each run only, the intact one first.
        auto intact = std::make_shared<QString>();
        c.nothing = shown;
        c.result = [shown, intact] {
            const QString text = shown();
            if (intact->isNull())
                *intact = text;
            return text;
        };
        // The rows deleted and the list that could not be read again after
        // it not shown, said once as the delete done: never as nothing
        // processed.
        const QString done =
            k.templates ? QStringLiteral("いつもの記帳を削除しました。") : QStringLiteral("毎月の記帳を削除しました。");
        c.alsoSound = [intact, done](const QString &result, const QStringList &boxes) {
            return result.section(kLists, 0, 0) == intact->section(kLists, 0, 0) && boxes.size() == 1 &&
                   boxes.first().startsWith(done + QStringLiteral("ただし、")) &&
                   boxes.first().endsWith(QStringLiteral("一覧を表示できませんでした。"));
        };
        c.tearDown = [] {
            Platform::scriptedQuestionAnswers().clear();
            if (TeikiWindow *w = TeikiWindow::current())
                w->close();
            if (YokuaruWindow *w = YokuaruWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = k.failureWords;
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(*unprepared, 0) << "a failed prepare said as its bound values' count";
        // Another program reading the book across the commit: nothing kept,
        // one box, and the same command stored once the reader is gone.
        EXPECT_TRUE(HeldCommit::Sweep(c));
        EXPECT_TRUE(s.intactResult.startsWith(k.intactAfter)) << s.intactResult.toStdString();
        EXPECT_TRUE(s.intactBoxes.isEmpty()) << s.intactBoxes.join(u'|').toStdString();
    }
}

TEST_F(RecurringTest, ATemplateImportWhoseCommitIsHeldOffSaysSoInWords)
{
    // One template of the previous version: 昼食, 食費 1,500 from 財布.
    QByteArray data;
    IoFiles::appendPString(data, QStringLiteral("昼食"));
    IoFiles::appendPString(data, QStringLiteral("食費"));
    IoFiles::appendI32(data, -1500);
    IoFiles::appendPString(data, QStringLiteral("財布"));
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A short wait for the lock, then another program that reads the book
    // and keeps its read open.
    const int wait = operationDB::BusyTimeoutMs;
    operationDB::BusyTimeoutMs = 200;
    QSqlDatabase &book = operationDB::VededDB;
    book.close();
    book.setConnectOptions(operationDB::BusyTimeoutOption());
    ASSERT_TRUE(book.open());
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holdingReader"));
        reader.setDatabaseName(book.databaseName());
        ASSERT_TRUE(reader.open());
        QSqlQuery hold(reader);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")) && hold.next());

        App.YokuaruIkou = 0;
        Platform::recordedMessages().clear();
        YokuaruWindow::ConvYokuaruFromTextToDB();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].message, QStringLiteral("以前のバージョンのいつもの記帳を移行できませんでした。"));
        EXPECT_TRUE(
            shown[0].explanation.startsWith(QStringLiteral("データのファイルがほかのプログラムに使われています（")))
            << shown[0].explanation.toStdString();
        EXPECT_EQ(App.YokuaruIkou, 0) << "the import is tried again";
        hold.exec(QStringLiteral("ROLLBACK"));
        hold.finish();
        reader.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holdingReader"));
    // Nothing was kept, and the connection is out of its transaction: the
    // next import stores the template.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 0);
    Platform::recordedMessages().clear();
    YokuaruWindow::ConvYokuaruFromTextToDB();
    EXPECT_EQ(App.YokuaruIkou, 1);
    book.close();
    ASSERT_TRUE(book.open());
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 1);
    operationDB::BusyTimeoutMs = wait;
    Platform::recordedMessages().clear();
    App.YokuaruIkou = 2;
}

// いつもの記帳… and 毎月の記帳設定… open their windows with each read failing
// once in turn: the lists shown whole, or nothing shown and said once. The
// templates window's first opening also takes the previous version's
// templates into the book: whole, or not at all and tried again.
TEST_F(RecurringTest, TheTemplateAndRecurringWindowsOpenWithWhatTheyRead)
{
    YokuaruWindow::TourokuYokuaru(4, 1, 100, 1, 1, 100, QStringLiteral("昼食"), 0);
    YokuaruWindow::TourokuYokuaru(1, 1, 100, 1, 2, 100, QString(), 0);
    addTeiki(1, 0, 4, 1, 1, 1, 100);
    addTeiki(9, 0, 1, 1, 1, 2, 300);
    struct Case {
        const char *command;
        bool templates;
        std::function<QString()> intact;
    };
    const QList<Case> cases{
        {"MOpenYokuaru", true, [] { return QStringLiteral("Yokuaru 1,2\n--\n1|2"); }},
        {"mInCredit", false, [] { return QStringLiteral("Teiki 1,2\n--\n1|2"); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        ReadSweep::Command c;
        c.run = [k] {
            if (k.templates)
                YokuaruWindow::Open();
            else
                TeikiWindow::Open();
        };
        c.result = [k] {
            const QString stored = k.templates ? tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"))
                                               : tableText(QStringLiteral("Teiki"), QStringLiteral("TeikiID"));
            const YokuaruWindow *y = YokuaruWindow::current();
            const TeikiWindow *t = TeikiWindow::current();
            if (k.templates ? !y : !t)
                return stored + kLists + QStringLiteral("|");
            return stored + kLists +
                   (k.templates ? listText(y->LBYokuaruSyusi) + u'|' + listText(y->LBYokuaruIdou)
                                : listText(t->RegularListBox) + u'|' + listText(t->RegularIdouListBox));
        };
        c.nothing = [k] {
            return (k.templates ? tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"))
                                : tableText(QStringLiteral("Teiki"), QStringLiteral("TeikiID"))) +
                   kLists + QStringLiteral("|");
        };
        c.tearDown = [] {
            if (TeikiWindow *w = TeikiWindow::current())
                w->close();
            if (YokuaruWindow *w = YokuaruWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, k.intact());
    }

    // The first opening with the previous version's templates still to take.
    QByteArray data;
    IoFiles::appendPString(data, QStringLiteral("夕食"));
    IoFiles::appendPString(data, QStringLiteral("食費"));
    IoFiles::appendI32(data, -900);
    IoFiles::appendPString(data, QStringLiteral("財布"));
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    execBook(QStringLiteral("DELETE FROM Yokuaru"));
    ReadSweep::Command c;
    c.setUp = [] { App.YokuaruIkou = 0; };
    c.run = [] { YokuaruWindow::Open(); };
    c.result = [] {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Naiyo, KarikataKingaku FROM Yokuaru ORDER BY YokuaruID"));
        QStringList rows{QStringLiteral("done %1").arg(App.YokuaruIkou)};
        while (q.next())
            rows << q.value(0).toString() + u'|' + q.value(1).toString();
        return rows.join(u'\n');
    };
    c.tearDown = [] {
        if (YokuaruWindow *w = YokuaruWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    c.failureWords = QStringLiteral("移行できませんでした");
    // The templates taken, and the list that could not be read after it not
    // shown: said after what was taken.
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result == QStringLiteral("done 1\n夕食|900") && boxes.size() == 2 &&
               boxes[0].startsWith(QStringLiteral("1件移行しました。")) &&
               boxes[1] == HanyoMessageModule::ReadBrokeOffMessage();
    };
    EXPECT_TRUE(ReadSweep::Sweep(c));
    EXPECT_TRUE(HeldCommit::Sweep(c));
    App.YokuaruIkou = 2;
}
