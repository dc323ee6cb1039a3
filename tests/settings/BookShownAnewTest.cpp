// The windows show the book as it now is: いつもの記帳, 毎月の記帳 and 検索 left
// open across this copy's own switch of the sub-unit mode list and read the
// amounts in the new mode, and a change another connection committed (the
// mode, the accounting year) is read before the next command, the day page
// and the entry window shown anew.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/DateModule.h"
#include "core/GaikaSwitch.h"
#include "core/TypedKingaku.h"
#include "main/MainWindowFixture.h"
#include "storage/BookShownAnew.h"
#include "storage/FindModuleGlobals.h"
#include "storage/SettingsKeys.h"
#include "support/OtherCopy.h"
#include "support/PrintQString.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InputTeikiSyusiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/ReportsInstall.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class BookShownAnewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.Gaika = false;
        App.YokuaruIkou = 2;
        App.IntDblClick = 300;
        Platform::scriptedQuestionAnswers().clear();
        SettingsInstall::install();
        SearchInstall::install();
        FindModule::intFwinGakuKagen = 0;
        FindModule::intFwinGakuJogen = 0;
        FindModule::BoolFWinGaku = false;
    }
    void TearDown() override
    {
        if (InPutTeikiYobaraiWindow *e = InPutTeikiYobaraiWindow::current())
            e->closeEditor();
        if (InputTeikiSyusiWindow *e = InputTeikiSyusiWindow::current())
            e->closeEditor();
        for (QWidget *w : std::initializer_list<QWidget *>{TeikiWindow::current(), YokuaruWindow::current(),
                                                           FindInputWindow::current()})
            if (w)
                w->close();
        delete InputWindow::current();
        delete SettingWindow::current();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FindModule::intFwinGakuKagen = 0;
        FindModule::intFwinGakuJogen = 0;
        FindModule::BoolFWinGaku = false;
        MainWindowTest::TearDown();
        App.Gaika = false;
    }

    // This copy's own switch, from the preferences window.
    static void switchMode()
    {
        MainOpeners::openers().openSetting();
        Platform::scriptedQuestionAnswers() = {1};
        SettingWindow::current()->PBSyousuuHenkou->click();
        Platform::recordedMessages().clear(); // the switch's own done box
        delete SettingWindow::current();
    }

    // The book's settings read as a login reads them, so that the program
    // knows them as this run's.
    static void logIn()
    {
        App.SavePrefFile();
        ASSERT_TRUE(Settings::LoadBookSettings([] {}));
        ASSERT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    }

    // Another copy switches the mode on, as its switch writes the book: every
    // amount x100 and the stored mode, in one transaction.
    static void otherCopySwitchesOn()
    {
        OtherCopy o;
        ASSERT_TRUE(o.open());
        o.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const char *sql :
             {"UPDATE VededData SET KarikataKingaku = KarikataKingaku * 100, KasikataKingaku = KasikataKingaku * 100",
              "UPDATE Yokuaru SET KarikataKingaku = KarikataKingaku * 100, KasikataKingaku = KasikataKingaku * 100",
              "UPDATE Teiki SET KarikataKingaku = KarikataKingaku * 100, KasikataKingaku = KasikataKingaku * 100",
              "UPDATE Sisan SET KaisiZandaka = IFNULL(KaisiZandaka, 0) * 100",
              "UPDATE Husai SET KaisiZandaka = IFNULL(KaisiZandaka, 0) * 100",
              "UPDATE Prefs SET PrefValue = '1' WHERE PrefKey = 'Gaika'"})
            o.exec(QString::fromLatin1(sql));
        o.exec(QStringLiteral("COMMIT"));
    }

    // A press on the window, as the user's next command begins.
    static void pressOn(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }

    static QString templates()
    {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(Naiyo || ':' || KarikataKingaku, ';') FROM Yokuaru"))
            .toString();
    }
    static QString recurring()
    {
        return bookValue(
                   QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku || '|' || KasikataKingaku, ';') FROM Teiki"))
            .toString();
    }
    static void addTeiki(qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount, const QString &naiyo)
    {
        execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                                "JikaiNengetu, Sakujo) VALUES (10, 0, ?, ?, ?, ?, ?, ?, ?, 202406, 0)"),
                 {kari, kariID, amount, kasi, kasiID, amount, naiyo});
    }
};

