// Two copies of the program on one book: an entry the other copy deleted
// since this day page listed it is said as deleted, and the page shown
// again, whether it is opened to be modified, modified in a form opened
// before, or deleted a second time; a delete that deleted nothing is never
// said as done.
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "support/EntryWindowsClose.h"
#include "support/FailingReads.h"
#include "support/OtherCopy.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/LabelButton.h"

namespace {

const QString kGone = QStringLiteral("この家計データは、ほかで（同じ家計簿を開いている別のプログラムなどで）削除された"
                                     "ため、修正できませんでした。ページを表示し直しました。");

class TwoCopiesEntryTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        addEntries();
    }
    static void addEntries()
    {
        const QString day = QStringLiteral("20240515");
        addEntry(day, 4, 1, 1200, 1, 1, QStringLiteral("昼食")); // ID 1
        addEntry(day, 1, 1, 5000, 1, 2, QStringLiteral("引出")); // ID 2, transfer
        addEntry(day, 4, 2, 800, 1, 1, QStringLiteral("電車"));  // ID 3
    }
    void TearDown() override
    {
        closeEntryWindows();
        MainWindowTest::TearDown();
    }
    static void deleteElsewhere(qint64 id)
    {
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("DELETE FROM VededData WHERE VededDataID = ?"), {id});
    }
    // The other copy's change of the entry: its amount 777, its text and
    // its first memo.
    static void changeElsewhere(qint64 id)
    {
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("UPDATE VededData SET KarikataKingaku = 777, KasikataKingaku = 777, "
                                  "Naiyo = 'ほかで直した', Memo1 = 'ほかのメモ' WHERE VededDataID = ?"),
                   {id});
    }
    // The day page of 2024-05-15 shown anew over the three entries with
    // `rows` of its list selected, the first row's entry then deleted by the
    // other copy (its ID in *first); what was shown so far taken away.
    MainWindow &staleSelection(const QList<int> &rows, qint64 *first = nullptr)
    {
        MainWindow &w = freshPage();
        for (int r : rows)
            w.BrauzHyojiListBox->setSelected(r, true);
        App.whfocus = 1;
        const qint64 id = w.BrauzListBox->Cell(0, 0).toLongLong();
        if (first)
            *first = id;
        deleteElsewhere(id);
        shownThisTurn();
        return w;
    }
    // The day page of 2024-05-15 shown anew over the three entries.
    MainWindow &freshPage()
    {
        execBook(QStringLiteral("DELETE FROM VededData"));
        addEntries();
        MainWindow &w = openShown();
        showPage(w, DateValue(2024, 5, 15));
        return w;
    }
    // The form of the first entry of the page's income and expense list, or of
    // its transfers, opened by a double click: its amount and its 修正; none
    // where no form is shown.
    struct Form {
        QLineEdit *amount = nullptr;
        QPushButton *modify = nullptr;
    };
    static Form openForm(MainWindow &w, bool transfer)
    {
        Kit::ListBox *list = transfer ? w.IdouListBox : w.BrauzHyojiListBox;
        doubleClick(list, rowPoint(list, 0));
        if (transfer) {
            InPutYobaraiWindow *y = InPutYobaraiWindow::current();
            return y && y->isVisible() ? Form{y->GakuEditField, y->OKBtn} : Form{};
        }
        InputWindow *in = InputWindow::current();
        return in && in->isVisible() ? Form{in->KingakuEditField, in->NyuryokuButton} : Form{};
    }
    static bool entryWindowShown()
    {
        const InputWindow *i = InputWindow::current();
        const InPutYobaraiWindow *y = InPutYobaraiWindow::current();
        return (i && i->isVisible()) || (y && y->isVisible());
    }
};

// Double-clicked in the stale list, the deleted entry opens no empty form:
// the box says it was deleted elsewhere, and the page no longer lists it.
TEST_F(TwoCopiesEntryTest, ADeletedEntryDoubleClickedOpensNoFormAndIsSaid)
{
    for (const bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "transfer" : "income and expense");
        MainWindow &w = openShown();
        showPage(w, DateValue(2024, 5, 15));
        Kit::ListBox *list = transfer ? w.IdouListBox : w.BrauzHyojiListBox;
        ASSERT_GE(list->ListCount(), 1);
        deleteElsewhere(transfer ? 2 : 1);
        shownThisTurn();
        w.clickTimer_Action();
        doubleClick(list, rowPoint(list, 0));
        EXPECT_FALSE(entryWindowShown());
        EXPECT_EQ(shownThisTurn(), QStringList{kGone});
        EXPECT_FALSE(pageText(w, true).contains(transfer ? QStringLiteral("引出") : QStringLiteral("昼食")))
            << pageText(w, true).toStdString();
        closeEntryWindows();
    }
}

