/*
 * Gives the search tests a fresh book, a fixed time and short helpers to fill the one and read the
 * other's results. The search request lives in FindModule's globals, so a test sets fields there,
 * calls a search and then looks at the windows it opened. Because those globals outlast a test,
 * they are reset both before and after it. entry() and diary() write to the book itself, while
 * hit() makes a search hit in memory for the row builders, with no database read.
 */
#pragma once
// A book with the default chart (assets 財布 1 and ○○銀行 2, liabilities
// ○○カード 1 and △△ローン 2, income items 給料 1 … 利子 4, expense items
// 食費 1 … その他 15), the clock at 2024-05-15 10:30, the search request
// reset and the search installed. Windows a test opens are closed after it.
#include <QApplication>
#include <QSqlQuery>
#include <memory>

#include "core/DateModule.h"
#include "core/FindMakeWhere.h"
#include "core/FindPlacement.h"
#include "core/FindRows.h"
#include "core/FindRun.h"
#include "core/PostingHooks.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/SearchInstall.h"

namespace FM = FindModule;

class FindEngineTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30, 5))));
        App.TukaTanni = QStringLiteral("円");
        App.Gaika = false;
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        AppearanceModule::MainSize = 12;
        FM::ResetFindProperties();
        FM::FWinWidth = 480;
        FM::FWinHeight = 420;
        // Openers are cleared first and the search installed second; the other way round the
        // clearing would undo the install, and tests that call openGekkan would have nothing to
        // call.
        MainOpeners::resetOpeners();
        SearchInstall::install();
        Kit::Script::begin();
    }

    void TearDown() override
    {
        // Windows go first, while the book, the clock and the request they were filled from still
        // exist; the base class ends its part last.
        closeAll();
        Kit::Script::end();
        FM::ResetFindProperties();
        FM::DoFindHook = nullptr;
        MainOpeners::resetOpeners();
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }

    static void closeAll()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w) || qobject_cast<KamokuTukiWindow *>(w))
                w->close();
        // No event loop runs between tests, so deletions that close() has only queued are carried
        // out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class W> static QList<W *> open()
    {
        // Hidden windows are left out and the order is whatever Qt returns, so take first() only
        // where one window is expected.
        QList<W *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
                out << x;
        return out;
    }

    // Books one transaction (both amounts equal); returns its ID.
    static qint64 entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount,
                        const QString &naiyo = QString())
    {
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, '', '')"),
                 {date, kari, kariID, amount, kasi, kasiID, amount, operationDB::TextParam(naiyo)});
        // The highest ID is that of the row just inserted, as long as IDs grow.
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }

    static void diary(qint64 date, const QString &text)
    {
        execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES (?, ?, '', '')"),
                 {date, text});
    }

    static QStringList row(Kit::ListBox *lb, int r)
    {
        QStringList out;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            out << lb->Cell(r, c);
        return out;
    }
};

// One hit as the search reads it from the book.
inline FindRows::Hit hit(const QString &id, qint64 date, qint64 kk, qint64 kid, qint64 sk, qint64 sid, qint64 a,
                         const QString &naiyo = QStringLiteral("x"))
{
    // Item IDs are stored both as number and as text and must agree, so both come from one
    // argument. Fields not set here keep their defaults.
    FindRows::Hit h;
    h.id = id;
    h.kariKanjo = kk;
    h.kariID = kid;
    h.kariIDText = QString::number(kid);
    h.kasiKanjo = sk;
    h.kasiID = sid;
    h.kasiIDText = QString::number(sid);
    h.hiduke = QString::number(date);
    h.amount = a;
    h.naiyo = naiyo;
    return h;
}
