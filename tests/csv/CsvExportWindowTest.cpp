// The export dialog: the counts and what they enable, the two writers behind
// its button, and the messages after a write.
#include <QCheckBox>
#include <QLabel>

#include "CsvWindowFixture.h"
#include "io/csv/CsvExport.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/ImmutableFolder.h"
#include "ui/csv/CSVKakidasiWindow.h"

namespace {

// The tests drive the export dialog through Kit::Script: the answers are pushed first, then the
// opener is called, and the pushed steps run while that call is in progress. Checks after the call
// see what the dialog left behind: files, messages and file requests.
class CsvExportWindowTest : public CsvWindowTest {
protected:
    // Books 1500 from class 4, item 1 to class 1, account 1, which the quoted export below shows
    // as 費用/食費 and 資産/財布.
    void add(const QString &date, const QString &naiyo) { addEntry(date, 4, 1, 1500, 1, 1, naiyo); }
    // A file that can't be opened gives the same empty array as an empty file, so comparing with
    // "old" also proves that the file is still there. No text mode is set, so line endings are
    // compared as written.
    static QByteArray bytes(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CsvExportWindowTest, CountsAndButtonStates)
{
    // The counts are of records, not of characters: this text has two commas and still adds one.
    // The full-width comma in the third entry isn't counted, and the CR LF pair in the second
    // makes one record with a line break.
    add(QStringLiteral("20240501"), QStringLiteral("a,b,c"));
    add(QStringLiteral("20240502"), QStringLiteral("line\r\nbreak"));
    add(QStringLiteral("20240503"), QStringLiteral("全角，のみ"));
    QStringList seen;
    // The step captures by reference, so the values put in seen can be compared after the opener
    // returns.
    Kit::Script::push([&](QDialog &d) {
        auto &w = static_cast<CSVKakidasiWindow &>(d);
        seen << w.LblComma->text() << w.LblReturn->text() << w.PMHiduke->List(0) << w.PMHiduke->List(4);
        // One record holds a comma, so replacing is offered, but it stays off until the user picks
        // it.
        EXPECT_TRUE(w.CBComma->isEnabled());
        EXPECT_FALSE(w.CBComma->isChecked());
        EXPECT_TRUE(w.PBKakidasi->isEnabled());
        // press() returns a step. Calling it on the dialog at once lets this step look at the
        // window first and then close it.
        return Kit::Script::press(QStringLiteral("PBCancel"))(d);
    });
    MainOpeners::openers().openCSVKakidasi(
        FindModule::Query{QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("カンマを含むレコードが1件あります。"),
                                 QStringLiteral("改行を含むレコードが1件あります。"), QStringLiteral("20240515（8桁）"),
                                 QStringLiteral("2024年5月15日")}));
    EXPECT_TRUE(messages().isEmpty());

    // An empty book: nothing to replace, nothing to export.
    execBook(QStringLiteral("DELETE FROM VededData"));
    Kit::Script::push([&](QDialog &d) {
        auto &w = static_cast<CSVKakidasiWindow &>(d);
        EXPECT_EQ(w.LblComma->text(), QStringLiteral("カンマを含むレコードはありません。"));
        EXPECT_FALSE(w.CBComma->isEnabled());
        EXPECT_FALSE(w.TFCommma->isEnabled());
        EXPECT_FALSE(w.PBKakidasi->isEnabled());
        return Kit::Script::press(QStringLiteral("PBCancel"))(d);
    });
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);

    // A selection that cannot run never opens the dialog, and says why.
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM NoSuchTable"), {}}, false);
    // The list holds just this message, so neither the cancelled run before nor the one on the
    // empty book added any. The text is built from the opener's lead, the read failure and, after
    // the \r, the reason naming the table.
    EXPECT_EQ(
        messages(),
        QStringList{QStringLiteral("書き出し対象の取得に失敗しました。") + CsvExport::ReadFailedMessage() +
                    QStringLiteral("\rデータのファイルに必要な表または列がありません（表「NoSuchTable」がありません）")});
    // No step was pushed for the failed selection, so a dialog opening there would have had no
    // answer waiting.
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
}

