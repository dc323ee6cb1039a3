// Switching books, managing the book list, a new book with or without the
// open book's chart, and the password toggle.
#include "AppFixture.h"

#include <QLabel>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

#include "app/KakeiboKanriWindow.h"
#include "support/BrokenRead.h"
#include "support/ReadSweep.h"
#include "app/NewBook.h"
#include "app/PassDialog.h"
#include "app/PassSetDialog.h"
#include "app/SelectKakeiboWindow.h"
#include "storage/FindModuleGlobals.h"
#include "core/DateModule.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/MainOpeners.h"
#include "support/TriggerRefusal.h"

namespace {

class BooksTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0003")));
        PasswordModule::SetPassWord(QStringLiteral("pw"));
        operationDB::CloseKakeiboDB();
        Kit::windows(); // the registry follows every window from now on
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.LogIn();
        ASSERT_EQ(App.KakeiboName, QStringLiteral("A"));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }
    // Answers the next password prompt: types each text and presses OK,
    // then Esc when the dialog is still open.
    static void password(const QStringList &tries)
    {
        Kit::Script::push([tries](QDialog &d) {
            auto &p = static_cast<PassDialog &>(d);
            for (const QString &typed : tries) {
                p.PassField->setText(typed);
                p.ButtonOK->click();
            }
            if (PassDialog::current() == &p)
                p.reject();
            return d.result();
        });
    }
    static bool openOn(const QString &file)
    {
        return operationDB::VededDB.isOpen() && operationDB::VededDB.databaseName() == operationDB::KakeiboDBFile(file);
    }
};

TEST_F(BooksTest, SwitchingClosesTheOtherWindowsAndOpensTheChosenBook)
{
    QWidget w1, w2;
    w1.setWindowTitle(QStringLiteral("one"));
    w2.setWindowTitle(QStringLiteral("two"));
    w1.show();
    w2.show();
    MainWindow::current()->raise();
    Kit::windows().bringToFront(MainWindow::current());

    password({QStringLiteral("pw")});
    ASSERT_EQ(BookMenu::caption(2), QStringLiteral("C"));
    EXPECT_TRUE(App._MSelectedKakeibo_Action(2));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0003"));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("C"));
    EXPECT_FALSE(w1.isVisible());
    EXPECT_FALSE(w2.isVisible());
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : C"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0003")));

    // A refused password brings the previous book back, without asking for its
    // own; choosing the open book, or cancelling, changes nothing.
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    password({});
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0003"));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0002")));
    EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : B"));

    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        EXPECT_EQ(w.CancelBtn->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(w.SelectListBox->ListCount(), 3);
        w.SelectListBox->setListIndex(1); // B, the open book
        w.OKBtn->click();
        return d.result();
    });
    App._MUserC_Action();
    Kit::Script::push([](QDialog &d) {
        static_cast<SelectKakeiboWindow &>(d).reject(); // Esc
        return d.result();
    });
    App._MUserC_Action();
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_FALSE(App.QuitRequested);
}