// The form was opened before the other copy deleted its entry, the income
// and expense form or the transfer's: 修正 says the entry is gone, not that
// something unknown went wrong, and writes nothing.
TEST_F(TwoCopiesEntryTest, AFormWhoseEntryWasDeletedSaysItAtItsModify)
{
    for (const bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "transfer" : "income and expense");
        MainWindow &w = freshPage();
        const qint64 id = transfer ? 2 : 1;
        const auto [amount, modify] = openForm(w, transfer);
        ASSERT_TRUE(modify) << "no form shown";
        ASSERT_EQ(modify->text(), QStringLiteral("修正"));
        deleteElsewhere(id);
        amount->setText(QStringLiteral("1300"));
        shownThisTurn();
        modify->click();
        EXPECT_EQ(shownThisTurn(), QStringList{kGone});
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE VededDataID = %1").arg(id)).toInt(),
                  0);
        EXPECT_FALSE(pageText(w, transfer).contains(transfer ? QStringLiteral("引出") : QStringLiteral("昼食")))
            << pageText(w, transfer).toStdString();
        closeEntryWindows();
        closeMain();
    }
}

// A cut of rows another copy deleted since the page listed them cuts none
// of those and never says them cut: all gone, nothing leaves the book or
// reaches the clipboard; with another row, that one is cut and the box says
// how many were gone already.
TEST_F(TwoCopiesEntryTest, ACutOfRowsDeletedElsewhereIsNotSaidAsDone)
{
    const struct {
        const char *name;
        QList<int> rows;
        QString said;
        int left;
        bool clipboard;
    } cases[] = {
        {"the row alone",
         {0},
         QStringLiteral("カットしませんでした。選択された行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すで"
                        "に削除されていました。ページを表示し直しました。"),
         2,
         false},
        {"with another row",
         {0, 1},
         QStringLiteral(
             "カットしました。ただし、1行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すでに削除さ"
             "れていました。ページを表示し直しました。"),
         1,
         true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Platform::setClipboardText(QStringLiteral("before"));
        MainWindow &w = staleSelection(k.rows);
        EXPECT_TRUE(w._EditCut_Action());
        EXPECT_EQ(shownThisTurn(), QStringList{k.said});
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toInt(), k.left);
        EXPECT_EQ(Platform::clipboardText() != QStringLiteral("before"), k.clipboard)
            << Platform::clipboardText().toStdString();
        closeMain();
    }
}

// コピー of rows another copy deleted since the page listed them: those rows
// leave no line on the clipboard, and the copy says so with the page shown
// again; a copy of nothing but such rows leaves the clipboard as it was.
TEST_F(TwoCopiesEntryTest, ACopyOfRowsDeletedElsewhereSaysSo)
{
    const struct {
        const char *name;
        QList<int> rows;
        QString said;
        int lines; // on the clipboard; -1 where it is left as it was
    } cases[] = {
        {"the row alone",
         {0},
         QStringLiteral("コピーしませんでした。選択された行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すで"
                        "に削除されていました。ページを表示し直しました。"),
         -1},
        {"with another row",
         {0, 1},
         QStringLiteral(
             "コピーしました。ただし、1行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すでに削除さ"
             "れていました。ページを表示し直しました。"),
         1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Platform::setClipboardText(QStringLiteral("before"));
        MainWindow &w = staleSelection(k.rows);
        w._EditSpecialCopy_Action();
        EXPECT_EQ(shownThisTurn(), QStringList{k.said});
        const QString clip = Platform::clipboardText();
        if (k.lines < 0)
            EXPECT_EQ(clip, QStringLiteral("before"));
        else
            EXPECT_EQ(clip.split(u'\r', Qt::SkipEmptyParts).size(), k.lines) << clip.toStdString();
        closeMain();
    }
}

// As above, each read of the 修正 failing once in turn: one box, and the
// way on of a second 修正 is offered only where the form took the book's
// row (the second 修正 then writes what was typed).
TEST_F(TwoCopiesEntryTest, AModifyThatMetAChangeElsewhereSaysOneBoxWhateverReadFails)
{
    const QString wayOn = QStringLiteral("もう一度「修正」を押すと");
    for (const bool transfer : {false, true}) {
        long long reads = 0;
        for (long long nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(transfer ? "transfer" : "income and expense") + ", read " + std::to_string(nth));
            MainWindow &w = freshPage();
            const qint64 id = transfer ? 2 : 1;
            const auto [amount, modify] = openForm(w, transfer);
            ASSERT_TRUE(modify) << "no form shown";
            changeElsewhere(id);
            amount->setText(QStringLiteral("1300"));
            shownThisTurn();
            ASSERT_TRUE(FailingReads::Arm(nth));
            modify->click();
            const long long failed = FailingReads::Failed();
            reads = std::max(reads, FailingReads::Reads());
            FailingReads::Disarm();
            const QStringList said = shownThisTurn();
            EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            if (said.size() == 1 && said.first().contains(wayOn) && entryWindowShown()) {
                modify->click();
                EXPECT_TRUE(shownThisTurn().isEmpty());
                EXPECT_EQ(
                    bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE VededDataID = %1").arg(id))
                        .toLongLong(),
                    1300);
            }
            closeEntryWindows();
            closeMain();
            if (failed == 0)
                break;
            ASSERT_LT(nth, 200) << "the sweep does not end";
        }
        EXPECT_GT(reads, 2) << "the 修正 read too little to sweep";
    }
}

