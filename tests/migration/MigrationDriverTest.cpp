// The migration run as a whole, with the book list replaced by a small stand-
// in: books that fail are removed and reported, the others go on.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LegacyWriter.h"
#include "migration/LegacyPaths.h"
#include "migration/Migration.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

class MigrationDriverTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        old_ = root() + QStringLiteral("/old");
        LegacyPaths::setOverride(old_, root() + QStringLiteral("/prefs"));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        hooks_.makeKakeiboFileName = [this] {
            // The next number whose folder does not exist.
            ++calls_;
            for (int n = 1;; ++n) {
                const QString name = QStringLiteral("Kakeibo_%1").arg(n, 4, 10, QLatin1Char('0'));
                if (!QFileInfo::exists(QDir(TomekariApp::GetTomekariFolder()).filePath(name))) {
                    if (breakCall_ == calls_) // a folder where the book's file goes: the open fails
                        QDir().mkpath(QDir(TomekariApp::GetTomekariFolder())
                                          .filePath(name + u'/' + name + QStringLiteral(".sqlite")));
                    return name;
                }
            }
        };
        hooks_.addToKakeiboList = [this](const QString &file, const QString &name, qint64 junban, const DateValue &) {
            if (name == refuse_)
                return false;
            registered_ << file + u'|' + name + u'|' + QString::number(junban);
            return true;
        };
    }
    void TearDown() override
    {
        // Qt cannot remove what it cannot list: names that are no UTF-8.
        std::filesystem::remove_all(QFile::encodeName(old_).toStdString());
        LegacyPaths::setOverride(QString(), QString());
        TempDataFolderTest::TearDown();
    }
    QStringList dataFolder() const
    {
        return QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QString old_;
    Migration::Hooks hooks_;
    QStringList registered_;
    QString refuse_;
    int breakCall_ = 0;
    int calls_ = 0;
};

