// The start, the login, the book chooser and the password removal on books
// that break off part-way (a damaged page in the middle of a table) or that
// cannot be written: each failure is said once, as what it is, and a book
// read in part is neither opened nor written.
#include "AppFixture.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "app/KakeiboKanriWindow.h"
#include "app/PassDialog.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/payments/PaymentsInstall.h"
#include "ui/payments/SiharaiMisaiWindow.h"
#include "core/SiharaiModule.h"
#include "ui/kit/ListBox.h"

namespace {

const QString kSettingsUnread = QStringLiteral("家計簿の設定を読み込めませんでした。");
// The box of a book whose settings cannot be read: it names the book by the
// name the user gave it in the list, never by its file.
QString settingsUnread(const QString &name)
{
    return kSettingsUnread + QStringLiteral("（家計簿「") + name + QStringLiteral("」）");
}
const QString kMalformed = QStringLiteral("データのファイルが壊れています（database disk image is malformed）");
// What a user can do about a book that cannot be read, said with it.
const QString kRestore =
    QStringLiteral("家計簿のウインドウの「ファイル」→「読み込み」→「バックアップ復元…」で最後のバックアップから新しい家"
                   "計簿を作り、続いて"
                   "出る家計簿の選択画面でその家計簿を開いてください（家計簿のウインドウがないときは、先に家計簿の選択"
                   "画面でほかの家計簿を開くか、ほかに家計簿がなければ「家計簿作成」で作って開いてください）。");
// Four hundred accounts of long names, so that Sisan spans many pages.
const QString kManyAccounts =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO Sisan (Kamoku, GroupID, TukaID, KaisiZandaka, Junban, Sakujo) "
                   "SELECT '口座' || i || printf('%.100c', 'x'), 0, 1, 0, 100 + i, 0 FROM n");

class StartFaultsTest : public AppTest {
protected:
    static QString file(int id) { return QStringLiteral("Kakeibo_") + TomekariApp::zerozerozeroSet(quint64(id)); }

    static void exec(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // Opens the closed book id and runs the statements on it.
    static void onBook(int id, const QStringList &sqls)
    {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file(id)));
        for (const QString &sql : sqls)
            exec(operationDB::VededDB, sql);
        operationDB::CloseKakeiboDB();
    }

    // A book in the sub-unit mode with its currency and an entry of 150.00,
    // stored as 15000, and its real settings followed by a few hundred more
    // keys, so that its Prefs span many pages.
    static void subUnitBookWithManyKeys(int id)
    {
        onBook(id, {QStringLiteral("UPDATE Prefs SET PrefValue = '1' WHERE PrefKey = 'Gaika'"),
                    QStringLiteral("UPDATE Prefs SET PrefValue = 'ドル' WHERE PrefKey = 'TukaTanni'"),
                    QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                   "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                   "VALUES (20240105, 4, 1, 15000, 1, 1, 15000, '昼食', 1)"),
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                   "INSERT INTO Prefs (PrefKey, PrefValue) "
                                   "SELECT 'Filler' || i, printf('%.100c', 'x') FROM n")});
    }

    // Damages the middle page of a table of a closed database file, on a
    // connection of its own.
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
    static void damageBook(int id, const QString &table) { damage(operationDB::KakeiboDBFile(file(id)), table); }

    // A file's write version (header byte 18) above 2: SQLite opens it
    // read-only on every connection.
    static void readOnly(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        ASSERT_EQ(f.write("\x03", 1), 1);
    }

    static void startBook(int id)
    {
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = id;
        App.SaveAppPrefs();
        resetApp();
    }

    // The boxes shown once this turn of the event loop is over, as
    // "message|explanation", the record cleared.
    static QStringList boxes() { return ShownBoxes::thisTurnWithReasons(u'|'); }

    // The next dialog is the book chooser listing `rows` books; it opens
    // the book of `pick` (a row), or quits with its "終了" when pick is -1.
    static void chooser(int rows, int pick, int *shown = nullptr)
    {
        Kit::Script::push([rows, pick, shown](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            if (shown)
                ++*shown;
            EXPECT_EQ(w->SelectListBox->ListCount(), rows);
            if (pick < 0) {
                w->CancelBtn->click();
            } else {
                w->SelectListBox->setListIndex(pick);
                w->OKBtn->click();
            }
            return d.result();
        });
    }
};

