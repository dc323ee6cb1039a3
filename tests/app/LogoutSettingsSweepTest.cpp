// The settings that 一般設定's controls keep in memory until the logout,
// changed there as the user changes them, and the logout with its stores
// held off and with each of its writes failing in turn: the changed settings
// are in the book whole after it, or none of them and said once.
#include "BackupFixture.h"

#include <QCheckBox>
#include <QSqlQuery>

#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/kit/PopupMenu.h"
#include "ui/settings/SettingWindow.h"

namespace {

class LogoutSettingsSweepTest : public BackupBookTest {
protected:
    // The book's settings as a connection of their own reads them.
    QString bookSettings() const
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logout_look"));
            db.setDatabaseName(bookFile());
            if (db.open()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs ORDER BY PrefKey, rowid")))
                    out << QStringLiteral("unreadable");
                while (q.next())
                    out << q.value(0).toString() + u'=' + q.value(1).toString();
                db.close();
            } else {
                out << QStringLiteral("unopened");
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("logout_look"));
        return out.join(u'\n');
    }
};

// 締め日, the memo's opening at the start, the trend graph's count and the
// graphs' sign of debts, changed in 一般設定 and kept in memory: the logout
// stores them all or, said once, none.
TEST_F(LogoutSettingsSweepTest, SettingsChangedInTheirWindowAreStoredWholeAtTheLogoutOrSaidOnce)
{
    ASSERT_TRUE(App.LoadPrefFile());
    const QString before = bookSettings();
    ReadSweep::Command c;
    c.setUp = [] {
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.KakeiboName = QStringLiteral("家計簿");
        if (!operationDB::VededDB.isOpen())
            ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
        ASSERT_TRUE(App.LoadPrefFile());
        SettingWindow *w = SettingWindow::Open();
        ASSERT_TRUE(w);
        const auto next = [](Kit::PopupMenu *p) { p->setListIndex((p->ListIndex() + 1) % int(p->count())); };
        next(w->shimebiPopupMenu);
        next(w->PMZandakaKaisuu[1]);
        w->CBOpenMemo->click();
        w->CBGraphHusaiPlus->click();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    c.run = [] { App.LogOut(); };
    c.result = [this] { return bookSettings(); };
    c.failureWords = QStringLiteral("設定を保存できませんでした。");
    HeldCommit::Summary h;
    EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    EXPECT_GT(h.writes, 0);
    // The intact logout stored what the window changed.
    for (const char *stored : {"SimeBi=1", "BoolNextOpenMemo=1", "BoolGraphHusaiPlus=1", "ZanGraphKaisu1=32"}) {
        const QString line = QString::fromLatin1(stored);
        EXPECT_FALSE(before.split(u'\n').contains(line)) << stored;
        EXPECT_TRUE(h.intactResult.split(u'\n').contains(line)) << stored;
    }
}

} // namespace
