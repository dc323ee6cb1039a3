/*
 * Exports the monthly and yearly reports as CSV and compares the file, the suggested file name and
 * the messages with exact texts. The tests queue their answers with Kit::Script in the order the
 * export asks for them: the path, then what to do with commas, then with line breaks. Afterwards
 * they read the requests and messages that the platform layer recorded. These records, App and
 * GekkeiWindow::views() outlive a window, so the fixture clears or sets what the checks rely on.
 * The last test drives ReportCsv::Export directly, without a window.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ReportsFixture.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "support/ImmutableFolder.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportCsv.h"

namespace {

class ReportCsvTest : public ReportsTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        ReportsTest::SetUp();
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 449;
        App.TukiWinTumami = 150;
        // With 0 the period is the calendar month, 2024.05.01 to 2024.05.31 in the texts expected
        // below.
        App.SimeBi = 0;
        // A slash cannot stand in a file name; the expected suggestions have わが_家 in its place.
        App.KakeiboName = QStringLiteral("わが/家");
        // The checks use last(), size() and isEmpty(), so older entries would spoil them.
        Platform::recordedMessages().clear();
        Platform::fileRequests().clear();
    }
    void TearDown() override
    {
        // ComparisonFile puts its own page functions here; they belong to no window and would
        // otherwise stay for the next test.
        GekkeiWindow::views() = {};
        ReportsTest::TearDown();
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The cast gives null when the front window is of another kind, so callers assert the result
    // before using it.
    GekkeiWindow *open()
    {
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        MainOpeners::openers().openTuki(0);
        return qobject_cast<GekkeiWindow *>(Kit::windows().front());
    }
};

TEST_F(ReportCsvTest, SummaryFileWithBothPrompts)
{
    showItems(1, 1);
    addEntry("20240502", 4, 1, 1234567, 1, 1, QStringLiteral("外食,昼"));
    addEntry("20240503", 4, 1, 1000, 1, 1, QStringLiteral("夜\r\n食"));
    addEntry("20240504", 1, 1, 2000000, 3, 1, QStringLiteral("給料,5月"));
    GekkeiWindow *w = open();
    ASSERT_TRUE(w);
    const QString path = dir.filePath(QStringLiteral("summary.csv"));
    Kit::Script::push(Kit::Script::file(path));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("、"), QStringLiteral("置き換える")));
    Kit::Script::push(Kit::Script::press(QStringLiteral("置き換えない")));
    EXPECT_TRUE(w->_MFSaveSyukei_Action());
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
    Kit::Script::begin();

    ASSERT_FALSE(Platform::fileRequests().isEmpty());
    const Platform::FileRequest &req = Platform::fileRequests().last();
    EXPECT_EQ(req.caption, QStringLiteral("保存"));
    EXPECT_EQ(req.prompt, QStringLiteral("2024年5月（2024.05.01〜2024.05.31）の月間集計をCSV形式で書き出します。"));
    EXPECT_TRUE(req.fileName.endsWith(QStringLiteral("_わが_家_2024年5月（2024.05.01〜2024.05.31）月間集計.csv")))
        << req.fileName.toStdString();
    EXPECT_EQ(req.fileName.left(14), QStringLiteral("20240515103000"));

    // Shares have one decimal and no leading zero: 1000 of 1235567 is 0.08 percent, written .1%.
    // The line break that was kept spreads its row over two lines of the file.
    const QByteArray expected = QStringLiteral("【内容別集計】\n"
                                               "内容,費目,収入金額,収入割合,支出金額,支出割合\n"
                                               "給料、5月,給料,2000000,100.0%,,\n"
                                               "外食、昼,食費,,,1234567,99.9%\n"
                                               "夜\r\n食,食費,,,1000,.1%\n"
                                               "【費目別集計】\n"
                                               "費目,内容,収入金額,収入割合,支出金額,支出割合\n"
                                               "給料,給料、5月,2000000,100.0%,,\n"
                                               "食費,外食、昼、夜\r\n食,,,1235567,100.0%\n"
                                               "合計,,2000000,100.0%,1235567,100.0%\n")
                                    .toUtf8();
    EXPECT_EQ(QString::fromUtf8(read(path)).toStdString(), QString::fromUtf8(expected).toStdString());
    ASSERT_FALSE(shownMessages().isEmpty());
    // Rows are counted in both tables. The two texts with a comma each appear by content and again
    // by item, which makes 4; the one text with a line break makes 2.
    EXPECT_EQ(shownMessages().last(),
              QStringLiteral("書き出し処理が終了しました。\r"
                             "「コンマ」の含まれる行が4行あり、すべて「、」に置き換えました。\r"
                             "「改行」の含まれる行が2行ありましたが、置き換え処理は行っていません。"));
}

// A zero amount is blank in whole units and .00 in sub-unit mode, where 200000 is written as
// 2000.00. Zero out of a real total is .0%, but a share of a total that is itself zero has no
// value and is written as a dash.
TEST_F(ReportCsvTest, SummaryFileCopiesZeroAmountsAsTheListShowsThem)
{
    showItems(1, 2);
    addEntry("20240504", 1, 1, 200000, 3, 1, QStringLiteral("給料"));
    for (const bool gaika : {false, true}) {
        App.Gaika = gaika;
        GekkeiWindow *w = open();
        ASSERT_TRUE(w);
        const QString path = dir.filePath(gaika ? QStringLiteral("subunit.csv") : QStringLiteral("whole.csv"));
        Kit::Script::push(Kit::Script::file(path));
        EXPECT_TRUE(w->_MFSaveSyukei_Action());
        const QString zero = gaika ? QStringLiteral(".00") : QString();
        const QString income = gaika ? QStringLiteral("2000.00") : QStringLiteral("200000");
        // Five lines are skipped: title, headings and single row of the first table, then title
        // and headings of the second. The empty string at the end comes from the line break that
        // closes the file.
        EXPECT_EQ(
            QString::fromUtf8(read(path)).split(u'\n').mid(5),
            QStringList({QStringLiteral("給料,給料,") + income + QStringLiteral(",100.0%,,"),
                         QStringLiteral("年金,,") + zero + QStringLiteral(",.0%,,"),
                         QStringLiteral("食費,,,,") + zero + QStringLiteral(",-"),
                         QStringLiteral("合計,,") + income + QStringLiteral(",100.0%,") + zero + QStringLiteral(",-"),
                         QString()}))
            << (gaika ? "sub-unit mode" : "whole units");
        w->close();
        // Qt holds deferred deletes back until control returns to an event loop, which the test
        // does not run, so they are delivered here before the next round opens its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    App.Gaika = false;
}

TEST_F(ReportCsvTest, EmptyListsAndAFailedWrite)
{
    showItems(0, 0);
    GekkeiWindow *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ItemsListBox->ListCount(), 1); // the total row
    // The total row is there even without items, so the list has to be emptied here before the
    // export can say データなし for both tables.
    w->ItemsListBox->DeleteAllRows();
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    Kit::Script::push(Kit::Script::file(path));
    w->_MFSaveSyukei_Action();
    EXPECT_EQ(read(path), QStringLiteral("【内容別集計】,データなし\n【費目別集計】,データなし\n").toUtf8());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("書き出し処理が終了しました。"));

    // A folder that does not exist: the failure is reported, no success.
    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::file(dir.filePath(QStringLiteral("missing/x.csv"))));
    w->_MFSaveSyukei_Action();
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("ファイルを書き出せませんでした。")));

    // Cancelled: nothing written, nothing shown.
    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::file(QString()));
    w->_MFSaveSyukei_Action();
    EXPECT_TRUE(shownMessages().isEmpty());
}

// The monthly and the yearly export into a folder that cannot be changed:
// one box, the system's reason in Japanese words with its own text in （…）,
// and no file.
TEST_F(ReportCsvTest, AnExportIntoAnImmutableFolderSaysTheReasonInJapanese)
{
    showItems(2, 1);
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // ASSERT_TRUE returns from the function it stands in, so a failure inside one of these lambdas
    // ends only the lambda and the checks in the loop still run.
    const struct {
        const char *report;
        std::function<void()> save;
    } cases[] = {
        {"monthly",
         [this] {
             GekkeiWindow *w = open();
             ASSERT_TRUE(w);
             w->_MFSaveSyukei_Action();
             w->close();
         }},
        {"yearly",
         [] {
             NenkeiWindow *w = NenkeiWindow::OpenNenkei(2024);
             ASSERT_TRUE(w);
             w->_MFSaveSyukei_Action();
             w->close();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const QString path = folder + QStringLiteral("/report.csv");
        Platform::recordedMessages().clear();
        {
            // The block covers the save alone; the deferred deletes and the checks follow it.
            // Without a lock the write would succeed, so the test is skipped there.
            const ImmutableFolder locked(folder);
            if (!locked.ok())
                GTEST_SKIP() << "this file system has no immutable folders";
            Kit::Script::push(Kit::Script::file(path));
            c.save();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Changing an immutable folder fails with EPERM, not with the EACCES of missing
        // permissions. Comparing whole lists also proves that there was just one box.
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral("ファイルを書き出せませんでした。\r") + Platform::SystemErrorText(EPERM)});
        EXPECT_FALSE(QFile::exists(path));
        // Hidden entries are listed too, so a temporary file left behind under a hidden name would
        // be found.
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }
}

// A book name of 64 four-byte characters is cut so that the suggested name
// fits in a file name; the stamp and the period stay whole.
TEST_F(ReportCsvTest, ALongBookNameStillGivesAFileName)
{
    // The character takes four bytes in UTF-8, so 64 of them make 256 bytes before anything is
    // added. The stamp with its underscore takes 15 bytes and the ending 57, which leaves 183 of
    // the 255: at most 45 whole characters.
    App.KakeiboName.clear();
    for (int i = 0; i < 64; ++i)
        App.KakeiboName += QString::fromUcs4(U"\U00020BB7");
    showItems(0, 0);
    GekkeiWindow *w = open();
    ASSERT_TRUE(w);
    // Cancelling is enough here, as the request with its suggested name is recorded all the same.
    Kit::Script::push(Kit::Script::file(QString()));
    w->_MFSaveSyukei_Action();
    const QString name = Platform::fileRequests().last().fileName;
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("20240515103000_") + QString::fromUcs4(U"\U00020BB7")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("_2024年5月（2024.05.01〜2024.05.31）月間集計.csv")));
}

TEST_F(ReportCsvTest, ComparisonFile)
{
    // A stand-in comparison page with the comparison list's columns.
    GekkeiWindow::views().hikaku = [](GekkeiWindow &w) {
        Kit::ListBox *lb = w.HikakuListBox;
        lb->DeleteAllRows();
        lb->setColumnCount(9);
        lb->setHeadings({"", "", "", "", QStringLiteral("費目"), QStringLiteral("2021年3月"),
                         QStringLiteral("前月（2021年2月）"), QStringLiteral("増減額"), QStringLiteral("増減率")});
        lb->AddRow({"1", "4", "", "", QStringLiteral("食費"), "52,000", "48,000", "+4,000", "+8.3%"});
        lb->AddRow({"", "", "", "", QStringLiteral("　差引（収入−支出）"), "198,000", "202,000", "-4,000", "-"});
        lb->AddRow({"2", "4", "", "", QStringLiteral("a,b"), "1", "2", "-1", "-50.0%"});
        // The page now shows March 2021 although open() asked for May 2024, so the prompt and the
        // file name expected below have to follow what is on the page.
        w.setPage(1);
        w.setWindowTitle(QStringLiteral("月間比較：2021年3月"));
    };
    GekkeiWindow *w = open();
    ASSERT_TRUE(w);
    w->PushHikaku();
    ASSERT_EQ(w->page(), 1);
    const QString path = dir.filePath(QStringLiteral("cmp.csv"));
    Kit::Script::push(Kit::Script::file(path));
    Kit::Script::push(Kit::Script::press(QStringLiteral("置き換えない")));
    w->_MFSaveSyukei_Action();
    EXPECT_EQ(Platform::fileRequests().last().prompt,
              QStringLiteral("表示中の月間比較（ 2021年3月／前月（2021年2月））をCSV形式で書き出します。"));
    EXPECT_TRUE(Platform::fileRequests().last().fileName.endsWith(
        QStringLiteral("_わが_家_月間比較（ 2021年3月／前月（2021年2月））.csv")));
    // The four leading columns stay out of the file. Figures lose their separators without being
    // counted, 52,000 becoming 52000, so a,b is the only row reported as holding a comma.
    EXPECT_EQ(read(path), QStringLiteral("費目,2021年3月,前月（2021年2月）,増減額,増減率\n"
                                         "食費,52000,48000,+4000,+8.3%\n"
                                         "　差引（収入−支出）,198000,202000,-4000,-\n"
                                         "a,b,1,2,-1,-50.0%\n")
                              .toUtf8());
    EXPECT_EQ(shownMessages().last(),
              QStringLiteral("書き出し処理が終了しました。\r"
                             "「コンマ」の含まれる行が1行ありましたが、置き換え処理は行っていません。"));
    // The budget page writes nothing.
    GekkeiWindow::views().yosan = [](GekkeiWindow &w) { w.setPage(2); };
    w->PushYosan();
    Platform::recordedMessages().clear();
    // An unchanged count shows that no file dialog was opened: on this page the action returns
    // true without asking for a path.
    const int requests = int(Platform::fileRequests().size());
    EXPECT_TRUE(w->_MFSaveSyukei_Action());
    EXPECT_EQ(Platform::fileRequests().size(), requests);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(ReportCsvTest, LineBreakReplacementDoublesForCrLf)
{
    ReportCsv::Export e;
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("/"), QStringLiteral("置き換える")));
    // The \r and the \n are replaced one by one, which gives two slashes. The placeholder comes
    // out as a comma between fields and is not counted, so commaLines stays 0.
    e.writeData(QStringLiteral("a\r\nb") + ReportCsv::Placeholder() + QStringLiteral("c"));
    // Raw text is passed on unchanged and uncounted: despite its comma and line break, both
    // counters keep their values.
    e.writeRaw(QStringLiteral("x,\ny"));
    EXPECT_EQ(e.lines, QStringList({"a//b,c", "x,\ny"}));
    EXPECT_EQ(e.breakLines, 1);
    EXPECT_EQ(e.commaLines, 0);
}

} // namespace
