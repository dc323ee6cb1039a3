// What a user is told to do after a damaged file, followed as written: the
// way back of a damaged book names only menu items and buttons that are
// there, from where the user is, and leads to the restored book; the list of
// books made anew brings every book back under its name, with the user's
// holiday rules and settings.
#include "AppFixture.h"

#include <QRegularExpression>

#include "app/MenuTable.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/BrokenRead.h"
#include "support/ListedCells.h"
#include "support/PrintQString.h"
#include "ui/common/CommonText.h"
#include "ui/kit/ListBox.h"

namespace {

class WayBackFlowTest : public AppTest {
protected:
    static QString file(int id) { return QStringLiteral("Kakeibo_") + TomekariApp::zerozerozeroSet(quint64(id)); }

    static void exec(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // Damages the middle page of a table of a closed database file.
    static void damage(const QString &path, const QString &table)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(BrokenRead::DamageMiddle(db, table));
            ASSERT_TRUE(BrokenRead::BreaksOffPartWay(db, table));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    }

    // A book whose settings span many pages, damaged in the middle of them.
    static void damageSettings(int id)
    {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file(id)));
        exec(operationDB::VededDB,
             QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO Prefs (PrefKey, PrefValue) SELECT 'Filler' || i, printf('%.100c', 'x') FROM n"));
        operationDB::CloseKakeiboDB();
        damage(operationDB::KakeiboDBFile(file(id)), QStringLiteral("Prefs"));
    }

    // The line of a box that says the way back, once this turn is over.
    static QString wayBackBox()
    {
        QCoreApplication::processEvents();
        QString found;
        for (const Platform::MessageRecord &m : Platform::recordedMessages()) {
            const QString text = Common::lineBreaks(m.message + u'\n' + m.explanation + u'\n' + m.wayBack);
            for (const QString &line : text.split(u'\n'))
                if (line.contains(QStringLiteral("バックアップ復元")))
                    found = line;
        }
        Platform::recordedMessages().clear();
        return found;
    }

    // Every step of a way back is a menu path as the menus write it
    // ("「ファイル」→「読み込み」→「バックアップ復元…」") or a button the
    // window that comes next shows; what is neither is returned.
    static QStringList stepsNotThere(const QString &text, const QStringList &buttons)
    {
        QStringList missing;
        static const QRegularExpression path(QStringLiteral("「[^」]+」(→「[^」]+」)*"));
        for (auto m = path.globalMatch(text); m.hasNext();) {
            const QStringList names =
                m.next().captured(0).remove(u'「').split(QStringLiteral("」"), Qt::SkipEmptyParts);
            QStringList steps;
            for (const QString &n : names)
                steps << QString(n).remove(QStringLiteral("→"));
            if (steps.size() == 1) {
                if (!buttons.contains(steps.first()))
                    missing << steps.first();
                continue;
            }
            // Each step an item of the one before, from a menu of the bar.
            QString parent;
            for (const QString &caption : steps) {
                const MenuTable::Item *hit = nullptr;
                for (const MenuTable::Item &i : MenuTable::items())
                    if (i.caption == caption && (parent.isEmpty() ? i.isTopMenu() : i.parent == parent))
                        hit = &i;
                if (!hit) {
                    missing << steps.join(QStringLiteral(" > "));
                    break;
                }
                parent = hit->name;
            }
        }
        return missing;
    }

    static QStringList shownButtons(SelectKakeiboWindow &w)
    {
        QStringList captions;
        for (QPushButton *b : {w.OKBtn, w.CancelBtn, w.SinkiBtn, w.RemakeBtn})
            if (b->isVisibleTo(&w))
                captions << b->text();
        return captions;
    }

    // The next dialog is the chooser: its buttons are noted, and it opens
    // the book `open` (its file) or, when open is empty, is cancelled.
    static void chooser(QStringList *buttons, const QString &open)
    {
        Kit::Script::push([buttons, open](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            *buttons = shownButtons(*w);
            selectRowWith(w->SelectListBox, 2, open);
            if (open.isEmpty() || w->SelectListBox->ListIndex() < 0)
                w->CancelBtn->click();
            else
                w->OKBtn->click();
            return d.result();
        });
    }
};

} // namespace

