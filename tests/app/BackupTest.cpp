// Backups by hand and at logout, the sweep of old automatic backups, and the
// restore of a backup as a new book.
#include "BackupFixture.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "app/SelectKakeiboWindow.h"
#include "core/PostingDb.h"
#include "core/PostingSums.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/Folders.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

class BackupTest : public BackupBookTest {
protected:
    void SetUp() override
    {
        BackupBookTest::SetUp();
        if (HasFatalFailure())
            return;
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240305, 'きょうの日記')")));
    }
    // A copy of the open book, changed by the statements.
    QString variantOf(const QString &name, const QStringList &statements) const
    {
        const QString path = QDir(folder(QStringLiteral("in"))).filePath(name);
        EXPECT_TRUE(QFile::copy(bookFile(), path));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("variant"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("variant"));
        return path;
    }
    // Restores file as the second book and, asked whether to open it, opens
    // it from the chooser that follows.
    void restoreAndOpenTheSecondBook(const QString &file)
    {
        files_->push(file);
        Platform::scriptedQuestionAnswers() = {1};
        Kit::Script::push([](QDialog &d) {
            auto &w = static_cast<SelectKakeiboWindow &>(d);
            for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
                if (w.SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0002"))
                    w.SelectListBox->setListIndex(r);
            w.OKBtn->click();
            return d.result();
        });
        App.LoadBackUp();
    }
    // The chooser that ends a restore: cancelled.
    static void cancelChooser(QStringList *listed = nullptr)
    {
        Kit::Script::push([listed](QDialog &d) {
            auto &w = static_cast<SelectKakeiboWindow &>(d);
            if (listed)
                for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
                    *listed << w.SelectListBox->Cell(r, 2);
            w.CancelBtn->click();
            return d.result();
        });
    }
};

TEST(BackupNames, NamesCarryTheTimeAndAFileSafeBookName)
{
    const DateValue t(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(BackUpModule::ManualBackupName(t, QStringLiteral("家計簿")),
              QStringLiteral("20240305070809_家計簿.tomekaribk"));
    EXPECT_EQ(BackUpModule::AutoBackupName(t, QStringLiteral("家計簿"), QStringLiteral("Kakeibo_0001.sqlite")),
              QStringLiteral("20240305070809c_家計簿.tomekaribk"));
    EXPECT_EQ(BackUpModule::AutoBackupName(t, QString(), QStringLiteral("Kakeibo_0001.sqlite")),
              QStringLiteral("20240305070809c_Kakeibo_0001.sqlite.tomekaribk"));
    EXPECT_EQ(BackUpModule::ManualBackupName(t, QStringLiteral("../a/b\\c\td")),
              QStringLiteral("20240305070809_.._a_b_c_d.tomekaribk"));

    DateValue d;
    EXPECT_TRUE(BackUpModule::IsAutoBackupName(QStringLiteral("20240203000000C_x.tomekaribk"), &d));
    EXPECT_EQ(d, DateValue(2024, 2, 3));
    for (const char *no : {"20240203000000_x.tomekaribk", "20240230000000c_x.tomekaribk", "2024020300000c_x.tomekaribk",
                           "20240203000000c_x.txt", "abcdefghijklmnc_x.tomekaribk"})
        EXPECT_FALSE(BackUpModule::IsAutoBackupName(QLatin1String(no))) << no;
}

TEST_F(BackupTest, ManualBackupIsAByteCopyAndRestoresAsANewBook)
{
    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("mine.tomekaribk"));
    files_->push(target);
    App._MFSaveBackUp_Action();
    ASSERT_EQ(Platform::fileRequests().last().fileName, QStringLiteral("20240305070809_家計簿.tomekaribk"));
    EXPECT_EQ(Platform::fileRequests().last().prompt,
              QStringLiteral("バックアップファイルの保存先を選択してください。ファイル名は変更可ですが、拡張子は変更し"
                             "ないでください。"));
    EXPECT_EQ(fileBytes(target), fileBytes(bookFile()));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("バックアップ作成完了しました。\r\r保存先：") +
                                           QDir::toNativeSeparators(target)});

    Platform::recordedMessages().clear();
    answerName(QStringLiteral("復元した本"));
    files_->push(target);
    Platform::scriptedQuestionAnswers() = {-1}; // Esc goes on, only the cancel button stops
    QStringList listed;
    cancelChooser(&listed);
    App._MFLoadBackUp_Action();

    EXPECT_EQ(Platform::recordedQuestions().last().message,
              QStringLiteral("「復元した本」を作成し、そこに「mine.tomekaribk」を読み込みます。よろしいですか。"));
    EXPECT_EQ(Platform::fileRequests().last().filter, QStringLiteral("tomekaribk (*.tomekaribk)"));
    EXPECT_EQ(Platform::fileRequests().last().prompt, QStringLiteral("バックアップファイルを選択してください。"));
    // The backup's content, under the name it is listed as.
    EXPECT_EQ(bookContent(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))), bookContent(target));
    EXPECT_EQ(storedName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))), QStringLiteral("復元した本"));
    EXPECT_EQ(bookRows().last(), QStringLiteral("Kakeibo_0002|復元した本|2|0"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "バックアップファイル「mine.tomekaribk」を、家計簿「復元した本」として復元しました。")});
    // The chooser was cancelled: the open book stays open.
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_TRUE(operationDB::VededDB.isOpen());
}

