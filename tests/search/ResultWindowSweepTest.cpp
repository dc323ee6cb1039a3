// The result window's own commands with each of their reads failing once in
// turn, and with another program holding the book across their writes: a
// click on a hit or a diary day turns the day page there (the typed diary
// stored first), the month view's arrows and today label show another
// month, and the bulk replace stores every row or none, saying one box at
// most.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "core/FindRun.h"
#include "main/MainWindowFixture.h"
#include "platform/Messages.h"
#include "storage/FindModuleGlobals.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/OtherCopy.h"
#include "support/ReadSweep.h"
#include "search/ReplaceDescriptions.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/search/TikanDialogs.h"
#include "ui/search/TikanRequest.h"

namespace FM = FindModule;

namespace {

class ResultWindowSweepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        FM::ResetFindProperties();
        FM::ResetTikanProperties();
        FM::FWinWidth = 480;
        FM::FWinHeight = 420;
        SearchInstall::install();
        addEntry(QStringLiteral("20240502"), 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
        addEntry(QStringLiteral("20240510"), 1, 2, 250000, 3, 1, QStringLiteral("給料"));
        addEntry(QStringLiteral("20240512"), 1, 1, 30000, 1, 2, QStringLiteral("引き出し"));
        addEntry(QStringLiteral("20240513"), 1, 2, 5000, 1, 1, QStringLiteral("預け入れ"));
        addEntry(QStringLiteral("20240418"), 4, 2, 800, 1, 1, QStringLiteral("四月の買い物"));
        execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240505, '散歩した')"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        closeResults();
        FM::ResetTikanProperties();
        FM::ResetFindProperties();
        FM::DoFindHook = nullptr;
        MainWindowTest::TearDown();
    }

    static void closeResults()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w) || qobject_cast<KamokuTukiWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static FindResultWindow *result()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<FindResultWindow *>(w); x && x->isVisible())
                return x;
        return nullptr;
    }
    static QString resultWindow()
    {
        FindResultWindow *w = result();
        if (!w)
            return QStringLiteral("(no window)");
        return w->windowTitle() + u'\n' + w->LblNen->text() + u'\n' + w->LblTuki->text() + u'\n' +
               listedCells(w->FRSyusiLB) + u'\n' + listedCells(w->FRidouLB) + u'\n' + listedCells(w->NikkiListBox);
    }
    // Every entry: its id, accounts, description and second memo.
    static QString entries()
    {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VededDataID, KarikataKanjo, KarikataKamokuID, KasikataKanjo, "
                                          "KasikataKamokuID, Naiyo, Memo2 FROM VededData ORDER BY VededDataID")));
        while (q.next()) {
            QStringList c;
            for (int k = 0; k < 7; ++k)
                c << q.value(k).toString();
            out << c.join(u'|');
        }
        return out.join(u'\n');
    }
    static void maySearch()
    {
        FM::ResetFindProperties();
        FM::BoolFindKikanKaisi = true;
        FM::strFindKikanKaisi = QStringLiteral("20240501");
        FM::BoolFindKikanSyuryo = true;
        FM::strFindKikanSyuryo = QStringLiteral("20240531");
        FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
    }
    template <class W> static QList<W *> open()
    {
        QList<W *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
                out << x;
        return out;
    }
    static int rowOf(const Kit::ListBox *lb, int column, const QString &text)
    {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, column) == text)
                return r;
        return -1;
    }
};

} // namespace

