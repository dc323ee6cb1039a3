// Every window the program opens on a book, left open across this copy's own
// change of the book's settings in 一般設定 (the sub-unit switch on and off,
// the closing day, the closing month, the week's first day, the currency
// unit), shows the book as it now is: each window's figures are those of the
// same window opened afresh after the change, or the window closed with a box
// saying why.
#include "InstalledAppFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QToolButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "support/ListedCells.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/search/FindInputWindow.h"
#include "ui/settings/SettingWindow.h"

namespace {

class WindowsFollowSettingsSweepTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        // The 28th: its month and year are named alike with the month from
        // the 26th and the year from April, so that a window opened afresh
        // opens on the period the window left open shows.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 28), QTime(10, 0))));
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
        const auto post = [](int m, int d, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount,
                             const char *naiyo) {
            ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, m, d), kari, kariID, amount, kasi, kasiID, amount,
                                              QString::fromUtf8(naiyo), 0, QString(), QString()));
        };
        post(5, 2, 4, 1, 1, 1, 2500, "パン屋");
        post(5, 10, 4, 1, 1, 1, 4000, "弁当");
        post(5, 28, 4, 1, 1, 1, 1800, "夕食");
        post(5, 27, 4, 2, 2, 1, 3200, "電気代"); // on ○○カード
        post(5, 12, 1, 1, 1, 2, 3000, "引き出し");
        post(4, 25, 1, 2, 3, 1, 250000, "給料");
        post(2, 10, 4, 1, 1, 1, 1500, "節分");
        reloadPage();
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        closeOthers();
        InstalledAppTest::TearDown();
        Platform::setClock(nullptr);
    }
    static void reloadPage()
    {
        MainWindow &mw = MainWindow::instance();
        mw.LoadDayFile();
        mw.OpenBrauz();
    }
    static void closeOthers()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainWindow::current() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The windows open() shows anew, other than the settings window.
    static QList<QPointer<QWidget>> opened(const std::function<void()> &open)
    {
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        Kit::windows().bringToFront(MainWindow::current());
        open();
        QCoreApplication::processEvents();
        QList<QPointer<QWidget>> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !qobject_cast<SettingWindow *>(w))
                out << w;
        return out;
    }
    static std::function<void()> menu(const char *command, int index = -1)
    {
        return [command, index] { Kit::menus().choose(QString::fromLatin1(command), index); };
    }

    // What a window shows: its title (the time of a search left out), and
    // the text of every control shown, the cells of every list.
    static QString figures(QWidget *w)
    {
        static const QRegularExpression time(QStringLiteral("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?"));
        QStringList out{w->windowTitle().replace(time, QStringLiteral("hh:mm"))};
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(w))
                continue;
            const QString name = c->objectName();
            if (auto *lb = qobject_cast<Kit::ListBox *>(c))
                out << name + QStringLiteral(":\n") + listedCells(lb);
            else if (auto *p = qobject_cast<Kit::PopupMenu *>(c))
                out << name + u'=' + p->currentText();
            else if (auto *l = qobject_cast<QLabel *>(c))
                out << name + u'=' + l->text();
            else if (auto *e = qobject_cast<QLineEdit *>(c); e && !qobject_cast<QComboBox *>(c->parentWidget()))
                out << name + u'=' + e->text();
        }
        return out.join(u'\n');
    }

    // The row of 月間集計's list whose cell 4 is `name`, double-clicked; the
    // report opened for it where it was not open, and closed again.
    static std::function<void()> drill(Kit::ListBox *GekkeiWindow::*list, const char *name)
    {
        return [list, name] {
            const auto month = [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *g = qobject_cast<GekkeiWindow *>(w); g && g->isVisible())
                        return g;
                return static_cast<GekkeiWindow *>(nullptr);
            };
            const bool wasOpen = month();
            if (!wasOpen)
                Kit::menus().choose(QStringLiteral("MTuki"));
            GekkeiWindow *g = month();
            ASSERT_TRUE(g);
            Kit::ListBox *lb = g->*list;
            for (int r = 0; r < lb->ListCount(); ++r)
                if (lb->Cell(r, 4) == QString::fromUtf8(name))
                    lb->setListIndex(r);
            ASSERT_GE(lb->ListIndex(), 0);
            lb->onDoubleClick();
            QCoreApplication::processEvents();
            if (!wasOpen)
                g->close();
        };
    }

    // A change made in 一般設定 as the user makes it; the window then closed.
    static void inSettings(const std::function<void(SettingWindow &)> &change)
    {
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(QStringLiteral("MSyosettei"));
        SettingWindow *s = SettingWindow::current();
        ASSERT_TRUE(s);
        change(*s);
        delete SettingWindow::current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void switchSubUnit(SettingWindow &s)
    {
        Platform::scriptedQuestionAnswers() = {1};
        s.PBSyousuuHenkou->click();
        Platform::scriptedQuestionAnswers().clear();
    }
};

