// The items tab of the chart-of-accounts window: lists with their colour
// slots, selection, order with the graph colours, showing and hiding, the
// item editor and the graph-colour commands.
#include <QCheckBox>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <functional>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "SettingsWindowFixture.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Keyboard.h"
#include "support/UnwritableBook.h"
#include "ui/kit/LabelButton.h"
#include "support/TriggerRefusal.h"

namespace {

// Returns the array by value, so a test can keep a snapshot and compare it after commands have
// changed the global palette in place.
std::array<QColor, 31> palette()
{
    return GraphColorModule::BarColor;
}

// The tests expect slot i to start out as grey(i), so the red value of a colour tells which slot
// it came from. After slots 0 and 1 are exchanged, slot 0 holds grey(1).
QColor grey(int i)
{
    return QColor(i, i, i);
}

} // namespace

TEST_F(SettingsWindowTest, ItemListsCarryBudgetsAndColourSlots)
{
    // 15 expense items in the default chart; 8 more make 23 shown, and one
    // hidden between the 1st and 2nd.
    for (int i = 0; i < 8; ++i)
        ASSERT_GT(KanjoKamokuModule::TuikaHiyoKamoku(QStringLiteral("追加%1").arg(i), 0, 0), 0);
    // Steps of ten leave room between neighbours: items 1 and 2 get 10 and 20, and the hidden item
    // added next, with 15, falls between them.
    execBook(QStringLiteral("UPDATE Hiyo SET Junban = HiyoID * 10"));
    execBook(QStringLiteral("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                            "VALUES (100, '隠れ', 0, NULL, 15, 1)"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = NULL WHERE HiyoID = 1"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 12345 WHERE HiyoID = 2"));
    SettingKanjoKamokuWindow &w = openAll();
    Kit::ListBox *l = w.LBHiyo;
    // 15 default items, 8 added ones and the hidden one: hidden rows count here because the window
    // opens with them listed.
    ASSERT_EQ(l->ListCount(), 24);
    EXPECT_EQ(l->ColumnWidths(), QStringLiteral("0,0,0,0,0,68,166,78,*,0,*"));
    EXPECT_EQ(l->Cell(0, 4), QStringLiteral("0")) << "a NULL budget";
    EXPECT_EQ(l->Cell(1, 6), QStringLiteral("隠れ"));
    // A hidden row has no colour slot, shown as -1. From here on row number and slot differ: the
    // slot is the row less the hidden rows above it, so row 2 has slot 1.
    EXPECT_EQ(l->Cell(1, 9), QStringLiteral("-1"));
    EXPECT_EQ(l->Cell(1, 10), QStringLiteral("設定なし"));
    EXPECT_FALSE(l->CellCheck(1, 5));
    EXPECT_EQ(l->Cell(2, 9), QStringLiteral("1")) << "the next shown item takes the slot";
    EXPECT_EQ(l->Cell(2, 8), QStringLiteral("12,345"));
    // Slots 0 to 21 carry item colours. Row 22 less one hidden row gives slot 21, the last with a
    // colour mark; row 23 gets slot 22 and reads as not set, although the palette array has 31
    // entries.
    EXPECT_EQ(l->Cell(22, 9), QStringLiteral("21"));
    EXPECT_EQ(l->Cell(22, 10), QStringLiteral("■"));
    EXPECT_EQ(l->Cell(23, 9), QStringLiteral("22"));
    EXPECT_EQ(l->Cell(23, 10), QStringLiteral("設定なし")) << "the 23rd shown item";
    EXPECT_EQ(l->Cell(0, 7), QStringLiteral("-"));

    // Without hidden rows every shown item keeps its slot.
    w.SakujoAri = false;
    // The flag takes effect on a reload. The hidden row drops out, 24 rows become 23, and item 2
    // moves from row 2 to row 1 but keeps slot 1, so leaving out hidden rows does not recolour the
    // shown ones.
    w.LoadHiyoKamoku();
    EXPECT_EQ(l->ListCount(), 23);
    EXPECT_EQ(l->Cell(1, 9), QStringLiteral("1"));
    EXPECT_EQ(w.LBSyueki->ColumnWidths(), QStringLiteral("0,0,0,0,68,*,78"));
    EXPECT_EQ(w.LBSyueki->ListCount(), 4);
}

TEST_F(SettingsWindowTest, ExpenseButtonsFollowTheSelectionAndTheSlot)
{
    // Hiding the first item makes every later row's slot one less than its row number, so a button
    // that confused the two would give a wrong answer in the table below.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1"));
    for (int i = 0; i < 8; ++i)
        KanjoKamokuModule::TuikaHiyoKamoku(QStringLiteral("追加%1").arg(i), 0, 0);
    SettingKanjoKamokuWindow &w = openAll();
    Kit::ListBox *l = w.LBHiyo;
    ASSERT_EQ(l->ListCount(), 23); // slots -1, 0 .. 21
    // Two rules side by side: up and down follow the row's place in the list, nomiUp and nomiDown
    // the colour slot. Row 1 can move up past the hidden row, but its colour is already in slot 0
    // and cannot. The fields show and hide are the checked states of the two sticky buttons, not
    // whether they are enabled.
    const struct {
        int row;
        bool up, down, nomiUp, nomiDown, henkou, modify, show, hide;
    } cases[] = {
        {-1, false, false, false, false, false, false, false, false},
        {0, false, true, false, false, false, true, false, true}, // hidden first row
        {1, true, true, false, true, true, true, true, false},    // slot 0 below a hidden row
        {2, true, true, true, true, true, true, true, false},     // slot 1
        {22, true, false, true, false, true, true, true, false},  // slot 21, last row
    };
    for (const auto &c : cases) {
        l->setListIndex(c.row);
        EXPECT_EQ(w.BtnHiyoUp->isEnabled(), c.up) << c.row;
        EXPECT_EQ(w.BtnHiyoDown->isEnabled(), c.down) << c.row;
        EXPECT_EQ(w.BtnGColorNomiUp->isEnabled(), c.nomiUp) << c.row;
        EXPECT_EQ(w.BtnGColorNomiDown->isEnabled(), c.nomiDown) << c.row;
        EXPECT_EQ(w.BtnGColorHenkou->isEnabled(), c.henkou) << c.row;
        EXPECT_EQ(w.BtnHiyoSyusei->isEnabled(), c.modify) << c.row;
        EXPECT_EQ(w.BtnHiyoHyouji->isChecked(), c.show) << c.row;
        EXPECT_EQ(w.BtnHiyoHihyouji->isChecked(), c.hide) << c.row;
    }
    // Slot 20 above slot 21: colour-only down still possible; 22 is never.
    KanjoKamokuModule::TuikaHiyoKamoku(QStringLiteral("追加8"), 0, 0);
    // The add went past the window, so the list must be read again. Now 24 rows exist and row 22
    // is no longer the last, which shows that its colour-only down is held back by slot 21 and not
    // by the end of the list.
    w.LoadHiyoKamoku();
    l->setListIndex(22);
    EXPECT_TRUE(w.BtnGColorNomiUp->isEnabled());
    EXPECT_FALSE(w.BtnGColorNomiDown->isEnabled()) << "slot 21";
    l->setListIndex(23);
    EXPECT_FALSE(w.BtnGColorNomiUp->isEnabled()) << "slot 22";
    EXPECT_FALSE(w.BtnGColorHenkou->isEnabled());

    // The income list: one row selected, the arrows by position.
    w.LBSyueki->setListIndex(0);
    EXPECT_FALSE(w.BtnSyuekiUp->isEnabled());
    EXPECT_TRUE(w.BtnSyuekiDown->isEnabled());
    EXPECT_TRUE(w.BtnSyuekiSyusei->isEnabled());
    EXPECT_TRUE(w.BtnSyuekiHyouji->isChecked());
}

// Moving an item exchanges its Junban with that of the neighbouring row and, when both are shown,
// the colours of their two slots. The steps build on each other: each starts from the order and
// palette the one before it left.
TEST_F(SettingsWindowTest, ExpenseMovesTakeTheirColourAlong)
{
    // Reads the stored value from the book instead of the list, so a move that changed the display
    // alone would be noticed.
    const auto junban = [](int id) {
        return bookValue(QStringLiteral("SELECT Junban FROM Hiyo WHERE HiyoID = ?"), {id}).toLongLong();
    };
    // 3 and 7 are not consecutive, so an exchange of the two values can be told from a
    // renumbering, which would not give back the same pair.
    execBook(QStringLiteral("UPDATE Hiyo SET Junban = 3 WHERE HiyoID = 1"));
    execBook(QStringLiteral("UPDATE Hiyo SET Junban = 7 WHERE HiyoID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Junban = Junban + 100 WHERE HiyoID > 2"));
    SettingKanjoKamokuWindow &w = openAll();
    Kit::ListBox *l = w.LBHiyo;
    l->setListIndex(0);
    w.BtnHiyoDown->click();
    EXPECT_EQ(junban(1), 7);
    EXPECT_EQ(junban(2), 3);
    EXPECT_EQ(l->ListIndex(), 1);
    EXPECT_EQ(l->Cell(1, 0), QStringLiteral("1"));
    // Slot 0 now belongs to item 2, which had grey(1) in slot 1 before the move. The palette
    // entries are exchanged so that the items do not change colour.
    EXPECT_EQ(GraphColorModule::BarColor[0], grey(1)) << "each item keeps its colour";
    EXPECT_EQ(GraphColorModule::BarColor[1], grey(0));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'BarColorR0'")).toString(),
              QStringLiteral("1"));

    // With Shift the colours stay with the places.
    {
        // The braces limit how long Shift is held. Were it still held further down, colours would
        // stay put anyway and the check on the hidden neighbour would prove nothing.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.BtnHiyoUp_Action();
    }
    EXPECT_EQ(junban(1), 3);
    // The order is back to item 1 first, but the palette is not: item 1 is in slot 0 again and now
    // shows grey(1), the colour item 2 had there.
    EXPECT_EQ(GraphColorModule::BarColor[0], grey(1));
    EXPECT_EQ(GraphColorModule::BarColor[1], grey(0));
    EXPECT_EQ(l->ListIndex(), 0);

    // Past a hidden neighbour no colour moves.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    w.LoadHiyoKamoku();
    l->setListIndex(0);
    const auto before = palette();
    // Item 1 goes from row 0 to row 1, yet it is the first shown item both before and after, so it
    // stays in slot 0. Exchanging colours here would give it one that belongs to another item.
    w.BtnHiyoDown_Action();
    EXPECT_EQ(palette(), before);
    EXPECT_EQ(junban(1), 7);

    // A refused second update leaves both values and the colours.
    execBook(QStringLiteral("CREATE TRIGGER NoMove BEFORE UPDATE OF Junban ON Hiyo WHEN NEW.HiyoID = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // With hidden rows left out, items 1 and 3 become neighbours although item 2 lies between them
    // in the book. The move up therefore has to update item 3, which the trigger refuses.
    w.SakujoAri = false;
    w.LoadHiyoKamoku();
    const int row = 1; // 費目 1 then 3
    ASSERT_EQ(l->Cell(row, 0), QStringLiteral("3"));
    l->setListIndex(row);
    const qint64 j1 = junban(1), j3 = junban(3);
    w.BtnHiyoUp_Action();
    EXPECT_EQ(junban(1), j1);
    EXPECT_EQ(junban(3), j3);
    // The snapshot taken before the hidden-neighbour move still serves, as that move left the
    // palette alone.
    EXPECT_EQ(palette(), before);
    EXPECT_EQ(messages(), QStringList{"表示順を変更できませんでした。"});
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.startsWith(TriggerRefused(QStringLiteral("refused"))));
}

TEST_F(SettingsWindowTest, ItemCheckBoxesShowAndHide)
{
    // NULL in Sakujo has to count as shown, as the ticked box in the first row confirms; the first
    // click then stores 1.
    execBook(QStringLiteral("UPDATE Syueki SET Sakujo = NULL WHERE SyuekiID = 1"));
    SettingKanjoKamokuWindow &w = openAll();
    EXPECT_TRUE(w.LBSyueki->CellCheck(0, 4));
    w.LBSyueki_CellAction(0, 4);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Sakujo FROM Syueki WHERE SyuekiID = 1")).toLongLong(), 1);
    EXPECT_FALSE(w.LBSyueki->CellCheck(0, 4));
    EXPECT_EQ(main->calk, 0) << "items leave the balance panel alone";

    // Hiding the expense item at slot 1: the next shown item takes slot 1.
    w.LBHiyo->setListIndex(1);
    // The list is filled again and the selection is lost. Row 1 becomes -1 and row 2, which had
    // slot 2, moves up to slot 1.
    w.LBHiyo_CellAction(1, 5);
    EXPECT_EQ(w.LBHiyo->ListIndex(), -1);
    EXPECT_EQ(w.LBHiyo->Cell(1, 9), QStringLiteral("-1"));
    EXPECT_EQ(w.LBHiyo->Cell(2, 9), QStringLiteral("1"));
    // The sticky button re-selects its row.
    w.LBHiyo->setListIndex(1);
    // The button works on the selected row, so the row has to be selected again first. Unlike the
    // check box, it leaves that row selected afterwards.
    w.BtnHiyoHyouji_Action();
    EXPECT_EQ(w.LBHiyo->Cell(1, 9), QStringLiteral("1"));
    EXPECT_EQ(w.LBHiyo->ListIndex(), 1);
}

TEST_F(SettingsWindowTest, ItemEditorAddsAndModifiesExpenseItems)
{
    // With sub-units on, the budget is entered in two boxes, whole part and hundredths, and stored
    // as one number of hundredths.
    App.Gaika = true;
    SettingKanjoKamokuWindow &w = openAll();
    const int before = w.LBHiyo->ListCount();
    const auto colourBefore = palette();
    Kit::Script::begin();
    // The handler is queued before the click because the click does not return until the editor is
    // closed. It can capture locals by reference, since they outlive the dialog.
    Kit::Script::push([&](QDialog &d) {
        auto &e = static_cast<EditKamokuWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("支出費目追加"));
        EXPECT_EQ(e.PBOK->text(), QStringLiteral("追加"));
        EXPECT_EQ(e.PBCancel->text(), QStringLiteral("閉じる"));
        EXPECT_FALSE(e.PBOK->isEnabled());
        EXPECT_EQ(e.lblTuka->x(), e.TFYosanHojo->x() + e.TFYosanHojo->width() + 4);
        // Refusals in order: a negative budget first, then the apostrophe.
        e.TFKouzamei->setText(QStringLiteral("本'代'"));
        // Name and budget are both wrong at this point, so the single refusal and the focus on the
        // budget box show which check comes first. Emptying the budget below lets the next click
        // reach the check of the name.
        e.TFYosan->setText(QStringLiteral("-1"));
        e.PBOK->click();
        EXPECT_EQ(e.focusWidget(), e.TFYosan);
        e.TFYosan->setText(QString());
        // A single digit counts as tenths: 5 with an empty whole part is 0.50, stored as 50 and
        // not as 5.
        e.TFYosanHojo->setText(QStringLiteral("5"));
        e.PBOK->click();
        // The name holds two apostrophes, at positions 1 and 3; the first one is selected for the
        // user to delete.
        EXPECT_EQ(e.TFKouzamei->selectionStart(), 1);
        EXPECT_EQ(e.TFKouzamei->selectedText(), QStringLiteral("'"));
        e.TFKouzamei->setText(QStringLiteral("本代"));
        e.PBOK->click();
        EXPECT_TRUE(e.TFKouzamei->text().isEmpty()) << "add mode stays open for the next item";
        EXPECT_FALSE(e.PBOK->isEnabled());
        e.TFKouzamei->setText(QStringLiteral("雑誌代"));
        e.PBOK->click();
        // Checked while the editor is still open: the list behind it follows each add and does not
        // wait for the dialog to close.
        EXPECT_EQ(w.LBHiyo->ListCount(), before + 2);
        e.PBCancel->click();
        return int(QDialog::Rejected);
    });
    w.BtnHiyoTuika->click();
    EXPECT_EQ(messages(), (QStringList{"マイナスの予算は設定できません。",
                                       "「'」は使用できません。「'」を削除して再度お試しください。"}));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE Kamoku = '本代'")).toLongLong(), 50);
    EXPECT_EQ(palette(), colourBefore) << "a new item takes its slot's colour; the palette is not written";

    // Modify: -0.05 and 0.50 come back unchanged on OK.
    for (qint64 budget : {qint64(-5), qint64(50)}) {
        // -5 is -0.05, whose whole part is zero and so cannot carry the sign as a number. If the
        // minus were lost between the two boxes, OK would store 5; instead the budget is refused
        // and -5 stays in the book.
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 1"), {budget});
        w.LoadHiyoKamoku();
        w.LBHiyo->setListIndex(0);
        Kit::Script::push([](QDialog &d) {
            auto &e = static_cast<EditKamokuWindow &>(d);
            EXPECT_EQ(e.windowTitle(), QStringLiteral("支出費目修正"));
            EXPECT_TRUE(e.CBHyoji->isEnabled());
            e.PBOK->click();
            return int(QDialog::Accepted);
        });
        w.LBHiyo_DoubleClick();
        if (budget < 0) // a stored negative budget is refused, never rewritten
            EXPECT_EQ(messages().last(), QStringLiteral("マイナスの予算は設定できません。"));
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")).toLongLong(), budget);
    }
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST_F(SettingsWindowTest, ItemEditorForIncomeItems)
{
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKamokuWindow &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("収入費目修正"));
        // isVisibleTo asks whether the widget would show if the dialog did, so the answer does not
        // depend on the dialog being on screen. Income items have neither a budget nor a graph
        // colour to edit.
        EXPECT_FALSE(e.TFYosan->isVisibleTo(&e));
        EXPECT_FALSE(e.RectGraphColor->isVisibleTo(&e));
        // The box and the column have opposite senses: unticking it stores 1 in Sakujo.
        e.CBHyoji->setChecked(false);
        e.PBOK->click();
        return int(QDialog::Accepted);
    });
    w.LBSyueki->setListIndex(1);
    w.BtnSyuekiSyusei->click();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Sakujo FROM Syueki WHERE SyuekiID = 2")).toLongLong(), 1);
    EXPECT_EQ(w.LBSyueki->Cell(1, 3), QStringLiteral("1")) << "the list is reloaded";
    // The required name: the hint text keeps OK disabled.
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKamokuWindow &>(d);
        e.TFKouzamei->setText(QStringLiteral("必ず入力してください"));
        EXPECT_FALSE(e.PBOK->isEnabled());
        // The action is called directly because click() does nothing on a disabled button. The
        // check of the required name must therefore hold in the action too, and it treats the hint
        // text as no name.
        e.PBOK_Action();
        return int(QDialog::Rejected);
    });
    w.LBSyueki->setListIndex(-1);
    w.LBSyueki_DoubleClick();
    EXPECT_EQ(messages(), QStringList{"入力されていない必須項目があります。"});
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST_F(SettingsWindowTest, GraphColourCommands)
{
    SettingKanjoKamokuWindow &w = openAll();
    const auto atOpen = palette();
    // Each click turns the 22 item colours by one slot, with the end one wrapping round, so 22
    // clicks make a full circle and must give the opening palette again.
    for (int i = 0; i < 22; ++i)
        w.BtnGColorUp->click();
    EXPECT_EQ(palette(), atOpen);
    // One turn the other way: the colour of slot 21 wraps to slot 0 and the colour of slot 0 goes
    // to slot 1.
    w.BtnGColorDown_Action();
    EXPECT_EQ(GraphColorModule::BarColor[0], grey(21));
    EXPECT_EQ(GraphColorModule::BarColor[1], grey(0));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'BarColorG0'")).toString(),
              QStringLiteral("21"));

    // A shuffle from a scripted generator that repeats itself: a permutation
    // of the first 22 entries, the rest untouched.
    QList<int> draws = {5, 5, 0, 21, 0, 3};
    int next = 0;
    SettingKanjoKamokuWindow::RandomInt = [&](int lo, int hi) {
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 21);
        // Once the list is used up, the formula goes on with 7n mod 22: n = 6 gives 20, n = 7
        // gives 5. As 7 and 22 share no factor, 22 draws in a row reach every slot once, so a
        // shuffle that draws until it finds a free slot is bound to end.
        return next < draws.size() ? draws[next++] : (next++ * 7) % 22;
    };
    const auto beforeShuffle = palette();
    w.BtnGColorShuffle->click();
    QList<int> greys;
    // The red values are the original slot numbers. Sorted, they must be exactly 0 to 21, which
    // rules out a colour lost or used twice.
    for (size_t i = 0; i < 22; ++i)
        greys << GraphColorModule::BarColor[i].red();
    std::sort(greys.begin(), greys.end());
    QList<int> expected;
    for (int i = 0; i < 22; ++i)
        expected << i;
    EXPECT_EQ(greys, expected);
    // The first draw, 5, sends the first colour to slot 5. The second draw is 5 again and must not
    // overwrite it.
    EXPECT_EQ(GraphColorModule::BarColor[5], beforeShuffle[0]);
    for (size_t i = 22; i < 31; ++i)
        EXPECT_EQ(GraphColorModule::BarColor[i], grey(int(i)));

    // Presets, then the undo to the colours the window opened with.
    w.BtnSetGraphSyokiColor_MenuSelected(QStringLiteral("標準３"));
    EXPECT_EQ(GraphColorModule::BarYosanColor, QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(GraphColorModule::BarColor[25], grey(25));
    // Entry 25 lies outside the 22 item colours and the preset did not touch it. Changing it by
    // hand shows that the undo restores all 31 entries.
    GraphColorModule::BarColor[25] = grey(200);
    w.BtnSetGraphSyokiColor_MenuSelected(QStringLiteral("変更前に戻す"));
    EXPECT_EQ(palette(), atOpen);
    EXPECT_EQ(GraphColorModule::BarYosanColor, QColor(0xAA, 0xAA, 0xAA)) << "the budget colour has no copy";
    EXPECT_EQ(w.SyokiColorMenu->actions().size(), 9);
}

