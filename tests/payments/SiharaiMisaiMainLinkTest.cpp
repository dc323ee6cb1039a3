// Choosing a detail row moves the main window to its transaction's day and
// selects it there; the shortcut button and the login's offer reach the
// window once it is installed.
#include <gtest/gtest.h>

#include "main/MainWindowFixture.h"
#include "ui/payments/PaymentsInstall.h"
#include "ui/payments/SiharaiMisaiWindow.h"

namespace {

class PaymentsMainTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        App.MisaiWinWidth = 770;
        App.MisaiWinHeight = 480;
        PaymentsInstall::install();
    }
    void TearDown() override
    {
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        MainWindowTest::TearDown();
    }
    static void addPayment(qint64 vid, const QString &payDate, qint64 amount)
    {
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, "
                                "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) VALUES (?, ?, 1, 2, ?, 0)"),
                 {vid, payDate.toLongLong(), amount});
    }
};

TEST_F(PaymentsMainTest, DetailRowMovesTheMainWindowToItsDay)
{
    MainWindow &m = openMain();
    addEntry("20240503", 4, 1, 1200, 2, 1, QStringLiteral("夕食"));
    const qint64 expense = bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    addEntry("20240506", 1, 1, 3000, 2, 1, QString()); // cash from the card: a transfer
    const qint64 transfer = bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    addPayment(expense, "20240610", 1200);
    addPayment(transfer, "20240610", 3000);

    // The shortcut button of the main window opens the all-unpaid view.
    App.intOpenBtn[0] = 9;
    m.OpenButton_MouseDown(m.OpenButtons[0], 0, 0);
    SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
    ASSERT_TRUE(w);
    w->LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w->LBMisaiMeisai->ListCount(), 2);
    w->LBMisaiMeisai->setListIndex(0);
    EXPECT_EQ(DateModule::Get8KetaFromDate(DateModule::NowPagedate), QStringLiteral("20240503"));
    ASSERT_GE(m.BrauzListBox->ListIndex(), 0);
    EXPECT_EQ(m.BrauzListBox->Cell(m.BrauzListBox->ListIndex(), 0), QString::number(expense));
    w->LBMisaiMeisai->setListIndex(1);
    EXPECT_EQ(DateModule::Get8KetaFromDate(DateModule::NowPagedate), QStringLiteral("20240506"));
    EXPECT_EQ(m.BrauzListBox->ListIndex(), -1);
}

// A payment whose purchase is gone (an older or hand-edited book) keeps its
// old transaction ID but has no date: choosing it leaves the main window on
// its day, and an entry made next is dated there.
TEST_F(PaymentsMainTest, ADetailRowWhosePurchaseIsGoneMovesTheMainWindowNowhere)
{
    MainWindow &m = openMain();
    addEntry("20240503", 4, 1, 1200, 2, 1, QStringLiteral("夕食"));
    const qint64 gone = bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    addPayment(gone, "20240610", 1200);
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID = ?"), {gone});
    DateModule::NowPagedate = DateModule::GetDateFrom8keta(QStringLiteral("20240512"));
    m.LoadDayFile();

    SiharaiModule::OpenSiharaiMisai();
    SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
    ASSERT_TRUE(w);
    w->LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w->LBMisaiMeisai->ListCount(), 1);
    ASSERT_EQ(w->LBMisaiMeisai->Cell(0, 1), QString::number(gone));
    w->LBMisaiMeisai->setListIndex(0);
    EXPECT_EQ(DateModule::Get8KetaFromDate(DateModule::NowPagedate), QStringLiteral("20240512"));
}

TEST_F(PaymentsMainTest, LoginOfferOpensTheDueView)
{
    openMain();
    addEntry("20240503", 4, 1, 1200, 2, 1, QStringLiteral("夕食"));
    addPayment(bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong(), "20240510", 1200);
    Platform::scriptedQuestionAnswers() << 1;
    EXPECT_TRUE(SiharaiModule::OfferDuePayments(DateValue()));
    SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("支払未済一覧：2024年5月15日（水）時点支払日到来分"));
    EXPECT_EQ(w->LBMisaiMeisai->ListCount(), 1);
    EXPECT_TRUE(w->Ticked(0));
    Platform::scriptedQuestionAnswers().clear();
}

} // namespace
