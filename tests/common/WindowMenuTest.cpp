#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "storage/App.h"
#include "storage/MainModule.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/WindowRegistry.h"

using namespace WindowModule;

namespace {

// Windows of every kind, opened through the registry in a known order; entry
// 0 carries the main window's title as after login.
class WindowMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWinMenu();
        App.BLogOut = false;
        App.KakeiboName = QStringLiteral("我が家");
    }
    void TearDown() override
    {
        windows_.clear();
        ResetWinMenu();
        App.KakeiboName.clear();
    }

    QWidget *open(const QString &title, Kit::WindowKind kind = Kit::WindowKind::Document)
    {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(title);
        Kit::setWindowKind(w.get(), kind);
        Kit::windows().bringToFront(w.get());
        windows_.push_back(std::move(w));
        return windows_.back().get();
    }
    QWidget *openMain()
    {
        QWidget *w = open(MainModule::StrMainTitle());
        mWin(0)->text = w->windowTitle();
        return w;
    }
    // The texts of the slots 0 to NumOfW, "-" for an empty slot.
    static QStringList entries()
    {
        QStringList out;
        for (qint64 i = 0; i <= NumOfW; ++i)
            out << (mWin(i) ? mWin(i)->text : QStringLiteral("-"));
        return out;
    }
    static QStringList ticked()
    {
        QStringList out;
        for (qint64 i = 0; i <= NumOfW; ++i)
            if (mWin(i) && mWin(i)->checked)
                out << mWin(i)->text;
        return out;
    }

    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace

TEST_F(WindowMenu, RebuildListsListedKindsBackToFrontWithoutTheMainWindow)
{
    const QString main = MainModule::StrMainTitle();
    openMain();
    open("月間集計 2024年3月");
    open("入力", Kit::WindowKind::Floating);
    open("問い", Kit::WindowKind::MovableModal);
    open("箱", Kit::WindowKind::PlainBox);
    open("日付", Kit::WindowKind::Sheet);
    open("確認", Kit::WindowKind::Modal);
    QWidget *yearly = open("年間集計 2024年");
    RemakeWinMenu(yearly);
    EXPECT_EQ(entries(), QStringList({main, "月間集計 2024年3月", "箱", "年間集計 2024年"}));
    EXPECT_EQ(NumOfW, 3);
    EXPECT_TRUE(ticked().isEmpty()); // the rebuild ticks nothing; the opener does
    EXPECT_TRUE(TukeruCheckWinMenu("年間集計 2024年"));
    EXPECT_EQ(ticked(), QStringList({"年間集計 2024年"}));

    // A close leaves its slot; the next opening rebuilds without the gap.
    yearly->hide();
    DelWinMenu("月間集計 2024年3月");
    EXPECT_EQ(entries(), QStringList({main, "-", "箱", "年間集計 2024年"}));
    EXPECT_EQ(NumOfW, 3);
    DelWinMenu("年間集計 2024年");
    QWidget *search = open("検索結果");
    RemakeWinMenu(search);
    EXPECT_EQ(entries(), QStringList({main, "月間集計 2024年3月", "箱", "検索結果"}));

    // Entry 0 is never removed: closing "it" rebuilds.
    DelWinMenu(main);
    EXPECT_EQ(entries(), QStringList({main, "月間集計 2024年3月", "箱", "検索結果"}));

    // While logging in or out nothing changes.
    App.BLogOut = true;
    open("メモ");
    RemakeWinMenu(nullptr);
    EXPECT_EQ(entries(), QStringList({main, "月間集計 2024年3月", "箱", "検索結果"}));
}

TEST_F(WindowMenu, WithoutRebuildTheOpenedWindowIsAppendedAndTicked)
{
    // Entry 0 still reads "vavir" (no book yet): nothing matches, no rebuild.
    QWidget *memo = open("メモ");
    RemakeWinMenu(memo);
    EXPECT_EQ(entries(), QStringList({"vavir", "メモ"}));
    EXPECT_EQ(ticked(), QStringList({"メモ"}));
    RemakeWinMenu(nullptr);
    EXPECT_EQ(entries(), QStringList({"vavir", "メモ"}));

    // More than five empty slots force a rebuild.
    memo->hide();
    for (int i = 0; i < 6; ++i) {
        QWidget *w = open(QStringLiteral("W%1").arg(i));
        RemakeWinMenu(w);
        w->hide();
        DelWinMenu(w->windowTitle());
    }
    DelWinMenu("メモ");
    EXPECT_EQ(NumOfW, 7);
    QWidget *last = open("最後");
    RemakeWinMenu(last);
    EXPECT_EQ(entries(), QStringList({"vavir", "最後"}));
}

TEST_F(WindowMenu, RenamingMakesTitlesUniqueWithARunningNumber)
{
    openMain();
    open("A");
    open("B");
    RemakeWinMenu(nullptr);
    EXPECT_EQ(HenkouWinMenu("A", "B"), "B(001)");
    EXPECT_EQ(ticked(), QStringList({"B(001)"}));
    EXPECT_EQ(HenkouWinMenu("B", "B(001)"), "B(001)(002)");
    // The same title again: T, T(003), then T once more.
    EXPECT_EQ(HenkouWinMenu("B(001)(002)", "T"), "T");
    EXPECT_EQ(HenkouWinMenu("T", "T"), "T(003)");
    EXPECT_EQ(HenkouWinMenu("T(003)", "T"), "T");
    EXPECT_EQ(winMenuRenban, 3);
    // No entry with the old title: the caller falls back to a rebuild.
    EXPECT_EQ(HenkouWinMenu("なし", "C"), "");
    EXPECT_FALSE(TukeruCheckWinMenu("なし"));
    EXPECT_TRUE(ticked().isEmpty());
}

TEST_F(WindowMenu, ChoosingAnEntryBringsItsWindowForwardThroughTheMenu)
{
    QWidget *main = openMain();
    QWidget *a = open("A");
    open("B");
    RemakeWinMenu(nullptr);
    mWin(0)->shortcut = QStringLiteral("Ctrl+D");
    QMenu menu;
    WindowMenuBinding binding(&menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), "A");
    EXPECT_EQ(binding.action(0)->shortcut(), QKeySequence("Ctrl+D"));

    binding.action(1)->trigger();
    EXPECT_EQ(Kit::windows().front(), a);
    binding.action(0)->trigger();
    EXPECT_EQ(Kit::windows().front(), main);

    // An entry whose window has gone rebuilds the list.
    a->hide();
    ChangeWin(1);
    EXPECT_EQ(entries(), QStringList({MainModule::StrMainTitle(), "B"}));
    TukeruCheckWinMenu("B");
    binding.refresh();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    EXPECT_FALSE(menu.actions()[0]->isChecked());

    EXPECT_EQ(WinTitleCheck("B"), windows_[2].get());
    EXPECT_EQ(WinTitleCheck("A"), nullptr);
}
