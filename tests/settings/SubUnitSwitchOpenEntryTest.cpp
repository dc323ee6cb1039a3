// An entry window left open across the sub-unit switch of the preferences
// window: its amount field takes the new form with what was typed in it, and
// 記帳 then books that amount or refuses it with why, never a cut one; one
// opened to modify an entry rewrites it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/TypedKingaku.h"
#include "main/MainWindowFixture.h"
#include "support/PrintQString.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class SubUnitSwitchOpenEntryTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.Gaika = false;
        Platform::scriptedQuestionAnswers().clear();
        SettingsInstall::install();
    }
    void TearDown() override
    {
        delete InputWindow::current();
        delete InPutYobaraiWindow::current();
        delete SettingWindow::current();
        MainWindowTest::TearDown();
        App.Gaika = false;
    }

    // The amount field of the open entry window: whole part, sub-unit part,
    // the 記帳 button.
    struct Fields {
        QLineEdit *whole, *hojo;
        QPushButton *ok;
    };
    static Fields openEntry(bool transfer)
    {
        if (transfer) {
            EntryWindows::OpenYobarai();
            InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
            w.MotoPopupMenu->setListIndex(0);
            w.SakiPopupMenu->setListIndex(1);
            return {w.GakuEditField, w.HojoEditField, w.OKBtn};
        }
        EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow &w = *InputWindow::current();
        w.RBtnSyuuSi[1]->click();
        w.PMenuKouza->setListIndex(0);
        w.PMenuHimokuHiyo->setListIndex(0);
        return {w.KingakuEditField, w.HojoEditField, w.NyuryokuButton};
    }
    static void switchMode()
    {
        MainOpeners::openers().openSetting();
        Platform::scriptedQuestionAnswers() = {1};
        SettingWindow::current()->PBSyousuuHenkou->click();
        Platform::recordedMessages().clear(); // the switch's own done box
    }
    static QString booked()
    {
        return bookValue(QStringLiteral("SELECT group_concat(KarikataKingaku) FROM VededData")).toString();
    }
};

TEST_F(SubUnitSwitchOpenEntryTest, AWindowOpenAcrossTheSwitchOnTakesTheTypedHundredthsIntoTheSubUnitField)
{
    openMain();
    for (const bool transfer : {false, true}) {
        if (App.Gaika)
            switchMode();
        execBook(QStringLiteral("DELETE FROM VededData"));
        Fields f = openEntry(transfer);
        f.whole->setText(QStringLiteral("1234.56"));
        ASSERT_FALSE(f.hojo->isVisible());
        switchMode();
        ASSERT_TRUE(App.Gaika);
        EXPECT_TRUE(f.hojo->isVisible()) << transfer;
        EXPECT_EQ(f.whole->text(), QStringLiteral("1234")) << transfer;
        EXPECT_EQ(f.hojo->text(), QStringLiteral("56")) << transfer;
        f.ok->click();
        EXPECT_TRUE(shownMessages().isEmpty()) << transfer;
        EXPECT_EQ(booked(), QStringLiteral("123456")) << transfer;
    }
}

TEST_F(SubUnitSwitchOpenEntryTest, AWindowOpenAcrossTheSwitchOffKeepsTheHundredthsAndRefusesThem)
{
    openMain();
    const QString why = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), false).refusal;
    for (const bool transfer : {false, true}) {
        if (!App.Gaika)
            switchMode();
        execBook(QStringLiteral("DELETE FROM VededData"));
        Fields f = openEntry(transfer);
        ASSERT_TRUE(f.hojo->isVisible());
        f.whole->setText(QStringLiteral("12"));
        f.hojo->setText(QStringLiteral("34"));
        switchMode();
        ASSERT_FALSE(App.Gaika);
        EXPECT_FALSE(f.hojo->isVisible()) << transfer;
        EXPECT_EQ(f.whole->text(), QStringLiteral("12.34")) << transfer;
        f.ok->click();
        EXPECT_EQ(shownMessages(), QStringList{why + u'\n'}) << transfer;
        EXPECT_EQ(booked(), QString()) << transfer;
        // A whole amount the user types instead is booked as typed.
        Platform::recordedMessages().clear();
        f.whole->setText(QStringLiteral("12"));
        f.ok->click();
        EXPECT_TRUE(shownMessages().isEmpty()) << transfer;
        EXPECT_EQ(booked(), QStringLiteral("12")) << transfer;
    }
}