// The start book's settings break off part-way: the start says so once, asks
// for no password, and offers the other books; the book is left as it was,
// and so is its place as the start book, so every later start tries it again
// and offers the chooser once more.
TEST_F(StartFaultsTest, AStartBookWhoseSettingsBreakOffIsSaidOnceAndTheOtherBooksAreOffered)
{
    addBook(1, QStringLiteral("壊れた本"), 1);
    addBook(2, QStringLiteral("無事な本"), 2);
    subUnitBookWithManyKeys(1);
    damageBook(1, QStringLiteral("Prefs"));
    startBook(1);
    const QString book = operationDB::KakeiboDBFile(file(1));
    const QByteArray before = fileBytes(book);

    chooser(2, 1);
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    EXPECT_EQ(App.UserName, file(2));
    ASSERT_NE(MainWindow::current(), nullptr);
    App.Event_Close();
    closeAllWindows();
    EXPECT_EQ(fileBytes(book), before);
    Platform::recordedMessages().clear();

    resetApp();
    App.LoadAppPrefs();
    EXPECT_EQ(App.AppKidouji, 1);
    EXPECT_EQ(App.AppKidouKakeiboID, 1);
    resetApp();
    chooser(2, -1);
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    App.Event_Close();
    EXPECT_EQ(fileBytes(book), before);
}

// The only book's settings break off: the chooser that comes up lists it and
// offers a new book as well, which opens; the damaged book stays as it was.
TEST_F(StartFaultsTest, AnOnlyBookWhoseSettingsBreakOffLeavesANewBookToMake)
{
    addBook(1, QStringLiteral("壊れた本"), 1);
    subUnitBookWithManyKeys(1);
    damageBook(1, QStringLiteral("Prefs"));
    startBook(1);
    const QString book = operationDB::KakeiboDBFile(file(1));
    const QByteArray before = fileBytes(book);

    Kit::Script::push([this](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr);
        if (!w) {
            d.reject();
            return d.result();
        }
        EXPECT_EQ(w->SelectListBox->ListCount(), 1);
        EXPECT_TRUE(w->SelectListBox->isVisibleTo(w));
        EXPECT_TRUE(w->SinkiBtn->isVisibleTo(w));
        answerName(QStringLiteral("新しい本"));
        w->SinkiBtn->click();
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    EXPECT_EQ(App.UserName, file(2));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("新しい本"));
    ASSERT_NE(MainWindow::current(), nullptr);
    App.Event_Close();
    closeAllWindows();
    EXPECT_EQ(fileBytes(book), before);
}

// A protected book whose settings break off while its password is checked,
// or once the right password was taken: no wrong password, one box, the
// book neither opened nor written, and the other books offered.
TEST_F(StartFaultsTest, ABreakWhileThePasswordIsCheckedIsNoWrongPassword)
{
    addBook(1, QStringLiteral("秘密の本"), 1);
    addBook(2, QStringLiteral("無事な本"), 2);
    subUnitBookWithManyKeys(1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(file(1)));
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("right")));
    operationDB::CloseKakeiboDB();
    const QString book = operationDB::KakeiboDBFile(file(1));
    const QString pristine = QDir(root()).filePath(QStringLiteral("pristine.sqlite"));
    ASSERT_TRUE(QFile::copy(book, pristine));

    for (const bool afterTheCheck : {false, true}) {
        SCOPED_TRACE(afterTheCheck ? "after the check" : "before the check");
        QFile::remove(book);
        ASSERT_TRUE(QFile::copy(pristine, book));
        startBook(1);
        QByteArray damaged;
        Kit::Script::push([&](QDialog &d) {
            auto *p = qobject_cast<PassDialog *>(&d);
            EXPECT_NE(p, nullptr) << d.metaObject()->className();
            if (!p) {
                d.reject();
                return d.result();
            }
            if (!afterTheCheck)
                damage(book, QStringLiteral("Prefs"));
            p->PassField->setText(QStringLiteral("right"));
            p->ButtonOK->click();
            if (afterTheCheck)
                damage(book, QStringLiteral("Prefs"));
            damaged = fileBytes(book);
            EXPECT_EQ(PassDialog::current(), nullptr);
            return d.result();
        });
        chooser(2, 1);
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        EXPECT_EQ(boxes(),
                  QStringList{settingsUnread(QStringLiteral("秘密の本")) + u'|' + kMalformed + u'\n' + kRestore});
        EXPECT_EQ(App.UserName, file(2));
        App.Event_Close();
        closeAllWindows();
        EXPECT_EQ(fileBytes(book), damaged);
        Platform::recordedMessages().clear();
    }
}

