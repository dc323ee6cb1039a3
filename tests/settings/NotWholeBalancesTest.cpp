// The chart of accounts on an opening balance or a monthly budget stored as no
// whole number: the list reads 計算不能 and no editor opens on the amount.
#include <functional>

#include "SettingsWindowFixture.h"

// Writes each bad amount straight into row 2 of each of the three tables, reloads that table's
// list from the book, then asks to modify the row. Loading and modifying must each raise one
// message box, and the stored value must come through both untouched. The cases share one window
// and one book, so each reloads its list after its own write.
TEST_F(SettingsWindowTest, AnAmountStoredAsNoWholeNumberIsListedAsFailedAndOpensNoEditor)
{
    SettingKanjoKamokuWindow &w = openAll();
    const struct {
        const char *table, *idColumn, *column;
        Kit::ListBox *list;
        int shownColumn;
        std::function<void()> load, modify;
    } places[] = {
        {"Sisan", "SisanID", "KaisiZandaka", w.LBSisan, 9, [&w] { w.LoadSisanKouza(); },
         [&w] { w.DoSyuseiSisan(false); }},
        {"Husai", "HusaiID", "KaisiZandaka", w.LBHusai, 10, [&w] { w.LoadHusaiKouza(); },
         [&w] { w.DoSyuseiHusai(false); }},
        {"Hiyo", "HiyoID", "Yosan", w.LBHiyo, 8, [&w] { w.LoadHiyoKamoku(); }, [&w] { w.DoSyuseiHiyo(); }},
    };
    // SQLite keeps both as given even in an INTEGER column, since neither converts to a whole
    // number without loss.
    const QVariant amounts[] = {600.5, operationDB::TextParam(QStringLiteral("abc"))};
    for (const auto &p : places) {
        for (const QVariant &amount : amounts) {
            SCOPED_TRACE(QStringLiteral("%1.%2 = %3")
                             .arg(QLatin1String(p.table), QLatin1String(p.column), amount.toString())
                             .toStdString());
            const QString where =
                QStringLiteral(" FROM %1 WHERE %2 = 2").arg(QLatin1String(p.table), QLatin1String(p.idColumn));
            execBook(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = 2")
                         .arg(QLatin1String(p.table), QLatin1String(p.column), QLatin1String(p.idColumn)),
                     {amount});
            // Type and literal together, such as real:600.5 or text:'abc', so a rewrite that
            // changes only the type shows too.
            const QString stored = QStringLiteral("SELECT typeof(%1) || ':' || quote(%1)").arg(QLatin1String(p.column));
            const QString before = bookValue(stored + where).toString();
            // Drops the boxes counted so far; the count of 1 below is then the load's own.
            totalBoxes();

            p.load();
            const int row = rowOf(p.list, 2);
            // Ends the whole test if the row is missing, as the steps below index the list by it.
            ASSERT_GE(row, 0);
            EXPECT_EQ(p.list->Cell(row, p.shownColumn), TomekariApp::KeisanHunoText());
            EXPECT_EQ(totalBoxes(), 1);

            // Modifying the row says so once and opens no editor.
            p.list->setListIndex(row);
            // No dialog answer is queued; the script is there to record what modify opens.
            Kit::Script::begin();
            p.modify();
            EXPECT_TRUE(Kit::Script::shown().isEmpty()) << Kit::Script::shown().join(u',').toStdString();
            Kit::Script::end();
            EXPECT_EQ(totalBoxes(), 1);
            EXPECT_EQ(bookValue(stored + where).toString(), before);
        }
    }
}
