// A new book from the File menu made whole or not at all, its own settings
// included: with each write of its file failing once in turn it is listed
// and opened with its name and the tidy's flag in its own file, or nothing
// is listed or left and one box says the command did not happen. A carried
// chart that holds one name twice makes the book without the second row,
// said in one box.
#include "NewBookFixture.h"

#include <QFileInfo>

#include "app/NewBook.h"
#include "storage/UnfinishedBook.h"
#include "support/FailingWrites.h"
#include "support/HeldCommit.h"
#include "support/PrintQString.h"
#include "ui/kit/WindowRegistry.h"

namespace {

const QString kNewName = QStringLiteral("新しい本");

class NewBookMadeWholeTest : public NewBookTest {
protected:
    // Back to the open book A and the list as the set-up left them.
    void putBack()
    {
        App.QuitRequested = false;
        if (App.UserName != kOld) {
            if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
                App.LogOut();
            App.UserName = kOld;
            ASSERT_TRUE(App.LogIn());
        }
        ASSERT_NO_FATAL_FAILURE(putBackList());
        Platform::recordedMessages().clear();
    }

    // The new book with the default chart (or A's carried), answered.
    static void newBook(bool carry)
    {
        answerName(kNewName);
        Platform::scriptedQuestionAnswers() = {carry ? 1 : 2};
        App._MNewKakeibo_Action();
        QCoreApplication::processEvents();
    }

    // The open book, the list, and what the new book's own file holds: its
    // name, the tidy's flag, its mark.
    static QString state()
    {
        QString own;
        if (App.UserName == kNewFile && operationDB::VededDB.isOpen()) {
            QSqlQuery q(operationDB::VededDB);
            if (q.exec(QStringLiteral("SELECT PrefKey || '=' || PrefValue FROM Prefs WHERE PrefKey IN "
                                      "('KakeiboName', 'intKamokuSeiri') ORDER BY PrefKey")))
                while (q.next())
                    own += q.value(0).toString() + u';';
        }
        return QStringList{App.UserName, App.KakeiboName, own,
                           QFileInfo::exists(dataPath(kNewFile)) ? QStringLiteral("folder") : QString(),
                           operationDB::IsUnfinishedBook(kNewFile) ? QStringLiteral("marked") : QString()}
                   .join(u'|') +
               u'\n' + bookRows().join(u'\n');
    }

    static QString notMade() { return QStringLiteral("Kakeibo_0001|A|||\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|0"); }
};

TEST_F(NewBookMadeWholeTest, EachWriteOfTheNewBookFailingMakesItWholeOrNotAtAll)
{
    const QString file = operationDB::KakeiboDBFile(kNewFile);
    // The book's file is armed by its path before it exists: its folder is
    // made for the arming only, as the command makes it anew.
    const auto arm = [&](long long nth, FailingWrites::Fault fault) {
        EXPECT_TRUE(QDir().mkpath(dataPath(kNewFile)));
        EXPECT_TRUE(FailingWrites::ArmFile(file, nth, fault));
        EXPECT_TRUE(QDir().rmdir(dataPath(kNewFile)));
    };
    putBack();
    arm(1LL << 40, FailingWrites::Fault::IoError);
    newBook(false);
    const long long writes = FailingWrites::Writes();
    FailingWrites::Disarm();
    const QString intact = state();
    ASSERT_EQ(intact, QStringLiteral("Kakeibo_0003|新しい本|KakeiboName=新しい本;intKamokuSeiri=1;|folder|\n"
                                     "Kakeibo_0001|A|1|0\nKakeibo_0002|B|2|0\nKakeibo_0003|新しい本|3|0"));
    ASSERT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    ASSERT_GT(writes, 100);

    int made = 0, refused = 0, named = 0;
    for (FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        SCOPED_TRACE(fault == FailingWrites::Fault::IoError ? "disk error" : "full disk");
        for (long long n = 1; n <= writes; ++n) {
            SCOPED_TRACE(n);
            putBack();
            arm(n, fault);
            newBook(false);
            const long long failed = FailingWrites::Failed();
            FailingWrites::Disarm();
            EXPECT_EQ(failed, 1);
            EXPECT_TRUE(HeldCommit::openTransactions().isEmpty()) << HeldCommit::openTransactions().toStdString();
            const QString result = state();
            const QStringList boxes = shownMessages();
            if (result == intact) {
                ++made;
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            } else {
                ++refused;
                EXPECT_EQ(result, notMade());
                EXPECT_EQ(boxes, QStringList{NewBook::NotMadeMessage()});
                // A box that names the book names it as the user typed it.
                const QString why = Platform::recordedMessages().value(0).explanation;
                EXPECT_FALSE(why.contains(kNewFile)) << why.toStdString();
                if (why.contains(QStringLiteral("（家計簿「") + kNewName + QStringLiteral("」）")))
                    ++named;
            }
        }
    }
    EXPECT_GT(refused, 0);
    // The first open of the new book fails at some of its writes.
    EXPECT_GT(named, 0);
}

// A restored chart may hold one name twice in a class (a hidden row beside a
// shown one): the second is passed over as the add refuses it, its card
// payments go to the account carried under that name, the book is made,
// and one box names what was not carried.
TEST_F(NewBookMadeWholeTest, ACarriedChartWithANameTwiceIsMadeWithoutTheSecondRowSaidOnce)
{
    QString asset;
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Kamoku FROM Sisan ORDER BY Junban LIMIT 1")) && q.next());
        asset = q.value(0).toString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Hiyo (Kamoku, GroupID, Yosan, Sakujo, Junban) "
                                          "VALUES ('食費', 0, 0, 1, 98)")));
        q.prepare(QStringLiteral("INSERT INTO Sisan (Kamoku, GroupID, TukaID, KaisiZandaka, Sakujo, KaisiHiduke, "
                                 "Junban) VALUES (?, 0, 1, 0, 0, '00000000', 99)"));
        q.addBindValue(asset);
        ASSERT_TRUE(q.exec());
        // A card paid from the second one.
        const qint64 second = q.lastInsertId().toLongLong();
        q.prepare(QStringLiteral("UPDATE Husai SET KessaiKouzaID = ? WHERE Junban = (SELECT MIN(Junban) FROM Husai)"));
        q.addBindValue(second);
        ASSERT_TRUE(q.exec());
    }
    putBack();
    const QString shownFile = QStringLiteral("Kakeibo_0003");
    newBook(true);
    ASSERT_EQ(App.UserName, shownFile);
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("新しい家計簿を作成しました。")))
        << shown[0].message.toStdString();
    EXPECT_EQ(shown[0].explanation, QStringLiteral("資産「") + asset + QStringLiteral("」、費目「食費」"));
    EXPECT_FALSE(operationDB::IsUnfinishedBook(shownFile));
    EXPECT_TRUE(bookRows().contains(QStringLiteral("Kakeibo_0003|新しい本|3|0")));
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Hiyo) || '/' || (SELECT COUNT(*) FROM Sisan) || "
                                      "'/' || (SELECT COUNT(*) FROM Sisan WHERE Kamoku = (SELECT Kamoku FROM Sisan "
                                      "WHERE SisanID = (SELECT KessaiKouzaID FROM Husai ORDER BY Junban LIMIT 1)))")) &&
                q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("15/2/1"));
}

} // namespace