TEST_F(BackupTest, RestoreRefusesWhatIsNotABookAndTakenNames)
{
    const QString text = QDir(folder(QStringLiteral("in"))).filePath(QStringLiteral("text.tomekaribk"));
    touch(text, "not a database at all, just text");
    const QString other = QDir(folder(QStringLiteral("in"))).filePath(QStringLiteral("other.tomekaribk"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Foo (a INTEGER)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    for (const QString &file : {text, other}) {
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("新しい本"));
        files_->push(file);
        Platform::scriptedQuestionAnswers() = {1};
        App.LoadBackUp();
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("「") + QFileInfo(file).fileName() +
                                               QStringLiteral("」は家計簿のバックアップファイルではありません。")});
    }
    EXPECT_EQ(bookRows().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0002"))));

    // A taken name stops before any file is asked for; so does the cancel
    // button of the confirmation.
    Platform::recordedMessages().clear();
    answerName(QStringLiteral("家計簿"));
    App.LoadBackUp();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("「家計簿」はすでに使用されています。他の名前にしてください。")});
    answerName(QStringLiteral("新しい本"));
    files_->push(bookFile());
    Platform::scriptedQuestionAnswers() = {2};
    App.LoadBackUp();
    EXPECT_EQ(files_->left(), 0);
    EXPECT_EQ(bookRows().size(), 1);
}

TEST_F(BackupTest, AutomaticBackupResults)
{
    const QString out = folder(QStringLiteral("auto"));
    // The folder is chosen in the folder dialog; cancelling it keeps the setting.
    BackUpModule::FolderBackUp.clear();
    BackUpModule::SetBackupFolder();
    EXPECT_TRUE(BackUpModule::FolderBackUp.isEmpty());
    files_->push(out);
    BackUpModule::SetBackupFolder();
    EXPECT_EQ(BackUpModule::FolderBackUp, QDir::toNativeSeparators(out));
    const Platform::FileRequest &asked = Platform::fileRequests().last();
    EXPECT_EQ(asked.kind, Platform::FileRequest::Folder);
    EXPECT_EQ(asked.caption, QStringLiteral("自動バックアップフォルダ選択"));
    EXPECT_EQ(asked.prompt, QStringLiteral("自動バックアップファイルを保存するフォルダを選択してください。"));
    EXPECT_EQ(asked.acceptLabel, QStringLiteral("選択"));
    EXPECT_EQ(asked.directory, Platform::documentsFolder());

    const struct {
        qint64 mode;
        QString folder;
        qint64 result;
    } cases[] = {
        {0, out, 0}, {5, out, 0}, {1, QString(), -2}, {1, QDir(root()).filePath(QStringLiteral("missing")), -2},
        {1, out, 1},
    };
    for (const auto &c : cases) {
        BackUpModule::intAutoBackUp = c.mode;
        BackUpModule::FolderBackUp = c.folder;
        EXPECT_EQ(BackUpModule::DoBackUpAuto(), c.result) << c.mode << " " << c.folder.toStdString();
    }
    const QString written = QDir(out).filePath(QStringLiteral("20240305070809c_家計簿.tomekaribk"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QFileInfo(written).fileName()});
    EXPECT_EQ(fileBytes(written), fileBytes(bookFile()));
}

// A book name of 64 four-byte characters is a valid name: the backups made
// from it are cut at a whole character to fit a file name, the time and the
// extension kept whole, and the automatic one is written.
TEST_F(BackupTest, ALongBookNameOfWideCharactersIsBackedUp)
{
    const QString wide = QString::fromUcs4(U"\U00020BB7");
    App.KakeiboName.clear();
    for (int i = 0; i < 64; ++i)
        App.KakeiboName += wide;
    const QString out = folder(QStringLiteral("auto"));
    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = out;
    EXPECT_EQ(BackUpModule::DoBackUpAuto(), 1);
    const QStringList written = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0],
              QStringLiteral("20240305070809c_") + App.KakeiboName.left(2 * 57) + QStringLiteral(".tomekaribk"));
    EXPECT_TRUE(BackUpModule::IsAutoBackupName(written[0]));
    EXPECT_EQ(fileBytes(QDir(out).filePath(written[0])), fileBytes(bookFile()));

    files_->push(QString()); // the save dialog cancelled
    App._MFSaveBackUp_Action();
    const QString manual = Platform::fileRequests().last().fileName;
    EXPECT_EQ(manual, QStringLiteral("20240305070809_") + App.KakeiboName.left(2 * 57) + QStringLiteral(".tomekaribk"));
    EXPECT_LE(manual.toUtf8().size(), 255);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(BackupTest, TheSweepMovesOnlyOldAutomaticBackupFiles)
{
    const QDir out(folder(QStringLiteral("auto")));
    const QStringList kept{QStringLiteral("20240204000000c_30days.tomekaribk"), // exactly 30 days: stays
                           QStringLiteral("20230101000000_manual.tomekaribk"),
                           QStringLiteral("20230101000000C_note.txt"), QStringLiteral("abcdefghijklmnc_x.tomekaribk"),
                           QStringLiteral("20230230000000c_nodate.tomekaribk")};
    for (const QString &n : kept)
        touch(out.filePath(n));
    touch(out.filePath(QStringLiteral("20240203000000c_31days.tomekaribk")));
    touch(out.filePath(QStringLiteral("20220101000000C_old.tomekaribk")));
    out.mkpath(QStringLiteral("20200101000000c_folder.tomekaribk"));

    BackUpModule::FolderBackUp = out.path();
    BackUpModule::intAutoBackUp = 11;
    EXPECT_EQ(BackUpModule::DoBackUpAuto(), 1);
    QStringList trashed;
    for (const QString &p : Platform::trashedPaths())
        trashed << QFileInfo(p).fileName();
    trashed.sort();
    EXPECT_EQ(trashed, (QStringList{QStringLiteral("20220101000000C_old.tomekaribk"),
                                    QStringLiteral("20240203000000c_31days.tomekaribk")}));
    for (const QString &n : kept)
        EXPECT_TRUE(QFileInfo::exists(out.filePath(n))) << n.toStdString();
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("20200101000000c_folder.tomekaribk"))).isDir());
    EXPECT_TRUE(shownMessages().isEmpty()); // something is left: no word about the sweep
}

