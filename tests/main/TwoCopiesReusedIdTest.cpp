// Two copies of the program on one book: the other copy deletes the page's
// newest entry and books another, which takes the same id (the rowid). This
// copy's stale row names the entry it listed, not the other copy's: its
// delete, cut, copy, double click and 修正 say the entry gone elsewhere and
// leave the other copy's entry as it was.
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "support/EntryWindowsClose.h"
#include "support/OtherCopy.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/LabelButton.h"

namespace {

const QString kElsewhere = QStringLiteral("ほかで（同じ家計簿を開いている別のプログラムなどで）");
const QString kModifyGone = QStringLiteral("この家計データは、") + kElsewhere +
                            QStringLiteral("削除されたため、修正できませんでした。ページを表示し直しました。");

class TwoCopiesReusedIdTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        closeEntryWindows();
        MainWindowTest::TearDown();
    }
    // The page of 2024-05-15 over 昼食 (1), 引出 (2) and 電車 800 (3, the
    // newest), the row of 電車 selected in the income and expense list.
    MainWindow &pageWithTrain()
    {
        execBook(QStringLiteral("DELETE FROM VededData"));
        const QString day = QStringLiteral("20240515");
        addEntry(day, 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
        addEntry(day, 1, 1, 5000, 1, 2, QStringLiteral("引出"));
        addEntry(day, 4, 2, 800, 1, 1, QStringLiteral("電車"));
        MainWindow &w = openShown();
        showPage(w, DateValue(2024, 5, 15));
        for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r)
            if (w.BrauzListBox->Cell(r, 0) == QLatin1String("3"))
                w.BrauzHyojiListBox->setSelected(r, true);
        App.whfocus = 1;
        return w;
    }
    // The other copy deletes 電車 and books 給料 250,000 of 6/1, which takes id 3.
    static void salaryTakesTheId()
    {
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("DELETE FROM VededData WHERE VededDataID = 3"));
        other.exec(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                  "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                                  "SyuseiNitiji, Junban, Memo1, Memo2) VALUES (20240601, 1, 1, 250000, 3, 1, 250000, "
                                  "'給料', 1, '20240601090000', '20240601090000', 0, 'Bのメモ', '')"));
        ASSERT_EQ(bookValue(QStringLiteral("SELECT VededDataID FROM VededData WHERE Naiyo = '給料'")).toLongLong(), 3);
    }
    // Every value of the other copy's entry.
    static QString salary()
    {
        return bookValue(
                   QStringLiteral("SELECT Hiduke || '|' || KarikataKingaku || '|' || Naiyo || '|' || "
                                  "TuikaNitiji || '|' || SyuseiNitiji || '|' || Memo1 || '|' || "
                                  "KasikataKanjo || '|' || KasikataKamokuID FROM VededData WHERE VededDataID = 3"))
            .toString();
    }
    static QString salaryAsBooked()
    {
        return QStringLiteral("20240601|250000|給料|20240601090000|20240601090000|Bのメモ|3|1");
    }
};

// 削除, カット and コピー of the stale row of 電車: nothing leaves the book or
// reaches the clipboard, and the box says the row was deleted elsewhere.
TEST_F(TwoCopiesReusedIdTest, TheStaleRowsCommandsLeaveTheOtherCopysEntry)
{
    const struct {
        const char *name;
        QString said;
        std::function<void(MainWindow &)> command;
    } cases[] = {
        {"削除",
         QStringLiteral("削除しませんでした。選択された行は、") + kElsewhere +
             QStringLiteral("すでに削除されていました。ページを表示し直しました。"),
         [](MainWindow &w) {
             Platform::scriptedQuestionAnswers() << 1;
             w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
         }},
        {"カット",
         QStringLiteral("カットしませんでした。選択された行は、") + kElsewhere +
             QStringLiteral("すでに削除されていました。ページを表示し直しました。"),
         [](MainWindow &w) { w._EditCut_Action(); }},
        {"コピー",
         QStringLiteral("コピーしませんでした。選択された行は、") + kElsewhere +
             QStringLiteral("すでに削除されていました。ページを表示し直しました。"),
         [](MainWindow &w) { w._EditSpecialCopy_Action(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::setClipboardText(QStringLiteral("before"));
        MainWindow &w = pageWithTrain();
        salaryTakesTheId();
        shownThisTurn();
        c.command(w);
        EXPECT_EQ(shownThisTurn(), QStringList{c.said});
        EXPECT_EQ(salary(), salaryAsBooked());
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toInt(), 3);
        EXPECT_EQ(Platform::clipboardText(), QStringLiteral("before"));
        closeMain();
    }
}

// A double click on the stale row opens no form of 給料: the entry listed is
// said as deleted elsewhere.
TEST_F(TwoCopiesReusedIdTest, ADoubleClickOnTheStaleRowOpensNoFormOfTheOtherEntry)
{
    MainWindow &w = pageWithTrain();
    salaryTakesTheId();
    shownThisTurn();
    w.clickTimer_Action();
    int row = -1;
    for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r)
        if (w.BrauzListBox->Cell(r, 0) == QLatin1String("3"))
            row = r;
    ASSERT_GE(row, 0);
    doubleClick(w.BrauzHyojiListBox, rowPoint(w.BrauzHyojiListBox, row));
    const InputWindow *in = InputWindow::current();
    EXPECT_FALSE(in && in->isVisible());
    EXPECT_EQ(shownThisTurn(), QStringList{kModifyGone});
    EXPECT_EQ(salary(), salaryAsBooked());
}

// The form of 電車 opened before: its 修正 says the entry deleted elsewhere
// (never changed, with a second 修正 offered), closes, and 給料 stays.
TEST_F(TwoCopiesReusedIdTest, AFormOpenedBeforeSaysItsEntryGoneAndCloses)
{
    MainWindow &w = pageWithTrain();
    int row = -1;
    for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r)
        if (w.BrauzListBox->Cell(r, 0) == QLatin1String("3"))
            row = r;
    ASSERT_GE(row, 0);
    doubleClick(w.BrauzHyojiListBox, rowPoint(w.BrauzHyojiListBox, row));
    InputWindow *in = InputWindow::current();
    ASSERT_TRUE(in && in->isVisible());
    ASSERT_EQ(in->NyuryokuButton->text(), QStringLiteral("修正"));
    salaryTakesTheId();
    in->KingakuEditField->setText(QStringLiteral("900"));
    shownThisTurn();
    in->NyuryokuButton->click();
    EXPECT_EQ(shownThisTurn(), QStringList{kModifyGone});
    QCoreApplication::processEvents();
    const InputWindow *after = InputWindow::current();
    EXPECT_FALSE(after && after->isVisible()) << "the form of an entry gone stays open";
    EXPECT_EQ(salary(), salaryAsBooked());
}

} // namespace
