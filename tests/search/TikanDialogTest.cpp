// The two replace dialogs: popup rows and their twins, the enabling rules,
// the questions, the same-account refusal, and a replacement driven from the
// result window's button through the modal seam.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/DateValue.h"
#include "support/BookFixture.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanDialogs.h"
#include "ui/search/TikanRequest.h"
#include "ui/search/TikanRun.h"

namespace {

// Flattens a popup to text with "-" for a separator, so a position in the result equals the
// popup's list index. The index numbers used further down can be read straight off these lists.
QStringList captions(const Kit::PopupMenu &p)
{
    QStringList out;
    for (int i = 0; i < p.ListCount(); ++i)
        out << (p.IsSeparator(i) ? QStringLiteral("-") : p.List(i));
    return out;
}

// Both dialogs are reached through instance() and current() and not through a variable of the
// test, so one that a test opened is still there when the test body ends. TearDown therefore looks
// for either of them.
class TikanDialogTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        FindModule::ResetTikanProperties();
        // The recorded questions and the scripted answers are shared by the whole process. An
        // answer left by another test would be taken by the first question here, and an old
        // question would spoil the counts.
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
    }
    void TearDown() override
    {
        // The dialogs go before the base class takes the book down, and the next test then gets a
        // dialog filled from its own book.
        if (auto *d = InputTikanSyusiWindow::current())
            delete d;
        if (auto *d = InputTikanIdouWindow::current())
            delete d;
        // Ends the script here too, because an ASSERT that stops a test early also skips the end()
        // in its body.
        Kit::Script::end();
        BookTest::TearDown();
    }
};

} // namespace

TEST_F(TikanDialogTest, PopupsListShownRowsWithTheirTwins)
{
    // Asset 2 and liability 1 are both hidden, yet the expected rows leave out the first and keep
    // the second with its mark. The "&" in the name must come through as a plain character, not as
    // a shortcut mark.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1, Kamoku = 'A&B' WHERE HusaiID = 1"));
    InputTikanIdouWindow &d = InputTikanIdouWindow::instance();
    EXPECT_EQ(captions(*d.SyukkinPM), (QStringList{"財布", "-", "A&B（非表示）", "△△ローン"}));
    // The twin popup holds the ID of the row at the same index, separator included: index 2 is A&B
    // with ID 1, index 3 is △△ローン with ID 2. An extra row in one popup alone would make a choice
    // stand for the wrong account.
    EXPECT_EQ(captions(*d.PMenuKakusiKouza), (QStringList{"1", "-", "1", "2"}));
    // This is the index of the last asset row, not a count: one asset gives 0, and none gives -1
    // as checked further down.
    EXPECT_EQ(d.NumsOfSisan, 0);
    EXPECT_FALSE(d.RepBtn->isEnabled());

    // Same account on both sides: disabled, and refused if pressed anyway.
    d.SyukkinCB->setChecked(true);
    EXPECT_TRUE(d.RepBtn->isEnabled());
    EXPECT_TRUE(d.LblNyuSyukkinSetumei->isVisibleTo(&d));
    d.NyukinCB->setChecked(true);
    EXPECT_FALSE(d.RepBtn->isEnabled());
    EXPECT_FALSE(d.LblNyuSyukkinSetumei->isVisibleTo(&d));
    // Calls the action directly, which gets past the disabled button, so the refusal tested is the
    // action's own check.
    d.RepBtn_Action();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message,
              QStringLiteral("　置換後の出金元口座と入金先口座が同じなので実行できません。"));
    // The refusal comes before the request is written, so no half-filled request is left in
    // FindModule.
    EXPECT_FALSE(FindModule::BoolTikanSyukkinKouza);
    // Index 3 is △△ローン, which differs from the wallet on the paying side, so the button comes
    // back.
    d.NyukinPM->setListIndex(3);
    EXPECT_TRUE(d.RepBtn->isEnabled());

    // No shown income item: the item popup starts with its separator, which
    // is never chosen; no asset shown: no account separator.
    execBook(QStringLiteral("UPDATE Syueki SET Sakujo = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1"));
    InputTikanSyusiWindow &s = InputTikanSyusiWindow::instance();
    EXPECT_EQ(s.NumsOfSyueki, -1);
    EXPECT_EQ(s.NumsOfSisan, -1);
    EXPECT_TRUE(s.ItemRepPM->IsSeparator(0));
    // With the separator at index 0 the selection starts at 1, the first expense item. chosenID
    // then gives the ID found for that row in the twin popup.
    EXPECT_EQ(s.ItemRepPM->ListIndex(), 1);
    EXPECT_EQ(captions(*s.KouzaRepPM).first(), QStringLiteral("A&B（非表示）"));
    EXPECT_EQ(TikanDialogs::chosenID(*s.ItemRepPM, *s.PMenuKakusiHimoku), 1);
}

