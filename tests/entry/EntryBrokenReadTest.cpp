// The recurring entries and the template windows when the read of their
// table breaks off part-way, or a name of one of their rows cannot be read:
// each says once that the rows could not be read in full and never lists
// part of them as all of them, nor a row with its name blank.
#include <QDir>
#include <QFile>

#include "RecurringFixture.h"
#include "io/BinaryReader.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/ShownBoxes.h"

namespace {

using EntryBrokenReadTest = RecurringTest;

} // namespace

TEST_F(EntryBrokenReadTest, TheRecurringEntriesAreNeverListedFromPartOfThem)
{
    // Enough entries of some width for the table to span several pages.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                            "Sakujo) SELECT 10, 0, 4, 1, 100, 1, 1, 100, printf('%.100c', 'x'), 202404, 0 FROM n"));
    {
        TeikiWindow::Open();
        TeikiWindow *w = TeikiWindow::current();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->RegularListBox->ListCount(), 600);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shownThisTurn().isEmpty());
    }
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Teiki")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Teiki")));
    TeikiWindow::Open();
    TeikiWindow *w = TeikiWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RegularListBox->ListCount(), 0);
    EXPECT_EQ(w->RegularIdouListBox->ListCount(), 0);
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}

// 400 templates of a 100-character description: a read of them that breaks
// off lists none, says so once, and the window that would show them closes.
// It is no empty table either: the previous version's template file is not
// imported on top of them.
TEST_F(EntryBrokenReadTest, TheTemplatesAreNeverListedFromPartOfThem)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) "
                            "SELECT 4, 1, 100, 1, 1, 100, printf('%.100c', 't'), 1, i FROM n"));
    YokuaruWindow::Open();
    ASSERT_TRUE(YokuaruWindow::current());
    EXPECT_EQ(YokuaruWindow::current()->LBYokuaruSyusi->ListCount(), 400);
    EXPECT_TRUE(shownThisTurn().isEmpty());
    YokuaruWindow::current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The previous version's template file, not yet imported.
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QByteArray old;
        IoFiles::appendPString(old, QStringLiteral("昼食"));
        IoFiles::appendPString(old, QStringLiteral("食費"));
        IoFiles::appendI32(old, -1500);
        IoFiles::appendPString(old, QStringLiteral("財布"));
        QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    App.YokuaruIkou = 0;
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Yokuaru")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Yokuaru")));
    const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();

    YokuaruWindow::Open();
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(YokuaruWindow::current(), nullptr);
    EXPECT_EQ(App.YokuaruIkou, 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);

    // Booking a template whose row cannot be read says so, as the booking's
    // failure, and books nothing.
    qint64 lost = 0;
    for (qint64 id = 1; id <= 400 && lost == 0; ++id) {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT * FROM Yokuaru WHERE YokuaruID = ?"));
        q.addBindValue(id);
        if (!q.exec() || (!q.next() && q.lastError().isValid()))
            lost = id;
    }
    ASSERT_GT(lost, 0);
    EXPECT_FALSE(YokuaruWindow::HaritukeYokuaru(lost));
    EXPECT_EQ(shownThisTurn(), QStringList{QStringLiteral("いつもの記帳を記帳できませんでした。")});
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(), 0);
}

// An expense item of a recurring entry lies on a damaged page of the items
// table: neither list shows a row, the item's blank among them; the lost
// name is said once with the database's reason.
TEST_F(EntryBrokenReadTest, ARecurringEntryWhoseItemCannotBeReadListsNothing)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    addTeiki(10, 0, 1, 1, 2, 1, 500, QStringLiteral("振替"));
    addTeiki(10, 0, 4, lost.first(), 1, 1, 100, QStringLiteral("会費"));
    addTeiki(10, 0, 4, 1, 1, 1, 200, QStringLiteral("食費"));
    Platform::recordedMessages().clear();
    TeikiWindow::Open();
    TeikiWindow *w = TeikiWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RegularListBox->ListCount(), 0);
    EXPECT_EQ(w->RegularIdouListBox->ListCount(), 0);
    const QStringList boxes = ShownBoxes::thisTurnWithReasons(u'|');
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(HanyoMessageModule::ReadBrokeOffMessage() + u'|'));
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("malformed）"))) << boxes.first().toStdString();
}

// The account of a transfer template lies on a damaged page of the accounts
// table: the template window lists nothing, says the lost name once and
// closes, as when the read of the templates breaks off.
TEST_F(EntryBrokenReadTest, ATemplateWhoseAccountCannotBeReadListsNothing)
{
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QStringLiteral("口座")));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    execBook(QStringLiteral("INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) VALUES "
                            "(4, 1, 100, 1, 1, 100, '昼食', 1, 1), (1, ?, 500, 1, 1, 500, '移動', 1, 2)"),
             {lost.first()});
    Platform::recordedMessages().clear();
    YokuaruWindow::Open();
    const QStringList boxes = ShownBoxes::thisTurnWithReasons(u'|');
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(HanyoMessageModule::ReadBrokeOffMessage() + u'|'));
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("malformed）"))) << boxes.first().toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(YokuaruWindow::current(), nullptr);
}