TEST_F(BooksTest, ManagementHidesShowsOrdersAndDeletesBooks)
{
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    Kit::ListBox &lb = *w.SelectListBox;
    ASSERT_EQ(lb.ListCount(), 3);
    auto marks = [&lb] {
        QStringList m;
        for (int r = 0; r < lb.ListCount(); ++r)
            m << lb.Cell(r, 3) + lb.Cell(r, 4);
        return m.join(u' ');
    };
    EXPECT_EQ(marks(), QStringLiteral("○A ○B ○C"));
    EXPECT_FALSE(w.BtnUp->isEnabled());

    lb.setListIndex(0); // the open book
    EXPECT_FALSE(w.deleteBtn->isEnabled());
    EXPECT_TRUE(w.KidouSetteiBtn->isEnabled());
    EXPECT_FALSE(w.BtnUp->isEnabled());
    w.SetSakujoFrag(true);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("現在開いている家計簿は削除できません。")});

    Platform::recordedMessages().clear();
    lb.setListIndex(1);
    ASSERT_TRUE(w.deleteBtn->isEnabled());
    w.deleteBtn->click();
    EXPECT_EQ(marks(), QStringLiteral("○A ーB ○C"));
    EXPECT_EQ(lb.ListIndex(), 1);
    EXPECT_TRUE(w.hukugenBtn->isEnabled() && w.delPermBtn->isEnabled());
    EXPECT_FALSE(w.deleteBtn->isEnabled() || w.KidouSetteiBtn->isEnabled());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("家計簿「B」は、家計簿リストに表示されなくなりました。")});
    w.hukugenBtn->click();
    EXPECT_EQ(marks(), QStringLiteral("○A ○B ○C"));

    // A protected book asks its password; a refusal changes nothing, and the
    // open book's database is the open one again either way.
    Platform::recordedMessages().clear();
    lb.setListIndex(2);
    password({QStringLiteral("nope")});
    w.deleteBtn->click();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("パスワードが違います")});
    EXPECT_EQ(marks(), QStringLiteral("○A ○B ○C"));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));
    password({QStringLiteral("pw")});
    w.deleteBtn->click();
    EXPECT_EQ(marks(), QStringLiteral("○A ○B ーC"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));

    // Order: C moves up past B; the moved book stays selected.
    w.BtnUp->click();
    EXPECT_EQ(marks(), QStringLiteral("○A ーC ○B"));
    EXPECT_EQ(lb.ListIndex(), 1);
    EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|B|3|0"),
                                       QStringLiteral("Kakeibo_0003|C|2|1")}));

    // The start-up book is set on a shown book and cleared again.
    lb.setListIndex(2);
    w.KidouSetteiBtn->click();
    EXPECT_EQ(App.AppKidouji, 1);
    EXPECT_EQ(App.AppKidouKakeiboID, 2);
    EXPECT_EQ(marks(), QStringLiteral("○A ーC ⌽B"));
    EXPECT_EQ(lb.ListIndex(), -1);
    lb.setListIndex(2);
    EXPECT_EQ(w.KidouSetteiBtn->text(), QStringLiteral("⌽ 自動設定解除"));
    w.KidouSetteiBtn->click();
    EXPECT_EQ(App.AppKidouji, 0);
    EXPECT_EQ(marks(), QStringLiteral("○A ーC ○B"));

    // Deleting the hidden C for good: the question, its password, then the
    // book's folder goes to the trash.
    Platform::recordedMessages().clear();
    lb.setListIndex(1);
    Platform::scriptedQuestionAnswers() = {-1};
    w.delPermBtn->click(); // Esc on the question
    EXPECT_EQ(lb.ListCount(), 3);
    Platform::scriptedQuestionAnswers() = {1};
    password({QStringLiteral("pw")});
    w.delPermBtn->click();
    EXPECT_EQ(marks(), QStringLiteral("○A ○B"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("「C」を削除しました。")});
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0003"))));
    ASSERT_EQ(Platform::trashedPaths().size(), 1);
    EXPECT_EQ(QFileInfo(Platform::trashedPaths().first()).fileName(), QStringLiteral("Kakeibo_0003"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));

    w.CancelBtn->click();
    EXPECT_EQ(KakeiboKanriWindow::current(), nullptr);
    EXPECT_EQ(BookMenu::MSelectedKakeibo, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(BooksTest, ANewBookTakesOverTheChartWithNewIDs)
{
    // The open book A: a hidden account, a card paid from the second bank
    // account, a budget, a second currency and a graph colour of its own.
    const qint64 usd = KanjoKamokuModule::TuikaTuka(QStringLiteral("USD"), true);
    const qint64 hidden =
        KanjoKamokuModule::TuikaSisanKamoku(QStringLiteral("隠し口座"), 0, usd, 5000, QStringLiteral("20240101"));
    KanjoKamokuModule::DeleteHukkatuKanjoKamoku(1, hidden, 1);
    const qint64 bank = KanjoKamokuModule::LookupKamokuID(1, QStringLiteral("○○銀行"), true).number;
    KanjoKamokuModule::TuikaHusaiKamoku(QStringLiteral("Visa"), 0, usd, -700, QStringLiteral("20240101"), bank, 15, 1,
                                        110, 2);
    QSqlQuery(operationDB::VededDB).exec(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE Kamoku = '食費'"));
    GraphColorModule::BarColor[0] = QColor(1, 2, 3);

    answerName(QStringLiteral("新しい本"));
    Platform::scriptedQuestionAnswers() = {1};
    EXPECT_TRUE(App._MNewKakeibo_Action());
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0004"));
    EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : 新しい本"));
    EXPECT_EQ(HikitugiWindow::current(), nullptr);

    auto rows = [](const QString &sql) {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        q.exec(sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            out << cells.join(u',');
        }
        return out;
    };
    EXPECT_EQ(rows(QStringLiteral("SELECT TukaID, Tuka, Syosu FROM TukaKanri ORDER BY TukaID")),
              (QStringList{QStringLiteral("1,円,0"), QStringLiteral("2,USD,1")}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT SisanID, Kamoku, TukaID, KaisiZandaka, KaisiHiduke, Sakujo, Junban FROM Sisan "
                            "ORDER BY Junban")),
        (QStringList{QStringLiteral("1,財布,1,0,0,0,1"), QStringLiteral("2,○○銀行,1,0,0,0,2"),
                     QStringLiteral("3,隠し口座,2,0,0,0,3")}));
    const QStringList husai =
        rows(QStringLiteral("SELECT Kamoku, KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, "
                            "HyojunKessaiBi, HyojunKessaiDoniti, TukaID FROM Husai ORDER BY Junban"));
    EXPECT_EQ(husai.last(), QStringLiteral("Visa,2,15,1,110,2,2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Yosan FROM Hiyo WHERE Kamoku = '食費'")),
              QStringList{QStringLiteral("30000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM VededData")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("BarColorB0")).value, QStringLiteral("3"));
    // The new book's settings are stored before any logout.
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("TukaTanni")).value, QStringLiteral("円"));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("SelInterval")).value, QStringLiteral("2"));

    // Esc at the question: the default chart, with the default colours stored.
    answerName(QStringLiteral("三冊目"));
    Platform::scriptedQuestionAnswers() = {-1};
    App._MNewKakeibo_Action();
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0005"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Hiyo")), QStringList{QStringLiteral("15")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TukaKanri")), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(App.LookupPrefKobetu(QStringLiteral("BarColorR10")).value.isEmpty());
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("TukaTanni")).value, QStringLiteral("円"));
}

