// The chart of accounts beside another copy of the program, which writes the
// book between this copy's list and its command: the account and item
// editors write only what the user changed, to the row as listed, the card
// delete deletes only the card as listed, and ↓ moves only rows still in the
// order listed; the other copy's opening balance, budget, new card and order
// stay as it stored them.
#include "SettingsWindowFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/KanjoKamokuModule.h"
#include "support/OtherCopy.h"
#include "ui/entry/EditKouzaWindow.h"

namespace {

// The other copy's store, committed at once.
void otherCopy(const QString &sql, const QVariantList &values = {})
{
    OtherCopy other;
    ASSERT_TRUE(other.open());
    other.exec(sql, values);
}

// An editor step: the name field renamed, then OK.
template <class Editor> Kit::ModalStep rename(const QString &name)
{
    return [name](QDialog &d) {
        auto &e = static_cast<Editor &>(d);
        e.TFKouzamei->setText(name);
        e.PBOK->click();
        return d.result();
    };
}

TEST_F(SettingsWindowTest, ARenameKeepsTheOpeningBalanceAndBudgetSetElsewhere)
{
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    // The asset 財布 (ID 1), listed with no opening balance.
    w.LBSisan->setListIndex(rowOf(w.LBSisan, 1));
    otherCopy(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 50000 WHERE SisanID = 1"));
    Kit::Script::push(rename<EditKouzaWindow>(QStringLiteral("おさいふ")));
    w.LBSisan_DoubleClick();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku || ':' || KaisiZandaka FROM Sisan WHERE SisanID = 1")).toString(),
              QStringLiteral("おさいふ:50000"));

    // The expense item 食費 (ID 1), listed with no budget.
    w.LBHiyo->setListIndex(rowOf(w.LBHiyo, 1));
    otherCopy(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
    Kit::Script::push(rename<EditKamokuWindow>(QStringLiteral("食べ物")));
    w.LBHiyo_DoubleClick();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku || ':' || Yosan FROM Hiyo WHERE HiyoID = 1")).toString(),
              QStringLiteral("食べ物:30000"));
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST_F(SettingsWindowTest, AnEditorOnARowChangedOrTakenElsewhereWritesNothing)
{
    SettingKanjoKamokuWindow &w = openAll();
    Kit::Script::begin();
    // 食費's budget set elsewhere while this copy sets its own: the other
    // copy's stays, said.
    w.LBHiyo->setListIndex(rowOf(w.LBHiyo, 1));
    otherCopy(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
    Kit::Script::push([](QDialog &d) {
        auto &e = static_cast<EditKamokuWindow &>(d);
        e.TFYosan->setText(QStringLiteral("20000"));
        e.PBOK->click();
        return d.result();
    });
    w.LBHiyo_DoubleClick();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")).toLongLong(), 30000);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "「食費」は、一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムなどで）削除され"
                  "たか、変更されていたため、修正しませんでした。一覧を表示し直します。")});
    EXPECT_EQ(w.LBHiyo->Cell(rowOf(w.LBHiyo, 1), 4), QStringLiteral("30000"));

    // The newest card deleted elsewhere and its ID taken by a new one: the
    // stale row's editor writes nothing on it.
    Platform::recordedMessages().clear();
    w.LBHusai->setListIndex(rowOf(w.LBHusai, 2));
    otherCopy(QStringLiteral("DELETE FROM Husai WHERE HusaiID = 2"));
    otherCopy(QStringLiteral("INSERT INTO Husai (HusaiID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                             "KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, HyojunKessaiDoniti, "
                             "Junban, Sakujo) VALUES (2, 'Bのローン', 0, 1, 0, -90000, 0, 0, 0, 0, 0, 3, 0)"));
    Kit::Script::push(rename<EditKouzaWindow>(QStringLiteral("車のローン")));
    w.LBHusai_DoubleClick();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku || ':' || KaisiZandaka FROM Husai WHERE HusaiID = 2")).toString(),
              QStringLiteral("Bのローン:-90000"));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("「△△ローン」は、一覧を表示した後にほかで")));
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST_F(SettingsWindowTest, TheCardDeleteOfAStaleRowLeavesTheOtherCopysNewCard)
{
    SettingKanjoKamokuWindow &w = openAll();
    w.LBHusai->setListIndex(rowOf(w.LBHusai, 2)); // △△ローン, unused
    otherCopy(QStringLiteral("DELETE FROM Husai WHERE HusaiID = 2"));
    otherCopy(QStringLiteral("INSERT INTO Husai (HusaiID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                             "KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, HyojunKessaiDoniti, "
                             "Junban, Sakujo) VALUES (2, 'Bのローン', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0)"));
    Platform::scriptedQuestionAnswers() = {1};
    w.BtnSentakuHusaiSeiri_Action();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku FROM Husai WHERE HusaiID = 2")).toString(),
              QStringLiteral("Bのローン"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "この負債口座は、一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムなどで）削除"
                  "されたか、変更されていたため、削除しませんでした。")});
    EXPECT_EQ(column(w.LBHusai, 2), (QStringList{"○○カード", "Bのローン"}));
}

TEST_F(SettingsWindowTest, AMoveBesideAnOrderChangedElsewhereLeavesNoTwoRowsSharingOne)
{
    // A third asset, so that the other copy can exchange the two after the
    // first.
    ASSERT_GT(KanjoKamokuModule::TuikaSisanKamoku(QStringLiteral("へそくり"), 0, 1, 0, QStringLiteral("00000000")), 0);
    SettingKanjoKamokuWindow &w = openAll();
    struct Case {
        const char *table, *idColumn;
        Kit::ListBox *list;
        QPushButton *down;
    } cases[] = {{"Sisan", "SisanID", w.LBSisan, w.BtnSisanDown},
                 {"Syueki", "SyuekiID", w.LBSyueki, w.BtnSyuekiDown},
                 {"Hiyo", "HiyoID", w.LBHiyo, w.BtnHiyoDown}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table), idColumn = QLatin1String(c.idColumn);
        ASSERT_GE(c.list->ListCount(), 3);
        const qint64 first = c.list->Cell(0, 0).toLongLong(), second = c.list->Cell(1, 0).toLongLong(),
                     third = c.list->Cell(2, 0).toLongLong();
        const qint64 firstOrder = c.list->Cell(0, 1).toLongLong();
        // The other copy exchanges the second and the third.
        otherCopy(QStringLiteral("UPDATE %1 SET Junban = CASE %2 WHEN ? THEN ? ELSE ? END WHERE %2 IN (?, ?)")
                      .arg(table, idColumn),
                  {second, c.list->Cell(2, 1).toLongLong(), c.list->Cell(1, 1).toLongLong(), second, third});
        Platform::recordedMessages().clear();
        c.list->setListIndex(0);
        ASSERT_TRUE(c.down->isEnabled());
        c.down->click();
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Junban) FROM %1").arg(table)).toLongLong(),
                  0);
        EXPECT_EQ(
            bookValue(QStringLiteral("SELECT Junban FROM %1 WHERE %2 = ?").arg(table, idColumn), {first}).toLongLong(),
            firstOrder);
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("選択された行または隣の行は、一覧を表示した後にほかで（同じ家"
                                             "計簿を開いている別のプログラムなどで）削除されたか、変更されて"
                                             "いたため、表示順を変更しませんでした。一覧を表示し直します。")});
        // The list shows the order as it stands.
        EXPECT_EQ(c.list->Cell(1, 0).toLongLong(), third);
        EXPECT_EQ(c.list->ListIndex(), 0);
    }
}

} // namespace