// The start on a damaged book (no book's window open yet) and a switch to it
// from an open book: the box's steps are all there, in the menus of the
// book's window or in the chooser that comes next, and followed from the
// open book's window they end in the restored book, open, with no other book
// made on the way.
TEST_F(WayBackFlowTest, TheWayBackOfADamagedBookNamesOnlyWhatIsThereAndEndsInTheRestoredBook)
{
    addBook(1, QStringLiteral("壊れた本"), 1);
    addBook(2, QStringLiteral("無事な本"), 2);
    const QString backup = dataPath(QStringLiteral("../last.tomekaribk"));
    QFile::remove(backup);
    ASSERT_TRUE(QFile::copy(operationDB::KakeiboDBFile(file(1)), backup));
    damageSettings(1);

    // The start: the chooser comes next, with its create button.
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();
    QStringList buttons;
    chooser(&buttons, file(2));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    const QString atStart = wayBackBox();
    ASSERT_FALSE(atStart.isEmpty());
    EXPECT_EQ(stepsNotThere(atStart, buttons), QStringList()) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QStringLiteral("その家計簿を開いてください"))) << atStart.toStdString();
    EXPECT_EQ(App.UserName, file(2));

    // A switch from the open book: the open book comes back, and its window
    // has the menus the box names.
    chooser(&buttons, file(1));
    App.ChangeKakeibo(QString());
    EXPECT_EQ(wayBackBox(), atStart);
    EXPECT_EQ(App.UserName, file(2));
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(MainWindow::current()->isVisible());

    // Followed: the restore from the open book's menu makes the new book,
    // which the chooser after it opens.
    answerName(QStringLiteral("戻した本"));
    files_->push(backup);
    Platform::scriptedQuestionAnswers() = {1};
    chooser(&buttons, file(3));
    App._MFLoadBackUp_Action();
    EXPECT_EQ(App.UserName, file(3));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("戻した本"));
    EXPECT_EQ(bookRows().size(), 3);
    App.Event_Close();
    QFile::remove(backup);
}

// The list of books damaged on a page of its own: made anew from the chooser,
// it lists every book under the name the user gave it, keeps the user's
// holiday rule and the start setting, and says so without a way back.
TEST_F(WayBackFlowTest, TheListMadeAnewKeepsTheNamesTheRulesAndTheSettings)
{
    answerName(QStringLiteral("本"));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    App.Event_Close();
    closeAllWindows();
    resetApp();
    Platform::recordedMessages().clear();

    operationDB::OpenAppDB();
    exec(operationDB::AppDB,
         QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, "
                        "Hurikae) VALUES (0, 6, 1, 0, 0, 'わが家の記念日', 2020, 9999, 0)"));
    exec(operationDB::AppDB,
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                        "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                        "SELECT i, printf('Kakeibo_%04d', i), '消えた本' || i, i, '20240101090000', 1, "
                        "printf('%.100c', 'm') FROM n"));
    operationDB::CloseAppDB();
    damage(dataPath(QStringLiteral("TomekariPrefs.sqlite")), QStringLiteral("KakeiboList"));

    QStringList listed;
    Kit::Script::push([&listed](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w) {
            d.reject();
            return d.result();
        }
        EXPECT_TRUE(w->RemakeBtn->isVisibleTo(w));
        w->RemakeBtn->click();
        for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
            listed << w->SelectListBox->Cell(r, 2) + u':' + w->SelectListBox->Cell(r, 3).trimmed();
        w->SelectListBox->setListIndex(0);
        w->OKBtn->click();
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(listed, QStringList{QStringLiteral("Kakeibo_0001:本")});
    EXPECT_EQ(App.KakeiboName, QStringLiteral("本"));
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    const auto remade = std::find_if(shown.begin(), shown.end(), [](const Platform::MessageRecord &m) {
        return m.message.startsWith(QStringLiteral("家計簿の一覧を作り直しました。"));
    });
    ASSERT_NE(remade, shown.end());
    EXPECT_TRUE(remade->message.contains(QStringLiteral("すべて一覧に戻しました（1冊）")));
    EXPECT_TRUE(remade->message.contains(QStringLiteral("祝日の設定は元のファイルから引き継ぎました。")));
    EXPECT_TRUE(remade->message.contains(QStringLiteral("アプリケーションの設定は元のファイルから引き継ぎました。")));
    EXPECT_FALSE((remade->message + remade->explanation + remade->wayBack).contains(QStringLiteral("バックアップ")));
    App.Event_Close();
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), SUM(Nannohi = 'わが家の記念日') FROM Syukujitu")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 46);
        EXPECT_EQ(q.value(1).toInt(), 1);
    }
    EXPECT_EQ(App.LookupAppPrefKobetu(QStringLiteral("AppKidouji")).value, QStringLiteral("1"));
    operationDB::CloseAppDB();
}
