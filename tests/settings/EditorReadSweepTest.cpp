// The account, card and item editors opened from the chart window, saved
// with a new name and adding a new row, with each read of the command failing
// once in turn, and with their commit held off by another program reading the
// book: the stored row is the intact run's, or the book as it was, said in
// one box that names the command.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <memory>

#include "SettingsWindowFixture.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/entry/EditKouzaWindow.h"

namespace {

// Every column of one row, as one text.
QString rowText(const QString &table, const QString &idColumn, qint64 id)
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, idColumn));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("(no row)");
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
        cells << q.record().fieldName(i) + u'=' + q.value(i).toString();
    return cells.join(u'|');
}

// The row an add stored under the new name.
QString addedText(const QString &table, const QString &idColumn)
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Kamoku = ?").arg(idColumn, table));
    q.addBindValue(QStringLiteral("新しい名前"));
    if (!q.exec() || !q.next())
        return QStringLiteral("(no row)");
    return rowText(table, idColumn, q.value(0).toLongLong());
}

} // namespace

TEST_F(SettingsWindowTest, TheEditorsStoreWhatTheyReadOrNothing)
{
    // The card pays from ○○銀行 on the 10th of the month after next, closing
    // on the 15th: a rule the editor must read to store it again.
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 1, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    struct Case {
        const char *name;
        QString table, idColumn;
        qint64 kanjo;
        // What the one failure box names, whether the opening of the editor
        // or its save met the failure ("負債口座修正の画面を開けませんでした。",
        // "負債口座を修正できませんでした。").
        QString kind;
        bool add;
        bool doubleClick = false; // the list's double click instead of the button
    };
    const QList<Case> cases{
        {"card", "Husai", "HusaiID", 2, "負債口座", false},
        {"asset account", "Sisan", "SisanID", 1, "資産口座", false},
        {"expense item", "Hiyo", "HiyoID", 4, "支出費目", false},
        {"income item", "Syueki", "SyuekiID", 3, "収入費目", false},
        {"card, add", "Husai", "HusaiID", 2, "負債口座", true},
        {"asset account, add", "Sisan", "SisanID", 1, "資産口座", true},
        {"expense item, add", "Hiyo", "HiyoID", 4, "支出費目", true},
        {"income item, add", "Syueki", "SyuekiID", 3, "収入費目", true},
        {"card, double click", "Husai", "HusaiID", 2, "負債口座", false, true},
        {"asset account, double click", "Sisan", "SisanID", 1, "資産口座", false, true},
        {"expense item, double click", "Hiyo", "HiyoID", 4, "支出費目", false, true},
        {"income item, double click", "Syueki", "SyuekiID", 3, "収入費目", false, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [this, k] {
            SettingKanjoKamokuWindow &w = openAll();
            Kit::ListBox *list = k.kanjo == 1   ? w.LBSisan
                                 : k.kanjo == 2 ? w.LBHusai
                                 : k.kanjo == 3 ? w.LBSyueki
                                                : w.LBHiyo;
            list->setListIndex(k.add ? -1 : rowOf(list, 1));
            Kit::Script::begin();
            Kit::Script::push([k](QDialog &d) {
                QLineEdit *name = k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).TFKouzamei
                                               : static_cast<EditKamokuWindow &>(d).TFKouzamei;
                QPushButton *ok =
                    k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).PBOK : static_cast<EditKamokuWindow &>(d).PBOK;
                name->setText(QStringLiteral("新しい名前"));
                ok->click();
                return int(QDialog::Accepted);
            });
        };
        c.run = [k] {
            SettingKanjoKamokuWindow &w = *SettingKanjoKamokuWindow::current();
            if (k.doubleClick) {
                if (k.kanjo == 1)
                    w.LBSisan_DoubleClick();
                else if (k.kanjo == 2)
                    w.LBHusai_DoubleClick();
                else if (k.kanjo == 3)
                    w.LBSyueki_DoubleClick();
                else
                    w.LBHiyo_DoubleClick();
                return;
            }
            if (k.add)
                (k.kanjo == 1   ? w.BtnSisanTuika
                 : k.kanjo == 2 ? w.BtnHusaiTuika
                 : k.kanjo == 3 ? w.BtnSyuekiTuika
                                : w.BtnHiyoTuika)
                    ->click();
            else
                (k.kanjo == 1   ? w.BtnSisanSyusei
                 : k.kanjo == 2 ? w.BtnHusaiSyusei
                 : k.kanjo == 3 ? w.BtnSyuekiSyusei
                                : w.BtnHiyoSyusei)
                    ->click();
        };
        const auto stored = [k] { return k.add ? addedText(k.table, k.idColumn) : rowText(k.table, k.idColumn, 1); };
        // result() is taken after each run only, the intact one first.
        auto intact = std::make_shared<QString>();
        c.nothing = stored;
        c.result = [stored, intact] {
            const QString text = stored();
            if (intact->isNull())
                *intact = text;
            return text;
        };
        // The row stored, and the list that could not be read again after it
        // not shown, said once as the save done: never as nothing processed,
        // which would have the user add the row twice.
        const QString done = k.kind + (k.add ? QStringLiteral("を追加しました。") : QStringLiteral("を修正しました。"));
        c.alsoSound = [intact, done](const QString &result, const QStringList &boxes) {
            return result == *intact && boxes.size() == 1 &&
                   boxes.first().startsWith(done + QStringLiteral("ただし、")) &&
                   boxes.first().endsWith(QStringLiteral("の一覧を表示できませんでした。"));
        };
        c.tearDown = [] {
            Kit::Script::end();
            if (EditKamokuWindow *e = EditKamokuWindow::current())
                e->PBCancel_Action();
            closeEntryWindows();
            if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = k.kind;
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.failedRuns, 0);
        // Another program reading the book across the save's commit.
        EXPECT_TRUE(HeldCommit::Sweep(c));
        if (k.kanjo == 2 && !k.add) {
            EXPECT_TRUE(s.intactResult.contains(QStringLiteral("Kamoku=新しい名前")));
            EXPECT_TRUE(s.intactResult.contains(QStringLiteral("KessaiKouzaID=1|HyojunSimeBi=15|HyojunSimeDoniti=0|"
                                                               "HyojunKessaiBi=110|HyojunKessaiDoniti=0")))
                << s.intactResult.toStdString();
        }
    }
}