TEST_F(TikanDialogTest, EnablingExplanationAndQuestions)
{
    InputTikanSyusiWindow &s = InputTikanSyusiWindow::instance();
    EXPECT_FALSE(s.RepBtn->isEnabled());
    // The text field follows its own check box, while the button needs just one box to be on.
    EXPECT_FALSE(s.ContentRepEF->isEnabled());
    s.ContentRepCB->setChecked(true);
    EXPECT_TRUE(s.RepBtn->isEnabled());
    s.ItemRepCB->setChecked(true);
    // Four income items take the indexes 0 to 3 and the separator takes 4. Index 3 below is thus
    // the last income item and index 5 the first expense item, one on either side of the border.
    EXPECT_EQ(s.NumsOfSyueki, 3);
    s.ItemRepPM->setListIndex(3);
    EXPECT_EQ(s.LblHimokuSetumei->text(),
              QStringLiteral("※　「 費目を置換」で収入の費目が選択されているため、\n　　支出データは置換しません。"));
    s.ItemRepPM->setListIndex(5);
    EXPECT_TRUE(s.LblHimokuSetumei->text().contains(QStringLiteral("支出の費目")));
    s.ItemRepCB->setChecked(false);
    EXPECT_TRUE(s.LblHimokuSetumei->text().isEmpty());

    using namespace FindModule;
    // From here the questions are built from the request values alone, without a dialog. The
    // description is switched on with no text set after the reset, which the question announces as
    // a deletion.
    ResetTikanProperties();
    BoolTikanNaiyo = true;
    BoolTikanHimoku = true;
    intTikanHimoku = 1;
    // An ID means something only together with its class flag: item 1 with this flag off is the
    // expense 食費, and account 2 with BoolTikanSisan off is a liability, not the bank.
    BoolTikanSyueki = false;
    BoolTikanKouza = true;
    intTikanKouza = 2;
    BoolTikanSisan = false;
    QString failure;
    EXPECT_EQ(TikanDialogs::syusiQuestion(failure),
              QStringLiteral(
                  "以下のとおり置換します。取り消しできませんが、実行してよろしいですか。\n・内容　→　（削除されます）"
                  "\n・費目　→　食費（支出）\n・口座　→　△△ローン（負債）"));
    ResetTikanProperties();
    BoolTikanNyukinKouza = true;
    intTikanNyukinID = 2;
    BoolTikanNyukinSisan = true;
    EXPECT_EQ(
        TikanDialogs::idouQuestion(failure),
        QStringLiteral(
            "以下のとおり置換します。取り消しできませんが、実行してよろしいですか。\n・入金先　→　○○銀行（資産）"));
}

// The note shown while one box is on wraps into as many lines as its font
// needs, all of them inside the label and above the buttons; the label keeps
// its place and width.
TEST_F(TikanDialogTest, TheTransferNoteShowsWhole)
{
    InputTikanIdouWindow &d = InputTikanIdouWindow::instance();
    d.SyukkinCB->setChecked(true);
    QLabel *note = d.LblNyuSyukkinSetumei;
    ASSERT_TRUE(note->isVisibleTo(&d));
    EXPECT_EQ(note->geometry().topLeft(), QPoint(48, 150));
    EXPECT_EQ(note->width(), 267);
    // heightForWidth gives the height the wrapped text needs at this width in the font in use, so
    // the check holds whatever font the machine has.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_GE(note->height(), 32);
    EXPECT_LE(note->geometry().bottom(), d.RepBtn->y());
}

TEST_F(TikanDialogTest, ReplaceFromTheButtonThroughTheModalSeam)
{
    // The description has a space at both ends, and so has the text typed later. Trimming anywhere
    // on the way would show in the final comparison.
    ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 3, 1), 4, 1, 500, 1, 1, 500, QStringLiteral(" 昼食 "), 1,
                                      QString(), QString()));
    const qint64 id = bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    FindResultWindow w;
    w.FRSyusiLB->setColumnCount(19);
    TikanRun::Stored st;
    ASSERT_EQ(TikanRun::readStored(id, st), TikanRun::Read::Found);
    FindRows::Names names;
    w.FRSyusiLB->AddRow(TikanRun::syusiCells(st, names));
    // The closing "-1" row is the total row. The dialog title checked below says 1件, so this row
    // must not be counted as a hit.
    w.FRSyusiLB->AddRow(QStringLiteral("-1"));
    w.FRSyusiLB->show();

    // Declined once (the dialog stays), then confirmed.
    Platform::scriptedQuestionAnswers() << 2 << 1;
    QString caption;
    Kit::Script::begin();
    // The handler has to be queued before the button's action, because that action runs the modal
    // dialog and comes back only after it has closed.
    Kit::Script::push([&](QDialog &dlg) {
        auto &d = static_cast<InputTikanSyusiWindow &>(dlg);
        caption = d.GBTikan->title();
        d.ContentRepCB->setChecked(true);
        Kit::Script::typeText(dlg, 0, QStringLiteral(" 弁当 "));
        Kit::Script::pressButton(dlg, QStringLiteral("置換"));
        // The first press used up the answer 2, so the dialog must still be there for the second
        // press, which gets the 1.
        EXPECT_TRUE(InputTikanSyusiWindow::current());
        Kit::Script::pressButton(dlg, QStringLiteral("置換"));
        return dlg.result();
    });
    w.PBTikanSyusi_Action();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    EXPECT_EQ(caption, QStringLiteral("収入・支出検索結果（1件）について、以下の項目を置換します"));
    ASSERT_EQ(Platform::recordedQuestions().size(), 2);
    EXPECT_TRUE(Platform::recordedQuestions().last().message.endsWith(QStringLiteral("・内容　→　 弁当 ")));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = ?"), {id}).toString(),
              QStringLiteral(" 弁当 "));
    EXPECT_EQ(w.FRSyusiLB->Cell(0, 18), QStringLiteral("置換済"));
    EXPECT_FALSE(InputTikanSyusiWindow::current());
}