TEST_F(BackupTest, ASweepThatEmptiesTheFolderSaysSo)
{
    const QDir out(folder(QStringLiteral("auto")));
    touch(out.filePath(QStringLiteral("20240101000000c_a.tomekaribk")));
    touch(out.filePath(QStringLiteral("20240102000000c_a.tomekaribk")));
    BackUpModule::FolderBackUp = out.path();
    BackUpModule::intAutoBackUp = 11;
    EXPECT_EQ(BackUpModule::DoBackUpAuto(), 1);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("既存の全ての自動バックアップファイル（2個）をゴミ箱に入れました。")});
    EXPECT_EQ(out.entryList(QDir::Files), QStringList{QStringLiteral("20240305070809c_家計簿.tomekaribk")});

    // Mode 1 never sweeps.
    touch(out.filePath(QStringLiteral("20240101000000c_a.tomekaribk")));
    BackUpModule::intAutoBackUp = 1;
    Platform::trashedPaths().clear();
    EXPECT_EQ(BackUpModule::DoBackUpAuto(), 1);
    EXPECT_TRUE(Platform::trashedPaths().isEmpty());
}

// A book whose entries table is damaged (600 entries of a 100-character
// description, a page in their middle overwritten): its copy would fail the
// restore's own check, so no backup of it is said done. The user is told that
// the book is damaged, nothing is put where the backup would go (an earlier
// file of that name stays as it was), the automatic backup sweeps nothing
// away, and the logout says it once.
TEST_F(BackupTest, ABackupOfADamagedBookIsNeverSaidDone)
{
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
            "SELECT 20240301, 4, 1, 100, 1, 1, 100, printf('%.100c', 'x'), 1, '', '' FROM n")));
    }
    // Whole, the book's backup is said done and passes the restore's check.
    const QDir out(folder(QStringLiteral("out")));
    const QString good = out.filePath(QStringLiteral("good.tomekaribk"));
    files_->push(good);
    App._MFSaveBackUp_Action();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("バックアップ作成完了しました。\r\r保存先：") +
                                           QDir::toNativeSeparators(good)});
    EXPECT_EQ(Restore::CheckBookFile(good), Restore::FileCheck::Book);
    EXPECT_EQ(QFileInfo(good).permissions(), QFileInfo(bookFile()).permissions());

    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
    // The way back follows the reason: the last backup restored.
    const QString reason = QStringLiteral("データベースの検査で、壊れているところが見つかりました。") + QChar(13) +
                           HanyoMessageModule::DamagedWayBack();

    // By hand, to a new name and over the earlier backup.
    for (const QString &target : {out.filePath(QStringLiteral("new.tomekaribk")), good}) {
        SCOPED_TRACE(target.toStdString());
        const QByteArray before = fileBytes(target);
        Platform::recordedMessages().clear();
        files_->push(target);
        App._MFSaveBackUp_Action();
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral("家計簿が壊れているため、作成したバックアップは信頼できません。") +
                              QChar(13) + QStringLiteral("バックアップファイルは保存していません。") + QChar(13) +
                              QChar(13) + reason});
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("good.tomekaribk")});
    }
    EXPECT_EQ(Restore::CheckBookFile(good), Restore::FileCheck::Book);

    // At logout, in the mode that sweeps old automatic backups first.
    const QDir autoOut(folder(QStringLiteral("auto")));
    touch(autoOut.filePath(QStringLiteral("20240101000000c_家計簿.tomekaribk")));
    BackUpModule::FolderBackUp = autoOut.path();
    BackUpModule::intAutoBackUp = 11;
    Platform::recordedMessages().clear();
    App.LogOut();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shown[0].message, QStringLiteral("家計簿が壊れているため、自動バックアップは信頼できません。") +
                                    QChar(13) + QStringLiteral("バックアップファイルは保存していません。") + QChar(13) +
                                    QChar(13) + reason);
    EXPECT_EQ(shown[0].title, QStringLiteral("トメカリ：家計簿"));
    EXPECT_TRUE(Platform::trashedPaths().isEmpty());
    EXPECT_EQ(autoOut.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("20240101000000c_家計簿.tomekaribk")});
}

} // namespace

namespace {

TEST_F(BackupTest, RestoreChecksColumnsTriggersAndTheNameAndKeepsBooksInRollbackMode)
{
    const auto variant = [this](const QString &name, const QStringList &statements) {
        return variantOf(name, statements);
    };
    const QString columns = variant(QStringLiteral("columns.tomekaribk"),
                                    {QStringLiteral("DROP TABLE VededData"),
                                     QStringLiteral("CREATE TABLE VededData (VededDataID INTEGER, Foo TEXT)")});
    const QString trigger =
        variant(QStringLiteral("trigger.tomekaribk"),
                {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON VededData BEGIN DELETE FROM VededData; END")});
    const QString view =
        variant(QStringLiteral("view.tomekaribk"), {QStringLiteral("CREATE VIEW v AS SELECT * FROM VededData")});
    const struct {
        QString file;
        const char *reason;
    } refused[] = {{columns, "表の項目が家計簿のものと違います。"},
                   {trigger, "家計簿にないトリガーまたはビューが含まれています。"},
                   {view, "家計簿にないトリガーまたはビューが含まれています。"}};
    for (const auto &r : refused) {
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("新しい本"));
        files_->push(r.file);
        Platform::scriptedQuestionAnswers() = {1};
        App.LoadBackUp();
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("「") + QFileInfo(r.file).fileName() +
                                               QStringLiteral("」は家計簿のバックアップファイルではありません。\n") +
                                               QString::fromUtf8(r.reason)});
    }
    EXPECT_EQ(bookRows().size(), 1);

