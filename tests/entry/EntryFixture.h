#pragma once
// A book with its default chart (assets 財布 1 and ○○銀行 2, liabilities
// ○○カード 1 and △△ローン 2, income and expense items, the currency 円), the
// page date 2024-03-05 and a stand-in main window that records what the entry
// windows ask of it.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "platform/Beep.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BankModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/EntryWindowsClose.h"
#include "support/PrintQString.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/ListBox.h"

class FakeMain : public EntryWindows::MainLink {
public:
    FakeMain()
    {
        brauz.setColumnCount(1);
        idou.setColumnCount(1);
    }
    Kit::ListBox *BrauzListBox() override { return &brauz; }
    Kit::ListBox *IdouListBox() override { return &idou; }
    void SaveDiary() override { calls << QStringLiteral("SaveDiary"); }
    void LoadDayFile() override
    {
        calls << QStringLiteral("LoadDayFile");
        // A reload loses the transfer list's selection.
        idou.DeselectAll();
    }
    void OpenBrauz() override { calls << QStringLiteral("OpenBrauz"); }
    void SelSyusiVededID(qint64 id) override { calls << QStringLiteral("SelSyusiVededID:%1").arg(id); }
    void CalkZandaka() override { calls << QStringLiteral("CalkZandaka"); }
    void SizeAnbun() override { calls << QStringLiteral("SizeAnbun"); }
    // The main window's frame and where its lists stand; empty by default,
    // which leaves the entry windows where they are.
    QRect windowRect() const override { return frame; }
    int BrauzHyojiListBoxTop() const override { return brauzTop; }
    QRect IdouListBoxRect() const override { return idouRect; }
    int ZanListBoxTop() const override { return zanTop; }

    Kit::ListBox brauz;
    Kit::ListBox idou;
    QStringList calls;
    QRect frame;
    int brauzTop = 0;
    QRect idouRect;
    int zanTop = 0;
};

class EntryTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        App.Gaika = false;
        App.TukaTanni = QStringLiteral("円");
        App.SelRadioShiShutu = true;
        App.SelSyuNyuKomoku = 0;
        App.SelShiShutuKomoku = 0;
        App.intMMoto = 0;
        App.intMSaki = 1;
        App.intNyuryokuJunban = 0;
        App.SelInterval = 2;
        App.whfocus = -1;
        BankModule::SelBank = 0;
        AppearanceModule::MainFont = QStringLiteral("Hiragino Sans W3");
        AppearanceModule::MainSize = 11;
        DateModule::NowPagedate = DateValue(2024, 3, 5);
        auto fake = std::make_unique<FakeMain>();
        main = fake.get();
        EntryWindows::setMainLink(std::move(fake));
        Platform::resetBeepCount();
    }

    void TearDown() override
    {
        closeEntryWindows();
        EditKouzaWindow::ReloadKouzaList = nullptr;
        EntryWindows::setMainLink(nullptr);
        BookTest::TearDown();
    }

    // Types text into a widget key by key, as the keyboard would.
    static void type(QWidget *w, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    static void pressReturn(QWidget *w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &press);
    }

    // The transaction rows of the book, each as
    // "Hiduke|Kari|KariID|Kasi|KasiID|amount|Naiyo|TukaID|Memo1|Memo2|Junban".
    static QStringList vededRows()
    {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KasikataKanjo, KasikataKamokuID, "
                              "KarikataKingaku, Naiyo, TukaID, Memo1, Memo2, Junban, KasikataKingaku FROM VededData "
                              "ORDER BY VededDataID"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 11; ++i)
                cells << q.value(i).toString();
            EXPECT_EQ(q.value(5).toLongLong(), q.value(11).toLongLong()) << "both sides carry one amount";
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Inserts a transaction with bound values and returns its ID.
    static qint64 addVeded(const QString &hiduke, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount,
                           const QString &naiyo = QString(), const QString &memo1 = QString(),
                           const QString &memo2 = QString(), qint64 junban = 0)
    {
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                                "SyuseiNitiji, Junban, Memo1, Memo2) VALUES (?,?,?,?,?,?,?,?,1,'20240101000000',"
                                "'20240101000000',?,?,?)"),
                 {hiduke, kari, kariID, amount, kasi, kasiID, amount, naiyo, junban, memo1, memo2});
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }

    // Puts one row with the ID into a stand-in list and selects it.
    static void selectListRow(Kit::ListBox &list, qint64 id)
    {
        list.DeleteAllRows();
        list.AddRow(QString::number(id));
        list.setListIndex(0);
    }

    FakeMain *main = nullptr;
};