// The login itself on a book in the sub-unit mode whose settings break off,
// at the start's login and at a switch to it: one box; the book is closed
// again without a single write (no settings, no graph colours of an older
// book, no one-time cleanup marked done), neither at the login nor at the
// quit, so its 150.00 is never shown or taken as 15,000; a switch brings the
// book open before back.
TEST_F(StartFaultsTest, ALoginWhoseSettingsBreakOffOpensNothingAndWritesNothing)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("壊れた本"), 2);
    subUnitBookWithManyKeys(2);
    // Saved by an older program (its graph colours would be stored at the
    // load) and not yet cleaned up.
    onBook(2, {QStringLiteral("UPDATE Prefs SET PrefValue = '300000013' WHERE PrefKey = 'lstver'"),
               QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'intKamokuSeiri'")});
    damageBook(2, QStringLiteral("Prefs"));
    const QString book = operationDB::KakeiboDBFile(file(2));
    const QByteArray before = fileBytes(book);

    App.UserName = file(2);
    App.LogIn();
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    EXPECT_EQ(MainWindow::current(), nullptr);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_TRUE(App.UserName.isEmpty());
    EXPECT_FALSE(App.BLogOut);
    EXPECT_FALSE(App.QuitRequested);
    App.Event_Close();
    EXPECT_EQ(fileBytes(book), before);
    EXPECT_TRUE(boxes().isEmpty());

    // From the open book 1, a switch to book 2.
    resetApp();
    App.UserName = file(1);
    App.LogIn();
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(boxes().isEmpty());
    App.ChangeKakeibo(file(2));
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    EXPECT_EQ(App.UserName, file(1));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("前の本"));
    EXPECT_FALSE(App.Gaika);
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(MainWindow::current()->isVisible());
    App.Event_Close();
    EXPECT_EQ(fileBytes(book), before);
}

