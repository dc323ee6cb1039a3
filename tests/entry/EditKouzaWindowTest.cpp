/*
 * Drives the account editor through its own widgets, then reads the book back with SQL to see what
 * OK stored. PrepareTuika opens it to add an account and PrepareSyusei to change one; the first
 * argument of both is the class, 1 for assets (table Sisan) and 2 for liabilities (table Husai).
 * After an add the window stays open for the next account, while a successful change or a cancel
 * leaves current() null. Refusals are checked through the recorded messages, which have to be
 * cleared between steps because they pile up.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "EntryFixture.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Gives the five rule columns as one string, in the order paying account, closing day,
// HyojunSimeDoniti, payment day, HyojunKessaiDoniti, so that one comparison covers them all. In
// SQL a NULL in one column makes the whole concatenation NULL, which comes back as an empty
// string.
QString husaiRule(qint64 id)
{
    return BookTest::bookValue(QStringLiteral("SELECT KessaiKouzaID || ',' || HyojunSimeBi || ',' || "
                                              "HyojunSimeDoniti || ',' || HyojunKessaiBi || ',' || "
                                              "HyojunKessaiDoniti FROM Husai WHERE HusaiID = ?"),
                               {id})
        .toString();
}

} // namespace

TEST_F(EntryTest, AddsAssetsOneAfterAnother)
{
    QList<qint64> reloaded;
    // The hook is a static member, so it stays set after the window closes, until the fixture's
    // TearDown puts it back to null.
    EditKouzaWindow::ReloadKouzaList = [&reloaded](qint64 kanjo) { reloaded << kanjo; };
    EditKouzaWindow &w = EditKouzaWindow::PrepareTuika(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("資産口座追加"));
    EXPECT_EQ(w.width(), EditKouzaWindow::kMinWidth);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user can't resize it";
    // QRect::right() is left + width - 1, hence the + 1: the button ends exactly 20 pixels before
    // the window's edge.
    EXPECT_EQ(w.PBOK->geometry().right() + 1, w.width() - 20);
    EXPECT_FALSE(w.CBSiharaiKouza->isEnabled());
    EXPECT_TRUE(w.PMTuka->Text() == QStringLiteral("円") && !w.PMTuka->isEnabled());
    EXPECT_FALSE(w.PBOK->isEnabled());
    // This prompt text doesn't count as a name: OK stays disabled although the field isn't empty.
    type(w.TFKouzamei, QStringLiteral("必ず入力してください"));
    EXPECT_FALSE(w.PBOK->isEnabled());
    w.TFKouzamei->setText(QStringLiteral("封筒"));
    // Full-width digits and comma are accepted as typed and stored as the plain number 1000.
    type(w.TFKaisiZandaka, QStringLiteral("１，０００"));
    // click() does nothing on a disabled button, so the row read next also shows that the name and
    // balance enabled OK.
    w.PBOK->click();

    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka || ',' || Sakujo || ',' || TukaID || ',' || KaisiHiduke "
                                       "FROM Sisan WHERE Kamoku = '封筒'"))
                  .toString(),
              QStringLiteral("1000,0,1,0"));
    // One entry holding 1: the hook ran once and was given the class of the new account, not its
    // ID.
    EXPECT_EQ(reloaded, QList<qint64>{1});
    EXPECT_EQ(main->calls, (QStringList{"SizeAnbun", "CalkZandaka"}));
    // Cleared for the next account.
    ASSERT_EQ(EditKouzaWindow::current(), &w);
    EXPECT_TRUE(w.TFKouzamei->text().isEmpty());
    EXPECT_TRUE(w.TFKaisiZandaka->text().isEmpty());
    EXPECT_FALSE(w.PBOK->isEnabled());
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(EntryTest, AddsACardWithItsPaymentRule)
{
    EditKouzaWindow &w = EditKouzaWindow::PrepareTuika(2);
    EXPECT_EQ(w.width(), EditKouzaWindow::kMaxWidth);
    EXPECT_FALSE(w.CBSiharaiKouza->isChecked());
    EXPECT_FALSE(w.PMSimebi->isEnabled());
    EXPECT_EQ(w.PMSiharaiKouza->Text(), QStringLiteral("財布"));
    w.TFKouzamei->setText(QStringLiteral("Ｘカード"));
    w.TFKaisiZandaka->setText(QStringLiteral("30000"));
    // click() rather than setChecked(), so that handlers of the clicked signal run too, as they
    // would for the user.
    w.CBSiharaiKouza->click();
    EXPECT_TRUE(w.PMSimebi->isEnabled());
    w.PMSimebi->setListIndex(28);   // 末
    w.PMKessaibi->setListIndex(26); // 27
    w.PMDonitiKessai->setListIndex(2);
    w.CBSimebiTukiOkure->click();
    w.PMSiharaiKouza->setListIndex(1); // ○○銀行
    w.PBOK->click();

    const qint64 id = bookValue(QStringLiteral("SELECT HusaiID FROM Husai WHERE Kamoku = 'Ｘカード'")).toLongLong();
    ASSERT_GT(id, 0);
    // From the choices above: popup row 1 is account 2, 末 is stored as 32, and day 27 becomes 127
    // because CBSimebiTukiOkure adds 100 to the payment day. The last 2 is the row of
    // PMDonitiKessai.
    EXPECT_EQ(husaiRule(id), QStringLiteral("2,32,0,127,2"));
    // A debt is entered as a positive number and stored negative.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Husai WHERE HusaiID = ?"), {id}).toLongLong(), -30000);
    // The day popups go back to their first rows; the switch stays.
    EXPECT_EQ(w.PMSimebi->ListIndex(), 0);
    EXPECT_TRUE(w.CBSiharaiKouza->isChecked());
}

TEST_F(EntryTest, PaymentRuleCodesRoundTripThroughTheEditor)
{
    struct Case {
        QString stored;
        int simebi, kessaibi;
        bool okure;
        QString saved;
    };
    // Rows count from 0, so day 5 is row 4 and day 27 is row 26, while 末 (32) is row 28. A payment
    // day above 100 carries the switch: 132 shows as 末 with okure on, 10 as row 9 with it off.
    const QList<Case> cases{
        {"2,32,1,127,2", 28, 26, true, "2,32,1,127,2"},
        {"1,5,0,132,0", 4, 28, true, "1,5,0,132,0"},
        // An OK that changed nothing writes nothing of the rule: a day 30
        // shown as 末, and a rule without a paying account (shown switched
        // off), stay as stored.
        {"1,30,0,10,1", 28, 9, false, "1,30,0,10,1"},
        {"-1,20,0,10,0", 0, 0, false, "-1,20,0,10,0"},
    };
    for (const Case &c : cases) {
        const QStringList v = c.stored.split(QLatin1Char(','));
        execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = ?, HyojunSimeBi = ?, HyojunSimeDoniti = ?, "
                                "HyojunKessaiBi = ?, HyojunKessaiDoniti = ?, KaisiZandaka = -5000 WHERE HusaiID = 1"),
                 {v[0].toLongLong(), v[1].toLongLong(), v[2].toLongLong(), v[3].toLongLong(), v[4].toLongLong()});
        // The balance is passed as the form shows it, 5000 for the -5000 just stored.
        EditKouzaWindow &w = EditKouzaWindow::PrepareSyusei(2, 1, QStringLiteral("○○カード"), false, 5000, false);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("負債口座修正"));
        // Only a positive account ID switches the rule on. With -1 the day popups stay on row 0
        // instead of showing the stored 20 and 10.
        EXPECT_EQ(w.CBSiharaiKouza->isChecked(), v[0].toLongLong() > 0) << c.stored.toStdString();
        EXPECT_EQ(w.PMSimebi->ListIndex(), c.simebi) << c.stored.toStdString();
        EXPECT_EQ(w.PMKessaibi->ListIndex(), c.kessaibi) << c.stored.toStdString();
        EXPECT_EQ(w.CBSimebiTukiOkure->isChecked(), c.okure) << c.stored.toStdString();
        EXPECT_TRUE(w.CBHyoji->isEnabled() && w.CBHyoji->isChecked());
        w.PBOK->click();
        EXPECT_EQ(EditKouzaWindow::current(), nullptr);
        EXPECT_EQ(husaiRule(1), c.saved) << c.stored.toStdString();
        // The shown debt goes back negated, unchanged.
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Husai WHERE HusaiID = 1")).toLongLong(), -5000);
        // The closed window is destroyed before the next case opens one on the same account.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EntryTest, ModifiesAnAssetAndHidesIt)
{
    App.Gaika = true;
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -5 WHERE SisanID = 2"));
    EditKouzaWindow &w = EditKouzaWindow::PrepareSyusei(1, 2, QStringLiteral("○○銀行"), false, -5, true);
    // With App.Gaika on and the last argument true, -5 is split into a whole part and two
    // decimals. The whole part is zero, so it has to carry the sign itself as "-0"; without it, OK
    // would store 5 instead of the -5 checked below.
    EXPECT_EQ(w.TFKaisiZandaka->text(), QStringLiteral("-0"));
    EXPECT_EQ(w.HojoEditField->text(), QStringLiteral("05"));
    w.TFKouzamei->setText(QStringLiteral("△△銀行"));
    // Unticking CBHyoji sets Sakujo to 1: the account is hidden and its row stays in the table.
    w.CBHyoji->click();
    w.PBOK->click();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Kamoku || ',' || KaisiZandaka || ',' || Sakujo FROM Sisan WHERE "
                                       "SisanID = 2"))
                  .toString(),
              QStringLiteral("△△銀行,-5,1"));
    EXPECT_EQ(EditKouzaWindow::current(), nullptr);
}

TEST_F(EntryTest, AccountEditorRefusesBadNames)
{
    EditKouzaWindow &w = EditKouzaWindow::PrepareTuika(1);
    w.TFKouzamei->setText(QStringLiteral("a'b'c"));
    w.PBOK->click();
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("「'」は使用できません。「'」を削除して、再度お試しください。")});
    // Of the two quotes only the first, at index 1, is selected, ready to be typed over.
    EXPECT_EQ(w.TFKouzamei->selectionStart(), 1);
    EXPECT_EQ(w.TFKouzamei->selectedText(), QStringLiteral("'"));

    // A name already used by the class: the chart's own message, the form kept.
    Platform::recordedMessages().clear();
    w.TFKouzamei->setText(QStringLiteral("財布"));
    w.TFKaisiZandaka->setText(QStringLiteral("10"));
    w.PBOK->click();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("「財布」はすでに存在します。別の名前にしてください。")});
    EXPECT_EQ(w.TFKaisiZandaka->text(), QStringLiteral("10"));
    // Still the two assets of the default chart, so the refused name added no row.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Sisan")).toInt(), 2);

    // An opening balance beyond the range.
    Platform::recordedMessages().clear();
    w.TFKouzamei->setText(QStringLiteral("新口座"));
    // 10 to the 15th, a 16-digit number; the name is a new one, so only the balance can be
    // refused.
    w.TFKaisiZandaka->setText(QStringLiteral("1000000000000000"));
    w.PBOK->click();
    EXPECT_EQ(shownMessages(), QStringList{App.KingakuHanigaiMessage()});
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Sisan")).toInt(), 2);

    // Modifying into another account's name fails and keeps the window open.
    w.PBCancel->click();
    EXPECT_EQ(EditKouzaWindow::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Platform::recordedMessages().clear();
    // Account 2 is opened under its own name, then given the name of account 1.
    EditKouzaWindow &m = EditKouzaWindow::PrepareSyusei(1, 2, QStringLiteral("○○銀行"), false, 0, false);
    m.TFKouzamei->setText(QStringLiteral("財布"));
    m.PBOK->click();
    EXPECT_EQ(shownMessages().size(), 1);
    // The same window is still current, so the user can correct the name and press OK again.
    EXPECT_EQ(EditKouzaWindow::current(), &m);
}
