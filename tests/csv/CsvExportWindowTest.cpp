// The export dialog: the counts and what they enable, the two writers behind
// its button, and the messages after a write.
#include <QCheckBox>
#include <QLabel>

#include "CsvWindowFixture.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "ui/csv/CSVKakidasiWindow.h"

namespace {

class CsvExportWindowTest : public CsvWindowTest {
protected:
    void add(const QString &date, const QString &naiyo) { addEntry(date, 4, 1, 1500, 1, 1, naiyo); }
    static QByteArray bytes(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CsvExportWindowTest, CountsAndButtonStates)
{
    add(QStringLiteral("20240501"), QStringLiteral("a,b,c"));
    add(QStringLiteral("20240502"), QStringLiteral("line\r\nbreak"));
    add(QStringLiteral("20240503"), QStringLiteral("全角，のみ"));
    QStringList seen;
    Kit::Script::push([&](QDialog &d) {
        auto &w = static_cast<CSVKakidasiWindow &>(d);
        seen << w.LblComma->text() << w.LblReturn->text() << w.PMHiduke->List(0) << w.PMHiduke->List(4);
        EXPECT_TRUE(w.CBComma->isEnabled());
        EXPECT_FALSE(w.CBComma->isChecked());
        EXPECT_TRUE(w.PBKakidasi->isEnabled());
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

    // A selection that cannot run never opens the dialog.
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM NoSuchTable"), {}}, false);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("書き出し対象の取得に失敗しました。")});
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
}

TEST_F(CsvExportWindowTest, WritesWithTheChosenOptions)
{
    add(QStringLiteral("20240305"), QStringLiteral("a,b"));
    const QString path = QDir(root()).filePath(QStringLiteral("out.csv"));
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<CSVKakidasiWindow &>(d);
        w.PMHiduke->setListIndex(2);
        w.CBDblQuote->setChecked(true);
        w.CBComma->click();
        w.TFCommma->setText(QStringLiteral("・"));
        return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
    });
    Kit::Script::push(Kit::Script::file(path));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    const QByteArray out = bytes(path);
    EXPECT_TRUE(out.contains(
        QStringLiteral("\"2024/3/5\",\"費用\",\"食費\",\"1500\",\"資産\",\"財布\",\"1500\",\"a・b\"").toUtf8()))
        << out.toStdString();
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "1件のデータを書き出しました。\r「コンマ」の含まれるデータが1件あり、すべて「・」"
                              "に置き換えました。")});
    ASSERT_FALSE(Platform::fileRequests().isEmpty());
    EXPECT_EQ(Platform::fileRequests().last().fileName, QStringLiteral("20240515103000_テスト家計簿_家計データ.csv"));
    EXPECT_TRUE(Platform::fileRequests().last().prompt.endsWith(
        QStringLiteral("ダブルクォート有、カンマ置換有、改行置換無。")));
}

TEST_F(CsvExportWindowTest, SettlementWithShiftAndUnwritablePath)
{
    add(QStringLiteral("20210401"), QStringLiteral("x"));
    const QString path = QDir(root()).filePath(QStringLiteral("t.csv"));
    Platform::HeldKeys shift(Qt::ShiftModifier);
    Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
    Kit::Script::push(Kit::Script::file(path));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    EXPECT_EQ(bytes(path), QStringLiteral("日付\t内容\t金額\n2021/04/01\tx\t1500\n").toUtf8());
    EXPECT_EQ(Platform::fileRequests().last().fileName, QStringLiteral("立替分_20240515.csv"));

    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
    Kit::Script::push(Kit::Script::file(QDir(root()).filePath(QStringLiteral("none/t.csv"))));
    MainOpeners::openers().openCSVKakidasi({QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}}, true);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("ファイルの書き出しに失敗しました。\r")));
}

} // namespace
