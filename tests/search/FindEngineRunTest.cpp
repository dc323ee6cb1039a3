// The search run into a count, a result window or a per-item window; the
// monthly view, the diary search and the balance history.
#include <QLabel>
#include <gtest/gtest.h>
#include <limits>

#include "FindEngineFixture.h"
#include "core/FindHistory.h"
#include "platform/Keyboard.h"

namespace {

// The search summary ends each of its lines with this character.
const QString CR = QString(QChar(13));

using FindEngineRunTest = FindEngineTest;

TEST_F(FindEngineRunTest, EmptyRequestRunsNothingAndCountOnlyKeepsTheSummary)
{
    entry(20240501, 4, 1, 1, 1, 100, QStringLiteral("昼食"));
    FM::JokenKarioki = QStringLiteral("前の値");
    // With no criterion set the search returns 0 before it writes the summary, so the earlier text
    // survives. The per-item route stops in the same way.
    EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), 0);
    FM::BoolKamoTuki = true;
    EXPECT_EQ(FM::DoFind(QStringLiteral("費目別明細：x"), true, true, 0, true), 0);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());
    EXPECT_EQ(FM::JokenKarioki, QStringLiteral("前の値"));

    // Clears the per-item flag too, which would otherwise send the next search down that route.
    FM::ResetFindProperties();
    FM::BoolFindContent = true;
    FM::strFindContent = QStringLiteral("昼食");
    // An empty title means count only: the hits are counted and the summary is written, but no
    // window opens.
    EXPECT_EQ(FM::DoFind(QString(), true, true, 0, true), 1);
    EXPECT_EQ(FM::JokenKarioki, QStringLiteral("内容（完全）：昼食") + CR);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
}

TEST_F(FindEngineRunTest, ResultWindowGetsListsHeaderAndTitle)
{
    // Seven expenses of 100 to 106 add up to 721. The quotes in the text must come through the
    // book and the list unchanged.
    for (int i = 0; i < 7; ++i)
        entry(20240501 + i, 4, 1, 1, 1, 100 + i, QStringLiteral("昼食 'a'"));
    for (int i = 0; i < 5; ++i)
        entry(20240510 + i, 1, 2, 1, 1, 1000, QStringLiteral("預け"));
    // At 9 this entry lies below the lower limit of 100 set next and must drop out, leaving 7 + 5
    // = 12 hits.
    entry(20240520, 4, 2, 1, 1, 9, QStringLiteral("別"));
    FM::BoolFindGakuKagen = true;
    FM::intFindKagenGaku = 100;
    FM::BoolFindKikanKaisi = true;
    FM::strFindKikanKaisi = QStringLiteral("20240501");
    FM::BoolFindKikanSyuryo = true;
    FM::strFindKikanSyuryo = QStringLiteral("20240531");
    FM::BoolFindKasiKariRyouhou = true;
    // Account 1 of kind 1 is the purse. It pays all the entries here, the transfers included, so
    // this criterion excludes none of them.
    FM::intFindKasiKariBSKanjo = 1;
    FM::intFindKasiKariBSKamoku = 1;
    EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), 12);

    const QList<FindResultWindow *> ws = open<FindResultWindow>();
    ASSERT_EQ(ws.size(), 1);
    FindResultWindow *w = ws.first();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("家計検索結果：12件（10:30:05）"));
    // Seven expenses and the total row; the transfer list has no total row.
    EXPECT_EQ(w->FRSyusiLB->ListCount(), 8);
    EXPECT_EQ(w->FRidouLB->ListCount(), 5);
    EXPECT_EQ(w->FRSyusiLB->Cell(7, 0), "-1");
    EXPECT_EQ(w->FRSyusiLB->Cell(7, 16), "721");
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 13), "昼食 'a'");
    EXPECT_EQ(w->FRSyusiLB->CellAlignment(0, 16), Kit::ListBox::Align::Right);
    EXPECT_EQ(w->FRidouLB->CellBorderRight(0, 16), Kit::ListBox::Border::ThinDotted);
    EXPECT_TRUE(w->BoolTikanBtnHyoji);
    // Three summary lines stand two to a row.
    ASSERT_EQ(w->MidasiLB->ListCount(), 2);
    EXPECT_EQ(w->MidasiLB->Cell(0, 0), QStringLiteral("　口座：財布"));
    EXPECT_EQ(w->MidasiLB->Cell(0, 1), QStringLiteral("　金額：100円 以上 "));
    EXPECT_EQ(w->MidasiLB->Cell(1, 0), QStringLiteral("　期間：2024年5月1日から2024年5月31日まで"));
    EXPECT_EQ(w->MidasiLB->Cell(1, 1), QString());

    // The window keeps the search as run; the export runs exactly it.
    EXPECT_EQ(w->VededSQL.params, FM::WhereParams);
    EXPECT_FALSE(w->VededSQL.statement.contains(QStringLiteral("  ")));
    QList<FindRows::Hit> again;
    // Running the kept search again must find the same 12 hits; this would fail if statement and
    // parameters did not belong together.
    ASSERT_TRUE(FindRows::ReadHits(w->VededSQL, again));
    EXPECT_EQ(again.size(), 12);
}