// A click on an income or expense hit, on a transfer hit and on a diary day
// (its double click then only brings the day page forward), with a diary
// typed on the page of the 20th: the diary stored and the hit's page shown,
// or the page kept with the text typed, said once.
TEST_F(ResultWindowSweepTest, AClickOnAHitTurnsTheDayPageWholeOrKeepsIt)
{
    MainWindow &mw = openMain();
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<void(FindResultWindow &)> click;
        const char *day;
    } cases[] = {
        {"an expense hit", [] { maySearch(); },
         [](FindResultWindow &w) {
             w.FRSyusiLB->setListIndex(rowOf(w.FRSyusiLB, 13, QStringLiteral("昼食")));
             w.FRSyusiLB_DoubleClick();
         },
         "2"},
        {"a transfer hit", [] { maySearch(); },
         [](FindResultWindow &w) {
             w.FRidouLB->setListIndex(rowOf(w.FRidouLB, 13, QStringLiteral("引き出し")));
             w.FRidouLB_DoubleClick();
         },
         "12"},
        {"a diary day", [] { MainOpeners::openers().doFindFromDiary(QString(), false); },
         [](FindResultWindow &w) {
             w.NikkiListBox->setListIndex(rowOf(w.NikkiListBox, 0, QStringLiteral("20240505")));
             w.NikkiListBox_DoubleClick();
         },
         "5"},
        {"a row of the item's detail",
         [] {
             auto *w = new KamokuTukiWindow();
             w->KTKanjo = 4;
             w->KTKamoku = 1;
             w->KTNen = 2024;
             w->KTTuki = 5;
             w->SakuseiNentuki();
         },
         [](FindResultWindow &) {
             for (QWidget *t : QApplication::topLevelWidgets())
                 if (auto *w = qobject_cast<KamokuTukiWindow *>(t); w && w->isVisible()) {
                     w->LBMeisai->setListIndex(rowOf(w->LBMeisai, 6, QStringLiteral("20240502")));
                     w->LBMeisai_DoubleClick();
                 }
         },
         "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            mw.NikkiField->setPlainText(mw.inhon);
            showPage(mw, DateValue(2024, 5, 20));
            c.open();
            ASSERT_TRUE(result() || !open<KamokuTukiWindow>().isEmpty());
            // The new window's activation (which stores the diary of the
            // page it leaves) comes before the typing.
            QCoreApplication::processEvents();
            mw.NikkiField->setPlainText(QStringLiteral("書いた日記"));
        };
        cmd.run = [&] {
            FindResultWindow *w = result();
            FindResultWindow none;
            c.click(w ? *w : none);
        };
        cmd.tearDown = [] { closeResults(); };
        // Once the diary is stored the page turns: a page that cannot be
        // read then keeps the page of the 20th with the text stored, and
        // balances that cannot be read are not shown, said once by the
        // page's load.
        const QString stored = QStringLiteral("20240505:散歩した;20240520:書いた日記/page:");
        auto intact = std::make_shared<QString>();
        cmd.alsoSound = [&c, &stored, intact](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 &&
                   (r == stored + QStringLiteral("20||書いた日記") ||
                    (r == *intact && boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。"))));
        };
        // The sweep's first run is the intact one.
        cmd.nothing = [&mw] { return storedDiaries() + QStringLiteral("/page:") + pageText(mw, true); };
        cmd.result = [&mw, intact] {
            const QString r = storedDiaries() + QStringLiteral("/page:") + pageText(mw, true);
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.failureWords = QStringLiteral("ページを移動できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(stored + QString::fromUtf8(c.day) + u'|'))
            << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(cmd));
    }
}

// The month view's ← and → and its today label: the window shows the other
// month whole, or, said once, closes: the rows it held are no longer those
// of the month its title would name.
TEST_F(ResultWindowSweepTest, TheMonthViewsArrowsShowTheOtherMonthOrKeepTheirs)
{
    const struct {
        const char *name;
        std::function<void(FindResultWindow &)> press;
        const char *month;
    } cases[] = {
        {"←", [](FindResultWindow &w) { w.LeftArrowBtn_MouseDown(Kit::Press{}); }, "四月の買い物"},
        {"→", [](FindResultWindow &w) { w.RightArrowBtn_MouseDown(Kit::Press{}); }, "(no hit)"},
        {"today", [](FindResultWindow &w) { w.CenterBtn_MouseDown(Kit::Press{}); }, "昼食"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            // The month view opens on the page's month.
            DateModule::NowPagedate = DateValue(2024, 5, 15);
            MainOpeners::openers().openGekkan();
            FindResultWindow *w = result();
            ASSERT_TRUE(w);
            // Today's label is pressed from another month.
            if (QString::fromUtf8(c.name) == QLatin1String("today"))
                w->LeftArrowBtn_MouseDown(Kit::Press{});
        };
        cmd.run = [&] {
            FindResultWindow *w = result();
            ASSERT_TRUE(w);
            c.press(*w);
        };
        cmd.result = [] { return resultWindow(); };
        cmd.tearDown = [] { closeResults(); };
        cmd.alsoSound = [](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 && r == QStringLiteral("(no window)");
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
        if (QString::fromUtf8(c.month) != QLatin1String("(no hit)"))
            EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.month))) << s.intactResult.toStdString();
    }
}