TEST_F(CsvExportWindowTest, WritesWithTheChosenOptions)
{
    add(QStringLiteral("20240305"), QStringLiteral("a,b"));
    const QString path = QDir(root()).filePath(QStringLiteral("out.csv"));
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<CSVKakidasiWindow &>(d);
        // Index 2 is the form without leading zeros: 20240305 is written as 2024/3/5.
        w.PMHiduke->setListIndex(2);
        w.CBDblQuote->setChecked(true);
        // click() also emits clicked(), as a user's click does; setChecked() emits only toggled().
        w.CBComma->click();
        w.TFCommma->setText(QStringLiteral("・"));
        return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
    });
    // Steps are pushed in the order they are met: first the export dialog, then the choice of file
    // that its button leads to.
    Kit::Script::push(Kit::Script::file(path));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    const QByteArray out = bytes(path);
    // Amounts are quoted like the texts, and a,b has become a・b. Only this row is looked for, so
    // the rest of the file is left open.
    EXPECT_TRUE(out.contains(
        QStringLiteral("\"2024/3/5\",\"費用\",\"食費\",\"1500\",\"資産\",\"財布\",\"1500\",\"a・b\"").toUtf8()))
        << out.toStdString();
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "1件のデータを書き出しました。\r「コンマ」の含まれるデータが1件あり、すべて「・」"
                              "に置き換えました。")});
    ASSERT_FALSE(Platform::fileRequests().isEmpty());
    // This is the name offered to the user, not the chosen out.csv: date and time, the book's
    // name, then the kind of data.
    EXPECT_EQ(Platform::fileRequests().last().fileName, QStringLiteral("20240515103000_テスト家計簿_家計データ.csv"));
    EXPECT_TRUE(Platform::fileRequests().last().prompt.endsWith(
        QStringLiteral("ダブルクォート有、カンマ置換有、改行置換無。")));
}

TEST_F(CsvExportWindowTest, SettlementWithShiftAndUnwritablePath)
{
    add(QStringLiteral("20210401"), QStringLiteral("x"));
    const QString path = QDir(root()).filePath(QStringLiteral("t.csv"));
    // The object lives to the end of the test, so Shift counts as held for the second write too.
    // It makes the same button use the other writer.
    Platform::HeldKeys shift(Qt::ShiftModifier);
    Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
    Kit::Script::push(Kit::Script::file(path));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    // The whole file is compared: tabs instead of commas, no quotes, padded dates, and \n at the
    // line ends.
    EXPECT_EQ(bytes(path), QStringLiteral("日付\t内容\t金額\n2021/04/01\tx\t1500\n").toUtf8());
    EXPECT_EQ(Platform::fileRequests().last().fileName, QStringLiteral("立替分_20240515.csv"));

    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
    // The folder none is never created, so the write has no place to go.
    Kit::Script::push(Kit::Script::file(QDir(root()).filePath(QStringLiteral("none/t.csv"))));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("ファイルの書き出しに失敗しました。\r")));
}