TEST_F(SettingsWindowTest, ColourOfOneItem)
{
    // Item 2 is hidden, so row 1 has no slot and row 2 has slot 1; the colour-only moves at the
    // end have to skip over that row.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    SettingKanjoKamokuWindow &w = openAll();
    Kit::ListBox *l = w.LBHiyo;
    // A click on the colour cell of an unselected row only selects it.
    EXPECT_FALSE(w.LBHiyo_CellClick(0, 10));
    l->setListIndex(0);
    Kit::Script::begin();
    Kit::Script::push([](QDialog &d) {
        auto &c = static_cast<QColorDialog &>(d);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("グラフ表示するときの色を選択してください。"));
        c.setCurrentColor(QColor(10, 200, 30));
        return int(QDialog::Accepted);
    });
    // True means the click was dealt with as a command; the earlier click on the unselected row
    // returned false and left the rest to the list. The hidden row below also returns true, since
    // its message is the whole answer.
    EXPECT_TRUE(w.LBHiyo_CellClick(0, 10));
    EXPECT_EQ(GraphColorModule::BarColor[0], QColor(10, 200, 30));
    EXPECT_EQ(l->ListIndex(), 0);
    // Cancelled: nothing changes, the row stays selected.
    Kit::Script::push(Kit::Script::done(QDialog::Rejected));
    w.BtnGColorHenkou->click();
    EXPECT_EQ(GraphColorModule::BarColor[0], QColor(10, 200, 30));
    EXPECT_EQ(l->ListIndex(), 0);
    EXPECT_EQ(Kit::Script::end(), 0);
    // A hidden item has no colour of its own.
    l->setListIndex(1);
    EXPECT_TRUE(w.LBHiyo_CellClick(1, 10));
    EXPECT_EQ(messages(), QStringList{"非表示の費目のため、グラフ色の設定はできません。"});

    // Colour-only moves select the row that owns the moved colour.
    l->setListIndex(2); // slot 1
    // Slots 0 and 1 exchange colours while the items stay where they are. The selection goes with
    // the colour, from row 2 to row 0 past the hidden row, so the opposite command can take it
    // straight back.
    w.BtnGColorNomiUp->click();
    EXPECT_EQ(GraphColorModule::BarColor[0], grey(1));
    EXPECT_EQ(GraphColorModule::BarColor[1], QColor(10, 200, 30));
    EXPECT_EQ(l->ListIndex(), 0);
    w.BtnGColorNomiDown_Action();
    EXPECT_EQ(GraphColorModule::BarColor[0], QColor(10, 200, 30));
    EXPECT_EQ(l->ListIndex(), 2);
}