// The accounts table breaks off part-way at the login of a book not yet
// cleaned up: the one-time cleanup fails, is said once (and the login's
// later reads of the same damage with it), and stays due.
TEST_F(StartFaultsTest, ACleanupWhoseAccountsBreakOffIsSaidOnceAndStaysDue)
{
    addBook(1, QStringLiteral("本"), 1);
    onBook(1, {QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'intKamokuSeiri'"), kManyAccounts});
    damageBook(1, QStringLiteral("Sisan"));

    App.UserName = file(1);
    App.LogIn();
    const QStringList shown = boxes();
    EXPECT_EQ(shown, QStringList{HanyoMessageModule::ReadBrokeOffMessage() +
                                 QStringLiteral("|読み込めなかったもの：資産の口座\r") + kMalformed})
        << shown.join(u'/').toStdString();
    EXPECT_TRUE(App.LookupPrefKobetu(QStringLiteral("intKamokuSeiri")).value.isEmpty());
    App.LogOut();
}

// The accounts break off part-way at the login of a book cleaned up long
// ago: the day page's balances and the account counts all meet the damage,
// and the login says it once.
TEST_F(StartFaultsTest, ALoginWhoseAccountsBreakOffSaysItOnce)
{
    addBook(1, QStringLiteral("本"), 1);
    onBook(1, {QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('intKamokuSeiri', 'KakeiboName')"),
               QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1'), "
                              "('KakeiboName', '本')"),
               kManyAccounts});
    damageBook(1, QStringLiteral("Sisan"));

    App.UserName = file(1);
    App.LogIn();
    const QStringList shown = boxes();
    EXPECT_EQ(shown.size(), 1) << shown.join(u'/').toStdString();
    App.LogOut();
}

// The same damage at a login whose payments have come due, shown at the
// user's word: the payments window's list of paying accounts meets it too,
// and the login says it once, naming the accounts.
TEST_F(StartFaultsTest, ALoginWhoseAccountsBreakOffWithPaymentsShownSaysItOnce)
{
    addBook(1, QStringLiteral("本"), 1);
    onBook(1, {QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('intKamokuSeiri', 'KakeiboName')"),
               QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1'), "
                              "('KakeiboName', '本')"),
               QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                              "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                              "VALUES (1, 20240105, 4, 1, 1200, 2, 1, 1200, '昼食', 1)"),
               QStringLiteral("INSERT INTO SiharaiMisai (SiharaiMisaiID, VededDataID, SiharaiHiduke, HensaiHusaiID, "
                              "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) VALUES (1, 1, 20240227, 1, 1, 1200, 0)"),
               kManyAccounts});
    damageBook(1, QStringLiteral("Sisan"));

    App.UserName = file(1);
    PaymentsInstall::install();
    // 期日の到来した支払があります。… → 表示
    Platform::scriptedQuestionAnswers() = {1};
    App.LogIn();
    const QStringList shown = boxes();
    EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty());
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_EQ(shown.size(), 1) << shown.join(u'/').toStdString();
    EXPECT_NE(SiharaiMisaiWindow::current(), nullptr);
    App.LogOut();
    SiharaiModule::OpenWindowHook = nullptr;
}

// The day page's diary lies on a damaged page of the book: the login says
// so once, naming the diary as what could not be read.
TEST_F(StartFaultsTest, ALoginWhoseDiaryCannotBeReadNamesTheDiary)
{
    addBook(1, QStringLiteral("本"), 1);
    DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    const qint64 today = DateModule::Get8KetaFromDate(DateModule::JikanKirisute(now)).toLongLong();
    // One diary a page, the day's in the middle.
    onBook(1, {QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('intKamokuSeiri', 'KakeiboName')"),
               QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1'), "
                              "('KakeiboName', '本')"),
               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT -2 UNION ALL SELECT i + 1 FROM n WHERE i < 2) "
                              "INSERT INTO Diary (Hiduke, Nikki) SELECT %1 + i, printf('%.3000c', 'x') FROM n")
                   .arg(today)});
    damageBook(1, QStringLiteral("Diary"));

    App.UserName = file(1);
    App.LogIn();
    const QStringList shown = boxes();
    EXPECT_EQ(shown, QStringList{HanyoMessageModule::ReadBrokeOffMessage() +
                                 QStringLiteral("|読み込めなかったもの：日記\r") + kMalformed})
        << shown.join(u'/').toStdString();
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(MainWindow::current()->NikkiField->isReadOnly());
    App.LogOut();
}