    // A name longer than a new book may have.
    Platform::recordedMessages().clear();
    answerName(QString(65, u'長'));
    App.LoadBackUp();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("長いです…64文字以内でお願いしたいです…")});
    EXPECT_EQ(files_->left(), 0);

    // A backup in WAL mode becomes a book in rollback-journal mode.
    const QString wal = variant(QStringLiteral("wal.tomekaribk"), {QStringLiteral("PRAGMA journal_mode = WAL")});
    Platform::recordedMessages().clear();
    answerName(QStringLiteral("新しい本"));
    files_->push(wal);
    Platform::scriptedQuestionAnswers() = {1};
    cancelChooser();
    App.LoadBackUp();
    ASSERT_EQ(bookRows().size(), 2) << shownMessages().join(u'|').toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restored"));
        db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("delete"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restored"));
}

} // namespace

namespace {

// The transactions table of a new book with one change: text replaces the
// given piece of the definition.
QStringList vededDataWith(const QString &piece, const QString &text)
{
    QString create = QStringLiteral(
        "CREATE TABLE VededData (VededDataID INTEGER, Hiduke INTEGER, KarikataKanjo INTEGER, KarikataKamokuID INTEGER, "
        "KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, Naiyo "
        "TEXT, "
        "TukaID INTEGER, TuikaNitiji TEXT, SyuseiNitiji TEXT, Junban INTEGER, Memo1 TEXT, Memo2 TEXT, "
        "PRIMARY KEY(VededDataID))");
    EXPECT_TRUE(create.contains(piece)) << piece.toStdString();
    create.replace(piece, text);
    return {QStringLiteral("DROP TABLE VededData"), create};
}

TEST_F(BackupTest, RestoreRefusesTablesDefinedOtherwiseAndKeepsOlderBooks)
{
    // The book built to refuse every entry: refused with its own reason.
    const QString check =
        variantOf(QStringLiteral("check.tomekaribk"),
                  vededDataWith(QStringLiteral("KarikataKingaku INTEGER,"),
                                QStringLiteral("KarikataKingaku INTEGER CHECK(KarikataKingaku < 0),")));
    answerName(QStringLiteral("新しい本"));
    files_->push(check);
    Platform::scriptedQuestionAnswers() = {1};
    App.LoadBackUp();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("「check.tomekaribk」は家計簿のバックアップファイルではありませ"
                                         "ん。\n表の定義（型・制約・索引）が家計簿のものと違います。")});
    EXPECT_EQ(bookRows().size(), 1);

    // Every other way a definition can refuse or change rows.
    const struct {
        const char *name;
        QStringList statements;
    } refused[] = {
        {"type", vededDataWith(QStringLiteral("KarikataKingaku INTEGER"), QStringLiteral("KarikataKingaku TEXT"))},
        {"notnull", vededDataWith(QStringLiteral("Memo1 TEXT"), QStringLiteral("Memo1 TEXT NOT NULL"))},
        {"default", vededDataWith(QStringLiteral("Memo2 TEXT"), QStringLiteral("Memo2 TEXT DEFAULT 'x'"))},
        {"collate", vededDataWith(QStringLiteral("Naiyo TEXT"), QStringLiteral("Naiyo TEXT COLLATE NOCASE"))},
        {"unique", vededDataWith(QStringLiteral("PRIMARY KEY(VededDataID)"),
                                 QStringLiteral("PRIMARY KEY(VededDataID), UNIQUE(Hiduke)"))},
        {"tablecheck", vededDataWith(QStringLiteral("PRIMARY KEY(VededDataID)"),
                                     QStringLiteral("PRIMARY KEY(VededDataID), CHECK(Hiduke < 0)"))},
        {"extra", vededDataWith(QStringLiteral("Memo2 TEXT,"), QStringLiteral("Memo2 TEXT, Extra INTEGER NOT NULL,"))},
        {"norowid", vededDataWith(QStringLiteral("PRIMARY KEY(VededDataID))"),
                                  QStringLiteral("PRIMARY KEY(VededDataID)) WITHOUT ROWID"))},
        {"older-check",
         {QStringLiteral("DROP TABLE Hiyo"),
          QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, "
                         "Sakujo INTEGER CHECK(Sakujo > 5), PRIMARY KEY(HiyoID))")}},
        {"uniqueindex", {QStringLiteral("CREATE UNIQUE INDEX u ON VededData (Hiduke)")}},
        {"exprindex", {QStringLiteral("CREATE INDEX e ON VededData (json(Naiyo))")}},
        {"partialindex", {QStringLiteral("CREATE INDEX p ON VededData (Hiduke) WHERE json(Naiyo) IS NOT NULL")}},
    };
    for (const auto &r : refused)
        EXPECT_EQ(
            Restore::CheckBookFile(variantOf(QLatin1String(r.name) + QStringLiteral(".tomekaribk"), r.statements)),
            Restore::FileCheck::OtherDefinition)
            << r.name;

    // Books the program can open as they are: an older book without the
    // columns that login adds (and one that got them by ALTER TABLE, as
    // login adds them), plain extra indexes and tables of their own, and the
    // same definition written with other spacing and letter case.
    const QStringList olderTables = {
        QStringLiteral("DROP TABLE Hiyo"),
        QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, "
                       "Sakujo INTEGER, PRIMARY KEY(HiyoID))"),
        QStringLiteral("DROP TABLE Sisan"),
        QStringLiteral("CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                       "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, Junban INTEGER, Sakujo INTEGER, "
                       "PRIMARY KEY(SisanID))"),
        QStringLiteral("DROP TABLE Husai"),
        QStringLiteral("CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                       "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, KessaiKouzaID INTEGER, HyojunSimeBi INTEGER, "
                       "HyojunSimeDoniti INTEGER, HyojunKessaiBi INTEGER, HyojunKessaiDoniti INTEGER, Junban INTEGER, "
                       "Sakujo INTEGER, PRIMARY KEY(HusaiID))"),
    };
    const QStringList upgraded =
        olderTables + QStringList{QStringLiteral("ALTER TABLE Hiyo ADD COLUMN Yosan INTEGER;"),
                                  QStringLiteral("ALTER TABLE Sisan ADD COLUMN KaisiHiduke INTEGER;"),
                                  QStringLiteral("ALTER TABLE Husai ADD COLUMN SyuryoHiduke INTEGER;")};
    const struct {
        const char *name;
        QStringList statements;
    } accepted[] = {
        {"same", {}},
        {"older", olderTables},
        {"upgraded", upgraded},
        {"indexes",
         {QStringLiteral("CREATE INDEX VededData_Karikata ON VededData (KarikataKanjo, KarikataKamokuID, Hiduke)"),
          QStringLiteral("CREATE INDEX n ON VededData (Naiyo COLLATE NOCASE)"),
          QStringLiteral("CREATE TABLE Notes (a TEXT CHECK(a <> ''))")}},
        {"spacing",
         {QStringLiteral("DROP TABLE Yosan"),
          QStringLiteral("create table Yosan(  Nen integer,Getu INTEGER , HiyoID Integer, Yosangaku INTEGER,\n"
                         "primary key ( Nen , Getu , HiyoID ) )")}},
    };
    for (const auto &a : accepted)
        EXPECT_TRUE(Restore::IsBookFile(variantOf(QLatin1String(a.name) + QStringLiteral(".tomekaribk"), a.statements)))
            << a.name;
}

} // namespace

