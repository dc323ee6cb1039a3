// A journal the system refuses to make for a reason other than a disk error
// or a full disk, met by the diary's store on the started book: its box says
// the system's reason in the program's words (the folder's refusal where the
// folder refuses writes, too many files open as that), the diary is not
// stored, and stored once the journal can be made.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>
#include <cerrno>

#include "storage/DateModuleGlobals.h"
#include "support/FailingJournal.h"
#include "support/ShownBoxes.h"

namespace {

using JournalReasonTest = StartedAppTest;

TEST_F(JournalReasonTest, TheDiarysStoreSaysTheSystemsReasonInWords)
{
    const QString folderWords =
        QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません");
    const struct {
        const char *name;
        int error;
        QString words;
    } cases[] = {
        {"EACCES", EACCES, folderWords},
        {"EROFS", EROFS, folderWords},
        {"EMFILE", EMFILE, QStringLiteral("開いているファイルが多すぎます")},
    };
    MainWindow *mw = MainWindow::current();
    const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    const QString day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
    const QString stored = QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ") + day;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("日記（") + QString::fromLatin1(c.name) + u'）';
        mw->NikkiField->setPlainText(text);
        ShownBoxes::thisTurn();
        {
            FailingJournal::Guard sound;
            ASSERT_TRUE(FailingJournal::Arm(QFileInfo(book).absolutePath(), c.error));
            EXPECT_FALSE(mw->SaveDiary());
            EXPECT_EQ(FailingJournal::Refused(), 1);
        }
        const QStringList said = ShownBoxes::thisTurnWithReasons(u'\n');
        ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("日記を保存できませんでした。"))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(c.words)) << said[0].toStdString();
        EXPECT_NE(valueIn(book, stored), text);
        EXPECT_TRUE(mw->SaveDiary());
        EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
        EXPECT_EQ(valueIn(book, stored), text);
    }
}

} // namespace
