// The search window: enabling rules, the form as a search request, the
// popups, the remembered form and the flow from typing to the result window.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FindEngineFixture.h"
#include "core/TypedKingaku.h"
#include "platform/Keyboard.h"
#include "platform/Screens.h"
#include "ui/search/FindInputWindow.h"

namespace {

// Drives the search-condition window through its real widgets and checks four things: when the
// search button is enabled, what request the form produces, what is remembered between openings,
// and which result window a search opens. The remembered form lives in FindModule globals and in
// App, outside the window, so it would leak from one test into the next. The fixture therefore
// resets it on both sides of a test. Tests that switch App.Gaika put it back themselves, because
// resetMemory does not touch it.
class FindInputWindowTest : public FindEngineTest {
protected:
    void SetUp() override
    {
        FindEngineTest::SetUp();
        resetMemory();
    }
    void TearDown() override
    {
        // Closing comes before resetMemory because a closing window writes its form and position
        // into the remembered globals. In the other order the next test would open with this
        // test's criteria.
        if (FindInputWindow *w = FindInputWindow::current())
            w->close();
        // close() may leave the deletion queued. Running it here destroys the window while the
        // base fixture's set-up still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetMemory();
        FindEngineTest::TearDown();
    }
    static void resetMemory()
    {
        using namespace FindModule;
        // Zero in the two remembered row numbers reads as the first row, not as "nothing chosen".
        // These flags are what leave the criteria unticked on the next opening.
        BoolFWinContent = BoolFWinAllSame = BoolFWinHimoku = BoolFWinGaku = BoolFWinKouza = BoolFWinKikan = false;
        BoolFWinKumiawase = BoolFWinRBNikki = false;
        strFwinContent.clear();
        strFWinNikkiWord.clear();
        strFWinKikanKaisi.clear();
        strFWinKikanSyuryo.clear();
        intFWinHimoku = intFWinKouza = intFwinGakuKagen = intFwinGakuJogen = 0;
        // The window takes its position from these two on opening and writes them back on closing,
        // so a fixed start keeps placement checks independent of test order.
        App.FWinLeft = 40;
        App.FWinTop = 60;
    }
    static void tick(QCheckBox *b, bool on = true)
    {
        // Clicks only when the state differs, so asking twice for the same state does not toggle
        // it back. click() is used rather than setChecked() because it also emits clicked, as a
        // user's click would.
        if (b->isChecked() != on)
            b->click();
    }
};

TEST_F(FindInputWindowTest, ModesLookAsTheOpeningCommandsLeaveThem)
{
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("家計検索：条件入力"));
    EXPECT_EQ(w->content()->size(), QSize(325, 355));
    EXPECT_EQ(w->FindBtn->pos(), QPoint(220, 319));
    // isVisibleTo(w) asks whether the widget would show if w were shown, so these checks hold
    // whether or not the window itself is on screen.
    EXPECT_FALSE(w->GBNikki->isVisibleTo(w));
    EXPECT_FALSE(w->CBKumiawasu->isVisibleTo(w));
    EXPECT_TRUE(w->RBVeded->isChecked());
    EXPECT_FALSE(w->CBBikouNissu->isVisibleTo(w));
    EXPECT_EQ(w->TanniST1->text(), QStringLiteral("円"));

    FindInputWindow *d = FindInputWindow::OpenNikkiKensaku();
    // Runs pending deletions before asking for the current window: destroying an earlier window
    // must not clear or replace the pointer to the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindInputWindow::current(), d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("日記検索：条件入力"));
    EXPECT_EQ(d->content()->size(), QSize(325, 480));
    EXPECT_EQ(d->GBVeded->pos(), QPoint(20, 130));
    EXPECT_EQ(d->GBVeded->title(), QStringLiteral(" "));
    EXPECT_EQ(d->CBKumiawasu->pos(), QPoint(21, 129));
    // pos() would be relative to the field's direct parent. mapTo gives the height within the
    // content area, which is what the layout fixes.
    EXPECT_EQ(d->TFNikkiKensaku->mapTo(d->content(), QPoint(0, 0)).y(), 57);
    EXPECT_EQ(d->FindBtn->pos(), QPoint(220, 440));
    // Diary mode without the combination: always searchable, household off.
    EXPECT_TRUE(d->FindBtn->isEnabled());
    EXPECT_FALSE(d->GBVeded->isEnabled());
    // Combining makes the household criteria part of the search, so with none of them filled in
    // the button goes off. Unticking brings back the diary-only rule, where no criterion is
    // needed.
    d->CBKumiawasu->click();
    EXPECT_TRUE(d->GBVeded->isEnabled());
    EXPECT_FALSE(d->FindBtn->isEnabled());
    d->CBKumiawasu->click();
    EXPECT_TRUE(d->FindBtn->isEnabled());
}

