// The book management window's 非表示, リストに表示, 完全に削除 and ↑ with each read failing
// once in turn, of the list of books or of the selected book (whose password
// is checked): the book is hidden or deleted as on a sound disk, or nothing
// changed, said in one box; the open book is the open one afterwards.
#include "AppFixture.h"

#include <QFileInfo>

#include "app/KakeiboKanriWindow.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/WindowRegistry.h"

namespace {

class BookManagementSweepTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3, 1);
        Kit::windows();
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        appBytes_ = fileBytes(TomekariApp::GetAppPrefs());
        for (int id : {2, 3})
            bookBytes_ << fileBytes(book(id));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }
    static QString book(int id)
    {
        return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_000") + QString::number(id));
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile::remove(path + QStringLiteral("-journal"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The window open on the list of books with the row of the file chosen;
    // the button pressed (the question answered yes).
    ReadSweep::Command press(const QString &file, QPushButton *KakeiboKanriWindow::*button)
    {
        ReadSweep::Command c;
        c.setUp = [this, file] {
            if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
                w->CancelBtn->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            operationDB::CloseAppDB();
            write(TomekariApp::GetAppPrefs(), appBytes_);
            write(book(2), bookBytes_[0]);
            write(book(3), bookBytes_[1]);
            Platform::trashedPaths().clear();
            App.AppKidouji = 0;
            App.AppKidouKakeiboID = 0;
            KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
            w.MakeList(true);
            for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
                if (w.SelectListBox->Cell(r, 2) == file)
                    w.SelectListBox->setListIndex(r);
            Platform::scriptedQuestionAnswers() = {1};
        };
        c.run = [button] {
            KakeiboKanriWindow *w = KakeiboKanriWindow::current();
            ASSERT_NE(w, nullptr);
            (w->*button)->click();
            QCoreApplication::processEvents();
        };
        c.result = [] {
            const KakeiboKanriWindow *w = KakeiboKanriWindow::current();
            QStringList marks;
            for (int r = 0; w && r < w->SelectListBox->ListCount(); ++r)
                marks << w->SelectListBox->Cell(r, 3) + w->SelectListBox->Cell(r, 4);
            return QStringList{App.UserName,
                               QFileInfo(operationDB::VededDB.databaseName()).fileName(),
                               operationDB::VededDB.isOpen() ? QStringLiteral("open") : QString(),
                               marks.join(u' '),
                               QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0003"))) ? QStringLiteral("C")
                                                                                           : QString(),
                               QString::number(Platform::trashedPaths().size())}
                       .join(u'|') +
                   u'\n' + bookRows().join(u'\n');
        };
        c.tearDown = [] {
            Platform::scriptedQuestionAnswers().clear();
            if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
                w->CancelBtn->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (App.UserName != QStringLiteral("Kakeibo_0001") || !operationDB::VededDB.isOpen())
                ADD_FAILURE() << "the open book was left";
        };
        return c;
    }

    QByteArray appBytes_;
    QList<QByteArray> bookBytes_;
};

TEST_F(BookManagementSweepTest, HideAndDeleteWithReadsFailingAreWholeOrNothing)
{
    const struct {
        const char *name;
        QString file;
        QPushButton *KakeiboKanriWindow::*button;
        QString intact;
    } cases[] = {
        {"非表示", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn,
         QStringLiteral("Kakeibo_0001|Kakeibo_0001.sqlite|open|○A ーB ーC|C|0\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|"
                        "1\nKakeibo_0003|C|3|1")},
        {"完全に削除", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn,
         QStringLiteral("Kakeibo_0001|Kakeibo_0001.sqlite|open|○A ○B||1\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|0")},
        {"リストに表示", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::hukugenBtn,
         QStringLiteral("Kakeibo_0001|Kakeibo_0001.sqlite|open|○A ○B ○C|C|0\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|"
                        "0\nKakeibo_0003|C|3|0")},
        // Reads nothing of the selected book; the start-up book is kept in
        // memory until the quit.
        {"⌽ 自動的に開く", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::KidouSetteiBtn,
         QStringLiteral("Kakeibo_0001|Kakeibo_0001.sqlite|open|○A ⌽B ーC|C|0\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|"
                        "0\nKakeibo_0003|C|3|1")},
        {"↑", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::BtnUp,
         QStringLiteral("Kakeibo_0001|Kakeibo_0001.sqlite|open|○B ○A ーC|C|0\nKakeibo_0001|A|2|0\nKakeibo_0002|B|1|"
                        "0\nKakeibo_0003|C|3|1")},
    };
    for (const auto &k : cases) {
        for (const bool list : {true, false}) {
            if (!list && (k.button == &KakeiboKanriWindow::BtnUp || k.button == &KakeiboKanriWindow::KidouSetteiBtn))
                continue;
            SCOPED_TRACE(std::string(k.name) + (list ? " / the list of books" : " / the selected book"));
            ReadSweep::Command c = press(k.file, k.button);
            const QString file = k.file;
            c.failingFile = [list, file] {
                return list ? TomekariApp::GetAppPrefs() : operationDB::KakeiboDBFile(file);
            };
            // Done as on a sound disk, and the list to show after it could
            // not be read: shown empty rather than as before, and said with
            // what was done in the one box.
            const QString intact = k.intact;
            c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
                QStringList lines = intact.split(u'\n');
                QStringList head = lines[0].split(u'|');
                head[3].clear();
                lines[0] = head.join(u'|');
                return result == lines.join(u'\n') && boxes.size() == 1 &&
                       boxes.first().contains(QStringLiteral("一覧を表示できません"));
            };
            ReadSweep::Summary s;
            EXPECT_TRUE(ReadSweep::Sweep(c, &s));
            EXPECT_EQ(s.intactResult, k.intact);
            // The start-up book is set in memory whatever the list's reads.
            if (k.button == &KakeiboKanriWindow::KidouSetteiBtn)
                EXPECT_GT(s.failedRuns, 0);
            else
                EXPECT_GT(s.nothingRuns, 0);
        }
    }
}

// Another program reading the list of books while the book is hidden or
// deleted: one box naming the book and what did not happen, nothing changed
// (the folder of the book to delete still there), and the same command done
// once the list is free.
TEST_F(BookManagementSweepTest, HideAndDeleteHeldOffChangeNothing)
{
    const struct {
        const char *name;
        QString file;
        QPushButton *KakeiboKanriWindow::*button;
        QString words;
    } cases[] = {
        {"非表示", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn,
         QStringLiteral("家計簿「B」を非表示にできませんでした。")},
        {"完全に削除", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn,
         QStringLiteral("家計簿「C」を削除できませんでした。")},
        {"リストに表示", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::hukugenBtn,
         QStringLiteral("家計簿「C」をリストに表示できませんでした。")},
        {"↑", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::BtnUp,
         QStringLiteral("家計簿の並び順を変更できませんでした。")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c = press(k.file, k.button);
        c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
        c.failureWords = k.words;
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

// 家計簿設定… with each read of the list of books failing once in turn (it
// reads nothing of the open book): the window lists every book as on a sound
// disk, or it is not shown and one box says why.
TEST_F(BookManagementSweepTest, OpeningTheWindowListsEveryBookOrNone)
{
    ReadSweep::Command c;
    QString *listed = new QString;
    c.setUp = [this, listed] {
        operationDB::CloseAppDB();
        write(TomekariApp::GetAppPrefs(), appBytes_);
        listed->clear();
        Kit::Script::begin();
        Kit::Script::push([listed](QDialog &d) {
            auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
            if (!w) {
                d.reject();
                return d.result();
            }
            QStringList marks;
            for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                marks << w->SelectListBox->Cell(r, 3) + w->SelectListBox->Cell(r, 4);
            *listed = QStringLiteral("window: ") + marks.join(u' ');
            w->CancelBtn->click();
            return d.result();
        });
    };
    c.run = [] { App._MKakeiboKanri_Action(); };
    c.result = [listed] { return *listed + u'|' + Kit::Script::unexpected().join(u','); };
    c.tearDown = [] {
        Kit::Script::begin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    c.failureWords = QStringLiteral("家計簿設定を開けませんでした。");
    // Listed whole, and only the book menu made anew at the close could not
    // read the list: said once.
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result == QStringLiteral("window: ○A ○B ーC|") && boxes.size() == 1 &&
               boxes.first().startsWith(QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の"));
    };
    c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("window: ○A ○B ーC|"));
    EXPECT_GT(s.nothingRuns, 0);
    delete listed;
}

} // namespace