// An entry window opened to modify a stored entry (修正) and left open across
// the switch, either way: the row it read is rewritten by the switch as the
// window knows it, so its 修正 with a changed amount rewrites the entry and
// is not taken as an entry changed elsewhere.
TEST_F(SubUnitSwitchOpenEntryTest, AModifyWindowOpenAcrossTheSwitchRewritesItsEntryAsChanged)
{
    struct Case {
        bool transfer, gaikaBefore;
        qint64 stored;                 // as the book holds it before the switch
        const char *shown, *shownHojo; // the amount field after the switch
        const char *typed, *typedHojo; // the changed amount, typed after it
        qint64 rewritten;
    };
    const Case cases[] = {
        {false, false, 1234, "1234", "", "2000", "50", 200050},
        {true, false, 5000, "5000", "", "4999", "99", 499999},
        {false, true, 123400, "1234", "", "2000", "", 2000},
        {true, true, 500000, "5000", "", "4999", "", 4999},
    };
    MainWindow &m = openShown();
    for (const Case &c : cases) {
        const std::string at = std::string(c.transfer ? "transfer" : "income and expense") +
                               (c.gaikaBefore ? ", switched off" : ", switched on");
        if (App.Gaika != c.gaikaBefore)
            switchMode();
        execBook(QStringLiteral("DELETE FROM VededData"));
        if (c.transfer)
            addEntry(QStringLiteral("20240515"), 1, 2, c.stored, 1, 1, QStringLiteral("預け入れ"));
        else
            addEntry(QStringLiteral("20240515"), 4, 1, c.stored, 1, 1, QStringLiteral("昼食"));
        showPage(m, DateValue(2024, 5, 15));
        Kit::ListBox *list = c.transfer ? m.IdouListBox : m.BrauzHyojiListBox;
        ASSERT_GE(list->ListCount(), 1) << at;
        const QPoint row = rowPoint(list, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        m.clickTimer_Action();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
        m.clickTimer_Action();
        QWidget *window = c.transfer ? static_cast<QWidget *>(InPutYobaraiWindow::current())
                                     : static_cast<QWidget *>(InputWindow::current());
        ASSERT_TRUE(window) << at;
        const qint64 id = bookValue(QStringLiteral("SELECT VededDataID FROM VededData")).toLongLong();
        Fields f;
        if (c.transfer) {
            InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
            ASSERT_EQ(w.IYWSyuseiID, id) << at;
            f = {w.GakuEditField, w.HojoEditField, w.OKBtn};
        } else {
            InputWindow &w = *InputWindow::current();
            ASSERT_EQ(w.IWSyuseiID, id) << at;
            f = {w.KingakuEditField, w.HojoEditField, w.NyuryokuButton};
        }
        ASSERT_EQ(f.ok->text(), QStringLiteral("修正")) << at;
        switchMode();
        ASSERT_NE(App.Gaika, c.gaikaBefore) << at;
        EXPECT_EQ(f.whole->text(), QString::fromLatin1(c.shown)) << at;
        EXPECT_EQ(f.hojo->text(), QString::fromLatin1(c.shownHojo)) << at;
        EXPECT_EQ(f.hojo->isVisible(), App.Gaika) << at;
        f.whole->setText(QString::fromLatin1(c.typed));
        if (App.Gaika)
            f.hojo->setText(QString::fromLatin1(c.typedHojo));
        const QPointer<QWidget> open(window);
        f.ok->click();
        EXPECT_TRUE(shownMessages().isEmpty()) << at << ": " << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(
            bookValue(QStringLiteral("SELECT KarikataKingaku || '|' || KasikataKingaku FROM VededData")).toString(),
            QStringLiteral("%1|%1").arg(c.rewritten))
            << at;
        EXPECT_TRUE(open.isNull() || !open->isVisible()) << at << ": the window closes once the entry is rewritten";
        Platform::recordedMessages().clear();
        delete InputWindow::current();
        delete InPutYobaraiWindow::current();
    }
}

} // namespace