TEST_F(FindEngineRunTest, TitleFormsAndTheWindowOfTheSameTitle)
{
    entry(20240501, 4, 1, 1, 1, 100);
    struct Case {
        bool count, time;
        QString title;
    };
    // Count and time are added to the title independently. The four cases give four different
    // titles, so no window replaces another and all four stay open.
    for (const Case &c : {Case{false, false, "T"}, Case{true, false, "T：1件"}, Case{false, true, "T：10:30:05"},
                          Case{true, true, "T：1件（10:30:05）"}}) {
        FM::ResetFindProperties();
        FM::BoolFIndGakuAllSame = true;
        FM::intFindGaku = 100;
        FM::DoFind(QStringLiteral("T"), c.count, c.time, 0, false);
        EXPECT_EQ(Kit::windows().front()->windowTitle(), c.title);
    }
    EXPECT_EQ(open<FindResultWindow>().size(), 4);
    // Same title again: the earlier window goes.
    FM::DoFind(QStringLiteral("T"), true, false, 0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open<FindResultWindow>().size(), 4);

    // No hits: both lists hidden, count 0 in the title.
    FM::intFindGaku = 5;
    // A search with a title opens its window even when it finds nothing, so the user still sees
    // the criteria.
    EXPECT_EQ(FM::DoFind(QStringLiteral("空"), true, false, 1, false), 0);
    FindResultWindow *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("空：0件"));
    // isVisibleTo asks whether the list itself was hidden, whether or not the window is on screen.
    EXPECT_FALSE(w->FRSyusiLB->isVisibleTo(w));
    EXPECT_FALSE(w->FRidouLB->isVisibleTo(w));
    EXPECT_EQ(w->MidasiLB->Cell(0, 0), QStringLiteral("　金額：5円"));
}

TEST_F(FindEngineRunTest, PlacementModes)
{
    entry(20240501, 4, 1, 1, 1, 100);
    // Each call uses a title of its own, since an equal title would close the window that the next
    // placement is measured from.
    auto run = [](qint64 mode, const QString &t) {
        FM::ResetFindProperties();
        FM::BoolFIndGakuAllSame = true;
        FM::intFindGaku = 100;
        FM::DoFind(t, false, false, mode, false);
        return Kit::windows().front();
    };
    QWidget *a = run(1, QStringLiteral("A"));
    // With no result window open, mode 1 takes the fixed corner.
    EXPECT_EQ(a->frameGeometry().topLeft(), QPoint(5, 40));
    // Moves A off the corner, so the next checks show that placement follows where the window is
    // now.
    a->move(100, 200);
    QWidget *b = run(2, QStringLiteral("B"));
    // Mode 2 sets the new window against the right edge of the one in front, at the same height.
    EXPECT_EQ(b->frameGeometry().left(), a->frameGeometry().left() + a->frameGeometry().width());
    EXPECT_EQ(b->frameGeometry().top(), a->frameGeometry().top());
    QWidget *c = run(1, QStringLiteral("C"));
    // With a window open, mode 1 goes back to the left edge at 5 and sits 10 below the top of the
    // front window, here B.
    EXPECT_EQ(c->frameGeometry().topLeft(), QPoint(5, b->frameGeometry().top() + 10));
}