TEST_F(WindowsFollowSettingsSweepTest, EveryWindowLeftOpenShowsWhatItShowsOpenedAfresh)
{
    // Each window is opened as the user opens it without a key held (a
    // modifier chooses another view of some).
    const Platform::HeldKeys none(Qt::NoModifier);
    const struct {
        const char *name;
        std::function<void()> open;
    } windows[] = {
        {"いつもの記帳", menu("MInput")},
        {"口座入出金", menu("MKouzaIdou")},
        {"よく使う記帳", menu("MOpenYokuaru")},
        {"毎月の記帳", menu("mInCredit")},
        {"支払", menu("MSiharaiMisai")},
        {"週間集計", menu("MSyukei")},
        // Its comparison and budget views are pages of the same window.
        {"月間集計", menu("MTuki")},
        // Rows of 月間集計 double-clicked: 食費's month (the per-item
        // detail) and 夕食's, on the 28th (a search of the month's entries).
        {"費目別明細 from 月間集計", drill(&GekkeiWindow::ItemsListBox, "食費")},
        {"内容別明細 from 月間集計", drill(&GekkeiWindow::ContentsListBox, "夕食")},
        {"年間集計", menu("MNen")},
        {"残高内訳グラフ", menu("MZandakaEnUtiwake")},
        {"残高推移グラフ", menu("MZandakaSuiiGraph", 1)},
        {"費目別明細", menu("MKamoNenTuki", 0)},
        {"月間明細", menu("MGekkan")},
        {"日記一覧", menu("MMokujiNikki")},
        // 検索 with its bounds, and the results beside it.
        {"検索 and 家計検索結果",
         [] {
             FindInputWindow *f = FindInputWindow::OpenKensaku();
             ASSERT_TRUE(f);
             if (!f->GakuCheckBox->isChecked())
                 f->GakuCheckBox->click();
             f->Gaku1EditField->setText(QStringLiteral("1000"));
             f->Hojo1EditField->clear();
             f->Gaku2EditField->setText(QStringLiteral("5000"));
             f->Hojo2EditField->clear();
             f->FindBtn->click();
         }},
        {"残高履歴",
         [] {
             // 財布's row of the balance panel, then its history button.
             MainWindow &mw = MainWindow::instance();
             for (int r = 0; r < mw.ZanRBListBox->ListCount(); ++r)
                 if (mw.ZanRBListBox->Cell(r, 1).contains(QStringLiteral("財布"))) {
                     mw.ZanRBListBox->setListIndex(r);
                     break;
                 }
             mw.PBtnZandakaRireki->click();
         }},
        {"カレンダー", menu("MCalendar")},
        {"口座・費目", menu("MsetItem")},
        {"メモ", menu("MMemo")},
    };
    const struct {
        const char *name;
        std::function<void(SettingWindow &)> make;
    } changes[] = {
        {"the sub-unit switch on", switchSubUnit},
        {"the sub-unit switch off", switchSubUnit},
        {"the closing day 25", [](SettingWindow &s) { s.shimebiPopupMenu->setListIndex(24); }},
        {"the closing month 3", [](SettingWindow &s) { s.shimeTukiPopupMenu->setListIndex(2); }},
        {"the week from Monday", [](SettingWindow &s) { s.PMKaisiYoubi->setListIndex(0); }},
        {"the currency unit ドル",
         [](SettingWindow &s) {
             Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("ドル"), QStringLiteral("OK")));
             s.PBTukaHenkou->click();
         }},
    };
    // Each window opened and closed once: what a window's close remembers for
    // its next opening (a mode, a choice) is no figure of the book, and the
    // window left open and the one opened afresh are then alike second
    // openings.
    for (const auto &w : windows)
        for (const QPointer<QWidget> &x : opened(w.open))
            if (x)
                x->close();
    closeOthers();
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        // パン 1,234.56 once the book holds sub-units: the switch off cuts it.
        if (App.Gaika) {
            ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 5, 3), 4, 1, 123456, 1, 1, 123456, QStringLiteral("パン"),
                                              0, QString(), QString()));
            reloadPage();
        }
        QList<QList<QPointer<QWidget>>> kept;
        for (const auto &w : windows) {
            kept << opened(w.open);
            EXPECT_FALSE(kept.last().isEmpty()) << w.name << " did not open";
        }
        // A window that closes says why: it names the window, or the graphs.
        QList<QStringList> names;
        for (const QList<QPointer<QWidget>> &ws : kept) {
            QStringList n;
            for (const QPointer<QWidget> &w : ws)
                n << (!w                               ? QStringLiteral("(closed before the change)")
                      : qobject_cast<GraphWindow *>(w) ? QStringLiteral("グラフ")
                                                       : w->windowTitle());
            names << n;
        }
        Platform::recordedMessages().clear();
        inSettings(change.make);
        if (HasFatalFailure())
            return;
        QCoreApplication::processEvents();
        const QStringList said = shownMessages();
        for (int i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(windows[i].name);
            QStringList now;
            bool closed = false;
            for (int k = 0; k < kept[i].size(); ++k) {
                const QPointer<QWidget> &w = kept[i][k];
                if (w && w->isVisible()) {
                    now << figures(w);
                    continue;
                }
                closed = true;
                // A window that cannot show the book anew says why it closed.
                bool saidWhy = false;
                for (const QString &m : said)
                    saidWhy = saidWhy || (m.contains(QStringLiteral("閉じました")) && m.contains(names[i][k]));
                EXPECT_TRUE(saidWhy) << names[i][k].toStdString()
                                     << " closed without a word: " << said.join(u'|').toStdString();
            }
            if (closed)
                continue;
            for (const QPointer<QWidget> &w : kept[i])
                if (w)
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QPointer<QWidget>> fresh = opened(windows[i].open);
            QStringList afresh;
            for (const QPointer<QWidget> &w : fresh)
                if (w)
                    afresh << figures(w);
            // In no order: the program keeps its own order of windows.
            now.sort();
            afresh.sort();
            EXPECT_EQ(now.join(QStringLiteral("\n----\n")), afresh.join(QStringLiteral("\n----\n")));
            for (const QPointer<QWidget> &w : fresh)
                if (w)
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        closeOthers();
        Kit::Script::end();
        Kit::Script::begin();
    }
}

} // namespace