// The other copy changed the entry while this form was open on it: 修正
// writes nothing over that change and says so with the way on; the page shows
// the other copy's entry, and a second 修正 writes the form knowingly.
TEST_F(TwoCopiesEntryTest, AFormWhoseEntryWasChangedElsewhereWritesNothingOverItUnasked)
{
    const QString changed = QStringLiteral(
        "この家計データは、ほかで（同じ家計簿を開いている別のプログラムなどで）変更されていたため、修正しませんでした。"
        "ページを表示し直しました。もう一度「修正」を押すと、入力した内容で書き換えます。");
    for (const bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "transfer" : "income and expense");
        MainWindow &w = freshPage();
        const qint64 id = transfer ? 2 : 1;
        const auto [amount, modify] = openForm(w, transfer);
        ASSERT_TRUE(modify) << "no form shown";
        changeElsewhere(id);
        amount->setText(QStringLiteral("1300"));
        shownThisTurn();
        modify->click();
        EXPECT_EQ(shownThisTurn(), QStringList{changed});
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE VededDataID = %1").arg(id))
                      .toLongLong(),
                  777);
        EXPECT_TRUE(pageText(w, transfer).contains(QStringLiteral("ほかで直した")))
            << pageText(w, transfer).toStdString();
        ASSERT_TRUE(entryWindowShown()) << "the form keeps what was typed";
        modify->click();
        EXPECT_TRUE(shownThisTurn().isEmpty());
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE VededDataID = %1").arg(id))
                      .toLongLong(),
                  1300);
        // What the form does not edit stays as the other copy left it.
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Memo1 FROM VededData WHERE VededDataID = %1").arg(id)).toString(),
                  QStringLiteral("ほかのメモ"));
        closeEntryWindows();
        closeMain();
    }
}

// Both copies delete one entry: the second deletes nothing and says so; with
// another row selected beside it, that one is deleted and the box says how
// many rows were gone already.
TEST_F(TwoCopiesEntryTest, ADeleteThatDeletedNothingIsNotSaidAsDone)
{
    const struct {
        const char *name;
        QList<int> rows;
        QString said;
        int left;
    } cases[] = {
        {"the row alone",
         {0},
         QStringLiteral("削除しませんでした。選択された行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すでに"
                        "削除されていました。ページを表示し直しました。"),
         2},
        {"with another row",
         {0, 1},
         QStringLiteral(
             "削除しました。ただし、1行は、ほかで（同じ家計簿を開いている別のプログラムなどで）すでに削除され"
             "ていました。ページを表示し直しました。"),
         1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        qint64 first = 0;
        MainWindow &w = staleSelection(k.rows, &first);
        Platform::scriptedQuestionAnswers() << 1;
        w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
        EXPECT_EQ(shownThisTurn(), QStringList{k.said});
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toInt(), k.left);
        closeMain();
    }
}

} // namespace
