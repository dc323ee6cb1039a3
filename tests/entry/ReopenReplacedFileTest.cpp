// A book opened read-only whose file at its path was replaced by another one
// (a sync tool, a copy put there) before it could be written again: the
// press that would open it again for writing says so once, and the entry
// never lands in the other file.
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sqlite3.h>
#include <unistd.h>

#include "EntryFixture.h"
#include "support/ImmutableFolder.h"
#include "ui/entry/EntryWindows.h"

namespace {

class ReopenReplacedFileTest : public EntryTest {
protected:
    // The transactions of the file at path, on a connection of its own.
    static qint64 rowsIn(const QString &path)
    {
        qint64 rows = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other file"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && q.next())
                    rows = q.value(0).toLongLong();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other file"));
        return rows;
    }
    static void press(QPushButton *b)
    {
        const QPointF at(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(b, &down);
        QApplication::sendEvent(b, &up);
        QCoreApplication::processEvents();
    }
    static bool readOnly() { return sqlite3_db_readonly(operationDB::Handle(operationDB::VededDB), "main") == 1; }
};

TEST_F(ReopenReplacedFileTest, ABookWhoseFileWasReplacedStaysOnTheFileItOpenedAndSaysSoOnce)
{
    const QString file = operationDB::VededDB.databaseName();
    const QString folder = QFileInfo(file).absolutePath();
    // The book opened while its file and folder could not be written.
    operationDB::CloseKakeiboDB();
    const auto writable = [&](bool on) { return Immutable::set(file, !on, false) && Immutable::set(folder, !on); };
    if (!writable(false)) {
        writable(true);
        GTEST_SKIP() << "no immutable files here";
    }
    const bool opened = operationDB::OpenKakeiboDB(App.UserName);
    ASSERT_TRUE(opened || writable(true));
    ASSERT_TRUE(readOnly() || writable(true));
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    type(w.ContentEditField, QStringLiteral("文具"));
    type(w.KingakuEditField, QStringLiteral("450"));
    // Writable again, and another copy put at the path; the file the book
    // has open stays reachable under a second name.
    ASSERT_TRUE(writable(true));
    const QString kept = file + QStringLiteral(".opened");
    const QString other = file + QStringLiteral(".other");
    ASSERT_TRUE(QFile::copy(file, other));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(kept).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    const qint64 otherRows = rowsIn(file);
    ASSERT_GE(otherRows, 0);

    Platform::recordedMessages().clear();
    press(w.NyuryokuButton);
    // One box: the file was replaced, and how to go on; the press gave no
    // entry, and the book is on the file it opened, read-only.
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("別のファイルに置き換えられています")))
        << shownMessages()[0].toStdString();
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("「家計簿の切替」"))) << shownMessages()[0].toStdString();
    EXPECT_TRUE(readOnly());
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("450"));
    EXPECT_EQ(rowsIn(file), otherRows);

    // The next press is refused by the read-only book as before it, said
    // by the entry as the replaced file, with the way on (never as a file
    // that cannot be written); the other file is never written.
    Platform::recordedMessages().clear();
    press(w.NyuryokuButton);
    ASSERT_EQ(Platform::recordedMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    const Platform::MessageRecord &refused = Platform::recordedMessages()[0];
    const QString said = refused.message + u'\n' + refused.explanation + u'\n' + refused.wayBack;
    EXPECT_TRUE(said.contains(HanyoMessageModule::ReplacedFileWords())) << said.toStdString();
    EXPECT_TRUE(said.contains(HanyoMessageModule::ReplacedWayOn())) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("書き込めない状態です"))) << said.toStdString();
    EXPECT_TRUE(readOnly());
    EXPECT_EQ(rowsIn(file), otherRows);
    EXPECT_EQ(rowsIn(kept), 0);
    w.closeWindow();
    Platform::recordedMessages().clear();
}

} // namespace
