#pragma once
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/kit/ModalAnswers.h"

// Sends one key press (and its release) to w, as the keyboard would.
inline void pressKey(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

inline void pressEsc(QWidget *w)
{
    pressKey(w, Qt::Key_Escape, QStringLiteral("\x1b"));
}
inline void pressReturn(QWidget *w)
{
    pressKey(w, Qt::Key_Return, QStringLiteral("\r"));
}

// Every test that shows a dialog scripts its answers and checks afterwards
// that no step was left over and no dialog came unasked.
class ScriptedDialogs : public ::testing::Test {
protected:
    void SetUp() override { Kit::Script::begin(); }
    void TearDown() override
    {
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
        EXPECT_EQ(Kit::Script::end(), 0);
    }
    // Pushes a step that casts the dialog to T.
    template <class T, class F> void answer(F f)
    {
        Kit::Script::push([f](QDialog &d) {
            T *t = qobject_cast<T *>(&d);
            EXPECT_NE(t, nullptr) << d.metaObject()->className();
            if (!t)
                return int(QDialog::Rejected);
            return f(*t);
        });
    }
};
