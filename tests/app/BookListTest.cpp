// The book list: numbering, names, counting, creating and renaming books.
#include "AppFixture.h"

#include "app/BookMenu.h"
#include "app/NewBook.h"
#include "platform/DateValue.h"
#include "support/ReadSweep.h"

namespace {

class BookListTest : public AppTest {};

TEST_F(BookListTest, NumberingTakesTheNextFreeNumberAndFolder)
{
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    EXPECT_EQ(App.LookupKakeiboFileName().number, 1);
    EXPECT_EQ(App.LookupKakeiboFileName().value, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(App.LookupKakeiboMaxJunban().number, 1);

    const DateValue t(2024, 3, 5, 7, 8, 9);
    ASSERT_TRUE(App.AddToKakeiboList(QStringLiteral("Kakeibo_0001"), QStringLiteral("A"), 1, t, QString()));
    ASSERT_TRUE(App.AddToKakeiboList(QStringLiteral("Kakeibo_0003"), QStringLiteral("B"), 5, t, QString()));
    EXPECT_EQ(App.LookupKakeiboFileName().number, 4);
    EXPECT_EQ(App.LookupKakeiboMaxJunban().number, 6);

    // A folder left behind under the next number is never taken over.
    QDir().mkpath(dataPath(QStringLiteral("Kakeibo_0004")));
    EXPECT_EQ(App.LookupKakeiboFileName().value, QStringLiteral("Kakeibo_0005"));

    // The number in the file name is the book's KakeiboID.
    ASSERT_TRUE(App.AddToKakeiboList(QStringLiteral("Kakeibo_0005"), QStringLiteral("C"), 6, t, QString()));
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        q.exec(QStringLiteral("SELECT KakeiboID, KakeiboTuikaNitiji, KakeiboLastOpenNitiji, KakeiboSakujoFrag "
                              "FROM KakeiboList WHERE KakeiboFileName = 'Kakeibo_0005'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 5);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("20240305070809"));
        EXPECT_TRUE(q.value(2).isNull());
        EXPECT_EQ(q.value(3).toLongLong(), 0);
    }
    operationDB::CloseAppDB();
}

TEST_F(BookListTest, NumbersAndOrderEndAt9999)
{
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    const DateValue t;
    App.AddToKakeiboList(QStringLiteral("Kakeibo_9998"), QStringLiteral("A"), 9998, t, QString());
    EXPECT_EQ(App.LookupKakeiboFileName().value, QStringLiteral("Kakeibo_9999"));
    EXPECT_EQ(App.LookupKakeiboMaxJunban().number, 9999);
    App.AddToKakeiboList(QStringLiteral("Kakeibo_9999"), QStringLiteral("B"), 9999, t, QString());
    EXPECT_FALSE(App.LookupKakeiboFileName().found());
    EXPECT_TRUE(App.LookupKakeiboFileName().value.isEmpty());
    EXPECT_EQ(App.LookupKakeiboMaxJunban().state, TomekariApp::AppLookup::State::NoRow);
}

// The next number of a list that cannot be read is a failure with its reason,
// no box of its own (the caller says what did not happen), never "none left";
// each read failing once in turn gives the intact number or that failure.
TEST_F(BookListTest, TheNextNumberOfAListThatCannotBeReadIsAFailureWithItsReason)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    const QString list = TomekariApp::GetAppPrefs();
    using State = TomekariApp::AppLookup::State;
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(n);
        Platform::recordedMessages().clear();
        TomekariApp::AppLookup next;
        long long failed = 0;
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(FailingReads::ArmFile(list, n));
            next = App.LookupKakeiboFileName();
            failed = FailingReads::Failed();
        }
        if (failed == 0) {
            EXPECT_EQ(next.state, State::Found);
            EXPECT_EQ(next.value, QStringLiteral("Kakeibo_0002"));
            EXPECT_GT(n, 1);
            break;
        }
        EXPECT_EQ(next.state, State::Failed);
        EXPECT_TRUE(next.value.isEmpty());
        EXPECT_TRUE(next.reason.contains(QStringLiteral("disk I/O error"))) << next.reason.toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    }
}

