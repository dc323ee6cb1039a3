// いつもの記帳 and 毎月の記帳 run by one copy of the program alone, on rows of
// every form the program reads (as this program stores them, with the
// description, currency and order NULL, and with the hidden flags and
// display orders of the recurring entry, accounts and items NULL, as a
// carried book or another tool leaves them): the template's booking and
// delete and the recurring entry's delete act on the row as listed and are
// never refused as changed elsewhere.
#include <QPushButton>
#include <vector>

#include "RecurringFixture.h"

namespace {

class OneCopyTemplateFormsTest : public RecurringTest {
protected:
    void expectNoElsewhere()
    {
        for (const QString &m : shownMessages())
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
    }
};

TEST_F(OneCopyTemplateFormsTest, TheListedRowCommandsAreDoneOnRowsOfEveryForm)
{
    const struct {
        const char *form;
        std::vector<const char *> sql;
    } forms[] = {
        {"as stored", {}},
        {"NULL description, currency and order",
         {"UPDATE Yokuaru SET Naiyo = NULL, TukaID = NULL, Junban = NULL",
          "UPDATE Teiki SET Naiyo = NULL, TukaID = NULL"}},
        {"NULL hidden flags and display orders",
         {"UPDATE Teiki SET Sakujo = NULL", "UPDATE Sisan SET Sakujo = NULL, Junban = NULL",
          "UPDATE Husai SET Sakujo = NULL, Junban = NULL", "UPDATE Hiyo SET Sakujo = NULL, Junban = NULL",
          "UPDATE Syueki SET Sakujo = NULL, Junban = NULL"}},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        execBook(QStringLiteral("DELETE FROM Yokuaru"));
        execBook(QStringLiteral("DELETE FROM Teiki"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 1, 1200, 1, 1, 1200, QStringLiteral("昼食"), 0));
        ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 2, 800, 1, 1, 800, QStringLiteral("電車"), 0));
        addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"), 202405);
        for (const char *sql : f.sql)
            execBook(QString::fromUtf8(sql));

        // The template booked by its double click, then deleted.
        YokuaruWindow::Open();
        YokuaruWindow &y = *YokuaruWindow::current();
        ASSERT_EQ(y.LBYokuaruSyusi->ListCount(), 2);
        DateModule::NowPagedate = DateValue(2024, 3, 7);
        Platform::recordedMessages().clear();
        y.LBYokuaruSyusi->setListIndex(0);
        y.LBYokuaruSyusi_DoubleClick();
        expectNoElsewhere();
        EXPECT_EQ(vededRows().size(), 1);
        Platform::recordedMessages().clear();
        y.LBYokuaruSyusi->setListIndex(1);
        App.whfocus = 57;
        Platform::scriptedQuestionAnswers() << 1;
        y._EditClear_Action();
        expectNoElsewhere();
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yokuaru")).toLongLong(), 1);
        y.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The recurring entry deleted.
        TeikiWindow::Open();
        TeikiWindow &t = *TeikiWindow::current();
        ASSERT_EQ(t.RegularListBox->ListCount(), 1);
        Platform::recordedMessages().clear();
        t.RegularListBox->setListIndex(0);
        t.RegularListBox->setFocus();
        App.whfocus = 58;
        Platform::scriptedQuestionAnswers() << 1;
        t.DeleteButton_MouseDown();
        expectNoElsewhere();
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE Sakujo IS NOT 1")).toLongLong(), 0);
        t.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Platform::scriptedQuestionAnswers().clear();
    }
}

} // namespace
