// Every window the menus open that keeps its frame in the book's settings
// has the frame it was left at read back by the next start after 終了, even
// when it never lost the focus after its move. The windows are found by
// walking the menus, and their frames by the settings their notes write, so
// a window added later is covered as well.
#include "InstalledAppFixture.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <map>
#include <set>

#include "app/Startup.h"
#include "storage/SettingsKeys.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/kit/Menus.h"

namespace {

class FramesAtQuitTest : public InstalledAppTest {
protected:
    // The commands that end the program, leave the book or close and hide
    // windows: the walk gives every other one.
    static bool walked(const Kit::MenuItem *item)
    {
        static const std::set<QString> notGiven{
            QStringLiteral("FileQuit"),         QStringLiteral("MClose"),      QStringLiteral("MCloseAll"),
            QStringLiteral("MWMinimize"),       QStringLiteral("MNewKakeibo"), QStringLiteral("MUserC"),
            QStringLiteral("MSelectedKakeibo"), QStringLiteral("mWin"),
        };
        return !item->isTopMenu() && !item->hasSubmenu() && !item->isSeparator() && !notGiven.count(item->name());
    }

    // The shown windows other than the day page, menus and dialogs.
    static QList<QWidget *> openWindows()
    {
        QList<QWidget *> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current() && !qobject_cast<QMenu *>(w) &&
                !qobject_cast<QDialog *>(w))
                list << w;
        return list;
    }

    static QString kind(const QWidget *w) { return QString::fromLatin1(w->metaObject()->className()); }

    // Every menu command given once from the day page, every dialog turned
    // down: the command that first opened each kind of window.
    static std::map<QString, std::pair<QString, int>> openEveryWindow()
    {
        std::map<QString, std::pair<QString, int>> openers;
        QList<std::pair<QString, int>> commands;
        for (const Kit::MenuItem *item : Kit::menus().allItems())
            if (walked(item))
                commands << std::pair{item->name(), item->index()};
        for (const auto &[name, index] : commands) {
            Kit::windows().bringToFront(MainWindow::current());
            Kit::menus().choose(name, index);
            QCoreApplication::processEvents();
            Kit::Script::end();
            Kit::Script::begin();
            Platform::scriptedQuestionAnswers().clear();
            for (QWidget *w : openWindows())
                openers.emplace(kind(w), std::pair{name, index});
        }
        return openers;
    }

    static void reopen(const std::pair<QString, int> &opener)
    {
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(opener.first, opener.second);
        QCoreApplication::processEvents();
    }

    static QWidget *openOf(const QString &k)
    {
        for (QWidget *w : openWindows())
            if (kind(w) == k)
                return w;
        return nullptr;
    }

    // The settings keys whose texts now read as the window's left and top:
    // what it noted of its frame as it lost the focus and closed.
    static std::pair<QString, QString> frameKeysOf(QWidget *w, QPoint at)
    {
        const QHash<QString, QString> before = Settings::BookTexts();
        w->move(at);
        QCoreApplication::processEvents();
        w->activateWindow();
        QCoreApplication::processEvents();
        MainWindow::current()->activateWindow();
        QCoreApplication::processEvents();
        w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::pair<QString, QString> keys;
        const QHash<QString, QString> after = Settings::BookTexts();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) == it.value())
                continue;
            if (it.value() == QString::number(at.x()))
                keys.first = it.key();
            else if (it.value() == QString::number(at.y()))
                keys.second = it.key();
        }
        return keys;
    }
};

// The walk finds the windows that keep a frame (the calendar among them);
// each opened again, moved and left where it is, the last one in front,
// 終了 stores every frame.
TEST_F(FramesAtQuitTest, EveryWindowKeepingAFrameHasItReadBackAfterTheQuit)
{
    struct Framed {
        std::pair<QString, int> opener;
        std::pair<QString, QString> keys;
        QPoint left;
    };
    std::map<QString, Framed> framed;
    QTimer::singleShot(0, [&] {
        Platform::setMessageService(nullptr);
        int i = 0;
        for (const auto &[k, opener] : openEveryWindow()) {
            QWidget *w = openOf(k);
            if (!w)
                reopen(opener);
            if (!(w = openOf(k)))
                continue;
            ++i;
            const std::pair<QString, QString> keys = frameKeysOf(w, QPoint(301 + 13 * i, 203 + 7 * i));
            if (!keys.first.isEmpty() && !keys.second.isEmpty())
                framed[k] = Framed{opener, keys, QPoint()};
        }
        for (QWidget *w : openWindows())
            w->close();
        QCoreApplication::processEvents();
        // Opened again and moved, each after the one before: none loses the
        // focus after its move, and the calendar is the last, in front.
        QStringList order;
        for (const auto &entry : framed)
            order << entry.first;
        if (order.contains(QStringLiteral("CalendarWindow")))
            order.move(order.indexOf(QStringLiteral("CalendarWindow")), order.size() - 1);
        i = 0;
        for (const QString &k : order) {
            Framed &f = framed[k];
            reopen(f.opener);
            QWidget *w = openOf(k);
            ASSERT_NE(w, nullptr) << k.toStdString();
            ++i;
            f.left = QPoint(405 + 11 * i, 251 + 5 * i);
            w->move(f.left);
        }
        QCoreApplication::processEvents();
        Kit::menus().choose(QStringLiteral("FileQuit"));
    });
    EXPECT_EQ(Startup::run(*qApp), 0);
    ASSERT_TRUE(framed.count(QStringLiteral("CalendarWindow")));
    EXPECT_GE(framed.size(), 8u);

    closeAllWindows();
    resetApp();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    // Windows that share their frame's keys (the two settings windows) store
    // the frame of one of them.
    const QHash<QString, QString> read = Settings::BookTexts();
    for (const auto &[k, f] : framed) {
        SCOPED_TRACE(k.toStdString());
        QStringList left;
        for (const auto &[other, o] : framed)
            if (o.keys == f.keys)
                left << QStringLiteral("%1,%2").arg(o.left.x()).arg(o.left.y());
        EXPECT_TRUE(left.contains(read.value(f.keys.first) + u',' + read.value(f.keys.second)))
            << f.keys.first.toStdString() << "=" << read.value(f.keys.first).toStdString() << " "
            << f.keys.second.toStdString() << "=" << read.value(f.keys.second).toStdString() << " for one of "
            << left.join(u' ').toStdString();
    }
}

} // namespace