TEST_F(FindEngineRunTest, RemarksOptionReportsTheDaysSinceTheLastHit)
{
    entry(20240505, 4, 1, 1, 1, 100);
    entry(20240510, 4, 1, 1, 1, 100);
    FM::BoolFIndGakuAllSame = true;
    FM::intFindGaku = 100;
    FM::BoolBikouNissu = true;
    // Messages collect across calls, so they are cleared to make the count below that of this
    // search alone.
    Platform::recordedMessages().clear();
    FM::DoFind(QStringLiteral("R"), true, true, 0, true);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, "5");
    auto *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    // The first row has nothing before it; the second is 10 - 5 = 5 days after it.
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 18), "-");
    EXPECT_EQ(w->FRSyusiLB->Cell(1, 18), "5");
}

TEST_F(FindEngineRunTest, MonthlyViewTitlesKindAndCurrentMonthButton)
{
    entry(20240502, 4, 1, 1, 1, 100);
    entry(20240503, 1, 2, 1, 1, 1000);
    entry(20240403, 1, 2, 1, 1, 1000);
    // The month shown comes from this page date. The clock also stands in May 2024, so the view
    // opens on the current month.
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openGekkan();
    auto *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間明細：2024年5月"));
    EXPECT_TRUE(w->BoolGekkanWindow);
    EXPECT_EQ(w->GekkanSyurui, 0);
    // On the current month the middle button has nowhere to go back to: it shows "-" and is
    // disabled.
    EXPECT_EQ(w->CenterBtn->text(), "-");
    EXPECT_FALSE(w->CenterBtn->isEnabled());
    EXPECT_EQ(w->LblTuki->text(), "5");
    EXPECT_TRUE(w->LblNen->text().startsWith(QStringLiteral("月　2024年（")));
    // The May expense with its total row, and the May transfer; the April transfer stays out.
    EXPECT_EQ(w->FRSyusiLB->ListCount(), 2);
    EXPECT_EQ(w->FRidouLB->ListCount(), 1);

    w->GekkanTuki = 4;
    // Fills the given window again instead of opening another: the caller sets the month on the
    // window and passes the kind. Kind 2 lists transfers only, and with no income or expense row
    // there is no total row either.
    FM::DoGekkanHyoji(w, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間明細（口座入出金）：2024年4月"));
    EXPECT_EQ(w->GekkanSyurui, 2);
    EXPECT_EQ(w->CenterBtn->text(), QStringLiteral("●"));
    EXPECT_EQ(w->FRidouLB->ListCount(), 1);
    EXPECT_EQ(w->FRSyusiLB->ListCount(), 0);
    FM::DoGekkanHyoji(w, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間明細（収入・支出）：2024年4月"));
    EXPECT_EQ(w->GekkanSyurui, 1);
    // A kind of 3 gives the plain title, as 0 does.
    FM::DoGekkanHyoji(w, 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間明細：2024年4月"));
    // One window has served all four fillings.
    EXPECT_EQ(open<FindResultWindow>().size(), 1);
}

TEST_F(FindEngineRunTest, MonthCommandListsByTheModifierKeysHeld)
{
    entry(20240502, 4, 1, 1, 1, 100);
    entry(20240503, 1, 2, 1, 1, 1000);
    entry(20240504, 3, 1, 1, 1, 50);
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    struct Case {
        Qt::KeyboardModifiers keys;
        qint64 kind;
        QString title;
        int syusi, idou; // rows of the two lists (the total row included)
    };
    // The counts follow from one expense, one income and one transfer: the income and expense list
    // has 2 rows and the total, or nothing at all when only transfers are asked for.
    const QList<Case> cases{
        {Qt::NoModifier, 0, QStringLiteral("月間明細：2024年5月"), 3, 1},
        {Qt::ShiftModifier, 1, QStringLiteral("月間明細（収入・支出）：2024年5月"), 3, 0},
        {Qt::ControlModifier, 2, QStringLiteral("月間明細（口座入出金）：2024年5月"), 0, 1},
        // The shortcut holds both keys and lists everything; Option is no filter.
        {Qt::ShiftModifier | Qt::ControlModifier, 0, QStringLiteral("月間明細：2024年5月"), 3, 1},
        {Qt::AltModifier, 0, QStringLiteral("月間明細：2024年5月"), 3, 1},
    };
    for (const Case &c : cases) {
        {
            // The inner block ends this object before the month is stepped. The kind checked after
            // that step must then come from the window, not from the keys.
            Platform::HeldKeys held(c.keys);
            MainOpeners::openers().openGekkan();
        }
        auto *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GekkanSyurui, c.kind) << c.keys.toInt();
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->FRSyusiLB->ListCount(), c.syusi) << c.keys.toInt();
        EXPECT_EQ(w->FRidouLB->ListCount(), c.idou) << c.keys.toInt();
        // The month steps keep the kind.
        w->Zengetu();
        EXPECT_EQ(w->GekkanSyurui, c.kind);
        // Closes this case's window so that the next one starts with none open.
        closeAll();
    }
}

TEST_F(FindEngineRunTest, RefundsSortBySignedAmountWithTheTotalRowLast)
{
    // Expenses of 1,000 and 200, expense refunds of 3,000 and 5,000 (the
    // expense item on the credit side), an income of 2,000 and an income
    // refund of 700 (the income item on the debit side).
    entry(20240501, 4, 1, 1, 1, 1000);
    entry(20240502, 1, 1, 4, 1, 3000);
    entry(20240503, 1, 1, 3, 1, 2000);
    entry(20240504, 1, 1, 4, 2, 5000);
    entry(20240505, 4, 2, 1, 1, 200);
    entry(20240506, 3, 1, 1, 1, 700);
    FM::BoolFindKikanKaisi = true;
    // A start without an end leaves the period open, so all six entries are found.
    FM::strFindKikanKaisi = QStringLiteral("20240501");
    ASSERT_EQ(FM::DoFind(QStringLiteral("返金"), true, false, 0, false), 6);
    FindResultWindow *w = open<FindResultWindow>().value(0);
    ASSERT_TRUE(w);
    Kit::ListBox &lb = *w->FRSyusiLB;
    // Six hits and the total row; none of them is a transfer.
    ASSERT_EQ(lb.ListCount(), 7);
    // The key cells stay as written: a refund's amount less 800000000.
    EXPECT_EQ(lb.Cell(1, 8), QString::number(3000 - 800000000));
    // Reads one column from top to bottom, with a fixed word for the total row, so that one
    // comparison checks both the order and the place of that row.
    auto shown = [&](int column) {
        QStringList out;
        for (int r = 0; r < lb.ListCount(); ++r)
            out << (lb.Cell(r, 0) == QLatin1String("-1") ? QStringLiteral("total") : lb.Cell(r, column));
        return out;
    };
    // Rows without an amount in the column stand where a zero would.
    struct Case {
        int heading;
        QStringList order;
    };
    // The cases build on each other and must keep this order: a first click on a heading sorts
    // descending, a second click on it ascending, and a click on another heading starts with
    // descending again.
    const QList<Case> clicks{
        {16, {"1,000", "200", "", "", "-3,000", "-5,000", "total"}}, // "支出" descending
        {16, {"-5,000", "-3,000", "", "", "200", "1,000", "total"}}, // then ascending
        {15, {"2,000", "", "", "", "", "-700", "total"}},            // "収入" descending
        {15, {"-700", "", "", "", "", "2,000", "total"}},            // then ascending
    };
    for (const Case &c : clicks) {
        EXPECT_TRUE(w->FRSyusiLB_SortColumn(c.heading));
        EXPECT_EQ(shown(c.heading), c.order) << "heading " << c.heading;
    }
    // The total row nets the refunds: income 2,000 - 700 = 1,300, expense 1,000 + 200 - 3,000 -
    // 5,000 = -6,800.
    EXPECT_EQ(lb.Cell(6, 15), QStringLiteral("1,300"));
    EXPECT_EQ(lb.Cell(6, 16), QStringLiteral("-6,800"));
}

TEST_F(FindEngineRunTest, DiarySearchRowsTitlesAndCombinedMode)
{
    diary(20240301, QStringLiteral("散歩\r\nした"));
    diary(20240305, QStringLiteral("Walk 100%"));
    // A day without text has a row in the diary but must not be listed, so the list below has 3 of
    // the 4.
    diary(20240310, QString());
    diary(20240412, QStringLiteral("買い物 walk"));
    entry(20240305, 4, 1, 1, 1, 500);
    entry(20240412, 4, 2, 1, 1, 500);

    // An empty word lists the whole diary: a title without the time, and no summary.
    FM::DoFindFromDiary(QString(), false);
    auto *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("日記一覧：3件"));
    ASSERT_EQ(w->NikkiListBox->ListCount(), 3);
    // Each of the two line-end characters turns into its own mark, so one Windows line break shows
    // two.
    EXPECT_EQ(row(w->NikkiListBox, 0), (QStringList{"20240301", "2024", "3", "1", "金", QStringLiteral("散歩⏎⏎した")}));
    EXPECT_TRUE(w->MidasiLB->isHidden());

    // Letter case is ignored: the word finds both "Walk" and "walk".
    FM::DoFindFromDiary(QStringLiteral("WALK"), false);
    w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("日記検索結果：2件（10:30:05）"));
    EXPECT_EQ(w->MidasiLB->Cell(0, 0), QStringLiteral("　検索語：WALK"));
    // The quote must reach the database as part of the word and not end a string there. No diary
    // text contains one, so the list is empty.
    FM::DoFindFromDiary(QStringLiteral("'%"), false);
    EXPECT_EQ(qobject_cast<FindResultWindow *>(Kit::windows().front())->NikkiListBox->ListCount(), 0);

    // Combined: the days on which the expense criterion finds entries, within the period.
    FM::ResetFindProperties();
    FM::BoolFindGakuKagen = true;
    FM::intFindKagenGaku = 500;
    FM::BoolFindKikanSyuryo = true;
    FM::strFindKikanSyuryo = QStringLiteral("20240331");
    // Entries of at least 500 exist on 5 March and 12 April; the end of March rules out the
    // second, which leaves the one diary page of 5 March.
    FM::DoFindFromDiary(QStringLiteral("%"), true);
    w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_EQ(w->NikkiListBox->ListCount(), 1);
    EXPECT_EQ(w->NikkiListBox->Cell(0, 0), "20240305");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("日記検索結果（家計条件あり）：1件（10:30:05）"));
    QStringList head;
    for (int r = 0; r < w->MidasiLB->ListCount(); ++r)
        head << w->MidasiLB->Cell(r, 0) + "|" + w->MidasiLB->Cell(r, 1);
    // Each section starts with a heading in a row of its own, and the two-to-a-row layout starts
    // afresh after it: amount and period share the last row.
    EXPECT_EQ(head, (QStringList{QStringLiteral("ーー日記欄ーー|"), QStringLiteral("　検索語：%|"),
                                 QStringLiteral("ーー家計欄ーー|"),
                                 QStringLiteral("　金額：500円 以上 |　期間：2024年3月31日まで")}));
    EXPECT_TRUE(FM::BoolFindKikanHiduke);
}

