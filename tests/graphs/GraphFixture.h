#pragma once
// A graph window on a book with the default chart (15 shown expense items,
// 食費 1 …), calendar months (closing day 0, closing month 12), the unit "円",
// the light palette, the graph palette "標準１", a Window menu and the graph
// window's menu items, the window counted as frontmost, and the search and
// per-item detail openers recorded.
#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

#include "core/FindRun.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Appearance.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/common/WindowModule.h"
#include "ui/graphs/GraphFind.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

// The number of shown rows of a class of the chart, as the graphs count them.
inline qint64 ShownItems(qint64 kanjo)
{
    bool ok = false;
    const qint64 n = KanjoKamokuModule::GetYukoKamokuSuu(kanjo, ok);
    EXPECT_TRUE(ok) << "the count of class " << kanjo;
    return n;
}

struct DetailCall {
    qint64 kanjo, kamoku, nen, tuki;
};

class GraphTest : public BookTest {
protected:
    // The texts of elements name(from..to); "<none>" where one is missing.
    static QStringList texts(GraphWindow *w, const char *name, int from, int to)
    {
        QStringList t;
        for (int i = from; i <= to; ++i)
            t << (w->el(name, i) ? w->el(name, i)->Text : QStringLiteral("<none>"));
        return t;
    }
    // An asset ("Sisan") or liability ("Husai") account with its opening
    // balance; when begun, a zero entry dated early makes it begun.
    static void addAccount(const char *table, qint64 id, const QString &name, qint64 opening, bool begun = true)
    {
        const QString t = QLatin1String(table);
        execBook(QStringLiteral("INSERT INTO %1 (%2, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                                "Sakujo) VALUES (?, ?, 0, 1, 0, ?, ?, 0)")
                     .arg(t, t == QLatin1String("Sisan") ? QStringLiteral("SisanID") : QStringLiteral("HusaiID")),
                 {id, name, opening, id});
        if (begun)
            execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                     "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (20200101, ?, ?, 0, 3, "
                     "1, 0, '', 1, '', '')",
                     {t == QLatin1String("Sisan") ? 1 : 2, id});
    }
    // The largest amount an entry may hold.
    static constexpr qint64 Limit = TomekariApp::MaxKingaku;
    // n entries of `amount` dated `date`, debit kari/kariID and credit
    // kasi/kasiID, written by one statement.
    static void bulkEntries(qint64 n, qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID,
                            qint64 amount = Limit)
    {
        execBook("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                 "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                 "SELECT ?, ?, ?, ?, ?, ?, ?, '', 1, '', '' FROM k",
                 {n, date, kari, kariID, amount, kasi, kasiID, amount});
    }
    // One element of a built scene as a line: name, place, size, ends, shown,
    // text, fill, and the caller's last field.
    static QString elementLine(const Kit::Element &e, const QString &last)
    {
        return QStringLiteral("%1(%2) %3,%4 %5x%6 %7,%8-%9,%10 %11 %12 %13 %14")
            .arg(e.name)
            .arg(e.index)
            .arg(e.Left)
            .arg(e.Top)
            .arg(e.Width)
            .arg(e.Height)
            .arg(e.X1)
            .arg(e.Y1)
            .arg(e.X2)
            .arg(e.Y2)
            .arg(e.Visible)
            .arg(e.Text)
            .arg(e.FillColor.name(QColor::HexArgb))
            .arg(last);
    }
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setDarkAppearanceOverride([] { return false; });
        App.TukaTanni = QStringLiteral("円");
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.Gaika = false;
        App.BBarGraph = true;
        App.BLogOut = false;
        AppearanceModule::MainFont = QStringLiteral("Hiragino Sans W3");
        AppearanceModule::SetSyokiColor(false);
        GraphColorModule::makeDefaultGraphColors(QStringLiteral("標準１"));
        MainModule::RNOfDe = 0;
        Kit::menus().clear();
        Kit::menus().addMenu("FileMenu", "ファイル");
        Kit::menus().addItem("FileMenu", "MClose", "ウインドウを閉じる", "Cmd+W", false);
        Kit::menus().addMenu("EditMenu", "編集");
        Kit::menus().addItem("EditMenu", "MFind", "検索...", "Cmd+F", false);
        Kit::menus().addItem("EditMenu", "MFindFromDiary", "日記欄を検索...", "", false);
        Kit::menus().addMenu("syukeiMenu", "集計等");
        const char *trend[] = {"日次推移", "週次推移", "月次推移", "年次推移"};
        for (int i = 1; i <= 4; ++i)
            Kit::menus().addItem("syukeiMenu", "MZandakaSuiiGraph", trend[i - 1], "", false, i);
        Kit::menus().addMenu("MenuWIndow", "ウインドウ");
        Kit::menus().addItem("MenuWIndow", "mWin", "vavir", "", true, 0);
        WindowModule::ResetWinMenu();
        MainOpeners::resetOpeners();
        GraphsInstall::install();
        Kit::setFrontWindowOverride([this](const QWidget *) { return front_; });
        finds_.clear();
        details_.clear();
        FindModule::DoFindHook = [this](const QString &title, bool, bool, qint64, bool) {
            finds_ << title;
            return qint64(0);
        };
        GraphHooks::openKamokuTuki = [this](qint64 k, qint64 id, qint64 nen, qint64 tuki) {
            details_.push_back({k, id, nen, tuki});
        };
        Kit::Script::begin();
    }

    void TearDown() override
    {
        // A box a test left pending opens here, not in the next test.
        QCoreApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<GraphWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::end();
        Kit::setFrontWindowOverride({});
        FindModule::DoFindHook = nullptr;
        GraphHooks::openKamokuTuki = nullptr;
        GraphHooks::jumpToDay = nullptr;
        WindowModule::ResetWinMenu();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
        Platform::setDarkAppearanceOverride({});
        BookTest::TearDown();
    }

    GraphWindow *newWindow() { return new GraphWindow(); }

    // The messages shown once control is back in the event loop, where the
    // box that says totals failed opens.
    static QStringList messagesAfterTurn()
    {
        QCoreApplication::processEvents();
        return shownMessages();
    }
    static QStringList oneTotalBox() { return {HanyoMessageModule::TotalOutOfRangeMessage()}; }

    // An all-items month graph of n items by hand: names "品0" …, bars 1..n
    // in their item colours, legend through the window's own item count.
    GraphWindow *itemGraph(int n)
    {
        GraphWindow *w = newWindow();
        w->RNOfDe = n - 1;
        w->GraphKanjo = 4;
        w->GraphYear = 2024;
        w->GraphMonth = 5;
        for (int i = 0; i < n; ++i) {
            w->KariSisyutuKoumoku[size_t(i)] = QStringLiteral("品%1").arg(i);
            Kit::Element *b = w->clone("BarRectangle");
            b->Left = 90 + 16 * i;
            b->Top = 200;
            b->Width = 14;
            b->Height = 100;
            b->FillColor = GraphWindow::barColor(i);
            w->strHelpBarRect[size_t(i + 1)] = QStringLiteral("2024<kugiri>5<kugiri>品%1<kugiri>1,000円").arg(i);
        }
        for (int i = 0; i < n; ++i) {
            Kit::Element *box = i == 0 ? w->el("ModelRectangle") : w->clone("ModelRectangle");
            box->Visible = true;
            box->Left = 400;
            box->Top = 40 + 16 * i;
            box->Width = 14;
            box->Height = 11;
            box->FillColor = GraphWindow::barColor(i);
        }
        w->SetMiniHelp(1);
        return w;
    }

    bool front_ = true;
    QStringList finds_;
    std::vector<DetailCall> details_;
};