// A cancelled colour picker leaves the colours as they were and writes
// nothing, so a book that takes no writes has nothing to say about it.
TEST_F(SettingsWindowTest, ACancelledItemColourStoresNothingAndSaysNothing)
{
    SettingKanjoKamokuWindow &w = openAll();
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    const auto before = palette();
    // The picker can be reached by the colour cell and by the button; both ways have to treat a
    // cancel alike.
    const std::function<void()> pickers[] = {[&] { EXPECT_TRUE(w.LBHiyo_CellClick(0, 10)); },
                                             [&] { w.BtnGColorHenkou->click(); }};
    for (const auto &pick : pickers) {
        // Needed before each round: a click on the colour cell of an unselected row would select
        // it and open no picker.
        w.LBHiyo->setListIndex(0);
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        Kit::Script::push(Kit::Script::done(QDialog::Rejected));
        pick();
        EXPECT_EQ(Kit::Script::end(), 0);
        // Lets a message that was queued for the event loop appear; without this the empty list
        // could just mean that it had not been shown yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(palette(), before);
        EXPECT_EQ(w.LBHiyo->ListIndex(), 0);
    }
    ASSERT_TRUE(UnwritableBook::MakeWritable());
}

// The two slots a colour-only move exchanges are one save: a book that can
// no longer be written says so once.
TEST_F(SettingsWindowTest, AColourOnlyMoveOnABookThatCannotBeWrittenSaysItOnce)
{
    SettingKanjoKamokuWindow &w = openAll();
    // A reference to the connection the program itself uses, so reopening it read-only affects the
    // window that is already open.
    QSqlDatabase &db = operationDB::VededDB;
    db.close();
    // Options apply when the connection is opened, hence the close first. The call replaces the
    // whole option string, so the busy timeout has to be given again.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
    ASSERT_TRUE(db.open());
    for (const auto &move : {std::function<void()>([&] { w.BtnGColorNomiDown_Action(); }),
                             std::function<void()>([&] { w.BtnGColorNomiUp_Action(); })}) {
        // Row 2 has a coloured slot on either side, so both directions are possible. It is
        // selected anew because a move shifts the selection.
        w.LBHiyo->setListIndex(2);
        Platform::recordedMessages().clear();
        move();
        QCoreApplication::processEvents();
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        EXPECT_EQ(Platform::recordedMessages().first().message, TomekariApp::PrefSave::BookFailedMessage());
    }
    Platform::recordedMessages().clear();
}