TEST_F(MigrationDriverTest, ABookThatFailsIsRemovedAndReportedAndTheNextUserGoesOn)
{
    for (const char *u : {"A", "B", "C", "D"})
        LegacyWriter::put(old_, QLatin1String(u) + QStringLiteral("/idoudata/2009/03/07"),
                          LegacyWriter::transfer(-1, 0, 100));
    refuse_ = QStringLiteral("B"); // registration fails
    breakCall_ = 3;                // C's book cannot be opened
    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_FALSE(operationDB::AppDB.isOpen());
    // A failed book leaves no folder, so its number may be given again.
    EXPECT_EQ(registered_, (QStringList{QStringLiteral("Kakeibo_0001|A|1"), QStringLiteral("Kakeibo_0002|D|4")}));
    EXPECT_EQ(dataFolder(), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002"),
                                         QStringLiteral("TomekariPrefs.sqlite")}));
    ASSERT_EQ(Platform::recordedMessages().size(), 2); // the failed open's own message, then the summary
    const QString summary = Platform::recordedMessages().last().message;
    EXPECT_TRUE(summary.contains(QStringLiteral("「B」"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("「C」"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("「A」")));
}

// The previous version wrote its folder and file names in CP932, which is no
// UTF-8: Qt's own listing leaves such names out.
TEST_F(MigrationDriverTest, FoldersNamedInCp932AreMigratedUnderTheirNamesAndUnreadableOnesAreReported)
{
    const QByteArray kakei = QByteArray::fromHex("89c68c76"); // 家計
    const QByteArray april = QByteArray::fromHex("30348c8e"); // 04月
    const QByteArray junk = QByteArray::fromHex("89ff");      // neither UTF-8 nor CP932
    // Names in raw bytes: the tree is written under plain names, then renamed.
    const auto rename = [this](const QString &rel, const QByteArray &to) {
        const QByteArray from = QFile::encodeName(QDir(old_).filePath(rel));
        const QByteArray target = from.left(from.lastIndexOf('/') + 1) + to;
        ASSERT_EQ(::rename(from.constData(), target.constData()), 0) << target.toHex().constData();
    };
    using LegacyWriter::household;
    LegacyWriter::put(old_, QStringLiteral("A/prefs/Memo"), LegacyWriter::sjis(QStringLiteral("メモ")));
    LegacyWriter::put(old_, QStringLiteral("K/prefs/Memo"), LegacyWriter::sjis(QStringLiteral("家計のメモ")));
    LegacyWriter::put(old_, QStringLiteral("K/kakeidata/2009/03/07"),
                      household(-1, QStringLiteral("昼"), QStringLiteral("食費"), -800));
    LegacyWriter::put(old_, QStringLiteral("K/kakeidata/2009/m04/15"),
                      household(-1, QStringLiteral("夕"), QStringLiteral("食費"), -1200));
    LegacyWriter::put(old_, QStringLiteral("K/kakeidata/2009/03/d16"),
                      household(-1, QStringLiteral("朝"), QStringLiteral("食費"), -300));
    rename(QStringLiteral("K/kakeidata/2009/m04"), april);
    rename(QStringLiteral("K/kakeidata/2009/03/d16"), QByteArray("16") + junk);
    rename(QStringLiteral("K"), kakei);
    QDir().mkpath(QDir(old_).filePath(QStringLiteral("J")));
    rename(QStringLiteral("J"), junk);

    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);

    // Items in order: the unreadable folder (its name begins "\"), A, 家計.
    EXPECT_EQ(registered_, (QStringList{QStringLiteral("Kakeibo_0001|A|2"), QStringLiteral("Kakeibo_0002|家計|3")}));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kakei"));
        db.setDatabaseName(
            QDir(TomekariApp::GetTomekariFolder()).filePath(QStringLiteral("Kakeibo_0002/Kakeibo_0002.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Hiduke, Naiyo FROM VededData ORDER BY Hiduke")));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + u' ' + q.value(1).toString();
        EXPECT_EQ(rows, (QStringList{QStringLiteral("20090307 昼"), QStringLiteral("20090415 夕")}));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("家計のメモ"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kakei"));

    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const QString summary = Platform::recordedMessages().last().message;
    EXPECT_TRUE(
        summary.contains(QStringLiteral("「\\x89\\xFF」\n・フォルダの名前を読み取れないため、移行しませんでした。")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("「家計」\n・kakeidata/2009/03/16\\x89\\xFF：名前を読み取れないため")))
        << summary.toStdString();

    // The links that reached the old folders are gone; what they led to stays.
    EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002"),
                           QStringLiteral("TomekariPrefs.sqlite")}));
    struct stat st {};
    EXPECT_EQ(::stat((QFile::encodeName(old_) + '/' + kakei + "/kakeidata/2009/" + april + "/15").constData(), &st), 0);
}