// 置換 of the transfer hits' paying or receiving account, as the dialog's
// button runs it: every transfer of May replaced or none, said once; the
// held-off commit keeps none and the next run is stored.
TEST_F(ResultWindowSweepTest, TheTransfersBulkReplaceStoresEveryRowOrNone)
{
    const struct {
        const char *name;
        bool paying;
        int replaced;
    } cases[] = {
        {"paying account", true, 2},     // → ○○カード
        {"receiving account", false, 2}, // → △△ローン
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [] {
            FM::ResetFindProperties();
            FM::BoolFindKikanKaisi = true;
            FM::strFindKikanKaisi = QStringLiteral("20240501");
            FM::BoolFindKikanSyuryo = true;
            FM::strFindKikanSyuryo = QStringLiteral("20240531");
            FM::BoolOnlyAndAllSisanIdou = true;
            FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
            ASSERT_TRUE(result());
        };
        cmd.run = [&c] {
            FindResultWindow *w = result();
            ASSERT_TRUE(w);
            Kit::Script::push([&c](QDialog &d) {
                auto &rep = static_cast<InputTikanIdouWindow &>(d);
                QCheckBox *box = c.paying ? rep.SyukkinCB : rep.NyukinCB;
                Kit::PopupMenu *pm = c.paying ? rep.SyukkinPM : rep.NyukinPM;
                box->setChecked(true);
                // 財布, ○○銀行, a separator, ○○カード, △△ローン.
                pm->setListIndex(c.paying ? 3 : 4);
                rep.CBCheck();
                Platform::scriptedQuestionAnswers() << 1; // 置換しますか？
                rep.RepBtn_Action();
                return rep.result();
            });
            w->PBTikanIdou_Action();
        };
        cmd.tearDown = [] {
            closeResults();
            // A run whose dialog could not read its accounts asks nothing.
            Platform::scriptedQuestionAnswers().clear();
            Kit::Script::begin();
        };
        // A replacement kept whose rows cannot be listed again is said as
        // kept.
        auto intact = std::make_shared<QString>();
        cmd.nothing = [] { return entries(); };
        cmd.result = [intact] {
            const QString r = entries();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 && boxes.first().startsWith(QStringLiteral("置換しました（")) &&
                   boxes.first().contains(QStringLiteral("ただし、置換後のデータを表示できませんでした。")) &&
                   r == *intact;
        };
        cmd.failureWords = QStringLiteral("置換");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult.count(QStringLiteral("置換実行（")), c.replaced) << s.intactResult.toStdString();
        HeldCommit::Summary h;
        EXPECT_TRUE(HeldCommit::Sweep(cmd, &h));
        EXPECT_EQ(h.intactResult.count(QStringLiteral("置換実行（")), c.replaced) << h.intactResult.toStdString();
    }
}

namespace {

KamokuTukiWindow *detail()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<KamokuTukiWindow *>(w); x && x->isVisible())
            return x;
    return nullptr;
}

void openFoodOfMay()
{
    auto *w = new KamokuTukiWindow();
    w->KTKanjo = 4;
    w->KTKamoku = 1;
    w->KTNen = 2024;
    w->KTTuki = 5;
    w->SakuseiNentuki();
}

// A label's menu as a right click builds it, and the entry whose caption
// holds `text` (the nth such one) chosen.
void chooseFromMenu(KamokuTukiWindow &w, bool (KamokuTukiWindow::*build)(QMenu &),
                    bool (KamokuTukiWindow::*act)(QAction *), const QString &text)
{
    QMenu menu;
    if (!(w.*build)(menu))
        return;
    for (QAction *a : menu.actions())
        if (!a->isSeparator() && a->text().contains(text)) {
            (w.*act)(a);
            return;
        }
}

} // namespace

