// The chart-of-accounts window when a read of the chart breaks off (a damaged
// page of a table or of the index its first-use dates come from): the read
// box says it once, and the list that could not be read in full shows no row
// and offers nothing to do, while the lists that were read whole stay usable.
#include <QLineEdit>
#include <QPushButton>

#include "SettingsWindowFixture.h"
#include "support/BrokenRead.h"
#include "ui/common/ShownAfterDone.h"

namespace {

using W = SettingKanjoKamokuWindow;

struct ChartTable {
    const char *table;
    // 600 rows beyond the default chart, each with a name of 100 characters,
    // so that the table spans several pages.
    const char *fill;
    Kit::ListBox *W::*list;
    QPushButton *W::*add;
};

const ChartTable kTables[] = {
    {"Sisan",
     "INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, Sakujo) "
     "SELECT i + 2, printf('%.100c', 's') || i, 0, 1, 0, 0, i + 2, 0 FROM n",
     &W::LBSisan, &W::BtnSisanTuika},
    {"Husai",
     "INSERT INTO Husai (HusaiID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, KessaiKouzaID, HyojunSimeBi, "
     "HyojunSimeDoniti, HyojunKessaiBi, HyojunKessaiDoniti, Junban, Sakujo) "
     "SELECT i + 2, printf('%.100c', 'h') || i, 0, 1, 0, 0, 0, 0, 0, 0, 0, i + 2, 0 FROM n",
     &W::LBHusai, &W::BtnHusaiTuika},
    {"Syueki",
     "INSERT INTO Syueki (SyuekiID, Kamoku, GroupID, Junban, Sakujo) "
     "SELECT i + 4, printf('%.100c', 'y') || i, 0, i + 4, 0 FROM n",
     &W::LBSyueki, &W::BtnSyuekiTuika},
    {"Hiyo",
     "INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
     "SELECT i + 15, printf('%.100c', 'e') || i, 0, 0, i + 15, 0 FROM n",
     &W::LBHiyo, &W::BtnHiyoTuika},
};

class ChartBrokenReadTest : public SettingsWindowTest {
protected:
    static void fill(const ChartTable &t)
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) ") +
                 QLatin1String(t.fill));
    }
    static QStringList readBox() { return {HanyoMessageModule::ReadBrokeOffMessage()}; }
};

class ChartTableBrokenReadTest : public ChartBrokenReadTest, public ::testing::WithParamInterface<int> {
protected:
    // The buttons that act on the list of the table, beyond its add button.
    static QList<QPushButton *> moreButtons(W &w, const QString &table)
    {
        if (table == QLatin1String("Husai"))
            return {w.BtnSiharaiMisaiIkkatu};
        if (table == QLatin1String("Hiyo"))
            return {w.BtnGColorUp, w.BtnGColorDown, w.BtnGColorShuffle, w.BtnSetGraphSyokiColor};
        return {};
    }
};

} // namespace

// Each of the four tables damaged in turn: the one read box, that list empty
// and closed to actions (the purge too, which covers every class), the other
// three whole.
TEST_P(ChartTableBrokenReadTest, AListReadInPartIsSaidOnceAndOffersNothing)
{
    const ChartTable &damaged = kTables[GetParam()];
    QMap<QString, int> whole;
    for (const ChartTable &t : kTables) {
        fill(t);
        const QString table = QLatin1String(t.table);
        whole[table] = int(bookValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong());
    }
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QLatin1String(damaged.table)));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QLatin1String(damaged.table)));
    const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();
    Platform::recordedMessages().clear();

    W &w = openAll();
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << messages().join(u'|').toStdString();
    EXPECT_EQ(shown[0].message, readBox()[0]);
    EXPECT_EQ(shown[0].explanation,
              QStringLiteral("データのファイルが壊れています（database disk image is malformed）"));

    for (const ChartTable &t : kTables) {
        SCOPED_TRACE(t.table);
        const QString table = QLatin1String(t.table);
        Kit::ListBox *list = w.*t.list;
        const bool isDamaged = &t == &damaged;
        EXPECT_EQ(list->ListCount(), isDamaged ? 0 : whole[table]);
        EXPECT_EQ(list->isEnabled(), !isDamaged);
        EXPECT_EQ((w.*t.add)->isEnabled(), !isDamaged);
        for (QPushButton *b : moreButtons(w, table))
            EXPECT_EQ(b->isEnabled(), !isDamaged) << b->objectName().toStdString();
    }
    EXPECT_FALSE(w.BtnSeiriKouza->isEnabled());
    EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
}