namespace {

// A book whose version stamp is today's but whose tables lack the columns
// login adds to older books: restored, switched to, and the budgets and the
// account dates read as in any other book.
TEST_F(BackupTest, ARestoredBookLackingColumnsItsStampClaimsWorksAfterLogin)
{
    const QStringList dropped = {QStringLiteral("Hiyo.Yosan"), QStringLiteral("Sisan.KaisiHiduke"),
                                 QStringLiteral("Sisan.SyuryoHiduke"), QStringLiteral("Husai.KaisiHiduke"),
                                 QStringLiteral("Husai.SyuryoHiduke")};
    QStringList drops;
    for (const QString &c : dropped)
        drops << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(c.section(u'.', 0, 0), c.section(u'.', 1));
    const QString file = variantOf(QStringLiteral("stamped.tomekaribk"), drops);
    ASSERT_EQ(App.LookupPrefKobetu(QStringLiteral("lstver")).value, App.GetAppVersionForPrefs());

    answerName(QStringLiteral("復元した本"));
    restoreAndOpenTheSecondBook(file);
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    ASSERT_NE(MainWindow::current(), nullptr);

    for (const QString &c : dropped)
        EXPECT_TRUE(operationDB::VededDB.record(c.section(u'.', 0, 0)).contains(c.section(u'.', 1))) << c.toStdString();
    Platform::recordedMessages().clear();
    EXPECT_TRUE(YosanModule::LookupHiyoYosan(1, 2024, 3).found());
    EXPECT_NE(YosanModule::IntYosanSetteiAri, -1);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'/').toStdString();
    App.LogOut();
}

} // namespace