// A write that the system refuses says why in words, the system's own text
// after them in （…）, and leaves an old file as it was: into a folder that
// cannot be changed (a new file, an old one), one that is not there, and
// onto a folder.
TEST_F(CsvExportWindowTest, ARefusedWriteSaysTheSystemsReasonInWords)
{
    add(QStringLiteral("20210401"), QStringLiteral("x"));
    const QString locked = QDir(root()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    {
        // The inner block closes the file, which flushes "old" to disk before the folder is
        // frozen.
        QFile old(QDir(locked).filePath(QStringLiteral("old.csv")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Must come after old.csv is made, because nothing can be added to the folder from here on.
    ImmutableFolder frozen(locked);
    if (!frozen.ok())
        GTEST_SKIP() << "this file system has no immutable folders";
    // The last case names the frozen folder itself and expects the reason about a folder being in
    // the way, not the one about forbidden changes.
    const struct {
        QString path, reason;
    } cases[] = {
        {QDir(locked).filePath(QStringLiteral("new.csv")),
         QStringLiteral("変更が許されていないファイルまたはフォルダです")},
        {QDir(locked).filePath(QStringLiteral("old.csv")),
         QStringLiteral("変更が許されていないファイルまたはフォルダです")},
        {QDir(root()).filePath(QStringLiteral("none/t.csv")),
         QStringLiteral("ファイルまたはフォルダが見つかりません")},
        {locked, QStringLiteral("ファイルの場所にフォルダがあります")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
        Kit::Script::push(Kit::Script::file(c.path));
        MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
        ASSERT_EQ(messages().size(), 1);
        // Only the start is compared, since the system's own text follows the reason.
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("ファイルの書き出しに失敗しました。\r") + c.reason))
            << messages().first().toStdString();
    }
    EXPECT_EQ(bytes(QDir(locked).filePath(QStringLiteral("old.csv"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(QDir(locked).filePath(QStringLiteral("new.csv"))));
}

// A book of many items (or accounts), every one used by an entry, whose
// table has its middle page damaged: the export writes no file with an
// empty name and says once that it failed, and why, whether the damage is
// met by the count before the dialog opens or by the write after it.
class CsvExportDamagedChartTest : public CsvExportWindowTest {
protected:
    // 600 more items (class 4) or accounts (class 1), each used by an entry.
    void run(qint64 kanjo)
    {
        // 600 rows from ID 101 take the IDs 101 to 700, the range asked about once the damage is
        // done.
        ASSERT_TRUE(DamagedChart::AddMany(kanjo, 600, 101));
        // One entry is made for each row of the table, with items on the debit side and accounts
        // on the credit side. The other side stays at ID 1, so the export needs the names from the
        // table under test.
        execBook(kanjo == 4 ? QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, "
                                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, "
                                             "Naiyo, TukaID, Memo1, Memo2) SELECT 20240320, 4, HiyoID, 4242, 1, 1, "
                                             "4242, 'x', 1, '', '' FROM Hiyo")
                            : QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, "
                                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, "
                                             "Naiyo, TukaID, Memo1, Memo2) SELECT 20240320, 4, 1, 4242, 1, SisanID, "
                                             "4242, 'x', 1, '', '' FROM Sisan"));
        const QString path = writeFile(QStringLiteral("old.csv"), "old");
        // The damage met by the write, once the dialog has counted.
        Kit::Script::push([&](QDialog &d) {
            // Damaging the table inside the step puts it after the dialog's count and before the
            // write.
            EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB,
                                                 kanjo == 4 ? QStringLiteral("Hiyo") : QStringLiteral("Sisan")));
            // Makes sure the damage hit at least one of the added rows; otherwise the export could
            // succeed and the test would show nothing.
            EXPECT_FALSE(DamagedChart::Unreadable(kanjo, 101, 700).isEmpty());
            return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
        });
        Kit::Script::push(Kit::Script::file(path));
        MainOpeners::openers().openCSVKakidasi(CsvExport::WholeBook(), true);
        // Handles events still waiting, so that a box shown late would be counted as well.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
        const QString m = messages().first();
        EXPECT_TRUE(m.startsWith(CsvExport::ReadFailedMessage())) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("malformed）"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("件のデータを書き出しました")));
        // The chosen file existed before, and a read that fails part-way must not replace or
        // shorten it.
        EXPECT_EQ(bytes(path), QByteArray("old"));

        // The damage met by the count: the dialog never opens.
        Platform::recordedMessages().clear();
        Platform::fileRequests().clear();
        // The table is still damaged from the first half, so the count now meets it. No step is
        // pushed, as neither the dialog nor the file choice should appear.
        MainOpeners::openers().openCSVKakidasi(CsvExport::WholeBook(), true);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("書き出し対象の取得に失敗しました。") +
                                                  CsvExport::ReadFailedMessage()))
            << messages().first().toStdString();
        EXPECT_TRUE(messages().first().endsWith(QStringLiteral("malformed）"))) << messages().first().toStdString();
        EXPECT_TRUE(Platform::fileRequests().isEmpty());
        EXPECT_EQ(bytes(path), QByteArray("old"));
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
        Platform::recordedMessages().clear();
    }
};

TEST_F(CsvExportDamagedChartTest, AnItemThatCannotBeReadWritesNoFileAndSaysItOnce)
{
    // Class 4 damages Hiyo, the names on the debit side.
    run(4);
}

TEST_F(CsvExportDamagedChartTest, AnAccountThatCannotBeReadWritesNoFileAndSaysItOnce)
{
    // Class 1 damages Sisan, the names on the credit side.
    run(1);
}

// The entries table damaged under the open dialog: the read failed, not the
// write, and the message says so with the database's reason.
TEST_F(CsvExportWindowTest, AnEntriesTableThatCannotBeReadIsNoFailedWrite)
{
    // 800 entries with texts of 100 characters spread the table over many pages, so that its
    // middle page holds entries.
    bulkEntries(800, 20240320, 4, 1, 1, 1, 100, QString(100, u'x'));
    const QString path = writeFile(QStringLiteral("old.csv"), "old");
    Kit::Script::push([](QDialog &d) {
        EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
        return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
    });
    Kit::Script::push(Kit::Script::file(path));
    MainOpeners::openers().openCSVKakidasi(CsvExport::WholeBook(), true);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    const QString m = messages().first();
    // The file could have been written here, so the message must start with the read failure, and
    // the lead for a failed write must not appear in it.
    EXPECT_TRUE(m.startsWith(CsvExport::ReadFailedMessage())) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("malformed"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("ファイルの書き出しに失敗しました")));
    EXPECT_EQ(bytes(path), QByteArray("old"));
}

} // namespace
