// The account, card and item editors opened from the chart window and saved
// with a new name, with each read of the command failing once in turn: the
// stored row is the intact run's, or the row as it was, said in one box.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <memory>

#include "SettingsWindowFixture.h"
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
    };
    const QList<Case> cases{
        {"card", "Husai", "HusaiID", 2},
        {"asset account", "Sisan", "SisanID", 1},
        {"expense item", "Hiyo", "HiyoID", 4},
        {"income item", "Syueki", "SyuekiID", 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [this, k] {
            SettingKanjoKamokuWindow &w = openAll();
            Kit::ListBox *list = k.kanjo == 1 ? w.LBSisan : k.kanjo == 2 ? w.LBHusai : k.kanjo == 3 ? w.LBSyueki
                                                                                                   : w.LBHiyo;
            list->setListIndex(rowOf(list, 1));
            Kit::Script::begin();
            Kit::Script::push([k](QDialog &d) {
                QLineEdit *name = k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).TFKouzamei
                                               : static_cast<EditKamokuWindow &>(d).TFKouzamei;
                QPushButton *ok = k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).PBOK
                                               : static_cast<EditKamokuWindow &>(d).PBOK;
                name->setText(QStringLiteral("新しい名前"));
                ok->click();
                return int(QDialog::Accepted);
            });
        };
        c.run = [k] {
            SettingKanjoKamokuWindow &w = *SettingKanjoKamokuWindow::current();
            (k.kanjo == 1   ? w.BtnSisanSyusei
             : k.kanjo == 2 ? w.BtnHusaiSyusei
             : k.kanjo == 3 ? w.BtnSyuekiSyusei
                            : w.BtnHiyoSyusei)
                ->click();
        };
        // result() is taken after each run only, the intact one first.
        auto intact = std::make_shared<QString>();
        c.nothing = [k] { return rowText(k.table, k.idColumn, 1); };
        c.result = [k, intact] {
            const QString text = rowText(k.table, k.idColumn, 1);
            if (intact->isNull())
                *intact = text;
            return text;
        };
        // The row stored, and the list that could not be read again after it
        // not shown, said once.
        c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
            return result == *intact && boxes == QStringList{HanyoMessageModule::ReadBrokeOffMessage()};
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
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.failedRuns, 0);
        if (k.kanjo == 2) {
            EXPECT_TRUE(s.intactResult.contains(QStringLiteral("Kamoku=新しい名前")));
            EXPECT_TRUE(s.intactResult.contains(QStringLiteral("KessaiKouzaID=1|HyojunSimeBi=15|HyojunSimeDoniti=0|"
                                                               "HyojunKessaiBi=110|HyojunKessaiDoniti=0")))
                << s.intactResult.toStdString();
        }
    }
}