// The template list left open across the switch shows 1,500.00, and its ×
// deletes the template: the row it checks is the book's.
TEST_F(BookShownAnewTest, TheTemplateListFollowsThisCopysSwitchAndItsDeleteGoesThrough)
{
    openMain();
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 1, 1500, 1, 1, 1500, QStringLiteral("昼食"), 0));
    ASSERT_TRUE(YokuaruWindow::TourokuYokuaru(4, 2, 800, 1, 1, 800, QStringLiteral("電車"), 0));
    YokuaruWindow::Open();
    YokuaruWindow &w = *YokuaruWindow::current();
    ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
    EXPECT_EQ(w.LBYokuaruSyusi->Cell(0, 6), QStringLiteral("1,500"));
    w.LBYokuaruSyusi->setListIndex(0);
    switchMode();
    ASSERT_TRUE(App.Gaika);
    ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
    EXPECT_EQ(w.LBYokuaruSyusi->Cell(0, 6), QStringLiteral("1,500.00"));
    EXPECT_TRUE(w.LBYokuaruSyusi->Selected(0)) << "the row chosen stays chosen";
    App.whfocus = 57;
    Platform::scriptedQuestionAnswers() = {1};
    w._EditClear_Action();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(templates(), QStringLiteral("電車:80000"));
}

// The recurring list left open across the switch opens its transfer as the
// book holds it (12,000 . 00), and 修正 stores; so does an editor open
// across a switch another copy made.
TEST_F(BookShownAnewTest, TheRecurringListFollowsThisCopysSwitchAndItsModifyGoesThrough)
{
    openMain();
    addTeiki(2, 1, 1, 2, 12000, QString()); // from ○○銀行 to ○○カード
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();
    ASSERT_EQ(w.RegularIdouListBox->ListCount(), 1);
    w.RegularIdouListBox->setListIndex(0);
    switchMode();
    ASSERT_TRUE(App.Gaika);
    ASSERT_EQ(recurring(), QStringLiteral("1200000|1200000"));
    QString shown;
    Kit::Script::push([&](QDialog &d) {
        auto &e = dynamic_cast<InPutTeikiYobaraiWindow &>(d);
        shown = e.kingakuEditField->text() + u'.' + e.HojoEditField->text();
        e.kingakuEditField->setText(QStringLiteral("12500"));
        e.HojoEditField->setText(QStringLiteral("50"));
        e.OKBtn->click();
        return d.result();
    });
    w.OpenInputIdouButton_MouseDown();
    EXPECT_EQ(shown, QStringLiteral("12000.00"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(recurring(), QStringLiteral("1250050|1250050"));
}

// An editor open while the mode switches: its typed amount and the row it
// modifies follow, so 修正 stores the amount as typed.
TEST_F(BookShownAnewTest, ARecurringEditorOpenAcrossASwitchModifiesTheRowAsSwitched)
{
    openMain();
    addTeiki(4, 1, 1, 1, 3000, QStringLiteral("昼"));
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();
    ASSERT_EQ(w.RegularListBox->ListCount(), 1);
    w.RegularListBox->setListIndex(0);
    Kit::Script::push([&](QDialog &d) {
        auto &e = dynamic_cast<InputTeikiSyusiWindow &>(d);
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("3000"));
        e.KingakuEditField->setText(QStringLiteral("3200"));
        // The switch comes from elsewhere while the form is open.
        GaikaSwitch::Rescale();
        EXPECT_EQ(e.KingakuEditField->text(), QStringLiteral("3200"));
        EXPECT_TRUE(e.HojoEditField->isVisibleTo(&e));
        e.HojoEditField->setText(QStringLiteral("25"));
        e.NyuryokuButton->click();
        return d.result();
    });
    w.OpenInputButton_MouseDown();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(recurring(), QStringLiteral("320025|320025"));
}

// A 修正 refused because the entry changed elsewhere shows the list anew at
// once: the entry opened again from it is modified.
TEST_F(BookShownAnewTest, ARefusedRecurringModifyShowsTheListAnew)
{
    openMain();
    addTeiki(4, 1, 1, 1, 3000, QStringLiteral("昼"));
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();
    ASSERT_EQ(w.RegularListBox->ListCount(), 1);
    // The login's posting of another copy moves the entry's next month.
    {
        OtherCopy o;
        ASSERT_TRUE(o.open());
        o.exec(QStringLiteral("UPDATE Teiki SET JikaiNengetu = 202407"));
    }
    const auto modify = [&](const QString &amount) {
        w.RegularListBox->setListIndex(0);
        Kit::Script::push([amount](QDialog &d) {
            auto &e = dynamic_cast<InputTeikiSyusiWindow &>(d);
            e.KingakuEditField->setText(amount);
            e.NyuryokuButton->click();
            if (InputTeikiSyusiWindow::current())
                e.ShuryoButton->click();
            return d.result();
        });
        w.OpenInputButton_MouseDown();
    };
    modify(QStringLiteral("3100"));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("定期収入・支出の設定データを修正しませんでした。")))
        << shownMessages().first().toStdString();
    EXPECT_EQ(recurring(), QStringLiteral("3000|3000"));
    Platform::recordedMessages().clear();
    modify(QStringLiteral("3100"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(recurring(), QStringLiteral("3100|3100"));
}

// 検索 left open across the switch: a bound in whole units becomes the same
// amount in the decimal mode; one with hundredths switched off stays as
// typed and 検索 refuses it with why rather than searching from 12.
TEST_F(BookShownAnewTest, TheSearchWindowsBoundsFollowTheSwitch)
{
    openMain();
    FindInputWindow *f = FindInputWindow::OpenKensaku();
    ASSERT_TRUE(f);
    f->GakuCheckBox->setChecked(true);
    f->Gaku1EditField->setText(QStringLiteral("5000"));
    f->Gaku2EditField->setText(QStringLiteral("8000"));
    switchMode();
    ASSERT_TRUE(App.Gaika);
    EXPECT_TRUE(f->Hojo1EditField->isVisibleTo(f));
    EXPECT_EQ(f->Gaku1EditField->text() + u'.' + f->Hojo1EditField->text(), QStringLiteral("5000."));
    EXPECT_EQ(TypedKingaku::ReadKingaku(f->Gaku1EditField->text(), f->Hojo1EditField->text(), true).amount,
              std::optional<qint64>(500000));

    f->Gaku1EditField->setText(QStringLiteral("12"));
    f->Hojo1EditField->setText(QStringLiteral("34"));
    f->Gaku2EditField->setText(QStringLiteral("80"));
    f->Hojo2EditField->setText(QString());
    switchMode();
    ASSERT_FALSE(App.Gaika);
    EXPECT_FALSE(f->Hojo1EditField->isVisibleTo(f));
    EXPECT_EQ(f->Gaku1EditField->text(), QStringLiteral("12.34"));
    const QString why = TypedKingaku::ReadKingaku(QStringLiteral("12.34"), QString(), false).refusal;
    ASSERT_FALSE(why.isEmpty());
    Platform::recordedMessages().clear();
    f->FindBtn->click();
    EXPECT_EQ(shownMessages(), QStringList{why});
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FindResultWindow *>(w) && w->isVisible()) << "no search ran";
}