namespace {

struct Killed {};

// What the data folder and the folder around it hold that the book list
// does not name: entries of the data folder other than the application
// database and the listed books' folders, entries of a listed book's folder
// other than its database, and anything beside the data folder.
QStringList unlisted(const QStringList &rows)
{
    QStringList listed;
    for (const QString &row : rows)
        listed << row.section(u'|', 0, 0);
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const QDir data(TomekariApp::GetTomekariFolder());
    QStringList out;
    for (const QString &name : data.entryList(all)) {
        if (name == QLatin1String("TomekariPrefs.sqlite"))
            continue;
        if (!listed.contains(name)) {
            out << name;
            continue;
        }
        for (const QString &inner : QDir(data.filePath(name)).entryList(all))
            if (inner != name + QStringLiteral(".sqlite"))
                out << name + u'/' + inner;
    }
    // The writer's lock of the book open (BookWriterLock) is no leftover.
    for (const QString &name : QDir(Platform::applicationDataFolder()).entryList(all))
        if (name != data.dirName() && !name.endsWith(QLatin1String(".writer")))
            out << QStringLiteral("../") + name;
    return out;
}

// A restore killed at any moment: after the next start's clean-up the books
// are as before, or the restored book is whole and listed, and nothing is
// left that the book list does not name.
TEST_F(BackupTest, ARestoreKilledAtAnyMomentLeavesNothingUnlistedAfterTheCleanUp)
{
    const QString backup = variantOf(QStringLiteral("whole.tomekaribk"), {});
    const QString content = bookContent(backup);
    ASSERT_FALSE(content.isEmpty());
    const struct {
        const char *when;
        Restore::Step step;
        bool partial; // the copy was cut short
        bool listed;  // the book was in the list when the process died
    } kills[] = {
        {"during the copy", Restore::Step::Copied, true, false},
        {"after the copy", Restore::Step::Copied, false, false},
        {"after the move", Restore::Step::Moved, false, false},
        {"after the registration", Restore::Step::Registered, false, true},
    };
    for (const auto &k : kills) {
        SCOPED_TRACE(k.when);
        const QStringList before = bookRows();
        Restore::SetStepHook([&k](Restore::Step s, const QString &copy) {
            if (s != k.step)
                return;
            if (k.partial)
                QFile::resize(copy, QFileInfo(copy).size() / 2);
            throw Killed{};
        });
        answerName(QString::fromUtf8(k.when));
        files_->push(backup);
        Platform::scriptedQuestionAnswers() = {1};
        EXPECT_THROW(App.LoadBackUp(), Killed);
        Restore::SetStepHook(nullptr);

        EXPECT_EQ(Restore::RemoveUnfinished(), QStringList());
        const QStringList rows = bookRows();
        if (k.listed) {
            ASSERT_EQ(rows.size(), before.size() + 1);
            EXPECT_EQ(bookContent(operationDB::KakeiboDBFile(rows.last().section(u'|', 0, 0))), content);
        } else {
            EXPECT_EQ(rows, before);
        }
        EXPECT_EQ(unlisted(rows), QStringList());
    }

    // The next restore takes the next number and runs to its end.
    answerName(QStringLiteral("無事な本"));
    files_->push(backup);
    Platform::scriptedQuestionAnswers() = {1};
    cancelChooser();
    App.LoadBackUp();
    EXPECT_EQ(bookRows().last(), QStringLiteral("Kakeibo_0003|無事な本|3|0"));
    EXPECT_EQ(bookContent(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0003"))), content);
    EXPECT_EQ(storedName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0003"))), QStringLiteral("無事な本"));
    EXPECT_EQ(unlisted(bookRows()), QStringList());
}

} // namespace

namespace {

// The clean-up removes only what a restore marked as its own and never
// listed: listed books, folders it did not mark, names outside its pattern
// and what links lead to stay.
TEST_F(BackupTest, TheCleanUpRemovesOnlyWhatUnfinishedRestoresLeft)
{
    operationDB::CloseKakeiboDB();
    const QDir data(TomekariApp::GetTomekariFolder());
    const QDir outside(folder(QStringLiteral("outside")));
    touch(outside.filePath(QStringLiteral("keep")));
    const auto book = [&](const QString &name, bool marked) {
        ASSERT_TRUE(data.mkpath(name));
        touch(data.filePath(name + u'/' + name + QStringLiteral(".sqlite")), "book");
        if (marked)
            touch(data.filePath(name + QStringLiteral("/.restore-unlisted")), "");
    };
    // Unfinished restores: a work folder (with a link out of it) and a
    // marked folder the list does not name.
    ASSERT_TRUE(data.mkpath(QStringLiteral(".restore-Ab12Cd/Kakeibo_0004")));
    ASSERT_TRUE(QFile::link(outside.path(), data.filePath(QStringLiteral(".restore-Ab12Cd/out"))));
    book(QStringLiteral("Kakeibo_0006"), true);
    // A restore that got as far as the list keeps its book.
    addBook(7, QStringLiteral("復元済み"), 2);
    touch(data.filePath(QStringLiteral("Kakeibo_0007/.restore-unlisted")), "");
    const QByteArray restored = fileBytes(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0007")));
    // Not a restore's: an unlisted book folder without the mark, names
    // outside the pattern, and links.
    book(QStringLiteral("Kakeibo_0005"), false);
    const QStringList others{QStringLiteral(".restore-Ab12Cd7"), QStringLiteral("restore-Ab12Cd"),
                             QStringLiteral(".restore-keep")};
    for (const QString &name : others)
        ASSERT_TRUE(data.mkpath(name));
    touch(data.filePath(QStringLiteral(".restore-File00")));
    ASSERT_TRUE(QFile::link(outside.path(), data.filePath(QStringLiteral(".restore-Lnk123"))));
    const QString linkedBook = QDir(folder(QStringLiteral("elsewhere"))).filePath(QStringLiteral("Kakeibo_0009"));
    ASSERT_TRUE(QDir().mkpath(linkedBook));
    touch(QDir(linkedBook).filePath(QStringLiteral(".restore-unlisted")), "");
    ASSERT_TRUE(QFile::link(linkedBook, data.filePath(QStringLiteral("Kakeibo_0009"))));

    // Without a readable list no marked folder goes, and no list is made.
    const QString list = TomekariApp::GetAppPrefs();
    ASSERT_TRUE(QFile::rename(list, list + QStringLiteral(".aside")));
    EXPECT_EQ(Restore::RemoveUnfinished(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_TRUE(data.exists(QStringLiteral("Kakeibo_0006/.restore-unlisted")));
    ASSERT_TRUE(QFile::rename(list + QStringLiteral(".aside"), list));

    EXPECT_EQ(Restore::RemoveUnfinished(), QStringList());
    QStringList left = data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.sort();
    QStringList expected =
        others + QStringList{QStringLiteral("Kakeibo_0001"),        QStringLiteral("Kakeibo_0005"),
                             QStringLiteral("Kakeibo_0007"),        QStringLiteral("Kakeibo_0009"),
                             QStringLiteral(".restore-File00"),     QStringLiteral(".restore-Lnk123"),
                             QStringLiteral("TomekariPrefs.sqlite")};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_FALSE(data.exists(QStringLiteral("Kakeibo_0007/.restore-unlisted")));
    EXPECT_EQ(fileBytes(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0007"))), restored);
    EXPECT_EQ(fileBytes(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0005"))), QByteArray("book"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(linkedBook).filePath(QStringLiteral(".restore-unlisted"))));
}

} // namespace

namespace {

// A transaction row: debit (class, ID) and credit (class, ID), one amount on
// both sides.
QString entry(qint64 id, qint64 kariKanjo, qint64 kasiKanjo, const QString &amount)
{
    return QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                          "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) "
                          "VALUES (%1, 20240301, %2, 1, %4, %3, 1, %4, 'x')")
        .arg(id)
        .arg(kariKanjo)
        .arg(kasiKanjo)
        .arg(amount);
}

// count rows of table, the values of row i (from 1) in terms of i.
QString rows(qint64 count, const QString &table, const QString &columns, const QString &values)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO %2 (%3) SELECT %4 FROM n")
        .arg(count)
        .arg(table, columns, values);
}

// count incomes of amount into the first asset, as entry() books them.
QString incomes(qint64 count, const QString &amount)
{
    return rows(count, QStringLiteral("VededData"),
                QStringLiteral("VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                               "KasikataKamokuID, KasikataKingaku, Naiyo"),
                QStringLiteral("i, 20240301, 1, 1, %1, 3, 1, %1, 'x'").arg(amount));
}

// Books that login would stop at, or holding an amount that no sum could
// take, are refused with the reason; nothing is listed and nothing is left
// in the data folder. Amounts each within the range are taken, however far
// past 64 bits their sum without signs goes.
// The restored book keeps the name it is listed under in its own file, even
// before it is first opened, so that a list made anew, whether or not the old
// list can still be read, names it so and the book it came from by its own.
TEST_F(BackupTest, ARestoredBookKeepsItsNameInItsOwnFileForAListMadeAnew)
{
    App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), QStringLiteral("家計簿"));
    const QString backup = QDir(folder(QStringLiteral("in"))).filePath(QStringLiteral("b.tomekaribk"));
    ASSERT_TRUE(QFile::copy(bookFile(), backup));
    const QByteArray before = fileBytes(backup);
    answerName(QStringLiteral("家計簿の復元"));
    files_->push(backup);
    Platform::scriptedQuestionAnswers() = {1};
    cancelChooser();
    App.LoadBackUp();
    ASSERT_EQ(bookRows().size(), 2) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(fileBytes(backup), before);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restored"));
        db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT group_concat(PrefValue) FROM Prefs WHERE PrefKey = ?"));
        q.addBindValue(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("家計簿の復元"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restored"));

    const QString listFile = TomekariApp::GetAppPrefs();
    QFile::copy(listFile, listFile + QStringLiteral(".whole"));
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "the old list readable" : "the old list unreadable");
        operationDB::CloseAppDB();
        QFile::remove(listFile);
        QFile::copy(listFile + QStringLiteral(".whole"), listFile);
        if (!readable) {
            QFile f(listFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("no list of books here ").repeated(100));
        }
        ASSERT_FALSE(operationDB::RemakeAppDB().isEmpty());
        operationDB::CloseAppDB();
        EXPECT_EQ(bookRows(), QStringList({QStringLiteral("Kakeibo_0001|家計簿|1|0"),
                                           QStringLiteral("Kakeibo_0002|家計簿の復元|2|0")}));
    }
}

TEST_F(BackupTest, RestoreRefusesBooksThatLoginOrTheSumsCouldNotTake)
{
    const QString max = QString::number(TomekariApp::MaxKingaku);
    const QString stampReason =
        QStringLiteral("この家計簿は、記録されているバージョンの情報に不整合があるため、開くことができません。");
    const QString amountReason = QStringLiteral(
        "この家計簿には、扱える範囲（±999,999,999,999,999）を超える金額、または数値でない金額が含まれています。");
    const auto reason = [&](Restore::FileCheck check) {
        return check == Restore::FileCheck::StoppedStamp ? stampReason : amountReason;
    };
    const struct {
        const char *name;
        QStringList statements;
        Restore::FileCheck check;
    } refused[] = {
        {"stamp",
         {QStringLiteral("UPDATE Prefs SET PrefValue = '300000020' WHERE PrefKey = 'lstver'")},
         Restore::FileCheck::StoppedStamp},
        // Of several rows of the key, login reads the last.
        {"stamp-last-row",
         {QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('lstver', ' 300000020.5')")},
         Restore::FileCheck::StoppedStamp},
        {"two-largest",
         {entry(1, 1, 3, QStringLiteral("9223372036854775807")), entry(2, 1, 3, QStringLiteral("9223372036854775807"))},
         Restore::FileCheck::AmountOutOfRange},
        {"smallest-opening",
         {QStringLiteral("UPDATE Sisan SET KaisiZandaka = -9223372036854775807 - 1")},
         Restore::FileCheck::AmountOutOfRange},
        {"above-range", {entry(1, 1, 3, max + QStringLiteral(" + 1"))}, Restore::FileCheck::AmountOutOfRange},
        {"below-range-budget",
         {QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 3, 1, -%1 - 1)").arg(max)},
         Restore::FileCheck::AmountOutOfRange},
        {"item-budget",
         {QStringLiteral("UPDATE Hiyo SET Yosan = %1 + 1").arg(max)},
         Restore::FileCheck::AmountOutOfRange},
        {"text", {entry(1, 1, 3, QStringLiteral("'12abc'"))}, Restore::FileCheck::AmountOutOfRange},
        {"fraction-recurring",
         {QStringLiteral("INSERT INTO Teiki (KarikataKingaku, KasikataKingaku) VALUES (1.5, 1.5)")},
         Restore::FileCheck::AmountOutOfRange},
        {"blob-template",
         {QStringLiteral("INSERT INTO Yokuaru (KarikataKingaku, KasikataKingaku) VALUES (1, x'01')")},
         Restore::FileCheck::AmountOutOfRange},
        {"payment",
         {QStringLiteral("INSERT INTO SiharaiMisai (SiharaiKingaku) VALUES (1e300)")},
         Restore::FileCheck::AmountOutOfRange},
    };
    const QDir data(TomekariApp::GetTomekariFolder());
    const QStringList listed = bookRows();
    const QStringList before = data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        const QString file = variantOf(QLatin1String(r.name) + QStringLiteral(".tomekaribk"), r.statements);
        EXPECT_EQ(Restore::CheckBookFile(file), r.check);
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("新しい本"));
        files_->push(file);
        Platform::scriptedQuestionAnswers() = {1};
        App.LoadBackUp();
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("バックアップファイル「") + QFileInfo(file).fileName() +
                                               QStringLiteral("」を復元できませんでした。\r") + reason(r.check)});
        EXPECT_EQ(bookRows(), listed);
        EXPECT_EQ(data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    // Stamps near the one refused, no stamp, and empty amounts are a book's
    // own; so are amounts each within the range whose sum without signs
    // leaves 64 bits: in one column, in two columns together, or in columns
    // of two tables.
    const struct {
        const char *name;
        QStringList statements;
    } accepted[] = {
        {"stamp-19", {QStringLiteral("UPDATE Prefs SET PrefValue = '300000019' WHERE PrefKey = 'lstver'")}},
        {"no-stamp", {QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'lstver'")}},
        {"no-amounts",
         {QStringLiteral("INSERT INTO Teiki (KarikataKingaku) VALUES (NULL)"),
          QStringLiteral("UPDATE Hiyo SET Yosan = NULL")}},
        {"ten-thousand-at-the-limit", {incomes(10000, max)}},
        {"five-thousand-on-both-sides", {incomes(5000, max)}},
        {"budgets-and-payments",
         {rows(5000, QStringLiteral("Yosan"), QStringLiteral("Nen, Getu, HiyoID, Yosangaku"),
               QStringLiteral("2024, 3, i, %1").arg(max)),
          rows(5000, QStringLiteral("SiharaiMisai"), QStringLiteral("SiharaiKingaku"), QStringLiteral("-") + max)}},
    };
    for (const auto &a : accepted)
        EXPECT_TRUE(Restore::IsBookFile(variantOf(QLatin1String(a.name) + QStringLiteral(".tomekaribk"), a.statements)))
            << a.name;
}

// Amounts at both ends of the range are restored, and their balances and
// item totals sum after login.
TEST_F(BackupTest, AmountsAtTheEndsOfTheRangeAreRestoredAndSum)
{
    const QString max = QString::number(TomekariApp::MaxKingaku);
    // Income into the first asset, then a negative expense paid from it.
    const QString file =
        variantOf(QStringLiteral("ends.tomekaribk"), {entry(1, 1, 3, max), entry(2, 4, 1, QStringLiteral("-") + max),
                                                      QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0"),
                                                      QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) "
                                                                     "VALUES (2024, 3, 1, -%1)")
                                                          .arg(max)});
    answerName(QStringLiteral("大きな本"));
    restoreAndOpenTheSecondBook(file);
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002")) << shownMessages().join(u'/').toStdString();
    ASSERT_NE(MainWindow::current(), nullptr);

    Platform::recordedMessages().clear();
    bool ok = false;
    const QList<PostingSums::KamokuZandaka> balances =
        PostingSums::GetKamokuBetuZandaka(QStringLiteral("20241231"), true, &ok);
    ASSERT_TRUE(ok);
    qint64 first = 0;
    for (const PostingSums::KamokuZandaka &b : balances)
        if (b.kanjo == 1 && b.kamokuID == 1)
            first = b.zandaka;
    EXPECT_EQ(first, 2 * TomekariApp::MaxKingaku);
    const QHash<qint64, qint64> income =
        PostingSums::GetKamokuBetuSyukei(3, QStringLiteral("20240101"), QStringLiteral("20241231"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(income.value(1), -TomekariApp::MaxKingaku);
    const QHash<qint64, qint64> expense =
        PostingSums::GetKamokuBetuSyukei(4, QStringLiteral("20240101"), QStringLiteral("20241231"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(expense.value(1), -TomekariApp::MaxKingaku);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'/').toStdString();
    App.LogOut();
}

// A hundred amounts at the limit are restored, and their balance and item
// total sum exactly after login.
TEST_F(BackupTest, AHundredAmountsAtTheLimitAreRestoredAndSum)
{
    const QString file =
        variantOf(QStringLiteral("hundred.tomekaribk"), {incomes(100, QString::number(TomekariApp::MaxKingaku)),
                                                         QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0")});
    answerName(QStringLiteral("大きな本"));
    restoreAndOpenTheSecondBook(file);
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002")) << shownMessages().join(u'/').toStdString();

    Platform::recordedMessages().clear();
    bool ok = false;
    qint64 first = 0;
    for (const PostingSums::KamokuZandaka &b : PostingSums::GetKamokuBetuZandaka(QStringLiteral("20241231"), true, &ok))
        if (b.kanjo == 1 && b.kamokuID == 1)
            first = b.zandaka;
    ASSERT_TRUE(ok);
    EXPECT_EQ(first, 100 * TomekariApp::MaxKingaku);
    const QHash<qint64, qint64> income =
        PostingSums::GetKamokuBetuSyukei(3, QStringLiteral("20240101"), QStringLiteral("20241231"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(income.value(1), -100 * TomekariApp::MaxKingaku);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'/').toStdString();
    App.LogOut();
}

// The entry windows' writer takes 9,000 expenses at the limit paid from the
// purse, whose balance then lies far beyond the amount range yet within 64
// bits; the program's own backup of that book is restored, and the purse
// reads the same in the copy.
TEST_F(BackupTest, ABookEnteredAtTheLimitIsBackedUpAndRestored)
{
    const qint64 max = TomekariApp::MaxKingaku;
    {
        PostingDb::Savepoint tx; // one transaction keeps the entries quick
        ASSERT_TRUE(tx.ok());
        for (int i = 0; i < 9000; ++i)
            ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 3, 1), 4, 1, max, 1, 1, max, QStringLiteral("x"), 0,
                                              QString(), QString()));
        ASSERT_TRUE(tx.release());
    }
    const auto purse = [] {
        bool ok = false;
        qint64 balance = 0;
        for (const PostingSums::KamokuZandaka &b :
             PostingSums::GetKamokuBetuZandaka(QStringLiteral("20241231"), true, &ok))
            if (b.kanjo == 1 && b.kamokuID == 1)
                balance = b.zandaka;
        EXPECT_TRUE(ok);
        return balance;
    };
    EXPECT_EQ(purse(), Q_INT64_C(-8999999999999991000));

    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("large.tomekaribk"));
    files_->push(target);
    App._MFSaveBackUp_Action();
    ASSERT_EQ(shownMessages(), QStringList{QStringLiteral("バックアップ作成完了しました。\r\r保存先：") +
                                           QDir::toNativeSeparators(target)});

    Platform::recordedMessages().clear();
    answerName(QStringLiteral("大きな本"));
    restoreAndOpenTheSecondBook(target);
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002")) << shownMessages().join(u'/').toStdString();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "バックアップファイル「large.tomekaribk」を、家計簿「大きな本」として復元しました。")});
    Platform::recordedMessages().clear();
    EXPECT_EQ(purse(), Q_INT64_C(-8999999999999991000));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'/').toStdString();
    App.LogOut();
}

} // namespace
