/*
 * Checks that a LabelButton reports enter, press, menu and leave through its callbacks, by logging
 * the calls and comparing their order at the end.
 */
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ModalAnswers.h"

TEST(LabelButton, ReportsPressEnterLeaveAndContextualClicks)
{
    Kit::LabelButton b(QStringLiteral("→"));
    b.resize(40, 20);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    QStringList log;
    // Captured by reference, so setting it to true later changes what the installed handler
    // returns.
    bool takeContextual = false;
    b.onMouseDown = [&](const Kit::Press &p) {
        log.append(QStringLiteral("down%1%2")
                       .arg(p.contextual ? "R" : "")
                       .arg(p.modifiers & Qt::ShiftModifier ? "+shift" : ""));
        return p.contextual && takeContextual;
    };
    b.onMouseEnter = [&] { log.append("enter"); };
    b.onMouseExit = [&] { log.append("exit"); };
    b.onConstructContextualMenu = [&](QMenu &m, int, int) {
        log.append("menu");
        m.addAction(QStringLiteral("一週間後"))->setData(7);
        return true;
    };
    b.onContextualMenuAction = [&](QAction *a) {
        log.append(QStringLiteral("chose%1").arg(a->data().toInt()));
        return true;
    };

    // Enter and leave are sent by hand, so the log does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&b, &enter);
    QTest::mouseClick(&b, Qt::LeftButton, Qt::ShiftModifier);
    Kit::Script::begin();
    // One choice is queued for two right clicks: the first uses it, and the second must open no
    // menu.
    Kit::Script::pushMenuChoice(QStringLiteral("一週間後"));
    QTest::mouseClick(&b, Qt::RightButton);
    takeContextual = true; // a press handler that takes the contextual press: no menu
    QTest::mouseClick(&b, Qt::RightButton);
    EXPECT_EQ(Kit::Script::end(), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_EQ(log, (QStringList{"enter", "down+shift", "downR", "menu", "chose7", "downR", "exit"}));
}
