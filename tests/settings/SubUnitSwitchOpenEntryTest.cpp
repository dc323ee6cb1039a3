// An entry window left open across the sub-unit switch of the preferences
// window: its amount field takes the new form with what was typed in it, and
// 記帳 then books that amount or refuses it with why, never a cut one.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/TypedKingaku.h"
#include "main/MainWindowFixture.h"
#include "support/PrintQString.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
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

} // namespace