TEST_F(FindInputWindowTest, EnablingRulesFollowCompleteCriteria)
{
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    EXPECT_FALSE(w->FindBtn->isEnabled());
    // A ticked box alone is not a criterion; its field must hold something too. Unticking it again
    // further down also locks the field.
    tick(w->ContentCB);
    EXPECT_FALSE(w->FindBtn->isEnabled()); // empty description
    w->ContentEditField->setText(QStringLiteral("a"));
    EXPECT_TRUE(w->FindBtn->isEnabled());
    tick(w->ContentCB, false);
    EXPECT_FALSE(w->ContentEditField->isEnabled());

    // Period: typing a date reruns the rules.
    tick(w->FromToCheckBox);
    EXPECT_FALSE(w->FindBtn->isEnabled());
    w->hajimeNen->setText(QStringLiteral("2023"));
    EXPECT_TRUE(w->FindBtn->isEnabled());
    // The amount box is ticked with empty fields, yet the button stays on: one complete criterion
    // is enough, and an incomplete one beside it does not block the search.
    tick(w->GakuCheckBox);
    EXPECT_TRUE(w->FindBtn->isEnabled());
    // A year of 0 counts as no date. The period is now incomplete as well as the amount, so
    // nothing is left to search by.
    w->hajimeNen->setText(QStringLiteral("0"));
    EXPECT_FALSE(w->FindBtn->isEnabled());
    // Any text in an amount field satisfies the enabling rule, even "x". Whether it can be read as
    // an amount is not decided at this stage.
    w->Gaku2EditField->setText(QStringLiteral("x"));
    EXPECT_TRUE(w->FindBtn->isEnabled());
    // Unticking disables the field but keeps its text, so ticking the box again does not lose what
    // was typed.
    tick(w->GakuCheckBox, false);
    EXPECT_FALSE(w->Gaku2EditField->isEnabled());
    EXPECT_EQ(w->Gaku2EditField->text(), "x");
    // Hundredths count only in the sub-unit mode.
    w->Gaku2EditField->clear();
    w->Hojo1EditField->setText("5");
    tick(w->GakuCheckBox);
    EXPECT_FALSE(w->FindBtn->isEnabled());
    App.Gaika = true;
    // Changing App.Gaika sends no signal to the window, so the rules have to be rerun by hand
    // before the hundredths field counts.
    w->CBCheck();
    EXPECT_TRUE(w->FindBtn->isEnabled());
    App.Gaika = false;

    {
        // Shift held during the click is what reveals the extra check box. The block ends the
        // simulated key before CBCheck runs below, which must leave the box visible without it.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w->ItemCB->click();
    }
    EXPECT_TRUE(w->CBBikouNissu->isVisibleTo(w));
    w->CBCheck();
    EXPECT_TRUE(w->CBBikouNissu->isVisibleTo(w));
}