// A new book that the book list refuses to take, as a full disk refuses the
// insert: an application database that every connection opens read-only
// (its header's write version), or an insert refused as SQLite refuses one
// on a full disk. The refusal is said once, nothing is made, the open book
// stays open and the command gives failure.
TEST_F(BooksTest, ANewBookTheBookListRefusesIsSaidOnceAndNothingIsMade)
{
    const QString prefs = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
    const auto writeVersion = [&prefs](char v) {
        operationDB::CloseAppDB();
        QFile f(prefs);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        ASSERT_EQ(f.write(&v, 1), 1);
    };
    const auto refuseInsert = [](bool on) {
        operationDB::OpenAppDB();
        QSqlQuery(operationDB::AppDB)
            .exec(on ? QStringLiteral("CREATE TRIGGER Full BEFORE INSERT ON KakeiboList "
                                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                     : QStringLiteral("DROP TRIGGER Full"));
        operationDB::CloseAppDB();
    };
    const struct {
        const char *name;
        std::function<void(bool)> refuse;
        QString reason;
    } cases[] = {
        {"read-only application database", [&](bool on) { writeVersion(on ? 3 : 1); },
         QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうと"
                        "しました）")},
        {"insert refused", refuseInsert, TriggerRefused(QStringLiteral("database or disk is full"))},
    };
    const QStringList rowsBefore = bookRows();
    const QStringList folders =
        QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.refuse(true);
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("新しい本"));
        EXPECT_FALSE(App._MNewKakeibo_Action());
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(shown[0].message, QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。") + QChar(10) +
                                        QStringLiteral("新規作成を中止します。"));
        EXPECT_EQ(shown[0].explanation, c.reason);
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty()) << "no carry-over question";
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));
        EXPECT_TRUE(MainWindow::current());
        c.refuse(false);
        EXPECT_EQ(bookRows(), rowsBefore);
        EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folders);
    }
}

// A book list that cannot be read when a new book's name is checked: the
// read failure is said once, as what it is, never as a name already taken,
// and nothing is made.
TEST_F(BooksTest, ANewBooksNameCheckedOnAListThatCannotBeReadIsNoTakenName)
{
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, KakeiboSakujoFrag, "
            "KakeiboMemo) SELECT 100 + i, 'Kakeibo_' || (1000 + i), '古い本' || i || printf('%.100c', 'x'), "
            "100 + i, 1, '' FROM n")));
        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::AppDB, QStringLiteral("KakeiboList")));
    }
    operationDB::CloseAppDB();
    const QStringList folders =
        QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Platform::recordedMessages().clear();
    answerName(QStringLiteral("新しい本"));
    EXPECT_FALSE(App._MNewKakeibo_Action());
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("新しい家計簿を作成できませんでした。")))
        << shown[0].message.toStdString();
    EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("malformed"))) << shown[0].explanation.toStdString();
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folders);
}

