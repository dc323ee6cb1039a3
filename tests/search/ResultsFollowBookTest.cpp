// The result windows left open across this copy's own switch of the sub-unit
// mode (on and off) and a change of the closing day or month show the book as
// it now is: 家計検索結果, the diary search with household conditions and the
// monthly view, the per-item detail of a month and of a year and the balance
// history, each as the same window opened afresh shows it; 置換 and a click
// act on the book's amounts, and a search the new unit cannot hold closes
// with one box.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/FindRun.h"
#include "core/GaikaSwitch.h"
#include "main/MainWindowFixture.h"
#include "search/ReplaceDescriptions.h"
#include "storage/BookShownAnew.h"
#include "storage/FindModuleGlobals.h"
#include "support/ListedCells.h"
#include "ui/reports/ReportHooks.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/search/TikanDialogs.h"
#include "ui/search/TikanRequest.h"

namespace FM = FindModule;

namespace {

class ResultsFollowBookTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        App.Gaika = false;
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        FM::ResetFindProperties();
        FM::ResetTikanProperties();
        FM::FWinWidth = 480;
        FM::FWinHeight = 420;
        resetMemory();
        SearchInstall::install();
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        addEntry(QStringLiteral("20240502"), 4, 1, 2500, 1, 1, QStringLiteral("パン屋"));
        addEntry(QStringLiteral("20240510"), 4, 1, 4000, 1, 1, QStringLiteral("弁当"));
        addEntry(QStringLiteral("20240528"), 4, 1, 1800, 1, 1, QStringLiteral("夕食"));
        addEntry(QStringLiteral("20240512"), 1, 1, 3000, 1, 2, QStringLiteral("引き出し"));
        addEntry(QStringLiteral("20240425"), 3, 1, 250000, 1, 2, QStringLiteral("給料"));
        // Before an accounting year from April.
        addEntry(QStringLiteral("20240210"), 4, 1, 1500, 1, 1, QStringLiteral("節分"));
        execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240502, 'パンを買った')"));
        execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240425, '給料日')"));
    }
    void TearDown() override
    {
        closeAll();
        FM::ResetTikanProperties();
        FM::ResetFindProperties();
        FM::DoFindHook = nullptr;
        resetMemory();
        MainWindowTest::TearDown();
        App.Gaika = false;
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.TukaTanni = QStringLiteral("円");
    }
    static void resetMemory()
    {
        using namespace FindModule;
        BoolFWinContent = BoolFWinAllSame = BoolFWinHimoku = BoolFWinGaku = BoolFWinKouza = BoolFWinKikan = false;
        BoolFWinKumiawase = BoolFWinRBNikki = false;
        strFWinNikkiWord.clear();
        intFWinHimoku = intFWinKouza = intFwinGakuKagen = intFwinGakuJogen = 0;
    }
    static void closeAll()
    {
        if (FindInputWindow *w = FindInputWindow::current())
            w->close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w) || qobject_cast<KamokuTukiWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window of class W that open() shows anew.
    template <class W> static W *opened(const std::function<void()> &open)
    {
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        open();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<W *>(w); x && !before.contains(w) && !x->isHidden())
                return x;
        return nullptr;
    }

    // The search window's bounds typed as the book's mode shows them ("1000"
    // or "1000.50"), and 検索: household entries, or the diary with them.
    static void search(const QString &lower, const QString &upper, bool diary = false)
    {
        FindInputWindow *w = diary ? FindInputWindow::OpenNikkiKensaku() : FindInputWindow::OpenKensaku();
        ASSERT_TRUE(w);
        if (diary) {
            w->RBNikki->click();
            if (!w->CBKumiawasu->isChecked())
                w->CBKumiawasu->click();
            w->TFNikkiKensaku->clear();
        }
        if (!w->GakuCheckBox->isChecked())
            w->GakuCheckBox->click();
        const auto type = [](QLineEdit *whole, QLineEdit *sub, const QString &v) {
            whole->setText(v.section(u'.', 0, 0));
            sub->setText(App.Gaika ? v.section(u'.', 1, 1) : QString());
        };
        type(w->Gaku1EditField, w->Hojo1EditField, lower);
        type(w->Gaku2EditField, w->Hojo2EditField, upper);
        w->FindBtn->click();
        w->close();
    }

    static QString labels(std::initializer_list<const QLabel *> ls)
    {
        QStringList t;
        for (const QLabel *l : ls)
            t << (l->isVisibleTo(l->window()) ? l->text() : QStringLiteral("(hidden)"));
        return t.join(u'|');
    }
    // What a window shows of the book: its title, captions and every cell.
    static QString figures(QWidget *w)
    {
        if (auto *r = qobject_cast<FindResultWindow *>(w))
            return r->windowTitle() + u'\n' + labels({r->LblNen, r->LblTuki, r->LabelSyusi, r->Labelidou}) + u'\n' +
                   listedCells(r->MidasiLB) + u'\n' + listedCells(r->FRSyusiLB) + u'\n' + listedCells(r->FRidouLB) +
                   u'\n' + listedCells(r->NikkiListBox);
        if (auto *k = qobject_cast<KamokuTukiWindow *>(w))
            return k->windowTitle() + u'\n' +
                   labels({k->lblNen, k->lblTuki, k->lblGatu, k->lblHimoku, k->LblYosan, k->LblSitaHelp}) + u'\n' +
                   listedCells(k->LBMeisai);
        return QStringLiteral("(no window)");
    }

    static void switchMode() { ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); }
    static void tellPeriods()
    {
        BookAnew::Change c;
        c.periods = true;
        BookAnew::Tell(c);
    }
};