TEST_F(FindInputWindowTest, FormBecomesTheSearchRequest)
{
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    // The description box stays off while its field gets text. The request must then carry the
    // word with its flag false, so the flag and not the word tells whether the description is
    // searched.
    tick(w->ContentCB, false);
    w->ContentEditField->setText(QStringLiteral("電気"));
    tick(w->GakuCheckBox);
    // The bounds are typed the wrong way round, 5000 and then 1,000 with a thousands separator.
    // The request must hold 1000 as the lower bound and 5000 as the upper.
    w->Gaku1EditField->setText(QStringLiteral("5000"));
    w->Gaku2EditField->setText(QStringLiteral("1,000"));
    tick(w->FromToCheckBox);
    // Full-width digits are accepted. The start has only a year and becomes 20230101; the end has
    // year and month and becomes the month's last day, 20240229 in a leap year.
    w->hajimeNen->setText(QStringLiteral("２０２３"));
    w->owariNen->setText(QStringLiteral("2024"));
    w->owariTuki->setText(QStringLiteral("2"));
    tick(w->ItemCB);
    // NumsOfSyueki is the index of the last income row, not a count. Income fills rows 0 to N, the
    // separator is N+1 and expenses begin at N+2. This picks the last income item (class 3, ID 4);
    // N+2 further down picks the first expense (class 4, ID 1).
    w->ItemPopupMenu->setListIndex(int(w->NumsOfSyueki));
    tick(w->kouzaCheckBox);
    // The account list is laid out the same way: two past the last asset row skips the separator
    // and lands on the first liability, class 2, ID 1.
    w->KouzaPopupMenu->setListIndex(int(w->NumsOfSisan) + 2);
    w->SetToFindProperty();
    using namespace FindModule;
    EXPECT_FALSE(BoolFindContent);
    EXPECT_EQ(strFindContent, QStringLiteral("電気"));
    EXPECT_EQ(intFindKagenGaku, 1000);
    EXPECT_EQ(intFindJogenGaku, 5000);
    EXPECT_TRUE(BoolFindKikanKaisi);
    EXPECT_EQ(strFindKikanKaisi, "20230101");
    EXPECT_EQ(strFindKikanSyuryo, "20240229");
    EXPECT_TRUE(BoolFindKasiKariRyouhou);
    EXPECT_EQ(intFindKasiKariPLKanjo, 3);
    EXPECT_EQ(intFindKasiKariPLKamoku, 4);
    EXPECT_EQ(intFindKasiKariBSKanjo, 2);
    EXPECT_EQ(intFindKasiKariBSKamoku, 1);
    w->ItemPopupMenu->setListIndex(int(w->NumsOfSyueki) + 2);
    w->SetToFindProperty();
    EXPECT_EQ(intFindKasiKariPLKanjo, 4);
    EXPECT_EQ(intFindKasiKariPLKamoku, 1);

    // Only the upper bound; a negative lower bound counts by its size.
    w->Gaku1EditField->clear();
    // With the first field empty, the 1,000 in the second is an upper bound only. The lower bound
    // is then marked absent twice, by a false flag and by -1.
    w->SetToFindProperty();
    EXPECT_FALSE(BoolFindGakuKagen);
    EXPECT_EQ(intFindKagenGaku, -1);
    w->Gaku1EditField->setText(QStringLiteral("-500"));
    w->Gaku2EditField->clear();
    w->SetToFindProperty();
    EXPECT_EQ(intFindKagenGaku, 500);
    // Sub-unit mode: a hundredths field alone is an amount.
    App.Gaika = true;
    // Amounts are held in hundredths in this mode, so an empty main field with 50 beside it is 50,
    // not 5000.
    w->Gaku1EditField->clear();
    w->Hojo1EditField->setText(QStringLiteral("50"));
    w->SetToFindProperty();
    EXPECT_TRUE(BoolFindGakuKagen);
    EXPECT_EQ(intFindKagenGaku, 50);
    App.Gaika = false;
    // Period box ticked, no date typed: the reset's bounds stay.
    for (QLineEdit *f : {w->hajimeNen, w->owariNen, w->owariTuki})
        f->clear();
    w->SetToFindProperty();
    EXPECT_FALSE(BoolFindKikanKaisi);
    // Compared as text, these two bounds enclose every eight-digit date, so a period without dates
    // excludes nothing.
    EXPECT_EQ(strFindKikanKaisi, "00000000");
    EXPECT_EQ(strFindKikanSyuryo, "99999999");
}

TEST_F(FindInputWindowTest, Totonoeru8ketaFillsMissingParts)
{
    struct Case {
        const char *y, *m, *d;
        bool start;
        const char *want;
    };
    // A missing month or day becomes 1 for a start and the last one for an end. A missing year
    // becomes 0001 or 9999, and 9999 is no leap year, hence 0228. Days past the month's end run
    // on: 31 April gives 1 May, and 31 February 2023 is three days past the 28th, so 3 March. A
    // year longer than four digits keeps its last four, 12345 giving 2345.
    for (const Case &c : {Case{"2023", "", "", true, "20230101"}, Case{"2023", "", "", false, "20231231"},
                          Case{"", "2", "", false, "99990228"}, Case{"2024", "2", "", false, "20240229"},
                          Case{"2023", "4", "31", true, "20230501"}, Case{"2023", "4", "31", false, "20230501"},
                          Case{"", "", "", true, "00010101"}, Case{"12345", "5", "", true, "23450501"},
                          Case{"２０２３", "５", "", true, "20230501"}, Case{"2023", "2", "31", true, "20230303"}}) {
        EXPECT_EQ(FindInputWindow::Totonoeru8keta(c.y, c.m, c.d, c.start), QString::fromLatin1(c.want))
            << c.y << "/" << c.m << "/" << c.d;
    }
}