// A book that cannot be written: its login says that once, whether the
// cleanup is still due or only the book's own name is to be stored; the book
// is opened for reading all the same.
TEST_F(StartFaultsTest, TheLoginOfABookThatCannotBeWrittenSaysItOnce)
{
    const struct {
        const char *name;
        QStringList prepare;
        QString box;
    } cases[] = {
        {"cleanup due",
         {QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'intKamokuSeiri'")},
         QStringLiteral("家計簿「本0」は読み込み専用のため、使われていない勘定科目を整理できませんでした。\r"
                        "家計簿は開きますが、変更は記録できません。|データのファイルまたはフォルダに書き込めない状態です（"
                        "読み取り専用のデータベースに書き込もうとしました）")},
        {"name to store",
         {QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1')"),
          QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'KakeiboName'")},
         QStringLiteral("家計簿「本1」の設定を保存できませんでした。|家計簿のファイルが読み込み専用のため、書き込めません。"
                        "家計簿は開きますが、変更は記録できません。")},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addBook(++id, QStringLiteral("本") + QString::number(id), id);
        onBook(id, c.prepare);
        readOnly(operationDB::KakeiboDBFile(file(id)));
        Platform::recordedMessages().clear();
        App.UserName = file(id);
        App.LogIn();
        EXPECT_EQ(boxes(), QStringList{c.box});
        ASSERT_NE(MainWindow::current(), nullptr);
        EXPECT_TRUE(MainWindow::current()->isVisible());
        App.LogOut();
        Platform::recordedMessages().clear();
    }
}

// An old book (its expense items without their budget column) that may only
// be read cannot take its upgrade: the login says in one box that the book
// was not opened and the way on, and opens nothing; once the file can be
// written, the same login upgrades and opens it.
TEST_F(StartFaultsTest, AnOldBookThatCannotBeWrittenIsNotOpenedAsIfUpgraded)
{
    addBook(1, QStringLiteral("本1"), 1);
    onBook(1, {QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1')"),
               QStringLiteral("ALTER TABLE Hiyo DROP COLUMN Yosan")});
    readOnly(operationDB::KakeiboDBFile(file(1)));
    Platform::recordedMessages().clear();
    App.UserName = file(1);
    EXPECT_FALSE(App.LogIn());
    const QStringList said = boxes();
    EXPECT_EQ(
        said.join(u'/').toStdString(),
        QStringList{QStringLiteral("家計簿を開けませんでした。|以前のバージョンの家計簿を今のバージョンの形式に更新"
                                   "できなかったため、開けません。データのファイルまたはフォルダに書き込めない"
                                   "状態です（読み取り専用のデータベースに書き込もうとしました）\n家計簿のフォルダとファイルを"
                                   "書き込めるようにしてから、もう一度開いてください。")}
            .join(u'/')
            .toStdString());
    EXPECT_TRUE(MainWindow::current() == nullptr || !MainWindow::current()->isVisible());
    EXPECT_TRUE(App.UserName.isEmpty());
    EXPECT_FALSE(operationDB::VededDB.isOpen());

    {
        QFile f(operationDB::KakeiboDBFile(file(1)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18));
        ASSERT_EQ(f.write("\x01", 1), 1);
    }
    App.UserName = file(1);
    EXPECT_TRUE(App.LogIn());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(operationDB::ColumnNames(operationDB::VededDB, QStringLiteral("Hiyo"))
                    .value_or(QStringList())
                    .contains(QStringLiteral("Yosan")));
    App.LogOut();
}

// A book that cannot be written with recurring entries and a payment due: the
// login says its first failure once. A cleanup that could not be stored is
// that failure, and the recurring entries wait, still due, for a login that
// can post them; a posting the user asked for that cannot be stored is said
// once, and the due payments are still offered after either.
TEST_F(StartFaultsTest, DueEntriesOnABookThatCannotBeWrittenSayOneBox)
{
    const QString asksRegular =
        QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。");
    const QString asksPayments = QStringLiteral("期日の到来した支払があります。到来分の明細を表示しますか？");
    const QString due[] = {
        QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                       "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                       "JikaiNengetu, Sakujo) VALUES (1, 0, 4, 1, 500, 1, 1, 500, '家賃', 1, 202001, 0)"),
        QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                       "SiharaiKingaku, SiharaiSumi) VALUES (1, 20200110, 1, 1, 300, 0)")};
    const struct {
        const char *name;
        QStringList prepare;
        QList<qint64> answers;
        QStringList asked;
        QString box; // its start
    } cases[] = {
        {"cleanup due",
         {QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'intKamokuSeiri'")},
         {-1},
         {asksPayments},
         QStringLiteral("家計簿「本0」は読み込み専用のため、使われていない勘定科目を整理できませんでした。")},
        // Nothing of the login itself to store (logged in once before).
        {"posting asked for",
         {},
         {1, -1},
         {asksRegular, asksPayments},
         QStringLiteral("毎月の記帳を実行できませんでした。")},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addBook(++id, QStringLiteral("本") + QString::number(id), id);
        onBook(id, c.prepare + QStringList{due[0], due[1]});
        if (c.prepare.isEmpty()) {
            // Whatever a first login stores is stored while the book can be
            // written; the recurring entries and the payment stay due.
            Platform::scriptedQuestionAnswers() = {2, -1};
            App.UserName = file(id);
            App.LogIn();
            App.LogOut();
            closeAllWindows();
            Platform::recordedMessages().clear();
        }
        readOnly(operationDB::KakeiboDBFile(file(id)));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = c.answers;
        App.UserName = file(id);
        App.LogIn();
        const QStringList shown = boxes();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'/').toStdString();
        EXPECT_TRUE(shown.first().startsWith(c.box)) << shown.first().toStdString();
        QStringList asked;
        for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
            asked << q.message;
        EXPECT_EQ(asked, c.asked);
        ASSERT_NE(MainWindow::current(), nullptr);
        EXPECT_TRUE(MainWindow::current()->isVisible());
        App.LogOut();
        closeAllWindows();
        Platform::recordedMessages().clear();
    }
}

