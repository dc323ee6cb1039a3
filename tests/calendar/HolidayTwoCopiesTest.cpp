// The holiday rules beside another copy of the program, which writes the
// application database between this copy's list and its command: the delete,
// the 修正 and the editor's OK act only on a rule as it was listed, so the
// other copy's new rule under a stale row's ID and the years it set stay as
// the other copy stored them, and what did not happen is said.
#include "HolidayFixture.h"

#include "support/OtherWriter.h"

namespace {

class HolidayTwoCopiesTest : public HolidayTest {
protected:
    void SetUp() override
    {
        HolidayTest::SetUp();
        // The newest rule is 山の日（東京五輪対応）of 2021 (ID 42).
        execApp(QStringLiteral("DELETE FROM Syukujitu WHERE ID > 42"));
        operationDB::CloseAppDB();
    }
    // The other copy's store, committed on a connection of its own.
    static void otherCopy(const QString &sql)
    {
        OtherWriter other(TomekariApp::GetAppPrefs(), 0, sql);
        ASSERT_TRUE(other.holding());
        ASSERT_TRUE(other.finish()) << other.error();
    }
    static QString said()
    {
        // Named as the window names the rules, the other writer in the words
        // every such box uses.
        return QStringLiteral("この休日設定は、一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムなどで）"
                              "削除されたか、変更されていました。一覧を表示し直します。");
    }
};

TEST_F(HolidayTwoCopiesTest, AStaleRowDeletesAndOpensNothingOfTheOtherCopysNewRule)
{
    const QStringList bRule{QStringLiteral("0"),    QStringLiteral("3"),    QStringLiteral("9"),
                            QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("Bの記念日"),
                            QStringLiteral("2024"), QStringLiteral("9999"), QStringLiteral("1")};
    for (const char *command : {"削除", "修正"}) {
        SCOPED_TRACE(command);
        SyukujituWindow &w = settings();
        w.SelectSyukujituLiStrWhereID(42);
        const int stale = w.ShukuHi->ListIndex();
        ASSERT_GE(stale, 0);
        ASSERT_EQ(w.ShukuHi->Cell(stale, 4), QStringLiteral("山の日（東京五輪対応）（祝日）"));
        // The other copy deletes the newest rule and adds one, which SQLite
        // gives the same ID.
        otherCopy(
            QStringLiteral("DELETE FROM Syukujitu WHERE ID = 42; INSERT INTO Syukujitu (Sitei, Tuki, Niti, "
                           "Nannohi, Kaisinen, Syuryonen, Hurikae) VALUES (0, 3, 9, 'Bの記念日', 2024, 9999, 1)"));
        ASSERT_EQ(ruleRow(42), bRule);
        Platform::recordedMessages().clear();
        w.ShukuHi->setListIndex(stale);
        if (QByteArray(command) == "削除") {
            Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
            w.BtnSyukuSakujo_Action();
            EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("祝日設定を削除できませんでした。\r") + said()});
        } else {
            w.ShukuHenshu();
            EXPECT_EQ(AddShukuJitu::current(), nullptr) << "no editor on the other copy's rule";
            EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("祝日設定を修正できませんでした。\r") + said()});
        }
        EXPECT_EQ(ruleRow(42), bRule);
        // The list is the rules as they stand.
        w.SelectSyukujituLiStrWhereID(42);
        ASSERT_GE(w.ShukuHi->ListIndex(), 0);
        EXPECT_EQ(w.ShukuHi->Cell(w.ShukuHi->ListIndex(), 4), QStringLiteral("Bの記念日（祝日）"));
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        execApp(QStringLiteral("UPDATE Syukujitu SET Tuki = 8, Niti = 8, Nannohi = '山の日（東京五輪対応）', "
                               "Kaisinen = 2021, Syuryonen = 2021 WHERE ID = 42"));
        operationDB::CloseAppDB();
    }
}

TEST_F(HolidayTwoCopiesTest, TheEditorWritesNothingOverYearsSetElsewhereSinceItOpened)
{
    SyukujituWindow &w = settings();
    w.SelectSyukujituLiStrWhereID(1); // 元日, 1949 to 9999
    w.ShukuHenshu();
    AddShukuJitu *e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    otherCopy(QStringLiteral("UPDATE Syukujitu SET Kaisinen = 1950, Syuryonen = 2100 WHERE ID = 1"));
    Platform::recordedMessages().clear();
    e->TFNannohi->setText(QStringLiteral("がんじつ"));
    e->PBOK_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ruleRow(1), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                                       QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("元日"),
                                       QStringLiteral("1950"), QStringLiteral("2100"), QStringLiteral("1")}));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("祝日設定を修正できませんでした。\r") + said()});
    EXPECT_EQ(AddShukuJitu::current(), nullptr);
    // The list shows the other copy's years; the editor opened again on them
    // changes only what is typed.
    const int r = rowNamed(w.ShukuHi, QStringLiteral("元日（祝日）"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.ShukuHi->Cell(r, 5), QStringLiteral("1950"));
    EXPECT_EQ(w.ShukuHi->Cell(r, 7), QStringLiteral("2100"));
    w.ShukuHi->setListIndex(r);
    w.ShukuHenshu();
    e = AddShukuJitu::current();
    ASSERT_NE(e, nullptr);
    e->TFNannohi->setText(QStringLiteral("がんじつ"));
    e->PBOK_Action();
    EXPECT_EQ(ruleRow(1).mid(5), (QStringList{QStringLiteral("がんじつ"), QStringLiteral("1950"),
                                              QStringLiteral("2100"), QStringLiteral("1")}));
}

} // namespace