TEST_F(FindInputWindowTest, PopupsListHiddenRowsWithTheirClassBoundary)
{
    // Three odd rows: a hidden account, which must still be listed but marked; a name with "&",
    // which must appear as written; and an income item without a name, which must be dropped.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Husai SET Kamoku = 'A&B' WHERE HusaiID = 1"));
    execBook(QStringLiteral("UPDATE Syueki SET Kamoku = '' WHERE SyuekiID = 1"));
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    // One is the index of the last asset row, so there are two assets, the separator stands at 2
    // and the liabilities start at 3.
    EXPECT_EQ(w->NumsOfSisan, 1);
    EXPECT_EQ(w->KouzaPopupMenu->List(1), QStringLiteral("○○銀行（非表示）"));
    EXPECT_TRUE(w->KouzaPopupMenu->IsSeparator(2));
    EXPECT_TRUE(w->PMenuKakusiKouza->IsSeparator(2));
    EXPECT_EQ(w->KouzaPopupMenu->List(3), QStringLiteral("A&B"));
    // The PMenuKakusi menus run parallel to the shown ones and hold each row's ID. Their
    // separators must fall at the same index, or a chosen row would be looked up under its
    // neighbour's ID.
    EXPECT_EQ(w->PMenuKakusiKouza->List(3), "1");
    EXPECT_EQ(w->NumsOfSyueki, 2); // the unnamed income item is left out
    EXPECT_TRUE(w->ItemPopupMenu->IsSeparator(3));
    // With the unnamed item 1 left out, row 0 belongs to ID 2: a row's position cannot stand in
    // for its ID.
    EXPECT_EQ(w->PMenuKakusiHimoku->List(0), "2");
    EXPECT_TRUE(App.SelRadioShiShutu);
    w->close();

    execBook(QStringLiteral("DELETE FROM Sisan"));
    execBook(QStringLiteral("DELETE FROM Syueki"));
    w = FindInputWindow::OpenKensaku();
    // With no rows in the first class the last index is -1. The account list then has no separator
    // at the top, while the item list still starts with one, so its expenses begin at row 1, which
    // is still N+2.
    EXPECT_EQ(w->NumsOfSisan, -1);
    EXPECT_FALSE(w->KouzaPopupMenu->IsSeparator(0));
    EXPECT_EQ(w->NumsOfSyueki, -1);
    EXPECT_TRUE(w->ItemPopupMenu->IsSeparator(0));
}

TEST_F(FindInputWindowTest, FormIsRememberedBetweenOpenings)
{
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    tick(w->ContentCB);
    w->ContentEditField->setText(QStringLiteral("x'y"));
    tick(w->GakuCheckBox);
    // Bounds typed in reverse are remembered in order: the next opening shows 100 first and 900
    // second.
    w->Gaku1EditField->setText("900");
    w->Gaku2EditField->setText("100");
    tick(w->FromToCheckBox);
    w->hajimeNen->setText(QStringLiteral("２０２３"));
    w->hajimeTuki->setText("5");
    tick(w->ItemCB);
    // Rows 0 to 3 are income and row 4 is the separator, so row 6 is the second expense: class 4,
    // ID 2, as the decoded choice below confirms.
    w->ItemPopupMenu->setListIndex(6);
    w->move(200, 150);
    w->close();
    EXPECT_EQ(App.FWinLeft, 200);
    EXPECT_EQ(App.FWinTop, 150);
    // The missing day is stored as 00, not filled in as it is for a search. That is how the next
    // opening can leave the day field empty instead of showing a day nobody typed.
    EXPECT_EQ(FindModule::strFWinKikanKaisi, "20230500");
    qint64 kanjo = 0, id = 0;
    // The remembered number packs the row's class and ID together. RememberedChoice takes them
    // apart again and returns false when it cannot.
    ASSERT_TRUE(FindModule::RememberedChoice(FindModule::intFWinHimoku, kanjo, id));
    EXPECT_EQ(std::pair(kanjo, id), std::pair(qint64(4), qint64(2))); // 水道光熱費

    w = FindInputWindow::OpenKensaku();
    EXPECT_EQ(w->pos(), QPoint(200, 150));
    EXPECT_TRUE(w->ContentCB->isChecked());
    EXPECT_EQ(w->ContentEditField->text(), QStringLiteral("x'y"));
    EXPECT_EQ(w->Gaku1EditField->text(), "100");
    EXPECT_EQ(w->Gaku2EditField->text(), "900");
    // The year was typed in full-width digits and comes back in ordinary ones, because the form is
    // rebuilt from the stored date. The month likewise returns as 5, without its leading zero.
    EXPECT_EQ(w->hajimeNen->text(), "2023");
    EXPECT_EQ(w->hajimeTuki->text(), "5");
    EXPECT_EQ(w->hajimeniti->text(), "");
    EXPECT_EQ(w->ItemPopupMenu->ListIndex(), 6);
    EXPECT_TRUE(w->FindBtn->isEnabled());
    w->close();

    // A remembered index past the rows or on a separator selects nothing.
    for (qint64 idx : {qint64(999), qint64(4)}) {
        FindModule::intFWinHimoku = idx;
        w = FindInputWindow::OpenKensaku();
        EXPECT_EQ(w->ItemPopupMenu->ListIndex(), -1) << idx;
        w->close();
    }

    // Sub-unit mode: 1234, 50 and 5 in their two fields.
    App.Gaika = true;
    // The stored bounds are in hundredths and deliberately reversed. 5 becomes the lower one,
    // shown as an empty main field and "05"; 1234 becomes the upper, split into 12 and 34.
    FindModule::intFwinGakuKagen = 1234;
    FindModule::intFwinGakuJogen = 5;
    w = FindInputWindow::OpenKensaku();
    EXPECT_EQ(w->Gaku1EditField->text() + "|" + w->Hojo1EditField->text(), "|05");
    EXPECT_EQ(w->Gaku2EditField->text() + "|" + w->Hojo2EditField->text(), "12|34");
    App.Gaika = false;
}