// The bounds the search remembers follow the switch with the window closed:
// 5000〜8000 comes back as 5,000.00〜8,000.00; switched off, 12.34 cannot be
// held in whole units and is given up, said when the window opens.
TEST_F(BookShownAnewTest, TheRememberedBoundsFollowTheSwitch)
{
    openMain();
    FindModule::BoolFWinGaku = true;
    FindModule::intFwinGakuKagen = 5000;
    FindModule::intFwinGakuJogen = 8000;
    switchMode();
    ASSERT_TRUE(App.Gaika);
    FindInputWindow *f = FindInputWindow::OpenKensaku();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Gaku1EditField->text() + u'.' + f->Hojo1EditField->text(), QStringLiteral("5000.00"));
    EXPECT_EQ(f->Gaku2EditField->text() + u'.' + f->Hojo2EditField->text(), QStringLiteral("8000.00"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FindModule::intFwinGakuKagen = 1234;
    FindModule::intFwinGakuJogen = 800000;
    switchMode();
    ASSERT_FALSE(App.Gaika);
    EXPECT_EQ(FindModule::intFwinGakuKagen, 0);
    EXPECT_EQ(FindModule::intFwinGakuJogen, 8000);
    f = FindInputWindow::OpenKensaku();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Gaku1EditField->text(), QString());
    EXPECT_EQ(f->Gaku2EditField->text(), QStringLiteral("8000"));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("12.34"))) << shownMessages().first().toStdString();
}