INSTANTIATE_TEST_SUITE_P(ChartTables, ChartTableBrokenReadTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int> &i) { return std::string(kTables[i.param].table); });

// A list the open window reads again after an action (here the exchange of
// two display orders) that now breaks off: said once, as the move done and
// the list not shown, emptied and closed.
TEST_F(ChartBrokenReadTest, AListThatBreaksOffWhenReadAgainIsClosedToActions)
{
    fill(kTables[3]);
    W &w = openAll();
    ASSERT_EQ(w.LBHiyo->ListCount(), 615);
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    Platform::recordedMessages().clear();
    w.LBHiyo->setListIndex(1);
    w.BtnHiyoUp->click();
    EXPECT_EQ(shownThisTurn(), QStringList{Common::DoneButNotShown(QStringLiteral("表示順を変更しました。"),
                                                                   QStringLiteral("費目の一覧"))});
    EXPECT_EQ(w.LBHiyo->ListCount(), 0);
    EXPECT_FALSE(w.LBHiyo->isEnabled());
    EXPECT_FALSE(w.BtnHiyoTuika->isEnabled());
    EXPECT_FALSE(w.BtnGColorShuffle->isEnabled());
    EXPECT_FALSE(w.BtnSeiriKouza->isEnabled());
    EXPECT_TRUE(w.LBSyueki->isEnabled());
}

// The first-use dates come from the index of the transactions' debit side,
// one look-up per expense item: a damaged page there leaves the list
// unread as well, never shown with "-" for the items it could not look up;
// reopened, the window finds it so again.
TEST_F(ChartBrokenReadTest, AFirstUseDateThatCannotBeReadLeavesTheListUnread)
{
    fill(kTables[3]);
    // Ten entries of each expense item, so that the index spans many pages.
    execBook(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 6149) "
        "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
        "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
        "SELECT 20240101 + i % 10, 4, i / 10 + 1, 100, 1, 1, 100, '', 1, '', '' FROM n"));
    {
        W &w = openAll();
        ASSERT_EQ(w.LBHiyo->ListCount(), 615);
        EXPECT_EQ(w.LBHiyo->Cell(300, 7), QStringLiteral("2024/01/01"));
        EXPECT_TRUE(shownThisTurn().isEmpty());
        // The index breaks while the item editor is open: the item it adds
        // is stored and said so, the list cannot be read again, and the
        // editor, which stays open for the next item when it can, closes.
        Kit::Script::begin();
        bool closed = false;
        Kit::Script::push([&](QDialog &d) {
            auto &e = static_cast<EditKamokuWindow &>(d);
            EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData_KarikataSum")));
            e.TFKouzamei->setText(QStringLiteral("本代"));
            e.PBOK->click();
            closed = EditKamokuWindow::current() == nullptr;
            return d.result();
        });
        w.BtnHiyoTuika->click();
        Kit::Script::end();
        EXPECT_TRUE(closed);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Hiyo WHERE Kamoku = '本代'")).toLongLong(), 1);
        EXPECT_EQ(shownThisTurn(), QStringList{Common::DoneButNotShown(QStringLiteral("支出費目を追加しました。"),
                                                                       QStringLiteral("費目の一覧"))});
        EXPECT_EQ(w.LBHiyo->ListCount(), 0);
        EXPECT_FALSE(w.BtnHiyoTuika->isEnabled());
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    W &w = openAll();
    EXPECT_EQ(shownThisTurn(), readBox());
    EXPECT_EQ(w.LBHiyo->ListCount(), 0);
    EXPECT_FALSE(w.LBHiyo->isEnabled());
    // The income items' first uses come from the other side's index.
    EXPECT_EQ(w.LBSyueki->ListCount(), 4);
    EXPECT_TRUE(w.LBSyueki->isEnabled());
}