TEST_F(FindInputWindowTest, RememberedItemAndAccountNameTheSameRowsOrNone)
{
    // Compares by the row's text, with "-" for no selection, because row numbers change as rows
    // are deleted.
    auto chosen = [](Kit::PopupMenu *p) { return p->ListIndex() < 0 ? QStringLiteral("-") : p->List(p->ListIndex()); };
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    tick(w->ItemCB);
    w->ItemPopupMenu->setListIndex(12);
    tick(w->kouzaCheckBox);
    w->KouzaPopupMenu->setListIndex(3);
    ASSERT_EQ(chosen(w->ItemPopupMenu), QStringLiteral("被服費"));
    ASSERT_EQ(chosen(w->KouzaPopupMenu), QStringLiteral("○○カード"));
    w->close();

    // The chart's clean-up removes rows above both.
    execBook(QStringLiteral("DELETE FROM Hiyo WHERE Kamoku IN ('通信費', '娯楽費')"));
    // Both chosen rows now stand higher in their lists, so a remembered position would select a
    // different item or account. The saved class and ID still find the right ones.
    execBook(QStringLiteral("DELETE FROM Sisan WHERE Kamoku = '○○銀行'"));
    w = FindInputWindow::OpenKensaku();
    EXPECT_EQ(chosen(w->ItemPopupMenu), QStringLiteral("被服費"));
    EXPECT_EQ(chosen(w->KouzaPopupMenu), QStringLiteral("○○カード"));
    w->close();

    // A remembered row that has gone selects none, and stays none.
    execBook(QStringLiteral("DELETE FROM Hiyo WHERE Kamoku = '被服費'"));
    execBook(QStringLiteral("DELETE FROM Husai WHERE Kamoku = '○○カード'"));
    // Closing the first window saves the form again with nothing selected. The second opening
    // shows that this saved state still reads as no choice rather than as some row.
    for (int opening = 0; opening < 2; ++opening) {
        w = FindInputWindow::OpenKensaku();
        EXPECT_EQ(chosen(w->ItemPopupMenu), QStringLiteral("-")) << opening;
        EXPECT_EQ(chosen(w->KouzaPopupMenu), QStringLiteral("-")) << opening;
        w->close();
    }

    // A row position stored by an earlier version is still read as one.
    FindModule::intFWinHimoku = 6;
    // Small values such as 6 and 0 are taken as row positions: 6 is the second expense, after four
    // income rows and the separator, and 0 is the first account.
    FindModule::intFWinKouza = 0;
    w = FindInputWindow::OpenKensaku();
    EXPECT_EQ(chosen(w->ItemPopupMenu), QStringLiteral("水道光熱費"));
    EXPECT_EQ(chosen(w->KouzaPopupMenu), QStringLiteral("財布"));
}

