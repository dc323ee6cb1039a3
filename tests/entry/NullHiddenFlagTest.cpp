// Accounts, cards, items and recurring entries whose hidden flag is NULL (a
// book of an older build or another tool leaves it so) are shown rows
// everywhere: the entry window's popups, the transfer window's lists, the
// recurring entries' list and editors list them and book what is chosen
// there, as with a flag of 0.
#include <QPushButton>
#include <QRadioButton>

#include "RecurringFixture.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/PopupMenu.h"

namespace {

QString rowsOf(const Kit::PopupMenu *p)
{
    QStringList out;
    for (int r = 0; r < p->ListCount(); ++r)
        out << p->List(r);
    return out.join(u',');
}

void choose(Kit::PopupMenu *p, const QString &text)
{
    for (int r = 0; r < p->ListCount(); ++r)
        if (p->List(r) == text) {
            p->setListIndex(r);
            return;
        }
    ADD_FAILURE() << text.toStdString() << " is not listed in " << rowsOf(p).toStdString();
}

class NullHiddenFlagTest : public RecurringTest {
protected:
    // What every list showed and what was booked from it, the book's flags of
    // ○○銀行, ○○カード, the second expense and income items and the recurring
    // entry all `flag`.
    QStringList listedAndBooked(const char *flag)
    {
        for (const char *t : {"VededData", "Teiki", "SiharaiMisai"})
            execBook(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        for (const char *sql :
             {"UPDATE Sisan SET Sakujo = %1 WHERE SisanID = 2", "UPDATE Husai SET Sakujo = %1 WHERE HusaiID = 1",
              "UPDATE Hiyo SET Sakujo = %1 WHERE HiyoID = 2", "UPDATE Syueki SET Sakujo = %1 WHERE SyuekiID = 2"})
            execBook(QString::fromLatin1(sql).arg(QLatin1String(flag)));
        const QString hiyo2 = bookValue(QStringLiteral("SELECT Kamoku FROM Hiyo WHERE HiyoID = 2")).toString();
        const QString syueki2 = bookValue(QStringLiteral("SELECT Kamoku FROM Syueki WHERE SyuekiID = 2")).toString();
        addTeiki(20, 0, 4, 2, 1, 2, 900, QStringLiteral("定期"), 202404);
        execBook(QStringLiteral("UPDATE Teiki SET Sakujo = ") + QLatin1String(flag));
        QStringList seen;

        // The entry window: an expense of the second item from ○○銀行, then
        // one paid with ○○カード, then an income of the second item.
        EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow &in = *InputWindow::current();
        seen << rowsOf(in.PMenuKouza) << rowsOf(in.PMenuHimokuHiyo) << rowsOf(in.PMenuHimokuSyueki);
        for (const char *account : {"○○銀行", "○○カード"}) {
            in.RBtnSyuuSi[1]->click();
            choose(in.PMenuHimokuHiyo, hiyo2);
            choose(in.PMenuKouza, QString::fromUtf8(account));
            in.KingakuEditField->setText(QStringLiteral("1200"));
            in.NyuryokuButton->click();
        }
        in.RBtnSyuuSi[0]->click();
        choose(in.PMenuHimokuSyueki, syueki2);
        choose(in.PMenuKouza, QStringLiteral("○○銀行"));
        in.KingakuEditField->setText(QStringLiteral("5000"));
        in.NyuryokuButton->click();
        in.closeWindow();

        // The transfer window: ○○銀行 to ○○カード.
        EntryWindows::OpenYobarai();
        InPutYobaraiWindow &tr = *InPutYobaraiWindow::current();
        seen << rowsOf(tr.MotoPopupMenu) << rowsOf(tr.SakiPopupMenu);
        choose(tr.MotoPopupMenu, QStringLiteral("○○銀行"));
        choose(tr.SakiPopupMenu, QStringLiteral("○○カード"));
        tr.GakuEditField->setText(QStringLiteral("3000"));
        tr.OKBtn->click();
        tr.closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The recurring entries: listed, and its editor opened on it with
        // its account and item chosen, saved with a new amount.
        TeikiWindow::Open();
        TeikiWindow &t = *TeikiWindow::current();
        seen << QString::number(t.RegularListBox->ListCount());
        if (t.RegularListBox->ListCount() == 1) {
            t.RegularListBox->setListIndex(0);
            Kit::Script::begin();
            Kit::Script::push(syusiStep([&seen](InputTeikiSyusiWindow &e) {
                seen << rowsOf(e.SelBankPopUpMenu) << rowsOf(e.PMenuHimoku)
                     << e.SelBankPopUpMenu->Text() + u'|' + e.PMenuHimoku->Text();
                e.KingakuEditField->setText(QStringLiteral("950"));
                e.NyuryokuButton->click();
            }));
            t.OpenInputButton_MouseDown();
            EXPECT_EQ(Kit::Script::end(), 0);
        }
        t.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seen << shownMessages();
        seen << vededRows();
        seen << bookRows(QStringLiteral("SELECT KarikataKingaku || '|' || IFNULL(Sakujo, 'NULL') FROM Teiki"))
                    .value_or(QStringList{QStringLiteral("unread")});
        return seen;
    }
};

TEST_F(NullHiddenFlagTest, ARowWithoutAHiddenFlagIsListedChosenAndBookedAsAShownOne)
{
    const QStringList shown = listedAndBooked("0");
    ASSERT_TRUE(shown.first().contains(QStringLiteral("○○銀行")) && shown.first().contains(QStringLiteral("○○カード")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1"))) << "the recurring entry is listed";
    EXPECT_EQ(shown.last(), QStringLiteral("950|0"));
    EXPECT_EQ(listedAndBooked("NULL"), shown);
}

} // namespace
