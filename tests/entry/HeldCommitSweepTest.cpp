// The entry windows, the recurring editors and the templates with another
// program reading the book across their commit: nothing is kept, one box
// names the command, the connection is out of its transaction, and the same
// command run again is stored and still there after the book is reopened.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <memory>

#include "RecurringFixture.h"
#include "io/BinaryReader.h"
#include "support/HeldCommit.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The transactions and their outstanding payments, as one text.
QString bookedText()
{
    QStringList out;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                          "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2, Junban FROM VededData "
                          "ORDER BY VededDataID"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 12; ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    q.exec(QStringLiteral("SELECT VededDataID, SiharaiYoteiBi, Kingaku, KessaiKouzaID FROM SiharaiMisai "
                          "ORDER BY VededDataID"));
    while (q.next())
        out << QStringLiteral("pay ") + q.value(0).toString() + u'|' + q.value(1).toString() + u'|' +
                   q.value(2).toString() + u'|' + q.value(3).toString();
    return out.isEmpty() ? QStringLiteral("(none)") : out.join(u'\n');
}

QString tableText(const QString &table, const QString &key)
{
    QStringList rows;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

// A record of the previous version's template file.
QByteArray oldTemplate(const QString &naiyo, const QString &item, qint32 amount, const QString &account)
{
    QByteArray out;
    IoFiles::appendPString(out, naiyo);
    IoFiles::appendPString(out, item);
    IoFiles::appendI32(out, amount);
    IoFiles::appendPString(out, account);
    return out;
}

} // namespace