TEST_F(FindInputWindowTest, TypedSearchOpensTheResultWindow)
{
    // Two entries contain the searched word, an expense and a transfer between accounts, and 夕食
    // must not be found. The hits go to separate lists, FRSyusiLB for the expense and FRidouLB for
    // the transfer, and the title counts both.
    entry(20240501, 4, 1, 1, 1, 800, QStringLiteral("昼食 50%"));
    entry(20240502, 4, 1, 1, 1, 900, QStringLiteral("夕食"));
    entry(20240503, 1, 2, 1, 1, 100, QStringLiteral("昼食の預け"));
    ASSERT_TRUE(MainOpeners::openers().openKensaku);
    MainOpeners::openers().openKensaku();
    FindInputWindow *w = FindInputWindow::current();
    ASSERT_TRUE(w);
    w->ContentCB->click();
    w->ContentEditField->setFocus();
    w->ContentEditField->insert(QStringLiteral("昼食")); // typed through the input method
    ASSERT_TRUE(w->FindBtn->isEnabled());
    QTest::mouseClick(w->FindBtn, Qt::LeftButton);

    auto *r = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("家計検索結果：2件（10:30:05）"));
    EXPECT_EQ(r->FRSyusiLB->Cell(0, 13), QStringLiteral("昼食 50%"));
    EXPECT_EQ(r->FRSyusiLB->Cell(0, 16), "800");
    EXPECT_EQ(r->FRidouLB->Cell(0, 14), QStringLiteral("財布"));
    EXPECT_EQ(r->MidasiLB->Cell(0, 0), QStringLiteral("　内容（部分）：昼食"));
    EXPECT_TRUE(r->BoolTikanBtnHyoji);
    // The export takes the window's query as it stands.
    FindModule::Query handed;
    // Replaces the export opener with one that keeps the query it is handed, so the test can
    // compare it with the window's own.
    MainOpeners::openers().openCSVKakidasi = [&](const FindModule::Query &q, bool) { handed = q; };
    r->_MFSaveKensaku_Action();
    EXPECT_EQ(handed, r->VededSQL);
    // The word travels as a bound parameter, wrapped in "%" for a partial match, and is not
    // written into the SQL text.
    EXPECT_EQ(handed.params.value(0).toString(), QStringLiteral("%昼食%"));

    // The diary page of the window searches the diary.
    diary(20240501, QStringLiteral("昼は外で"));
    MainOpeners::openers().openNikkiKensaku();
    // The pointer is fetched again because opening the diary page may have replaced the window
    // that w pointed to.
    w = FindInputWindow::current();
    w->TFNikkiKensaku->insert(QStringLiteral("外"));
    // Return in the diary field starts the search without the button.
    QTest::keyClick(w->TFNikkiKensaku, Qt::Key_Return);
    r = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("日記検索結果：1件（10:30:05）"));
}