TEST_F(BooksTest, ThePasswordToggleSetsAndRemovesTheBooksPassword)
{
    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassSetDialog &>(d);
        p.Pass1->setText(QStringLiteral("neu"));
        p.Pass2->setText(QStringLiteral("neu"));
        p.ButtonOK->click();
        return d.result();
    });
    App.DoChangePassword();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("パスワードを設定しました。")});
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));

    Platform::recordedMessages().clear();
    password({});
    App.DoChangePassword();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("パスワードが違います。パスワード解除は解除されません。")});
    EXPECT_EQ(PasswordModule::GetPassAriNasi(false), 1);

    Platform::recordedMessages().clear();
    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassDialog &>(d);
        EXPECT_EQ(p.STInputPass->text(),
                  QStringLiteral("パスワードを解除します。\n現在設定されているパスワードを入力してください。"));
        p.PassField->setText(QStringLiteral("neu"));
        p.ButtonOK->click();
        return d.result();
    });
    App.DoChangePassword();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("パスワードを解除しました。")});
    EXPECT_EQ(PasswordModule::GetPassAriNasi(false), 2);
    EXPECT_TRUE(App.LookupPrefKobetu(QStringLiteral("XoDiary")).value.isEmpty());
}

} // namespace

namespace {

TEST_F(BooksTest, AfterSwitchingAwayAndBackTheEntryWindowsWorkAsAfterAFreshStart)
{
    ASSERT_TRUE(App.NyuryokuVededData(DateModule::NowPagedate, 4, 1, 300, 1, 1, 300, QStringLiteral("昼食"), 0,
                                      QString(), QString()));
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
    // The closed main windows go now, after the new one was made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindow *mw = MainWindow::current();
    ASSERT_NE(mw, nullptr);
    ASSERT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));
    // The book keeps its name for a book list made anew.
    EXPECT_EQ(App.LookupPrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey)).value, QStringLiteral("A"));
    mw->move(100, 80);
    EXPECT_EQ(EntryWindows::mainWindow().windowRect(), QRect(mw->x(), mw->y(), mw->width(), mw->height()));

    // Modifying the entry opens the entry window on it.
    ASSERT_GE(mw->BrauzListBox->ListCount(), 1);
    mw->BrauzListBox->setListIndex(0);
    const qint64 id = mw->BrauzListBox->Cell(0, 0).toLongLong();
    mw->_MSyusei_Action();
    InputWindow *in = InputWindow::current();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->IWSyuseiID, id);
    EXPECT_EQ(in->KingakuEditField->text(), QStringLiteral("300"));
    in->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new entry shows on the day page at once.
    const int before = mw->BrauzListBox->ListCount();
    mw->BoolSyuseiSyusi = false;
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    in = InputWindow::current();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->IWSyuseiID, -1);
    in->RBtnSyuuSi[1]->click();
    in->PMenuKouza->setListIndex(0);
    in->PMenuHimokuHiyo->setListIndex(0);
    in->KingakuEditField->setText(QStringLiteral("450"));
    in->NyuryokuButton->click();
    EXPECT_EQ(mw->BrauzListBox->ListCount(), before + 1);
    in->closeWindow();

    // A transfer too.
    const int transfers = mw->IdouListBox->ListCount();
    mw->BoolSyuseiIdou = false;
    EntryWindows::OpenYobarai();
    InPutYobaraiWindow *t = InPutYobaraiWindow::current();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->IYWSyuseiID, -1);
    t->MotoPopupMenu->setListIndex(0);
    t->SakiPopupMenu->setListIndex(1);
    t->GakuEditField->setText(QStringLiteral("1000"));
    t->OKBtn->click();
    EXPECT_EQ(mw->IdouListBox->ListCount(), transfers + 1);
    t->closeWindow();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

} // namespace

namespace {

TEST_F(BooksTest, TheHolidayButtonFollowsItsSlot)
{
    KakeiboKanriWindow *w = &KakeiboKanriWindow::instance();
    EXPECT_FALSE(w->BtnSyukujitu->isEnabled());
    w->CancelBtn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int opened = 0;
    MainOpeners::openers().openSyukujitu = [&opened](QWidget *) { ++opened; };
    w = &KakeiboKanriWindow::instance();
    EXPECT_TRUE(w->BtnSyukujitu->isEnabled());
    w->BtnSyukujitu->click();
    EXPECT_EQ(opened, 1);
    w->CancelBtn->click();
    MainOpeners::openers().openSyukujitu = nullptr;
}

} // namespace