// What moves a window's figures.
enum Moves { Amounts = 1, ClosingDay = 2, ClosingMonth = 4, Unit = 8 };

TEST_F(ResultsFollowBookTest, EveryResultWindowLeftOpenShowsWhatTheSameWindowOpenedAfreshShows)
{
    openMain();
    // The bounds as the mode before each change shows them.
    const auto bounds = [] { return App.Gaika ? std::pair{"1000.00", "5000.00"} : std::pair{"1000", "5000"}; };
    const struct {
        const char *name;
        int moves;
        std::function<QWidget *()> open;
    } windows[] = {
        {"家計検索結果", Amounts | Unit,
         [&] { return opened<FindResultWindow>([&] { search(bounds().first, bounds().second); }); }},
        {"日記検索結果（家計条件あり）", Amounts | Unit,
         [&] { return opened<FindResultWindow>([&] { search(bounds().first, bounds().second, true); }); }},
        // On May, as the user steps to it from the month of the page.
        {"月間明細", Amounts | ClosingDay,
         [] {
             FindResultWindow *w = opened<FindResultWindow>([] { MainOpeners::openers().openGekkan(); });
             while (w && w->GekkanNen * 100 + w->GekkanTuki < 202405)
                 w->Yokugetu(); // →
             return w;
         }},
        {"費目別明細 of May", Amounts | ClosingDay,
         [] { return opened<KamokuTukiWindow>([] { ReportHooks::OpenKamokuTuki(4, 1, 2024, 5); }); }},
        // Its days (February to May) stay in the year from the 26th.
        {"費目別明細 of the year", Amounts | ClosingMonth,
         [] { return opened<KamokuTukiWindow>([] { ReportHooks::OpenKamokuTuki(4, 1, 2024, 13); }); }},
        {"残高履歴", Amounts,
         [] {
             return opened<KamokuTukiWindow>(
                 [] { MainOpeners::openers().openZandakaRireki(1, 1, QStringLiteral("20240531"), 1500); });
         }},
    };
    const struct {
        const char *name;
        Moves moves;
        std::function<void()> make;
        const char *shown; // a figure every window moved by amounts shows after it
    } changes[] = {
        {"the switch on", Amounts, [] { switchMode(); }, "2,500.00"},
        {"the switch off, 1,234.56 cut to 1,234", Amounts, [] { switchMode(); }, "1,234"},
        {"the closing day 25", ClosingDay,
         [] {
             App.SimeBi = 25;
             tellPeriods();
         },
         nullptr},
        {"the closing month 3", ClosingMonth,
         [] {
             App.SimeTuki = 3;
             tellPeriods();
         },
         nullptr},
        // The condition line says its amounts in the new unit.
        {"the currency unit ドル", Unit,
         [] {
             App.TukaTanni = QStringLiteral("ドル");
             BookAnew::Change c;
             c.unit = true;
             BookAnew::Tell(c);
         },
         "1,000ドル 以上 5,000ドル 以下"},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        // パン 1,234.56, in the book once it holds sub-units.
        if (App.Gaika)
            addEntry(QStringLiteral("20240503"), 4, 1, 123456, 1, 1, QStringLiteral("パン"));
        QList<QPointer<QWidget>> kept;
        QStringList before;
        for (const auto &w : windows) {
            kept << w.open();
            ASSERT_TRUE(kept.last()) << w.name;
            before << figures(kept.last());
        }
        Platform::recordedMessages().clear();
        change.make();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        for (int i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(windows[i].name);
            ASSERT_TRUE(kept[i] && kept[i]->isVisible()) << "closed";
            const QString now = figures(kept[i]);
            if (windows[i].moves & change.moves)
                EXPECT_NE(now, before[i]) << "still as before the change:\n" << now.toStdString();
            if (change.shown && (windows[i].moves & change.moves) && i != 1)
                EXPECT_TRUE(now.contains(QString::fromUtf8(change.shown))) << now.toStdString();
            // The window opened afresh has the title of the one kept: the
            // kept one is read before it goes.
            kept[i]->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget *fresh = windows[i].open();
            ASSERT_TRUE(fresh);
            EXPECT_EQ(now, figures(fresh));
            fresh->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The switch off cut パン to a whole amount.
    const auto *w = opened<FindResultWindow>([] { search(QStringLiteral("1000"), QStringLiteral("5000")); });
    ASSERT_TRUE(w);
    EXPECT_TRUE(listedCells(w->FRSyusiLB).contains(QStringLiteral("|1,234|")));
    EXPECT_FALSE(listedCells(w->FRSyusiLB).contains(QStringLiteral("1,234.56")));
}

// 家計検索結果 left open across the switch off: a click on パン turns the day
// page to it, and 置換 replaces every hit as the book now holds it, none said
// changed elsewhere.
TEST_F(ResultsFollowBookTest, ReplaceAndAClickActOnTheAmountsTheBookNowHolds)
{
    openMain();
    switchMode();
    addEntry(QStringLiteral("20240503"), 4, 1, 123456, 1, 1, QStringLiteral("パン"));
    FindResultWindow *w =
        opened<FindResultWindow>([] { search(QStringLiteral("1000.00"), QStringLiteral("5000.00")); });
    ASSERT_TRUE(w);
    ASSERT_TRUE(listedCells(w->FRSyusiLB).contains(QStringLiteral("1,234.56")));
    switchMode();
    ASSERT_FALSE(App.Gaika);

    Kit::ListBox *lb = w->FRSyusiLB;
    int pan = -1;
    for (int r = 0; r < lb->ListCount(); ++r)
        if (lb->Cell(r, 13) == QStringLiteral("パン"))
            pan = r;
    ASSERT_GE(pan, 0);
    EXPECT_EQ(lb->Cell(pan, 16), QStringLiteral("1,234"));
    lb->setListIndex(pan);
    EXPECT_EQ(DateModule::NowPagedate, DateValue(2024, 5, 3));
    EXPECT_TRUE(pageText(MainWindow::instance()).contains(QStringLiteral("1,234")));

    Platform::recordedMessages().clear();
    replaceDescriptions(w);
    const qint64 hits = lb->ListCount() - 1; // and the total row
    ASSERT_EQ(hits, 5);
    for (int r = 0; r < hits; ++r)
        EXPECT_EQ(FindResultRules::resultCode(*lb, r), FindResultRules::Replaced) << r;
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Naiyo = '置換後'")).toLongLong(), hits);
}

// Where the new unit cannot hold a bound exactly (1,000.50 without sub-units),
// and where the rows are a replacement's outcome, the window closes with one
// box saying why; the search window's bounds say theirs at its opening.
TEST_F(ResultsFollowBookTest, AResultTheNewUnitCannotShowClosesWithOneBox)
{
    openMain();
    switchMode();
    QPointer<FindResultWindow> inexact =
        opened<FindResultWindow>([] { search(QStringLiteral("1000.50"), QStringLiteral("5000.00")); });
    ASSERT_TRUE(inexact);
    Platform::recordedMessages().clear();
    switchMode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!inexact || !inexact->isVisible());
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("1000.50"))) << shownMessages().first().toStdString();
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("金額の単位が変わったため、「家計検索結果")));

    resetMemory();
    QPointer<FindResultWindow> replaced =
        opened<FindResultWindow>([] { search(QStringLiteral("1000"), QStringLiteral("5000")); });
    ASSERT_TRUE(replaced);
    FM::BoolTikanHimoku = true;
    FM::intTikanHimoku = 6;
    replaced->DoTikanSyusi();
    Platform::recordedMessages().clear();
    switchMode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!replaced || !replaced->isVisible());
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("金額の単位が変わったため、「置換結果")));
}

// A replacement's outcome left open across a change of the currency unit
// keeps its rows and says its condition in the new unit.
TEST_F(ResultsFollowBookTest, AReplacementsOutcomeSaysItsConditionInTheNewCurrencyUnit)
{
    openMain();
    FindResultWindow *w = opened<FindResultWindow>([] { search(QStringLiteral("1000"), QStringLiteral("5000")); });
    ASSERT_TRUE(w);
    FM::BoolTikanHimoku = true;
    FM::intTikanHimoku = 6;
    w->DoTikanSyusi();
    const QString rows = listedCells(w->FRSyusiLB);
    ASSERT_TRUE(rows.contains(QStringLiteral("置換済"))) << rows.toStdString();
    Platform::recordedMessages().clear();
    App.TukaTanni = QStringLiteral("ドル");
    BookAnew::Change c;
    c.unit = true;
    BookAnew::Tell(c);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(listedCells(w->FRSyusiLB), rows);
    EXPECT_TRUE(listedCells(w->MidasiLB).contains(QStringLiteral("1,000ドル 以上 5,000ドル 以下")))
        << listedCells(w->MidasiLB).toStdString();
}

} // namespace