// The results open beside the conditions, not over them (a new window
// would open at the screen's corner): the search can be changed and run
// again with its hits in sight. Both searches, the household's and the
// diary's.
TEST_F(FindInputWindowTest, TheResultsOpenBesideTheConditions)
{
    entry(20240501, 4, 1, 1, 1, 800, QStringLiteral("昼食"));
    diary(20240501, QStringLiteral("昼は外で"));
    const struct {
        const char *search;
        FindInputWindow *(*open)();
        QPoint at;
    } cases[] = {
        {"household", FindInputWindow::OpenKensaku, QPoint(40, 60)},
        {"diary", FindInputWindow::OpenNikkiKensaku, QPoint(40, 60)},
        {"household, no room to the right", FindInputWindow::OpenKensaku, QPoint(1200, 300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search);
        // The position must be set before opening, since the window reads it then. At x = 1200 the
        // results cannot fit on the right and have to be placed elsewhere.
        App.FWinLeft = c.at.x();
        App.FWinTop = c.at.y();
        FindInputWindow *w = c.open();
        ASSERT_TRUE(w);
        // One loop serves both kinds of search: the checked radio button tells which page opened
        // and so which field needs a word to enable the button.
        if (w->RBVeded->isChecked()) {
            tick(w->ContentCB);
            w->ContentEditField->setText(QStringLiteral("昼食"));
        } else {
            w->TFNikkiKensaku->setText(QStringLiteral("外"));
        }
        ASSERT_TRUE(w->FindBtn->isEnabled());
        QTest::mouseClick(w->FindBtn, Qt::LeftButton);
        auto *r = qobject_cast<FindResultWindow *>(Kit::windows().front());
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->frameGeometry().intersects(w->frameGeometry()))
            << r->frameGeometry().x() << "," << r->frameGeometry().y();
        // Not overlapping is not enough by itself, as a window pushed off the screen would also
        // pass. The whole frame has to be on it.
        EXPECT_TRUE(Platform::availableGeometry().contains(r->frameGeometry()));
        closeAll();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FindInputWindowTest, AmountBoundsBeyondTheRangeAreRefused)
{
    entry(20240501, 4, 1, 1, 1, 800, QStringLiteral("昼食"));
    struct Case {
        bool gaika;
        const char *lower, *lowerHojo, *upper, *upperHojo;
        bool refused;
    };
    // The limit is 999999999999999 in the smallest unit, whatever the sign. In decimal mode that
    // is 9999999999999.99, and 10000000000000.00 is one hundredth too much. 92233720368547758.08
    // makes 9223372036854775808 hundredths, one more than a signed 64-bit number holds, and the
    // "*2" case passes that limit through arithmetic, so overflow must be refused too and not wrap
    // into range.
    const Case cases[] = {
        {false, "1000000000000000", "", "", "", true},
        {false, "", "", "-1000000000000000", "", true},
        {false, "1", "", "9223372036854775807*2", "", true},
        {true, "92233720368547758", "08", "", "", true},
        {true, "", "", "10000000000000", "00", true},
        {false, "0", "", "999999999999999", "", false},
        {true, "-9999999999999", "99", "9999999999999", "99", false},
    };
    for (const Case &c : cases) {
        App.Gaika = c.gaika;
        Platform::recordedMessages().clear();
        FindInputWindow *w = FindInputWindow::OpenKensaku();
        tick(w->GakuCheckBox);
        w->Gaku1EditField->setText(QString::fromLatin1(c.lower));
        w->Hojo1EditField->setText(QString::fromLatin1(c.lowerHojo));
        w->Gaku2EditField->setText(QString::fromLatin1(c.upper));
        w->Hojo2EditField->setText(QString::fromLatin1(c.upperHojo));
        // Counted after the search window has opened, so any increase comes from a result window.
        const int before = Kit::windows().WindowCount();
        w->FindBtn_Action();
        // Only the range message counts as a refusal. Another message shown by an accepted search
        // would not be mistaken for it.
        const bool limitShown = !Platform::recordedMessages().isEmpty() &&
                                Platform::recordedMessages().first().message == App.KingakuHanigaiMessage();
        EXPECT_EQ(limitShown, c.refused) << c.lower << "|" << c.upper;
        EXPECT_EQ(Kit::windows().WindowCount() == before, c.refused) << c.lower << "|" << c.upper;
        for (QWidget *o : Kit::windows().windows())
            if (qobject_cast<FindResultWindow *>(o))
                o->close();
        if (FindInputWindow *f = FindInputWindow::current())
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    App.Gaika = false;
    Platform::recordedMessages().clear();
}

// An amount bound is read as every amount field is: typed key by key and
// searched with the button, a fraction the mode cannot hold is refused with
// the entry window's words, the text stays and nothing is searched; one the
// mode holds is searched as typed.
TEST_F(FindInputWindowTest, AnAmountBoundWithAFractionTheModeCannotHoldIsRefusedNotCut)
{
    // The expected words come from the same reader the entry fields use, so the test follows any
    // change of wording. The last argument selects decimal mode.
    const QString wholeOnly = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), false).refusal;
    const QString mainField = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), true).refusal;
    const QString subField = TypedKingaku::ReadKingaku(QStringLiteral("1"), QStringLiteral("0.5"), true).refusal;
    ASSERT_FALSE(wholeOnly.isEmpty());
    // If both messages were equal, the cases below could not tell whether the refusal named the
    // main field or the hundredths field.
    ASSERT_NE(mainField, subField);
    struct Case {
        bool gaika;
        const char *lower, *lowerHojo, *upper, *upperHojo;
        const QString *said; // nullptr: searched
        const char *found;   // the amounts listed, where searched
    };
    // A fraction is refused only if it has a value: 1234.00 is accepted as 1234. Had 1234.9 been
    // cut to 1234, the range 1234 to 1234 would have found the first entry and hidden the mistake.
    // The same stored 1234 is listed as 1,234 in whole mode and as 12.34 in decimal mode.
    const Case cases[] = {
        {false, "1234.56", "", "", "", &wholeOnly, nullptr},
        {false, "", "", "1234.56", "", &wholeOnly, nullptr},
        {false, "1234", "", "3703/3", "", &wholeOnly, nullptr}, // 1234.33…
        {false, "1234.00", "", "1234", "", nullptr, "1,234"},
        {false, "1234", "", "1234.9", "", &wholeOnly, nullptr}, // not the 1,234 it was cut to
        {true, "12.5", "", "", "", &mainField, nullptr},
        {true, "12", "3.5", "", "", &subField, nullptr},
        {true, "12", "34", "12", "34", nullptr, "12.34"},
    };
    for (const Case &c : cases) {
        const std::string at = std::string(c.gaika ? "decimal: " : "whole: ") + c.lower + "." + c.lowerHojo + " - " +
                               c.upper + "." + c.upperHojo;
        App.Gaika = c.gaika;
        execBook(QStringLiteral("DELETE FROM VededData"));
        entry(20240501, 4, 1, 1, 1, 1234, QStringLiteral("昼食"));
        // One unit above the searched amount, so a bound that is off by one would add a row to the
        // list.
        entry(20240502, 4, 1, 1, 1, 1235, QStringLiteral("夕食"));
        Platform::recordedMessages().clear();
        FindInputWindow *w = FindInputWindow::OpenKensaku();
        ASSERT_TRUE(w);
        // mouseClick aims at the widget's centre by default, which can miss a check box whose
        // label is shorter than the widget. Five pixels from the left edge hits the box itself.
        QTest::mouseClick(w->GakuCheckBox, Qt::LeftButton, {}, QPoint(5, w->GakuCheckBox->height() / 2));
        ASSERT_TRUE(w->GakuCheckBox->isChecked()) << at;
        const std::pair<QLineEdit *, const char *> typed[] = {{w->Gaku1EditField, c.lower},
                                                              {w->Hojo1EditField, c.lowerHojo},
                                                              {w->Gaku2EditField, c.upper},
                                                              {w->Hojo2EditField, c.upperHojo}};
        for (const auto &[field, text] : typed)
            QTest::keyClicks(field, QString::fromLatin1(text));
        // The button is enabled even for amounts that will be refused, since the refusal comes
        // only when the search is started.
        ASSERT_TRUE(w->FindBtn->isEnabled()) << at;
        const int before = Kit::windows().WindowCount();
        QTest::mouseClick(w->FindBtn, Qt::LeftButton);
        auto *r = qobject_cast<FindResultWindow *>(Kit::windows().front());
        if (c.said) {
            // Must stop the test on failure, because first() below needs a message to be there.
            ASSERT_EQ(Platform::recordedMessages().size(), 1) << at;
            EXPECT_EQ(Platform::recordedMessages().first().message, *c.said) << at;
            EXPECT_EQ(Kit::windows().WindowCount(), before) << at;
            for (const auto &[field, text] : typed)
                EXPECT_EQ(field->text(), QString::fromLatin1(text)) << at;
        } else {
            EXPECT_TRUE(Platform::recordedMessages().isEmpty()) << at;
            ASSERT_TRUE(r) << at;
            ASSERT_EQ(r->FRSyusiLB->ListCount(), 2) << at; // the entry and the total
            EXPECT_EQ(r->FRSyusiLB->Cell(0, 16), QString::fromLatin1(c.found)) << at;
        }
        closeAll();
        if (FindInputWindow *f = FindInputWindow::current())
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Clears what closing has just stored. Otherwise the next case would open with the amount
        // box already ticked, its click would untick it, and the typed keys would join the
        // remembered amounts.
        resetMemory();
    }
    App.Gaika = false;
    Platform::recordedMessages().clear();
}

// A bound the mode cannot hold is not remembered, on the window's close, as
// the whole number it would have been cut to.
TEST_F(FindInputWindowTest, ABoundTheModeCannotHoldIsNotRememberedAsAnotherNumber)
{
    // A starting value different from 0 and 1234 shows which of three things happened on closing:
    // the old bound was kept, cleared, or overwritten with a cut number.
    FindModule::intFwinGakuKagen = 500;
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    ASSERT_TRUE(w);
    w->Gaku1EditField->setText(QStringLiteral("1234.56"));
    w->Gaku2EditField->setText(QStringLiteral("2000"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Each bound is judged alone: 1234.56 cannot be held in whole mode, so the earlier 500 stays,
    // while the readable 2000 is stored. The amount box was not ticked, so remembering does not
    // depend on it.
    EXPECT_EQ(FindModule::intFwinGakuKagen, 500);
    EXPECT_EQ(FindModule::intFwinGakuJogen, 2000);
}

} // namespace
