/*
 * Opens and closes small windows and checks the order, count and kinds that the shared registry
 * behind Kit::windows() reports for them. Showing a window puts it in front, raising or activating
 * it moves it there again, and closing takes it out before the widget is destroyed. The registry
 * outlives each test and titles() is compared with exact lists, so a test must close what it
 * opened, then deliver the deferred deletions itself, as no event loop runs here to do it.
 */
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

using Kit::WindowKind;

namespace {
QStringList titles()
{
    QStringList out;
    for (QWidget *w : Kit::windows().windows())
        out.append(w->windowTitle());
    return out;
}

// Must be made with new: WA_DeleteOnClose hands the window to Qt, which deletes it after the
// close, so callers close it and never delete it.
QWidget *window(const QString &title, Qt::WindowFlags flags = Qt::Window)
{
    auto *w = new QWidget(nullptr, flags);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(title);
    w->resize(200, 100);
    return w;
}
} // namespace

TEST(WindowRegistry, KeepsFrontToBackOrderOfOpenWindows)
{
    QWidget *a = window("A"), *b = window("B"), *c = window("C", Qt::Tool);
    a->show();
    b->show();
    c->show();
    EXPECT_EQ(titles(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(Kit::windowKind(c), WindowKind::Floating);
    EXPECT_EQ(Kit::windowKind(a), WindowKind::Document);

    // Only the raised window moves; the others keep their order, so C, B, A becomes A, C, B.
    Kit::windows().bringToFront(a);
    EXPECT_EQ(titles(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(Kit::windows().findByTitle("B"), b);

    // Activation by the window system moves a window forward as well.
    QEvent activate(QEvent::WindowActivate);
    // Sent straight to the widget, so the result does not depend on the platform granting real
    // activation.
    QApplication::sendEvent(b, &activate);
    EXPECT_EQ(titles(), (QStringList{"B", "A", "C"}));

    // A minimise keeps the window open; closing removes it at once.
    Kit::closeWindow(b);
    EXPECT_EQ(titles(), (QStringList{"A", "C"}));
    Kit::closeWindow(a);
    Kit::closeWindow(c);
    // Counted before the deferred deletions below, so the closing itself must have emptied the
    // registry, not the destructors.
    EXPECT_EQ(Kit::windows().WindowCount(), 0);
    EXPECT_EQ(Kit::windows().front(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowRegistry, PopupsAndChildWidgetsNeverJoin)
{
    QWidget *a = window("A");
    a->show();
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    (new QPushButton(a))->show();
    EXPECT_EQ(titles(), QStringList{"A"});
    Kit::closeWindow(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowRegistry, ScriptedDialogStandsInFrontWhileItIsAsked)
{
    QWidget *a = window("A");
    a->show();
    // Both dialogs belong to a and are deleted with it, hence no delete for them here.
    QDialog &sheet = *new QDialog(a), &question = *new QDialog(a);
    sheet.setWindowTitle("sheet");
    question.setWindowTitle("question");
    Kit::setWindowKind(&question, WindowKind::MovableModal);
    QList<std::pair<QString, WindowKind>> seen;
    // Runs in place of the user while the dialog is open, the only time the registry has it in
    // front.
    const auto look = [&](QDialog &d) {
        QWidget *f = Kit::windows().front();
        seen.append({f->windowTitle(), Kit::windowKind(f)});
        d.accept();
        return int(QDialog::Accepted);
    };
    Kit::Script::begin();
    Kit::Script::push(look);
    Kit::Script::push(look);
    Kit::execModal(sheet, true);
    Kit::execModal(question);
    EXPECT_EQ(Kit::Script::end(), 0);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], std::make_pair(QString("sheet"), WindowKind::Sheet));
    EXPECT_EQ(seen[1], std::make_pair(QString("question"), WindowKind::MovableModal));
    EXPECT_TRUE(Kit::isModalKind(seen[1].second));
    EXPECT_EQ(titles(), QStringList{"A"});
    Kit::closeWindow(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window that closes itself from inside its own handler must survive
// until the handler has returned.
TEST(WindowRegistry, WindowClosedFromItsOwnHandlerIsDeletedLater)
{
    auto *w = new QMainWindow;
    w->setWindowTitle("report");
    auto *button = new QPushButton("close", w);
    w->setCentralWidget(button);
    QPointer<QMainWindow> guard(w);
    bool aliveAfterClose = false;
    // The button is a child of the window being closed. Were the window deleted at once, click()
    // would return into a destroyed button; the guard is tested first so that text() is read only
    // from a live one.
    QObject::connect(button, &QPushButton::clicked, w, [&] {
        EXPECT_TRUE(Kit::closeWindow(w));
        aliveAfterClose = !guard.isNull() && button->text() == "close";
        EXPECT_FALSE(Kit::windows().contains(w));
    });
    w->show();
    EXPECT_EQ(Kit::windows().front(), w);
    button->click();
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_FALSE(guard.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}
