/*
 * Drives a popup's chosen row from code and from the keyboard, and counts how often its change
 * handler runs. Each test builds its own popup, and where the handler is watched it is installed
 * before the row changes being counted. The tests that press keys first show the popup and wait
 * until its window is exposed.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "ui/kit/PopupMenu.h"

using Kit::PopupMenu;

TEST(PopupMenu, SettingTheRowFromCodeRunsTheChangeHandler)
{
    PopupMenu p;
    QList<int> seen;
    p.onChange = [&] { seen.append(p.ListIndex()); };
    p.AddRows({"食費", "住居費", "A&B"});
    EXPECT_EQ(p.ListIndex(), -1) << "adding rows chooses nothing";
    EXPECT_TRUE(seen.isEmpty());

    p.setListIndex(1);
    p.setListIndex(1); // the same row again
    p.setListIndex(-1);
    p.setListIndex(7); // out of range clears
    EXPECT_EQ(seen, (QList<int>{1, 1, -1, -1}));
    EXPECT_EQ(p.Text(), QString());

    // "&" is an ordinary character of the row.
    p.setListIndex(2);
    EXPECT_EQ(p.Text(), QStringLiteral("A&B"));
    EXPECT_EQ(p.currentText(), QStringLiteral("A&B"));

    // Removing the chosen row is a change; so is emptying the popup.
    seen.clear();
    p.RemoveRow(2);
    p.setListIndex(0);
    p.DeleteAllRows();
    // Removing row 2 while it is chosen reports -1, choosing row 0 reports 0, and emptying the
    // popup reports -1 again.
    EXPECT_EQ(seen, (QList<int>{-1, 0, -1}));
}

TEST(PopupMenu, ChangeHandlerSettingItsOwnRowDoesNotRecurse)
{
    PopupMenu p;
    p.AddRows({"a", "b"});
    int calls = 0;
    p.onChange = [&] {
        ++calls;
        if (p.ListIndex() < 0)
            p.setListIndex(0);
        else
            p.setListIndex(p.ListIndex());
    };
    p.setListIndex(1);
    EXPECT_EQ(calls, 1);
    p.setListIndex(-1);
    // The count goes from 1 to 3: clearing runs the handler, which sees -1 and sets row 0, and
    // that change runs it once more. Setting row 0 again inside that second run adds nothing.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p.ListIndex(), 0);
}

TEST(PopupMenu, SeparatorsCannotBeChosen)
{
    PopupMenu p;
    p.AddRow(QStringLiteral("a"), 11);
    p.AddSeparator();
    p.AddRow(QStringLiteral("b"), 12);
    EXPECT_EQ(p.ListCount(), 3);
    EXPECT_TRUE(p.IsSeparator(1));
    EXPECT_EQ(p.List(1), QString());
    p.setListIndex(0);
    p.setListIndex(1);
    // A separator's index leaves the choice alone, unlike an out-of-range index, which clears it.
    EXPECT_EQ(p.ListIndex(), 0);
    // The separator takes up row 1, so tag 12 is found at row 2.
    EXPECT_EQ(p.FindTag(12), 2);
    EXPECT_EQ(p.RowTag(0), QVariant(11));

    // The keyboard skips the separator too.
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QTest::keyClick(&p, Qt::Key_Down);
    EXPECT_EQ(p.ListIndex(), 2);
}

TEST(PopupMenu, UserChoiceRunsChangeOnce)
{
    PopupMenu p;
    p.AddRows({"a", "b", "c"});
    int calls = 0;
    p.onChange = [&] { ++calls; };
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QTest::keyClick(&p, Qt::Key_Down); // from no row to the first
    QTest::keyClick(&p, Qt::Key_Down);
    EXPECT_EQ(p.ListIndex(), 1);
    EXPECT_EQ(calls, 2);
}

TEST(PopupMenu, HiddenTwinHoldsTheIdsOfTheVisibleRows)
{
    QWidget window;
    PopupMenu visible(&window), twin(&window);
    twin.hide();
    const QList<std::pair<QString, qint64>> accounts{{"現金", 5}, {"普通預金", 9}, {"現金", 12}};
    for (const auto &[name, id] : accounts) {
        visible.AddRow(name);
        twin.AddRow(QString::number(id));
    }
    // Row 2 leads to id 12; a lookup by name could stop at row 0 and give 5.
    visible.setListIndex(2);
    EXPECT_EQ(twin.List(visible.ListIndex()).toLongLong(), 12) << "two rows of one name stay apart";
    EXPECT_FALSE(twin.isVisible());
}