TEST_F(BookListTest, NamesAreCheckedExactlyOverAllBooks)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    addBook(2, QStringLiteral("O'Brien"), 2);
    addBook(3, QStringLiteral("隠した"), 3, 1);

    EXPECT_FALSE(App.CheckKakeiboName(QString()));
    EXPECT_FALSE(App.CheckKakeiboName(QStringLiteral("家計簿")));
    EXPECT_FALSE(App.CheckKakeiboName(QStringLiteral("O'Brien")));
    EXPECT_FALSE(App.CheckKakeiboName(QStringLiteral("隠した"))); // hidden books count
    EXPECT_TRUE(App.CheckKakeiboName(QStringLiteral("家計簿 ")));
    EXPECT_TRUE(App.CheckKakeiboName(QStringLiteral("o'brien")));

    EXPECT_EQ(App.LookupUserNameFromKakeiboName(QStringLiteral("O'Brien")).value, QStringLiteral("Kakeibo_0002"));
    EXPECT_EQ(App.LookupUserNameFromKakeiboName(QStringLiteral("隠した")).value, QStringLiteral("Kakeibo_0003"));
    EXPECT_EQ(App.LookupUserNameFromKakeiboName(QStringLiteral("none")).state, TomekariApp::AppLookup::State::NoRow);

    App.GetNumsOfKakeibo();
    EXPECT_EQ(App.NumsOfKakeibo, 2);
    App.MakeSelectKakeiboMenu();
    EXPECT_EQ(BookMenu::MSelectedKakeibo, (QStringList{QStringLiteral("家計簿"), QStringLiteral("O'Brien")}));
}

TEST_F(BookListTest, NewBookNamesAreCheckedBeforeTheyAreRegistered)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    const QString name64 = QString(63, QChar(0x5BB6)) + QString::fromUcs4(U"\U0001F600"); // 64 characters
    const struct {
        QString typed;
        bool made;
        const char *shown;
    } cases[] = {
        {QString(), false, nullptr},
        {QStringLiteral("家計簿"), false, "「家計簿」はすでに使われています。\n新規作成を中止します。"},
        {name64 + QStringLiteral("x"), false, "長いです…64文字以内でお願いしたいです…"},
        {name64, true, nullptr},
        {QStringLiteral("　"), true, nullptr},
    };
    for (const auto &c : cases) {
        Platform::recordedMessages().clear();
        answerName(c.typed);
        const QString file = App.DoAddUser();
        EXPECT_EQ(!file.isEmpty(), c.made) << c.typed.toStdString();
        if (c.made)
            EXPECT_EQ(App.LookupUserNameFromKakeiboName(c.typed).value, file);
        EXPECT_EQ(shownMessages(), c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList());
    }
    // Registered only: no database yet, and its folder marked as a book not
    // yet whole.
    EXPECT_EQ(bookRows().size(), 3);
    EXPECT_TRUE(NewBook::IsUnfinished(QStringLiteral("Kakeibo_0002")));
    EXPECT_FALSE(QFileInfo::exists(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))));
}

// A new book with each read of the book list failing once in turn: a number
// or an order that cannot be read is no free one (the book used to be listed
// with the order -1), so the book is listed as in the intact run or not at
// all, said once.
TEST_F(BookListTest, ANewBookOnAListThatCannotBeReadIsListedWholeOrNotAtAll)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"))); // the sweep's book
    const QString list = TomekariApp::GetAppPrefs();
    const QByteArray before = fileBytes(list);
    ReadSweep::Command c;
    c.setUp = [&] {
        operationDB::CloseAppDB();
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
    };
    c.run = [] {
        answerName(QStringLiteral("新しい本"));
        App.DoAddUser();
    };
    c.result = [] { return bookRows().join(u'\n'); };
    c.tearDown = [] { Kit::Script::begin(); };
    c.failingFile = [list] { return list; };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("Kakeibo_0002|新しい本|2|0"))) << s.intactResult.toStdString();
}

TEST_F(BookListTest, RenameChangesTheNameEverywhereButNotTheFile)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    addBook(2, QStringLiteral("別"), 2);
    App.UserName = QStringLiteral("Kakeibo_0001");
    App.KakeiboName = QStringLiteral("家計簿");
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName)); // the open book is renamed

    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<AllPurposeAnswerWindow &>(d);
        EXPECT_EQ(w.AnswerEditField->text(), QStringLiteral("家計簿"));
        EXPECT_EQ(w.AnswerEditField->selectedText(), QStringLiteral("家計簿"));
        w.OKButton->click(); // unchanged
        return d.result();
    });
    EXPECT_FALSE(App.DoChangeName());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("「家計簿」はすでに使われています。\n変更を中止します。")});

    answerName(QStringLiteral("別"));
    EXPECT_FALSE(App.DoChangeName());
    answerName(QString());
    EXPECT_FALSE(App.DoChangeName());

    answerName(QStringLiteral("A&B's"));
    EXPECT_TRUE(App.DoChangeName());
    EXPECT_EQ(App.KakeiboName, QStringLiteral("A&B's"));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(bookRows().first(), QStringLiteral("Kakeibo_0001|A&B's|1|0"));
    EXPECT_EQ(BookMenu::MSelectedKakeibo.first(), QStringLiteral("A&B's"));
}

} // namespace