// A list of books with a damaged page: the chooser says once that it could
// not be read, lists none of the books read before the damage, offers no new
// book on top of it, and leaves the quit; a start book whose row could not be
// read stays the start book.
TEST_F(StartFaultsTest, ABookListThatBreaksOffIsSaidOnceAndOffersNothing)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    operationDB::OpenAppDB();
    exec(operationDB::AppDB,
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                        "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                        "SELECT i, printf('Kakeibo_%04d', i), '本' || i, i, '20240101090000', 1, "
                        "printf('%.100c', 'm') FROM n"));
    operationDB::CloseAppDB();
    const QString appDb = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
    damage(appDb, QStringLiteral("KakeiboList"));
    // The start book: a row on the damaged page.
    qint64 unreadRow = -1;
    operationDB::OpenAppDB();
    for (qint64 id = 3; id <= 400 && unreadRow < 0; ++id) {
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("SELECT KakeiboFileName FROM KakeiboList WHERE KakeiboID = ?"));
        q.addBindValue(id);
        if (!q.exec() || (!q.next() && q.lastError().isValid()))
            unreadRow = id;
    }
    operationDB::CloseAppDB();
    ASSERT_GT(unreadRow, 0);
    startBook(int(unreadRow));

    Kit::Script::push([](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w) {
            d.reject();
            return d.result();
        }
        EXPECT_FALSE(w->SelectListBox->isVisibleTo(w));
        EXPECT_EQ(w->SelectListBox->ListCount(), 0);
        EXPECT_FALSE(w->SinkiBtn->isVisibleTo(w));
        EXPECT_FALSE(w->OKBtn->isEnabled());
        EXPECT_TRUE(w->LabelKakeiboNasi->isVisibleTo(w));
        EXPECT_EQ(w->LabelKakeiboNasi->text(),
                  QStringLiteral("家計簿の一覧を最後まで読み込めませんでした。\n読み込めたところまでの一覧からは、"
                                 "家計簿を開くことも作成することもできません。\n") +
                      HanyoMessageModule::BookListWayBack());
        // The read box comes up with the chooser; it names what could not
        // be read.
        QCoreApplication::processEvents();
        const QList<Platform::MessageRecord> read = Platform::recordedMessages();
        EXPECT_EQ(read.size(), 1);
        EXPECT_EQ(read.value(0).message, HanyoMessageModule::ReadBrokeOffMessage());
        EXPECT_EQ(read.value(0).explanation, QStringLiteral("読み込めなかったもの：家計簿の一覧\r") + kMalformed +
                                                 u'\r' + HanyoMessageModule::BookListWayBack());
        EXPECT_TRUE(read.value(0).wayBack.isEmpty()); // the create button it would name is not there
        Platform::recordedMessages().clear();
        // The way back: the list made anew from the books on disk.
        EXPECT_TRUE(w->RemakeBtn->isVisibleTo(w));
        w->RemakeBtn->click();
        EXPECT_FALSE(w->RemakeBtn->isVisibleTo(w));
        EXPECT_TRUE(w->SelectListBox->isVisibleTo(w));
        QStringList listed;
        for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
            listed << w->SelectListBox->Cell(r, 2);
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
        w->CancelBtn->click(); // "終了"
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);
    // After the read box, the remake's box alone.
    const QList<Platform::MessageRecord> shown = (QCoreApplication::processEvents(), Platform::recordedMessages());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("家計簿の一覧を作り直しました。")))
        << shown[0].message.toStdString();
    Platform::recordedMessages().clear();
    // The damaged list is kept aside, and the way back of a damaged book
    // (which needs the create button) is not offered here.
    EXPECT_EQ(QDir(dataPath(QString())).entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}).size(), 1);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    App.Event_Close();
}