TEST_F(FindEngineRunTest, BalanceHistoryCutsAtTheLimitOnAWholeDay)
{
    // 1600 deposits into the bank, one a day from 2020-01-01, except that the
    // 1499th to 1501st newest share one date.
    QSqlQuery q(operationDB::VededDB);
    // One transaction around all inserts spares a commit for each of the 1600 rows.
    operationDB::VededDB.transaction();
    q.prepare(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES "
                             "(?, 1, 2, 10, 3, 1, 10, '', 1, '', '')"));
    QList<QString> dates;
    QDate d(2020, 1, 1);
    for (int i = 0; i < 1600; ++i) {
        // Entries 100, 101 and 102 (0-based from the oldest) share a date.
        if (i != 101 && i != 102)
            d = d.addDays(1);
        dates << d.toString(QStringLiteral("yyyyMMdd"));
        q.addBindValue(dates.last().toLongLong());
        ASSERT_TRUE(q.exec());
    }
    operationDB::VededDB.commit();
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 7 WHERE SisanID = 2"));

    // With a limit of 1500, the 1501st newest entry marks the cut: 1600 - 1501 = index 99. Its
    // whole day is left out and the list starts on the day after.
    FM::DoFindZandakaRireki(1, 2, QStringLiteral("99991231"), 1500);
    // The 1501st newest is entry 99 (0-based from the oldest).
    const QString cut = dates[99];
    EXPECT_TRUE(FM::BoolFindKikanKaisi);
    QDate next = QDate::fromString(cut, QStringLiteral("yyyyMMdd")).addDays(1);
    EXPECT_EQ(FM::strFindKikanKaisi, next.toString(QStringLiteral("yyyyMMdd")));
    QList<KamokuTukiWindow *> ws = open<KamokuTukiWindow>();
    ASSERT_EQ(ws.size(), 1);
    // What lies before the start goes into the opening balance: the account's own 7 and the 100
    // entries 0 to 99 at 10 each, 1007 in all.
    EXPECT_EQ(ws.first()->KTKaisigaku, 7 + 100 * 10);
    // Builds the conditions again from the request the history left behind and counts the hits:
    // entries 100 to 1599 are exactly 1500.
    FM::MakeWhere(true);
    EXPECT_EQ(FindRows::CountHits(FM::SearchQuery()), 1500);
    closeAll();

    // Cut inside the shared date: 1600 - 1499 = entry 101 shares its date
    // with 100 and 102, so all three stay out.
    FM::DoFindZandakaRireki(1, 2, QStringLiteral("99991231"), 1498);
    EXPECT_EQ(
        FM::strFindKikanKaisi,
        QDate::fromString(dates[101], QStringLiteral("yyyyMMdd")).addDays(1).toString(QStringLiteral("yyyyMMdd")));
    FM::MakeWhere(true);
    // Entries 103 to 1599 remain, 1497 of them: one fewer than the limit, because a day is never
    // split. The three entries left out move into the opening balance, 7 + 103 × 10 = 1037.
    EXPECT_EQ(FindRows::CountHits(FM::SearchQuery()), 1497);
    EXPECT_EQ(open<KamokuTukiWindow>().first()->KTKaisigaku, 7 + 103 * 10);
    closeAll();

    // Within the limit: no start, the opening balance alone.
    FM::DoFindZandakaRireki(1, 2, QStringLiteral("99991231"), 1600);
    EXPECT_FALSE(FM::BoolFindKikanKaisi);
    EXPECT_EQ(open<KamokuTukiWindow>().first()->KTKaisigaku, 7);
}