// The per-item detail's ◀ ▶ of the month and of the item and its year,
// month and item menus: the window shows the other period or item whole,
// or, said once, closes: an empty list would read as a period without
// entries.
TEST_F(ResultWindowSweepTest, TheDetailsArrowsAndMenusShowTheOtherPeriodOrCloseSaidOnce)
{
    addEntry(QStringLiteral("20240605"), 4, 1, 700, 1, 1, QStringLiteral("六月の昼食"));
    addEntry(QStringLiteral("20240507"), 4, 2, 900, 1, 1, QStringLiteral("五月の水道"));
    addEntry(QStringLiteral("20230511"), 4, 1, 400, 1, 1, QStringLiteral("去年の昼食"));
    using W = KamokuTukiWindow;
    const struct {
        const char *name;
        std::function<void(W &)> act;
        const char *shows;
    } cases[] = {
        {"◀ of the month", [](W &w) { w.lblPrevOrNextNengetu_MouseDown(0); }, "食費 2024年4月"},
        {"▶ of the month", [](W &w) { w.lblPrevOrNextNengetu_MouseDown(1); }, "六月の昼食"},
        {"◀ of the item", [](W &w) { w.lblPrevOrNextKamoku_MouseDown(0); }, "（"},
        {"▶ of the item", [](W &w) { w.lblPrevOrNextKamoku_MouseDown(1); }, "五月の水道"},
        {"the year's menu",
         [](W &w) {
             chooseFromMenu(w, &W::lblNen_ConstructContextualMenu, &W::lblNen_ContextualMenuAction,
                            QStringLiteral("2023"));
         },
         "去年の昼食"},
        {"the month's menu",
         [](W &w) {
             chooseFromMenu(w, &W::lblTuki_ConstructContextualMenu, &W::lblTuki_ContextualMenuAction,
                            QStringLiteral("6月"));
         },
         "六月の昼食"},
        {"the item's menu",
         [](W &w) {
             chooseFromMenu(w, &W::lblHimoku_ConstructContextualMenu, &W::lblHimoku_ContextualMenuAction,
                            QStringLiteral("水道光熱費"));
         },
         "五月の水道"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [] {
            openFoodOfMay();
            ASSERT_TRUE(detail());
        };
        cmd.run = [&c] {
            KamokuTukiWindow *w = detail();
            ASSERT_TRUE(w);
            c.act(*w);
        };
        cmd.result = [] {
            const KamokuTukiWindow *w = detail();
            return w ? w->windowTitle() + u'\n' + w->lblNen->text() + u'\n' + w->lblTuki->text() + u'\n' +
                           w->lblHimoku->text() + u'\n' + w->LblYosan->text() + u'\n' + listedCells(w->LBMeisai)
                     : QStringLiteral("(no window)");
        };
        cmd.tearDown = [] { closeResults(); };
        cmd.alsoSound = [](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 && r == QStringLiteral("(no window)");
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}

// 収入・支出検索結果を置換 opens the dialog on the hits and its 置換 stamps
// every one of them: with each read failing once in turn, from the opening of
// the dialog to the listing of what was stored, every hit is replaced or none
// is, said once; with the commit held off or a write failing, none is.
TEST_F(ResultWindowSweepTest, TheIncomeAndExpenseReplaceFromItsButtonStoresEveryHitOrNone)
{
    ReadSweep::Command cmd;
    cmd.setUp = [] {
        FM::ResetFindProperties();
        FM::ResetTikanProperties();
        FM::BoolFindKikanKaisi = true;
        FM::strFindKikanKaisi = QStringLiteral("20240501");
        FM::BoolFindKikanSyuryo = true;
        FM::strFindKikanSyuryo = QStringLiteral("20240531");
        FM::BoolOnlySyusi = true;
        FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
        ASSERT_TRUE(result());
    };
    cmd.run = [] {
        FindResultWindow *w = result();
        ASSERT_TRUE(w);
        replaceDescriptions(w);
    };
    cmd.tearDown = [] {
        closeResults();
        // A run whose dialog could not read its lists asks nothing.
        Platform::scriptedQuestionAnswers().clear();
        Kit::Script::begin();
    };
    auto intact = std::make_shared<QString>();
    cmd.nothing = [] { return entries(); };
    cmd.result = [intact] {
        const QString r = entries();
        if (intact->isEmpty())
            *intact = r;
        return r;
    };
    // A replacement kept whose rows cannot be listed again is said as kept.
    cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
        return boxes.size() == 1 && boxes.first().startsWith(QStringLiteral("置換しました（")) &&
               boxes.first().contains(QStringLiteral("ただし、置換後のデータを表示できませんでした。")) && r == *intact;
    };
    cmd.failureWords = QStringLiteral("置換");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
    EXPECT_GT(s.nothingRuns, 0);
    // The two income and expense entries of May, none of the transfers.
    EXPECT_EQ(s.intactResult.count(QStringLiteral("置換後")), 2) << s.intactResult.toStdString();
    EXPECT_TRUE(HeldCommit::Sweep(cmd));
}

// The result window's 置換 with the day page open and each read failing once
// in turn, with every hit as listed and with one hit the other copy changed
// after the list was shown: every hit replaced or none, and one box at most,
// which says what was replaced (and what was left) where the replacement was
// kept and its rows or the day page could not be shown again.
TEST_F(ResultWindowSweepTest, TheReplaceSaysOneBoxNamingWhatItReplaced)
{
    openMain();
    const struct {
        const char *name;
        bool transfers;
        bool changedElsewhere; // the other copy changes the first hit
        int replaced;
    } cases[] = {
        {"income and expense, every hit as listed", false, false, 2},
        {"income and expense, one hit changed elsewhere", false, true, 1},
        {"transfers, every hit as listed", true, false, 2},
        {"transfers, one hit changed elsewhere", true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&c] {
            FM::ResetFindProperties();
            FM::ResetTikanProperties();
            FM::BoolFindKikanKaisi = true;
            FM::strFindKikanKaisi = QStringLiteral("20240501");
            FM::BoolFindKikanSyuryo = true;
            FM::strFindKikanSyuryo = QStringLiteral("20240531");
            (c.transfers ? FM::BoolOnlyAndAllSisanIdou : FM::BoolOnlySyusi) = true;
            FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
            ASSERT_TRUE(result());
            if (c.changedElsewhere) {
                OtherCopy other;
                ASSERT_TRUE(other.open());
                other.exec(QStringLiteral("UPDATE VededData SET KarikataKingaku = KarikataKingaku + 1, "
                                          "KasikataKingaku = KasikataKingaku + 1 WHERE Hiduke = ?"),
                           {c.transfers ? 20240512 : 20240502});
            }
        };
        cmd.run = [&c] {
            FindResultWindow *w = result();
            ASSERT_TRUE(w);
            if (c.transfers) {
                Kit::Script::push([](QDialog &d) {
                    auto &rep = static_cast<InputTikanIdouWindow &>(d);
                    rep.SyukkinCB->setChecked(true);
                    rep.SyukkinPM->setListIndex(3); // ○○カード
                    rep.CBCheck();
                    Platform::scriptedQuestionAnswers() << 1;
                    rep.RepBtn_Action();
                    return rep.result();
                });
                w->PBTikanIdou->click();
            } else {
                replaceDescriptions(w);
            }
        };
        cmd.tearDown = [] {
            closeResults();
            Platform::scriptedQuestionAnswers().clear();
            Kit::Script::begin();
        };
        auto intact = std::make_shared<QString>();
        cmd.nothing = [] { return entries(); };
        cmd.result = ReadSweep::keepingIntact([] { return entries(); }, intact);
        cmd.failureWords = QStringLiteral("置換でき");
        const QString done = QStringLiteral("置換しました（%1件）。").arg(c.replaced);
        cmd.alsoSound = [&](const QString &r, const QStringList &boxes) {
            return r == *intact && boxes.size() == 1 && boxes.first().startsWith(done) &&
                   boxes.first().contains(QStringLiteral("ただし、置換後のデータを表示できませんでした。")) &&
                   boxes.first().contains(QStringLiteral("1件は、")) == c.changedElsewhere;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult.count(QStringLiteral("置換実行（")), c.replaced) << s.intactResult.toStdString();
    }
}