class HeldCommitEntrySweep : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        // A card with a paying account, so that a booking on it writes its
        // payment row as well.
        execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                                "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    }

    static void closeAll()
    {
        if (Kit::Script::active())
            Kit::Script::end();
        closeEntryWindows();
        if (InputTeikiSyusiWindow *e = InputTeikiSyusiWindow::current())
            e->closeEditor();
        if (InPutTeikiYobaraiWindow *e = InPutTeikiYobaraiWindow::current())
            e->closeEditor();
        if (TeikiWindow *w = TeikiWindow::current())
            w->close();
        if (YokuaruWindow *w = YokuaruWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(HeldCommitEntrySweep, TheEntryWindowsBookAndModifyWholeOrNotAtAll)
{
    const qint64 syusiID = addVeded(QStringLiteral("20240301"), 4, 2, 1, 2, 3000, QStringLiteral("家賃"),
                                    QStringLiteral("m1"), QStringLiteral("m2"), 7);
    const qint64 idouID = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000, QStringLiteral("振替"));
    struct Case {
        const char *name;
        std::function<void()> setUp;
        std::function<void()> run;
        const char *failureWords;
    };
    const QList<Case> cases{
        {"income and expense, add",
         [] {
             EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
             InputWindow &w = *InputWindow::current();
             w.PMenuHimokuHiyo->setListIndex(2);
             w.PMenuKouza->setListIndex(3); // ○○カード
             w.ContentEditField->setPlainText(QStringLiteral("昼食"));
             w.KingakuEditField->setText(QStringLiteral("1200"));
         },
         [] { InputWindow::current()->NyuryokuButton->click(); }, "追加できませんでした"},
        {"income and expense, modify",
         [this, syusiID] {
             selectListRow(main->brauz, syusiID);
             main->setBoolSyuseiSyusi(true);
             EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
             InputWindow &w = *InputWindow::current();
             w.PMenuKouza->setListIndex(3);
             w.KingakuEditField->setText(QStringLiteral("3500"));
         },
         [] { InputWindow::current()->NyuryokuButton->click(); }, "修正できませんでした"},
        {"transfer, add",
         [] {
             EntryWindows::OpenYobarai();
             InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
             w.MotoPopupMenu->setListIndex(3); // ○○カード
             w.SakiPopupMenu->setListIndex(0); // 財布
             w.GakuEditField->setText(QStringLiteral("2000"));
         },
         [] { InPutYobaraiWindow::current()->OKBtn->click(); }, "追加できませんでした"},
        {"transfer, modify",
         [this, idouID] {
             selectListRow(main->idou, idouID);
             main->setBoolSyuseiIdou(true);
             EntryWindows::OpenYobarai();
             InPutYobaraiWindow::current()->GakuEditField->setText(QStringLiteral("5000"));
         },
         [] { InPutYobaraiWindow::current()->OKBtn->click(); }, "修正できませんでした"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = k.setUp;
        c.run = k.run;
        c.result = bookedText;
        c.tearDown = closeAll;
        c.failureWords = QString::fromUtf8(k.failureWords);
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

TEST_F(HeldCommitEntrySweep, TheRecurringEditorsStoreWholeOrNotAtAll)
{
    addTeiki(25, 1, 4, 1, 1, 1, 1500, QStringLiteral("昼"));
    addTeiki(10, 0, 1, 2, 1, 1, 2000);
    struct Case {
        const char *name;
        bool transfer;
        bool modify;
    };
    const QList<Case> cases{
        {"income and expense, add", false, false},
        {"income and expense, modify", false, true},
        {"transfer, add", true, false},
        {"transfer, modify", true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [k] {
            TeikiWindow::Open();
            TeikiWindow &w = *TeikiWindow::current();
            (k.transfer ? w.RegularIdouListBox : w.RegularListBox)->setListIndex(k.modify ? 0 : -1);
            Kit::Script::begin();
            if (k.transfer)
                Kit::Script::push(idouStep([k](InPutTeikiYobaraiWindow &e) {
                    if (!k.modify) {
                        e.MotoPopupMenu->setListIndex(3); // ○○カード
                        e.SakiPopupMenu->setListIndex(0);
                    }
                    e.kingakuEditField->setText(QStringLiteral("2500"));
                    e.OKBtn->click();
                    if (InPutTeikiYobaraiWindow::current() == &e)
                        e.CloseBtn->click();
                }));
            else
                Kit::Script::push(syusiStep([k](InputTeikiSyusiWindow &e) {
                    if (!k.modify) {
                        e.RBtnSyuuSi[1]->setChecked(true);
                        e.PMenuHimoku->setListIndex(1);
                        e.SelBankPopUpMenu->setListIndex(3); // ○○カード
                    }
                    e.KingakuEditField->setText(QStringLiteral("1800"));
                    e.NyuryokuButton->click();
                    if (InputTeikiSyusiWindow::current() == &e)
                        e.ShuryoButton->click();
                }));
        };
        c.run = [k] {
            TeikiWindow &w = *TeikiWindow::current();
            if (k.transfer)
                w.OpenInputIdouButton_MouseDown();
            else
                w.OpenInputButton_MouseDown();
        };
        c.result = [] { return tableText(QStringLiteral("Teiki"), QStringLiteral("TeikiID")); };
        c.tearDown = closeAll;
        c.failureWords = k.transfer ? QStringLiteral("入出金") : QStringLiteral("収入・支出");
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

TEST_F(HeldCommitEntrySweep, ATemplateIsBookedOnThePageDateWholeOrNotAtAll)
{
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 3, 800, 2, 1, 800, QStringLiteral("昼食"), 0));
    ReadSweep::Command c;
    c.setUp = [] {
        YokuaruWindow::Open();
        YokuaruWindow::current()->LBYokuaruSyusi->setListIndex(0);
    };
    c.run = [] { YokuaruWindow::current()->LBYokuaruSyusi_DoubleClick(); };
    c.result = bookedText;
    c.tearDown = closeAll;
    c.failureWords = QStringLiteral("記帳できませんでした");
    EXPECT_TRUE(HeldCommit::Sweep(c));
}

TEST_F(HeldCommitEntrySweep, TheOlderTemplatesAreImportedAllOrNothing)
{
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldTemplate(QStringLiteral("昼食"), QStringLiteral("食費"), -1500, QStringLiteral("財布")) +
                oldTemplate(QStringLiteral("給料日"), QStringLiteral("給料"), 200000, QStringLiteral("○○カード")));
    }
    ReadSweep::Command c;
    c.setUp = [] { App.YokuaruIkou = 0; };
    c.run = [] { YokuaruWindow::ConvYokuaruFromTextToDB(); };
    // The import stays to be tried again when it kept nothing.
    c.result = [] {
        return QStringLiteral("done %1\n").arg(App.YokuaruIkou) +
               tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"));
    };
    c.failureWords = QStringLiteral("移行できませんでした");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("done 1\n"))) << s.intactResult.toStdString();
    App.YokuaruIkou = 2;
}