TEST_F(FindEngineRunTest, BalanceHistoryOpeningOfALiabilityAndOfAllAccounts)
{
    // A debt is stored as a negative opening balance, while the history of a liability shows what
    // is owed as a positive number.
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -50000 WHERE HusaiID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 1000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 300, Sakujo = 1 WHERE SisanID = 2"));
    entry(20240401, 4, 1, 2, 1, 10000); // card purchase
    entry(20240402, 1, 2, 1, 1, 500);   // transfer between own accounts
    entry(20240403, 4, 1, 2, 1, 1);
    // The card has two entries and the limit is 1, so the cut is the purchase of 1 April. What is
    // owed before the list starts is 50,000 + 10,000 = 60,000.
    FM::DoFindZandakaRireki(2, 1, QStringLiteral("20241231"), 1);
    EXPECT_EQ(open<KamokuTukiWindow>().first()->KTKaisigaku, 60000);
    closeAll();

    // All accounts: the cut is the second newest (2024-04-02); the movement
    // up to it is the purchase alone and the opening balances count the
    // hidden account too.
    FM::DoFindZandakaRireki(0, 0, QStringLiteral("20241231"), 1);
    EXPECT_EQ(FM::intFindKasiKariBSKanjo, 0);
    // Over all accounts the debt counts against the assets, so the opening is -58,700. The
    // transfer on the cut day moves money between own accounts and adds nothing.
    EXPECT_EQ(open<KamokuTukiWindow>().first()->KTKaisigaku, 1000 + 300 - 50000 - 10000);
}

} // namespace

