// Two copies of the program on one book: いつもの記帳 and 毎月の記帳 act on a
// listed row only while the book holds it as the list read it. A template or
// recurring entry the other copy changed or deleted, or its new one that took
// the id, is neither booked, rewritten nor deleted, and the command says so.
#include <QLineEdit>
#include <QPushButton>

#include "RecurringFixture.h"
#include "support/OtherCopy.h"

namespace {

class TwoCopiesListedRowsTest : public RecurringTest {
protected:
    static void other(const QString &sql, const QVariantList &values = {})
    {
        OtherCopy o;
        ASSERT_TRUE(o.open());
        o.exec(sql, values);
    }
    static QString templates()
    {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(YokuaruID || ':' || Naiyo || ':' || KarikataKingaku, ';') "
                                        "FROM (SELECT * FROM Yokuaru ORDER BY YokuaruID)"))
            .toString();
    }
    static QString recurring()
    {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(TeikiID || ':' || Naiyo || ':' || KarikataKingaku, ';') "
                                        "FROM (SELECT * FROM Teiki ORDER BY TeikiID)"))
            .toString();
    }
};

// The newest template (電車 800) deleted elsewhere and B家賃 90,000 stored in
// its place: a double click on the stale row books nothing, says so and
// shows the list anew; a delete of a row changed again after that leaves it.
TEST_F(TwoCopiesListedRowsTest, AStaleTemplateBooksAndDeletesNothingOfTheOtherCopys)
{
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 1, 1200, 1, 1, 1200, QStringLiteral("昼食"), 0));
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 2, 800, 1, 1, 800, QStringLiteral("電車"), 0));
    YokuaruWindow::Open();
    YokuaruWindow &w = *YokuaruWindow::current();
    ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
    other(QStringLiteral("DELETE FROM Yokuaru WHERE YokuaruID = 2"));
    other(QStringLiteral("INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                         "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) "
                         "VALUES (4, 3, 90000, 1, 1, 90000, 'B家賃', 0, 3)"));
    const QString before = templates();
    ASSERT_EQ(before, QStringLiteral("1:昼食:1200;2:B家賃:90000"));
    DateModule::NowPagedate = DateValue(2024, 3, 7);
    Platform::recordedMessages().clear();
    w.LBYokuaruSyusi->setListIndex(1);
    w.LBYokuaruSyusi_DoubleClick();
    EXPECT_EQ(vededRows(), QStringList());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral(
                                   "いつもの記帳を記帳しませんでした。選択されたいつもの記帳は、一覧を表示した後に"
                                   "ほかで（同じ家計簿を開いている別のプログラムなどで）変更・削除されていました。"
                                   "一覧を表示し直しました。")});
    // The list shows the book's templates at once.
    ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
    EXPECT_EQ(w.LBYokuaruSyusi->Cell(1, 3), QStringLiteral("B家賃"));

    // Changed elsewhere again before the delete: the delete leaves it.
    other(QStringLiteral("UPDATE Yokuaru SET KarikataKingaku = 95000, KasikataKingaku = 95000 WHERE YokuaruID = 2"));
    const QString changed = templates();
    ASSERT_EQ(changed, QStringLiteral("1:昼食:1200;2:B家賃:95000"));
    Platform::recordedMessages().clear();
    w.LBYokuaruSyusi->setListIndex(1);
    App.whfocus = 57;
    Platform::scriptedQuestionAnswers() << 1;
    w._EditClear_Action();
    EXPECT_EQ(templates(), changed);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral(
                                   "いつもの記帳を削除しませんでした。選択された行は、ほかで（同じ家計簿を開いている"
                                   "別のプログラムなどで）すでに変更・削除されていたため、そのままにしました。")});
}

// A recurring entry changed elsewhere after the list read it: its delete
// leaves the other copy's entry and says so.
TEST_F(TwoCopiesListedRowsTest, AStaleRecurringEntryIsNotDeleted)
{
    addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"), 202405);
    addTeiki(27, 1, 4, 2, 1, 1, 800, QStringLiteral("電車"), 202405);
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();
    ASSERT_EQ(w.RegularListBox->ListCount(), 2);
    other(QStringLiteral("DELETE FROM Teiki WHERE TeikiID = 2"));
    other(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                         "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                         "JikaiNengetu, Sakujo) VALUES (27, 1, 4, 3, 90000, 1, 1, 90000, 'B家賃', 1, 202405, 0)"));
    const QString before = recurring();
    ASSERT_EQ(before, QStringLiteral("1:昼:1500;2:B家賃:90000"));
    int row = -1;
    for (int r = 0; r < w.RegularListBox->ListCount(); ++r)
        if (w.RegularListBox->Cell(r, 0) == QLatin1String("2"))
            row = r;
    ASSERT_GE(row, 0);
    Platform::recordedMessages().clear();
    w.RegularListBox->setListIndex(row);
    w.RegularListBox->setFocus();
    App.whfocus = 58;
    Platform::scriptedQuestionAnswers() << 1;
    w.DeleteButton_MouseDown();
    EXPECT_EQ(recurring(), before);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral(
                                   "毎月の記帳を削除しませんでした。選択された行は、ほかで（同じ家計簿を開いている"
                                   "別のプログラムなどで）すでに変更・削除されていたため、そのままにしました。")});
}

} // namespace
