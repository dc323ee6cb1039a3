// The recurring editors on holiday rules that cannot be read: a first month
// that needs them is never stored.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RecurringFixture.h"
#include "support/HolidayDamage.h"
#include "ui/kit/PopupMenu.h"

// 2026-09-21 is a holiday and so are the 22nd and 23rd: an entry on the 21st
// moved to the next business day falls on the 24th and starts in September.
// Taking the 21st for a business day would start it in October and skip
// September for good. With the rules unreadable neither editor stores a
// month, in add or in modify mode, and each says why; the editor stays open
// with what was typed.
TEST_F(RecurringTest, NoFirstMonthIsStoredFromHolidayRulesThatCannotBeRead)
{
    clock->set(QDateTime(QDate(2026, 9, 21), QTime(10, 0)));
    App.intMMoto = 0;
    App.intMSaki = 1;
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();

    // With the rules readable the income editor's first month is September.
    Kit::Script::begin();
    Kit::Script::push(syusiStep([](InputTeikiSyusiWindow &e) {
        e.SelDatePopUpMenu->setListIndex(20);
        e.SelDoNitiPM->setListIndex(2);
        e.SelBankPopUpMenu->setListIndex(0);
        e.PMenuHimoku->setListIndex(0);
        e.KingakuEditField->setText(QStringLiteral("100"));
        e.Nyuryoku();
        e.ShuryoButton->click();
    }));
    w.OpenInputButton_MouseDown();
    Kit::Script::end();
    ASSERT_EQ(bookValue(QStringLiteral("SELECT JikaiNengetu FROM Teiki")).toLongLong(), 202609);
    execBook(QStringLiteral("DELETE FROM Teiki"));

    // One income row and one transfer row to modify, each stored as 202601.
    addTeiki(1, 0, 1, 1, 3, 1, 500, QStringLiteral("給料"), 202601);
    addTeiki(1, 0, 1, 2, 1, 1, 700, QString(), 202601);
    w.LoadRegular();
    const QStringList before = teikiRows();
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();

    const struct {
        bool transfer, modify;
        const char *said;
    } cases[] = {
        {false, false, "定期収入・支出の設定データを登録できませんでした。"},
        {false, true, "定期収入・支出の設定データを修正できませんでした。"},
        {true, false, "毎月の入出金の設定データを登録できませんでした。"},
        {true, true, "毎月の入出金の設定データを修正できませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.transfer ? "transfer" : "income") + (c.modify ? " modify" : " add"));
        bool stillOpen = false;
        Kit::Script::begin();
        if (c.transfer) {
            w.RegularIdouListBox->setListIndex(c.modify ? 0 : -1);
            Kit::Script::push(idouStep([&stillOpen](InPutTeikiYobaraiWindow &e) {
                e.SelDatePopUpMenu->setListIndex(20);
                e.SelDoNitiPM->setListIndex(2);
                e.kingakuEditField->setText(QStringLiteral("800"));
                e.Nyuryoku();
                stillOpen =
                    InPutTeikiYobaraiWindow::current() == &e && e.kingakuEditField->text() == QStringLiteral("800");
                e.CloseBtn->click();
            }));
            w.OpenInputIdouButton_MouseDown();
        } else {
            w.RegularListBox->setListIndex(c.modify ? 0 : -1);
            Kit::Script::push(syusiStep([&stillOpen](InputTeikiSyusiWindow &e) {
                e.SelDatePopUpMenu->setListIndex(20);
                e.SelDoNitiPM->setListIndex(2);
                e.SelBankPopUpMenu->setListIndex(0);
                e.PMenuHimoku->setListIndex(0);
                e.KingakuEditField->setText(QStringLiteral("800"));
                e.Nyuryoku();
                stillOpen =
                    InputTeikiSyusiWindow::current() == &e && e.KingakuEditField->text() == QStringLiteral("800");
                e.ShuryoButton->click();
            }));
            w.OpenInputButton_MouseDown();
        }
        EXPECT_EQ(Kit::Script::end(), 0);
        EXPECT_EQ(teikiRows(), before);
        EXPECT_TRUE(stillOpen);
        const QStringList shown = shownThisTurn();
        int told = 0;
        for (const QString &m : shown)
            told += m.contains(QStringLiteral("休日の設定を読み込めなかった")) && m.contains(QString::fromUtf8(c.said));
        EXPECT_EQ(told, 1) << shown.join(u'|').toStdString();
    }
}