namespace {

TEST_F(FindEngineRunTest, RecurringBatchAndDifferenceSearchRunThroughTheEngine)
{
    // The second memo carries the time stamp of the batch run. The search below is given the same
    // stamp and must find this entry by it.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES "
                            "(20240501, 4, 2, 85000, 1, 2, 85000, '家賃', 1, '', '毎月の記帳（20240515103005）')"));
    entry(20240502, 4, 1, 1, 2, 1200);
    entry(20240503, 4, 1, 1, 1, 1250);
    // The flag is set before the call to show that listing the batch leaves it as it was.
    App.BLogOut = true;
    // Stops the test here if the install left the hook empty, before it is called.
    ASSERT_TRUE(PostingHooks::ShowRegularBatch);
    PostingHooks::ShowRegularBatch(QStringLiteral("20240515103005"), QStringLiteral("（2024年5月15日 実行分）"));
    EXPECT_TRUE(App.BLogOut);
    App.BLogOut = false;
    auto *w = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("毎月の記帳処理結果：1件"));
    EXPECT_EQ(w->MidasiLB->Cell(0, 0), QStringLiteral("　（2024年5月15日 実行分）"));
    // This list does not offer the replace button that an ordinary result window has.
    EXPECT_FALSE(w->BoolTikanBtnHyoji);

    const auto &diff = MainOpeners::openers().openDifferenceSearch;
    ASSERT_TRUE(diff);
    // The exact amount of 1,200 fits one entry.
    EXPECT_EQ(diff(QStringLiteral("残高が合わない原因かも知れない"), 1200, 1, 2, 0, 0), 1);
    // With -1 in place of the exact amount the range decides: 1,200 and 1,250 both lie between
    // 1,080 and 1,320. The second is counted although the purse and not the bank paid it.
    EXPECT_EQ(diff(QStringLiteral("残高が合わない原因かも知れない（条件広め）"), -1, 1, 2, 1080, 1320), 2);
    EXPECT_EQ(Kit::windows().front()->windowTitle(), QStringLiteral("残高が合わない原因かも知れない（条件広め）：2件"));
}

} // namespace