// Removing the password of a book that cannot be written: the failed save is
// said, no success follows, and the book keeps its password.
TEST_F(StartFaultsTest, APasswordRemovalThatCannotBeStoredIsNoSuccess)
{
    addBook(1, QStringLiteral("秘密の本"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(file(1)));
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
    operationDB::CloseKakeiboDB();
    App.UserName = file(1);
    App.LogIn();
    ASSERT_NE(MainWindow::current(), nullptr);
    // The book opened anew, read-only now (the removal itself reads and
    // writes the book where it is open).
    readOnly(operationDB::KakeiboDBFile(file(1)));
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(file(1)));
    Platform::recordedMessages().clear();

    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassDialog &>(d);
        p.PassField->setText(QStringLiteral("pw"));
        p.ButtonOK->click();
        return d.result();
    });
    App.DoChangePassword();
    EXPECT_EQ(
        boxes(),
        QStringList{
            QStringLiteral("パスワードを解除できませんでした。\n") + TomekariApp::PrefSave::BookFailedMessage() +
            QStringLiteral(
                "|データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）")});
    EXPECT_EQ(PasswordModule::GetPassAriNasi(false), 1);
    EXPECT_TRUE(PasswordModule::CheckPassWord(QStringLiteral("pw")));
    App.LogOut();
    Platform::recordedMessages().clear();
}

} // namespace

// Hiding a book in the management window asks for its password first: a
// book whose settings break off is said once as unreadable, never as a wrong
// password, and is left in the list as it was.
TEST_F(StartFaultsTest, HidingABookWhoseSettingsBreakOffIsNoWrongPassword)
{
    addBook(1, QStringLiteral("開いている本"), 1);
    addBook(2, QStringLiteral("壊れた本"), 2);
    subUnitBookWithManyKeys(2);
    damageBook(2, QStringLiteral("Prefs"));
    App.UserName = file(1);
    App.LogIn();
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(boxes().isEmpty());

    operationDB::OpenAppDB();
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    Kit::ListBox &lb = *w.SelectListBox;
    ASSERT_EQ(lb.ListCount(), 2);
    lb.setListIndex(1);
    ASSERT_TRUE(w.deleteBtn->isEnabled());
    w.deleteBtn->click();
    EXPECT_EQ(boxes(), QStringList{settingsUnread(QStringLiteral("壊れた本")) + u'|' + kMalformed + u'\n' + kRestore});
    EXPECT_EQ(lb.Cell(1, 3), QStringLiteral("○"));
    EXPECT_EQ(App.UserName, file(1));
    EXPECT_TRUE(operationDB::VededDB.isOpen());
    operationDB::CloseAppDB();
    w.close();
    App.Event_Close();
}