// Bytes that read both as UTF-8 and as CP932 (a half-width katakana pair
// C2-DF A1-BF is a UTF-8 character as well) are read as the name a Japanese
// user writes: ﾐｶ (D0 B6) is no Cyrillic ж; a UTF-8 name whose CP932 reading
// mixes half-width katakana among kanji stays UTF-8; where both readings are
// names (José, or Josﾃｩ), the UTF-8 one is taken and the summary gives both.
TEST_F(MigrationDriverTest, NamesThatReadBothWaysAreReadAsTheUserWroteThem)
{
    const struct {
        QByteArray bytes;
        QString book;
    } folders[] = {
        {QByteArray::fromHex("d0b6"), QStringLiteral("ﾐｶ")},
        {QByteArray::fromHex("b6deb8"), QStringLiteral("ｶﾞｸ")},
        {QStringLiteral("山田").toUtf8(), QStringLiteral("山田")},
        {QStringLiteral("José").toUtf8(), QStringLiteral("José")},
        // Pairs of half-width katakana that UTF-8 reads as one letter no
        // household's folder holds: Latin Extended, IPA, a lone accented one.
        {QByteArray::fromHex("c4bc"), QStringLiteral("ﾄｼ")},
        {QByteArray::fromHex("c5b5"), QStringLiteral("ﾅｵ")},
        {QByteArray::fromHex("c3bd"), QStringLiteral("ﾃｽ")},
        {QByteArray::fromHex("c9b1"), QStringLiteral("ﾉｱ")},
        {QByteArray::fromHex("c4bcc5b5"), QStringLiteral("ﾄｼﾅｵ")},
    };
    for (const auto &f : folders) {
        const QByteArray plain = QFile::encodeName(QDir(old_).filePath(QStringLiteral("plain")));
        ASSERT_TRUE(QDir(old_).mkpath(QStringLiteral("plain/kakeidata")));
        LegacyWriter::put(old_, QStringLiteral("plain/kakeidata/2009/03/07"),
                          LegacyWriter::household(-1, QStringLiteral("昼"), QStringLiteral("食費"), -800));
        const QByteArray to = QFile::encodeName(old_) + '/' + f.bytes;
        ASSERT_EQ(::rename(plain.constData(), to.constData()), 0) << f.bytes.toHex().constData();
    }
    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);

    QStringList books;
    for (const QString &r : std::as_const(registered_))
        books << r.section(u'|', 1, 1);
    books.sort();
    QStringList expected;
    for (const auto &f : folders)
        expected << f.book;
    expected.sort();
    EXPECT_EQ(books, expected);
    // Each carried with its entry, reached by its own bytes.
    for (const QString &r : std::as_const(registered_)) {
        const QString file = r.section(u'|', 0, 0);
        const QString connection = QStringLiteral("twoways");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QDir(TomekariApp::GetTomekariFolder()).filePath(file + u'/' + file + ".sqlite"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM VededData")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), 1) << r.toStdString();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const QString summary = Platform::recordedMessages().last().message;
    EXPECT_EQ(summary, QStringLiteral("名前を二通りに読めるフォルダがあったため、一方の読み方で移行しました。\n"
                                      "・フォルダ（Jos\\xC3\\xA9）は「José」とも「Josﾃｩ」とも読めます。"
                                      "「José」として移行しました。"));
}

// A folder named in UTF-8 and one named in CP932 may read as the same name.
// The book menu opens books by name, so each book gets a name of its own,
// within the length allowed for a book's name, and the summary says which.
TEST_F(MigrationDriverTest, FoldersWhoseNamesReadAlikeBecomeBooksOfDifferentNames)
{
    const QString kakei = QStringLiteral("家計");
    const QString longName = QString(64, QChar(0x9577)); // 長 x 64
    // The CP932 twins are written under plain names, then renamed.
    const auto cp932Twin = [this](const QString &plain, const QString &name) {
        const QByteArray from = QFile::encodeName(QDir(old_).filePath(plain));
        const QByteArray to = QFile::encodeName(old_) + '/' + LegacyWriter::sjis(name);
        ASSERT_EQ(::rename(from.constData(), to.constData()), 0);
    };
    for (const QString &name : {kakei, kakei + QStringLiteral(" (2)"), longName})
        ASSERT_TRUE(QDir(old_).mkpath(name));
    // An empty old password is reported, under the name the book got.
    LegacyWriter::put(old_, QStringLiteral("K/Password"), QByteArray("\x00\r\n", 3));
    cp932Twin(QStringLiteral("K"), kakei);
    ASSERT_TRUE(QDir(old_).mkpath(QStringLiteral("L")));
    cp932Twin(QStringLiteral("L"), longName);

    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);

    // The name written in UTF-8 keeps it; "家計 (2)" is another folder's.
    const QString cut = longName.left(60) + QStringLiteral(" (2)");
    EXPECT_EQ(registered_,
              (QStringList{QStringLiteral("Kakeibo_0001|家計|1"), QStringLiteral("Kakeibo_0002|家計 (3)|2"),
                           QStringLiteral("Kakeibo_0003|家計 (2)|3"),
                           QStringLiteral("Kakeibo_0004|") + longName + QStringLiteral("|4"),
                           QStringLiteral("Kakeibo_0005|") + cut + QStringLiteral("|5")}));
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const QString summary = Platform::recordedMessages().last().message;
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("同じ名前のフォルダがあったため、別の名前で移行した家計簿があります。\n"
                       "・フォルダ「家計」（名前が Shift_JIS で書かれたもの）は「家計 (3)」という名前で移行しました。\n"
                       "・フォルダ「") +
        longName + QStringLiteral("」（名前が Shift_JIS で書かれたもの）は「") + cut +
        QStringLiteral("」という名前で移行しました。\n\n移行できなかったデータがあります。")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\n「家計 (3)」\n・Password：パスワードが空のため")))
        << summary.toStdString();
}