namespace {

TEST_F(FindEngineRunTest, PerItemRunLaysTheListOutForItsWindow)
{
    entry(20240502, 4, 1, 1, 1, 1200, QStringLiteral("昼食"));
    entry(20240503, 1, 1, 4, 1, 200, QStringLiteral("返品"));
    // The window has no parent and is not shown yet; the search fills and shows it, and closeAll()
    // closes it at the end of the test.
    auto *k = new KamokuTukiWindow();
    k->KTKanjo = 4;
    k->KTKamoku = 1;
    k->KTNen = 2024;
    k->KTTuki = 5;
    // A second window already bears the title the search is about to give to k, and has to make
    // way for it.
    auto *other = new KamokuTukiWindow();
    other->setWindowTitle(QStringLiteral("費目別明細：食費"));
    other->show();
    FM::BoolKamoTuki = true;
    // The flag chooses the per-item route and the pointer names the window to fill; both must be
    // set before the search runs.
    FM::WinKamoTuki = k;
    FM::BoolFindKasiKariRyouhou = true;
    FM::intFindKasiKariPLKanjo = 4;
    FM::intFindKasiKariPLKamoku = 1;
    // The per-item route returns 0 although two entries are found, so a caller cannot use the
    // result as a count here.
    EXPECT_EQ(FM::DoFind(QStringLiteral("費目別明細：食費"), true, true, 1, true), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(k->windowTitle(), QStringLiteral("費目別明細：食費"));
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(open<KamokuTukiWindow>().size(), 1); // the other window of that title went
    Kit::ListBox *lb = k->LBMeisai;
    EXPECT_EQ(lb->ColumnCount(), 18);
    EXPECT_EQ(lb->Heading(15), QStringLiteral("金額"));
    EXPECT_EQ(lb->Heading(17), QStringLiteral("残高"));
    ASSERT_EQ(lb->ListCount(), 2);
    // The refund counts as -200 and brings the running total from 1,200 to 1,000.
    EXPECT_EQ(lb->Cell(1, 15), "-200");
    EXPECT_EQ(lb->Cell(1, 16), "1,000");
    EXPECT_EQ(lb->CellAlignment(0, 17), Kit::ListBox::Align::Right);
    EXPECT_EQ(lb->CellBorderRight(0, 16), Kit::ListBox::Border::ThinDotted);
    // The dotted line separates columns; the last column keeps the default border.
    EXPECT_EQ(lb->CellBorderRight(0, 17), Kit::ListBox::Border::Default);

    // The same window refilled as a balance history: 17 columns and the
    // history's headings.
    FM::BoolKouzaZandakaSuii = true;
    FM::intKouzaZandakaKanjo = 1;
    FM::intKouzaZandakaKamoku = 1;
    // -1 switches the item criterion off. The request is not reset between the runs, so the food
    // item would otherwise still narrow the history of the purse.
    FM::intFindKasiKariPLKanjo = -1;
    FM::intFindKasiKariBSKanjo = 1;
    FM::intFindKasiKariBSKamoku = 1;
    k->KTKanjo = 1;
    // The rows of the first run are removed before the list is laid out anew with one column
    // fewer.
    lb->DeleteAllRows();
    FM::DoFind(QStringLiteral("残高履歴：財布"), true, true, 0, true);
    EXPECT_EQ(lb->ColumnCount(), 17);
    EXPECT_EQ(lb->Heading(15), QStringLiteral("増減額"));
    EXPECT_EQ(lb->Heading(16), QStringLiteral("残高"));
    // Seen from the purse the signs are the reverse of the expense view: the purchase takes 1,200
    // out and the refund brings 200 back.
    EXPECT_EQ(lb->Cell(0, 15), "-1,200");
    EXPECT_EQ(lb->Cell(1, 15), "+200");
}

TEST_F(FindEngineRunTest, BalanceHistoryWithAnUnreadableOpeningOpensNothing)
{
    // Two purchases whose total leaves the 64-bit range: the database
    // refuses the sum before the cut, while the cut itself is found.
    entry(20240401, 4, 1, 2, 1, std::numeric_limits<qint64>::max() / 2 + 1);
    entry(20240402, 4, 1, 2, 1, std::numeric_limits<qint64>::max() / 2 + 1);
    // With a limit of 1 this newest entry makes the second purchase the cut, so both large amounts
    // fall into the sum before the list.
    entry(20240403, 4, 1, 2, 1, 1);
    Platform::recordedMessages().clear();
    // Starts as true, so the false below can only come from the call. The returned 0 alone would
    // look like a real opening balance of 0.
    bool ok = true;
    EXPECT_EQ(FM::PrepareZandakaRireki(2, 1, QStringLiteral("20241231"), 1, &ok), 0);
    EXPECT_FALSE(ok);
    // Said in words, once for the turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});

    Platform::recordedMessages().clear();
    FM::DoFindZandakaRireki(2, 1, QStringLiteral("20241231"), 1);
    // No window at all is opened, since a history on a wrong opening balance would show wrong
    // balances in its rows.
    EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages().size(), 1);
    FM::DoFindZandakaRireki(0, 0, QStringLiteral("20241231"), 1);
    EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());
    QCoreApplication::processEvents();
    // The messages were not cleared in between: this is the one from before and one more for the
    // run over all accounts, which fails on the same sum.
    EXPECT_EQ(shownMessages().size(), 2);
}

} // namespace
