#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "storage/App.h"
#include "storage/MainModule.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

using namespace WindowModule;

namespace {

// The Window menu as the menu bar builds it, and windows of every kind opened
// through the registry in a known order.
class WindowMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kit::menus().clear();
        Kit::menus().addMenu("MenuWIndow", "ウインドウ");
        Kit::menus().addItem("MenuWIndow", "WinShimau", "しまう", "Cmd+M");
        Kit::menus().addSeparator("MenuWIndow");
        Kit::menus().addItem("MenuWIndow", "mWin", "vavir", "Cmd+D", true, 0);
        ResetWinMenu();
        App.BLogOut = false;
        App.KakeiboName = QStringLiteral("我が家");
    }
    void TearDown() override
    {
        windows_.clear();
        ResetWinMenu();
        Kit::menus().clear();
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
        mWin(0)->setText(w->windowTitle()); // as login does
        return w;
    }
    // The texts of the slots 0 to NumOfW, "-" for an empty slot.
    static QStringList entries()
    {
        QStringList out;
        for (qint64 i = 0; i <= NumOfW; ++i)
            out << (mWin(i) ? mWin(i)->text() : QStringLiteral("-"));
        return out;
    }
    static QStringList ticked()
    {
        QStringList out;
        for (qint64 i = 0; i <= NumOfW; ++i)
            if (mWin(i) && mWin(i)->checked())
                out << mWin(i)->text();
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

TEST_F(WindowMenu, ChoosingAnEntryBringsItsWindowForward)
{
    QWidget *main = openMain();
    QWidget *a = open("A");
    QWidget *b = open("B");
    RemakeWinMenu(b);
    TukeruCheckWinMenu("B");
    // The entries are the last group of the Window menu, in index order.
    QStringList shown;
    for (QAction *act : mWin(0)->parentItem()->menu()->actions())
        if (!act->isSeparator())
            shown << act->text();
    EXPECT_EQ(shown, QStringList({"しまう", MainModule::StrMainTitle(), "A", "B"}));
    EXPECT_EQ(ticked(), QStringList({"B"}));

    ChangeWin(1);
    EXPECT_EQ(Kit::windows().front(), a);
    ChangeWin(0);
    EXPECT_EQ(Kit::windows().front(), main);

    // An entry whose window has gone rebuilds the list.
    a->hide();
    ChangeWin(1);
    EXPECT_EQ(entries(), QStringList({MainModule::StrMainTitle(), "B"}));
    EXPECT_EQ(Kit::windows().front(), main);
    EXPECT_EQ(WinTitleCheck("B"), b);
    EXPECT_EQ(WinTitleCheck("A"), nullptr);
}