// A CP932 name may use the NEC-selected extension codes (EE E0 for 髙, ED 40
// for 纊), which read as the characters of the IBM codes (FB FC, FA 5C) and
// write back as those: each folder is carried and read by its own bytes,
// and two that read alike get names of their own, told apart by their bytes.
TEST_F(MigrationDriverTest, FoldersNamedWithTheNecSelectedExtensionCodesAreCarriedByTheirOwnBytes)
{
    const QString takahashi = QStringLiteral("髙橋");
    const struct {
        QByteArray name; // the folder's name on disk
        QString memo;
    } folders[] = {
        {QByteArray::fromHex("eee08bb4"), QStringLiteral("NEC選定の髙橋")},
        {QByteArray::fromHex("ed40"), QStringLiteral("纊")},
        {QByteArray::fromHex("fbfc8bb4"), QStringLiteral("IBMの髙橋")},
    };
    ASSERT_EQ(LegacyWriter::sjis(takahashi), folders[2].name);
    int n = 0;
    for (const auto &f : folders) {
        const QString plain = QStringLiteral("F%1").arg(++n);
        LegacyWriter::put(old_, plain + QStringLiteral("/prefs/Memo"), LegacyWriter::sjis(f.memo));
        LegacyWriter::put(old_, plain + QStringLiteral("/kakeidata/2009/03/07"),
                          LegacyWriter::household(-1, f.memo, QStringLiteral("食費"), -100 * n));
        const QByteArray from = QFile::encodeName(QDir(old_).filePath(plain));
        ASSERT_EQ(::rename(from.constData(), (QFile::encodeName(old_) + '/' + f.name).constData()), 0);
    }

    Platform::scriptedQuestionAnswers() << 1;
    ASSERT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Migrated);

    // 纊 sorts before 髙; of the two 髙橋, the one at the IBM codes (the
    // text's own) keeps the name.
    EXPECT_EQ(registered_, (QStringList{QStringLiteral("Kakeibo_0001|纊|1"), QStringLiteral("Kakeibo_0002|髙橋|2"),
                                        QStringLiteral("Kakeibo_0003|髙橋 (2)|3")}));
    const QStringList want[] = {
        {QStringLiteral("纊"), QStringLiteral("20090307 纊 200")},
        {QStringLiteral("IBMの髙橋"), QStringLiteral("20090307 IBMの髙橋 300")},
        {QStringLiteral("NEC選定の髙橋"), QStringLiteral("20090307 NEC選定の髙橋 100")},
    };
    for (int k = 1; k <= 3; ++k) {
        const QString book = QStringLiteral("Kakeibo_%1").arg(k, 4, 10, QLatin1Char('0'));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), book);
            db.setDatabaseName(
                QDir(TomekariApp::GetTomekariFolder()).filePath(book + u'/' + book + QStringLiteral(".sqlite")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            QStringList got;
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")));
            while (q.next())
                got << q.value(0).toString();
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT Hiduke, Naiyo, KarikataKingaku FROM VededData")));
            while (q.next())
                got << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
            EXPECT_EQ(got, want[k - 1]) << book.toStdString();
        }
        QSqlDatabase::removeDatabase(book);
    }
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().last().message,
              QStringLiteral("同じ名前のフォルダがあったため、別の名前で移行した家計簿があります。\n"
                             "・フォルダ「髙橋」（名前が Shift_JIS で書かれたもの：\\xEE\\xE0\\x8B\\xB4）は"
                             "「髙橋 (2)」という名前で移行しました。"));
}

TEST_F(MigrationDriverTest, RefusalCreatesNothingAndTheSummaryListsFirstLinesThenACount)
{
    QDir().mkpath(old_ + QStringLiteral("/A"));
    Platform::scriptedQuestionAnswers() << -1; // Escape
    EXPECT_EQ(Migration::ConvFromTextToDB(hooks_), Migration::Outcome::Refused);
    EXPECT_TRUE(QDir(Platform::applicationDataFolder()).isEmpty());

    Migration::Report r;
    for (int i = 1; i <= 7; ++i)
        r.add(QStringLiteral("U"), QStringLiteral("p%1").arg(i));
    const QString s = r.summary();
    EXPECT_TRUE(s.contains(QStringLiteral("・p5")));
    EXPECT_FALSE(s.contains(QStringLiteral("・p6")));
    EXPECT_TRUE(s.contains(QStringLiteral("ほか 2 件")));
}

} // namespace
