// 一覧を作り直す in the start's chooser over a damaged list of books: the new
// list carries the start book and the application settings as they were,
// through the start book's login and 終了 to the next start, which opens it
// by itself; and every book's date of making, from the old list's readable
// row or the book's own settings, or its box says which it could not keep.
#include "AppFixture.h"

#include <QSqlError>

#include "DamagedList.h"
#include "NextStart.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

class RemakeCarriesTest : public AppTest {
protected:
    // Runs sql on a file of the data folder, on a connection of its own.
    static void runIn(const QString &path, const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("set by hand"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("set by hand"));
    }
    static QString appPref(const char *key)
    {
        return valueIn(TomekariApp::GetAppPrefs(),
                       QStringLiteral("SELECT group_concat(AppPrefValue, ',') FROM AppPrefs WHERE AppPrefKey = '%1'")
                           .arg(QLatin1String(key)));
    }
    // Every book's date of making in the list, "file:stamp" in order of ID.
    static QString madeOn()
    {
        return valueIn(TomekariApp::GetAppPrefs(),
                       QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || ifnull(KakeiboTuikaNitiji, ''), "
                                      "',') FROM (SELECT * FROM KakeiboList ORDER BY KakeiboID)"));
    }
};

// The damaged list remade from the start's chooser, the start book opened
// there and 終了; then the next start. With 64 bytes of 0xFF over the rows
// of the table of books' page from the start book's row on, the start finds
// no start book there (and gave up the start mode before the remake), and
// no row of the old list can be read: each book's date of making comes from
// its own settings (the moment of their first save). With a page in the
// middle damaged, the first rows give theirs. A book that keeps no such
// moment and has no row left is named in the box as one whose date could
// not be kept, and its date is none rather than the remake's.
TEST_F(RemakeCarriesTest, TheStartBookSettingsAndDatesOfMakingOutliveTheRemakeAndTheQuit)
{
    const struct {
        const char *name;
        bool overRows;        // 64 bytes of 0xFF over the table's rows, else a page in its middle
        bool secondKeepsNone; // the second book keeps no moment of its first save
        QString dates;
        bool unkeptSaid;
    } cases[] = {
        {"the table's page damaged", true, false,
         QStringLiteral("Kakeibo_0001:20230405101112,Kakeibo_0002:20221130235901"), false},
        {"the table's page damaged, a book keeping no moment", true, true,
         QStringLiteral("Kakeibo_0001:20230405101112,Kakeibo_0002:"), true},
        {"a page in the middle damaged", false, true,
         QStringLiteral("Kakeibo_0001:20240101090000,Kakeibo_0002:20240101090000"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Kit::Script::begin();
        {
            const QDir data(dataPath(QString()));
            for (const QString &f : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                ASSERT_TRUE(QFile::remove(data.filePath(f)) || QDir(data.filePath(f)).removeRecursively());
        }
        resetApp();
        addBook(1, QStringLiteral("一冊目"), 1);
        addBook(2, QStringLiteral("二冊目"), 2);
        runIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
              QStringLiteral("UPDATE Prefs SET PrefValue = CASE PrefKey WHEN 'SKD' THEN '20230405' ELSE '101112' END "
                             "WHERE PrefKey IN ('SKD', 'SKT')"));
        runIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")),
              c.secondKeepsNone
                  ? QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('SKD', 'SKT')")
                  : QStringLiteral("UPDATE Prefs SET PrefValue = CASE PrefKey WHEN 'SKD' THEN '20221130' ELSE "
                                   "'235901' END WHERE PrefKey IN ('SKD', 'SKT')"));
        // The second book opens by itself at the start.
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 2;
        App.SaveAppPrefs();
        resetApp();
        if (c.overRows)
            DamagedList::DamageTablePage();
        else
            DamagedList::Damage();
        ShownBoxes::thisTurn();

        QStringList said;
        Kit::Script::push([&](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            ShownBoxes::thisTurn();
            EXPECT_TRUE(w->RemakeBtn->isVisibleTo(w));
            w->RemakeBtn->click();
            said = ShownBoxes::thisTurn();
            selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0002"));
            EXPECT_GE(w->SelectListBox->ListIndex(), 0);
            w->OKBtn->click();
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Running);
        ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("アプリケーションの設定は元のファイルから引き継ぎました。")))
            << said[0].toStdString();
        const QString unkept = QStringLiteral("次の家計簿は作成日を確かめられなかったため、作成日を空けてあります。");
        EXPECT_EQ(said[0].contains(unkept), c.unkeptSaid) << said[0].toStdString();
        if (c.unkeptSaid)
            EXPECT_TRUE(said[0].contains(unkept + QStringLiteral("\n「Kakeibo_0002」\n"))) << said[0].toStdString();
        EXPECT_EQ(madeOn(), c.dates);
        ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
        App.Event_Close();
        closeAllWindows();
        EXPECT_TRUE(ShownBoxes::thisTurn().isEmpty());
        EXPECT_EQ(appPref("AppKidouji"), QStringLiteral("1"));
        EXPECT_EQ(appPref("AppKidouKakeiboID"), QStringLiteral("2"));

        // The next start opens the start book by itself, the dates as they were.
        const QStringList next = NextStart::StartAndEnd(QStringLiteral("Kakeibo_0002"));
        EXPECT_TRUE(next.isEmpty()) << next.join(u'|').toStdString();
        EXPECT_EQ(appPref("AppKidouji"), QStringLiteral("1"));
        EXPECT_EQ(madeOn(), c.dates);
    }
}

} // namespace