TEST_F(SettingsWindowTest, ItemEditorRefusesABudgetBeyondTheRange)
{
    struct Case {
        bool gaika;
        const char *whole, *hojo;
        qint64 stored; // -1: refused
    };
    // The largest budget is 999999999999999, counted as stored. With sub-units the two boxes are
    // joined first: 9999999999999 and 99 just fit, 10000000000000 and 00 are one too many. The box
    // also takes sums, so the result has to be checked: the largest 64-bit number times 2 must not
    // wrap round to -2, and 92233720368547758 with 08 is exactly one past that largest number.
    const Case cases[] = {
        {false, "1000000000000000", "", -1},
        {false, "999999999999999+1", "", -1},
        {false, "9223372036854775807*2", "", -1},
        {true, "92233720368547758", "08", -1},
        {true, "10000000000000", "00", -1},
        {false, "999999999999999", "", 999999999999999},
        {true, "9999999999999", "99", 999999999999999},
    };
    SettingKanjoKamokuWindow &w = openAll();
    int n = 0;
    for (const Case &c : cases) {
        App.Gaika = c.gaika;
        Platform::recordedMessages().clear();
        // A name of its own for each case, so the lookup after the dialog cannot find a row stored
        // by an earlier one.
        const QString name = QStringLiteral("予算%1").arg(++n);
        Kit::Script::begin();
        Kit::Script::push([&](QDialog &d) {
            auto &e = static_cast<EditKamokuWindow &>(d);
            e.TFKouzamei->setText(name);
            e.TFYosan->setText(QString::fromLatin1(c.whole));
            e.TFYosanHojo->setText(QString::fromLatin1(c.hojo));
            e.PBOK->click();
            // A refusal leaves the editor open with the focus on the budget, which is why the
            // handler closes it with the cancel button.
            if (c.stored < 0)
                EXPECT_EQ(e.focusWidget(), e.TFYosan) << c.whole;
            e.PBCancel->click();
            return int(QDialog::Rejected);
        });
        w.BtnHiyoTuika->click();
        Kit::Script::end();
        // An invalid value means that no row has this name: a refused budget must keep the whole
        // item out of the book, not store it without a budget.
        const QVariant stored = bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE Kamoku = ?"), {name});
        if (c.stored < 0) {
            EXPECT_EQ(messages(), QStringList{App.KingakuHanigaiMessage()}) << c.whole;
            EXPECT_FALSE(stored.isValid()) << c.whole;
        } else {
            EXPECT_TRUE(messages().isEmpty()) << c.whole;
            EXPECT_EQ(stored.toLongLong(), c.stored) << c.whole;
        }
    }
    // The flag is global and the last case left it on.
    App.Gaika = false;
}