// Another copy switched the mode on: this copy's next command finds the book
// changed, reads its mode, shows the day page in it (1,980.00, not
// 198,000), converts the entry window's typed amount and books パン 1,500 as
// the book now reads it.
TEST_F(BookShownAnewTest, AnotherCopysSwitchIsReadBeforeTheNextCommand)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1980, 1, 1, QStringLiteral("昼食"));
    logIn();
    MainWindow &m = openShown();
    showPage(m, DateValue(2024, 5, 15));
    ASSERT_TRUE(pageText(m).contains(QStringLiteral("1,980"))) << pageText(m).toStdString();
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    w.RBtnSyuuSi[1]->click();
    w.PMenuKouza->setListIndex(0);
    w.PMenuHimokuHiyo->setListIndex(0);
    w.KingakuEditField->setText(QStringLiteral("1500"));
    w.ContentEditField->setPlainText(QStringLiteral("パン"));

    MainOpeners::openers().openSetting();
    ASSERT_TRUE(SettingWindow::current());
    EXPECT_EQ(SettingWindow::current()->lblSyosuu->text(), QStringLiteral("補助単位：無"));

    otherCopySwitchesOn();
    EXPECT_FALSE(App.Gaika) << "nothing is read before a command";
    pressOn(&w);
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(SettingWindow::current()->lblSyosuu->text(), QStringLiteral("補助単位：有"));
    EXPECT_TRUE(pageText(m).contains(QStringLiteral("1,980.00"))) << pageText(m).toStdString();
    EXPECT_FALSE(pageText(m).contains(QStringLiteral("198,000"))) << pageText(m).toStdString();
    // A report opened now reads the amounts in the book's mode.
    ReportsInstall::install();
    MainOpeners::openers().openTuki(0);
    auto *report = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(report);
    QStringList cells;
    for (const Kit::ListBox *l : report->findChildren<Kit::ListBox *>())
        for (int r = 0; r < l->ListCount(); ++r)
            for (int c = 0; c < l->ColumnCount(); ++c)
                cells << l->Cell(r, c);
    EXPECT_TRUE(cells.contains(QStringLiteral("1,980.00"))) << cells.join(u'|').toStdString();
    EXPECT_FALSE(cells.join(u'|').contains(QStringLiteral("198,000"))) << cells.join(u'|').toStdString();
    report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(w.HojoEditField->isVisibleTo(&w));
    EXPECT_EQ(w.KingakuEditField->text(), QStringLiteral("1500"));
    w.NyuryokuButton->click();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE Naiyo = 'パン'")).toLongLong(),
              150000);
    // The mode is the book's: nothing of this run writes the old one back.
    App.SavePrefFile();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString(),
              QStringLiteral("1"));
}

// The accounting year another copy set is this copy's at its next command
// (a year's budget then spreads over April to March); a setting the user
// set in this run stays the user's.
TEST_F(BookShownAnewTest, AnotherCopysAccountingYearIsReadAndThisRunsSettingStays)
{
    logIn();
    MainWindow &m = openShown();
    App.KaisiYoubi = 3; // set by the user in this run
    QApplication::sendPostedEvents();
    Settings::NoteSetInRun();
    {
        OtherCopy o;
        ASSERT_TRUE(o.open());
        o.exec(QStringLiteral("UPDATE Prefs SET PrefValue = '3' WHERE PrefKey = 'SimeTuki'"));
        o.exec(QStringLiteral("UPDATE Prefs SET PrefValue = '5' WHERE PrefKey = 'KaisiYoubi'"));
    }
    EXPECT_EQ(App.SimeTuki, 12);
    pressOn(&m);
    EXPECT_EQ(App.SimeTuki, 3);
    EXPECT_EQ(App.KaisiYoubi, 3);
    const DateValue start = DateModule::GetStartNendo(2024);
    EXPECT_EQ(start.Month(), 4);
    EXPECT_EQ(start.Year(), 2024);
    // The months a year's budget of 2024 is spread over: April to March.
    const NenkeiData::YearMonth first = NenkeiData::FiscalMonth(2024, 0), last = NenkeiData::FiscalMonth(2024, 11);
    EXPECT_EQ(QStringLiteral("%1/%2-%3/%4").arg(first.year).arg(first.month).arg(last.year).arg(last.month),
              QStringLiteral("2024/4-2025/3"));
    // Read once: the next press finds nothing changed, and the store leaves
    // the other copy's month as it is.
    App.SimeTuki = 3;
    pressOn(&m);
    App.SavePrefFile();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'SimeTuki'")).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'KaisiYoubi'")).toString(),
              QStringLiteral("3"));
}

} // namespace

namespace {

// The look reads the book only where another connection wrote it: this
// copy's own commits, however many, tell nothing and read nothing again;
// another's is told once.
TEST_F(BookShownAnewTest, OnlyAnotherConnectionsCommitIsToldAndOnce)
{
    logIn();
    MainWindow &m = openShown();
    QObject listener;
    int told = 0, elsewhere = 0;
    BookAnew::OnChange(&listener, [&](const BookAnew::Change &c) {
        ++told;
        elsewhere += c.elsewhere ? 1 : 0;
    });
    addEntry(QStringLiteral("20240515"), 4, 1, 500, 1, 1, QStringLiteral("お茶"));
    execBook(QStringLiteral("UPDATE VededData SET Naiyo = 'お茶（冷）'"));
    pressOn(&m);
    pressOn(&m);
    EXPECT_EQ(told, 0);
    {
        OtherCopy o;
        ASSERT_TRUE(o.open());
        o.exec(QStringLiteral("UPDATE VededData SET Naiyo = '麦茶'"));
    }
    addEntry(QStringLiteral("20240515"), 4, 1, 300, 1, 1, QStringLiteral("水"));
    pressOn(&m);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(elsewhere, 1);
    pressOn(&m);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(pageText(m).contains(QStringLiteral("麦茶"))) << pageText(m).toStdString();
}

} // namespace