namespace {

// The switch from the File menu's book submenu with each read failing once in
// turn, of the book list or of the chosen book: afterwards either the chosen
// book is open as in the intact run, or the open book still is and one box
// said why.
class BookSwitchSweepTest : public BooksTest {
protected:
    ReadSweep::Command switchToB(std::function<QString()> failingFile)
    {
        const QString b = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
        QFile f(b);
        const QByteArray bBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        EXPECT_FALSE(bBytes.isEmpty());
        ReadSweep::Command c;
        // Every run finds the chosen book as the first one did.
        c.setUp = [b, bBytes] {
            QFile out(b);
            QFile::remove(b + QStringLiteral("-journal"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bBytes);
        };
        c.run = [] {
            ASSERT_EQ(BookMenu::caption(1), QStringLiteral("B"));
            App._MSelectedKakeibo_Action(1);
            QCoreApplication::processEvents();
        };
        c.result = [] {
            const MainWindow *mw = MainWindow::current();
            return App.UserName + u'|' + App.KakeiboName + u'|' + (mw ? mw->windowTitle() : QStringLiteral("-")) +
                   u'|' + QFileInfo(operationDB::VededDB.databaseName()).fileName() + u'|' +
                   (App.QuitRequested ? QStringLiteral("quit") : QString()) + u'|' +
                   Kit::Script::unexpected().join(u',');
        };
        // The book the sweep puts back is open again for the next run.
        c.tearDown = [] {
            Kit::Script::begin();
            App.QuitRequested = false;
            if (App.UserName != QStringLiteral("Kakeibo_0001")) {
                if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
                    App.LogOut();
                App.UserName = QStringLiteral("Kakeibo_0001");
                App.LogIn();
            }
        };
        c.failingFile = std::move(failingFile);
        return c;
    }
};

// A book list that cannot be read at all: the book chosen in the submenu is
// no unlisted book, so the chooser does not come up in its place; the list's
// failure is said once and the open book stays.
TEST_F(BookSwitchSweepTest, TheBookListUnreadIsOneBoxAndNoChooser)
{
    ASSERT_TRUE(FailingReads::ArmFile(TomekariApp::GetAppPrefs(), 1, true));
    {
        FailingReads::Guard sound;
        EXPECT_TRUE(App._MSelectedKakeibo_Action(1));
    }
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_TRUE(openOn(QStringLiteral("Kakeibo_0001")));
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
    EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
}

// A book list or a chosen book whose read fails while the switch's login
// runs: the chosen book is not opened without its name or half read, the
// previous book comes back, and one box said why.
TEST_F(BookSwitchSweepTest, TheBookListUnreadIsNoSwitchAndNoChooser)
{
    ReadSweep::Summary s;
    ReadSweep::Command c = switchToB([] { return TomekariApp::GetAppPrefs(); });
    // The switch done, and only the book menu's rebuild after it failed: the
    // menu keeps the books it listed, said once.
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result.startsWith(QStringLiteral("Kakeibo_0002|B|vavir : B|")) && boxes.size() == 1 &&
               (boxes.first().startsWith(QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の")) ||
                boxes.first() == TomekariApp::OpeningNotRecordedMessage(false));
    };
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|B|"))) << s.intactResult.toStdString();
}

// 家計簿一覧… with each read of the list of books failing once in turn, B
// chosen in the chooser: B open as in the intact run, or the open book still
// and one box; a chooser whose list cannot be read offers nothing to choose.
TEST_F(BookSwitchSweepTest, TheChooserOfTheSwitchWithTheListUnreadIsNoSwitch)
{
    ReadSweep::Command c = switchToB([] { return TomekariApp::GetAppPrefs(); });
    const auto setUp = c.setUp;
    c.setUp = [setUp] {
        setUp();
        Kit::Script::push([](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            if (!w) {
                d.reject();
                return d.result();
            }
            for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                if (w->SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0002"))
                    w->SelectListBox->setListIndex(r);
            if (w->OKBtn->isEnabled())
                w->OKBtn->click();
            else
                w->CancelBtn->click();
            return d.result();
        });
    };
    c.run = [] {
        App._MUserC_Action();
        QCoreApplication::processEvents();
    };
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result.startsWith(QStringLiteral("Kakeibo_0002|B|vavir : B|")) && boxes.size() == 1 &&
               (boxes.first().startsWith(QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の")) ||
                boxes.first() == TomekariApp::OpeningNotRecordedMessage(false));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|B|"))) << s.intactResult.toStdString();
}

// The chosen book's own reads: one that fails while the book is opened or its
// columns are checked brings the open book back, said once as the switch's
// failure. The steps after the book is open for use are not the switch: a
// minus correction whose count fails waits for the next login, a day page or
// balances or account counts that cannot be read stay empty, a check of the
// due recurring entries or of the due payments that cannot be made posts or
// shows nothing, the login's notes that cannot be stored in the book wait for
// the next login; each is said once, and the chosen book stays open.
TEST_F(BookSwitchSweepTest, TheChosenBookUnreadLeavesTheOpenBook)
{
    ReadSweep::Summary s;
    ReadSweep::Command c = switchToB([] { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); });
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result.startsWith(QStringLiteral("Kakeibo_0002|B|vavir : B|")) && !result.contains(u"quit") &&
               boxes.size() == 1 &&
               (boxes.first().startsWith(QStringLiteral("マイナス入力の補正が必要か確認できませんでした。")) ||
                boxes.first().startsWith(QStringLiteral("ページを表示できませんでした。")) ||
                boxes.first().startsWith(HanyoMessageModule::ReadBrokeOffMessage()) ||
                boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。")) ||
                boxes.first().contains(
                    QStringLiteral("口座の数を読み込めなかったため、画面の配置を変えていません。")) ||
                boxes.first() == QStringLiteral("毎月の記帳を確認できませんでした。") ||
                boxes.first() == QStringLiteral("期日の到来した支払を確認できませんでした。") ||
                boxes.first().endsWith(QStringLiteral("の設定を保存できませんでした。")));
    };
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|B|"))) << s.intactResult.toStdString();
}

// A double click on B in the chooser of 家計簿一覧…, with each read of the
// list of books, and then of B, failing once in turn: B open as in the
// intact run, or the open book still and one box.
TEST_F(BookSwitchSweepTest, TheChoosersDoubleClickOpensTheBookOrLeavesTheOpenOne)
{
    const struct {
        const char *name;
        std::function<QString()> failingFile;
    } cases[] = {
        {"the list of books", [] { return TomekariApp::GetAppPrefs(); }},
        {"the chosen book", [] { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c = switchToB(k.failingFile);
        const auto setUp = c.setUp;
        c.setUp = [setUp] {
            setUp();
            Kit::Script::push([](QDialog &d) {
                auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                if (!w) {
                    d.reject();
                    return d.result();
                }
                bool listed = false;
                for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                    if (w->SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0002")) {
                        w->SelectListBox->setListIndex(r);
                        listed = true;
                    }
                // A chooser whose list could not be read offers no row to
                // double-click: the user can only cancel.
                if (listed && !w->SelectListBox->isHidden())
                    w->SelectListBox->onDoubleClick();
                else
                    w->CancelBtn->click();
                return d.result();
            });
            // A book that could not be opened brings the chooser back, to
            // choose another: the user keeps the open one.
            Kit::Script::push([](QDialog &d) {
                d.reject();
                return d.result();
            });
        };
        c.run = [] {
            App._MUserC_Action();
            QCoreApplication::processEvents();
        };
        // The switch done, and a step after it (the book menu's rebuild, the
        // day page, the balances, the checks of the login) said once.
        c.alsoSound = [](const QString &result, const QStringList &boxes) {
            return result.startsWith(QStringLiteral("Kakeibo_0002|B|vavir : B|")) && !result.contains(u"quit") &&
                   boxes.size() == 1 &&
                   (boxes.first().startsWith(
                        QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の")) ||
                    boxes.first().contains(QStringLiteral("収支貸借修正時件数確認エラー")) ||
                    boxes.first().startsWith(QStringLiteral("ページを表示できませんでした。")) ||
                    boxes.first().startsWith(HanyoMessageModule::ReadBrokeOffMessage()) ||
                    boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。")) ||
                    boxes.first().contains(
                        QStringLiteral("口座の数を読み込めなかったため、画面の配置を変えていません。")) ||
                    boxes.first() == QStringLiteral("毎月の記帳を確認できませんでした。") ||
                    boxes.first() == QStringLiteral("期日の到来した支払を確認できませんでした。") ||
                    boxes.first() == TomekariApp::OpeningNotRecordedMessage(false));
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|B|"))) << s.intactResult.toStdString();
    }
}

} // namespace
