#pragma once
// The commands that write a file where the user chose, given where the user
// gives them on a started book: the diary's text, the book's CSV, the
// monthly report's CSV, the search results' CSV and the manual backup, each
// reached through its window and menu, its dialogs scripted.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

#include "storage/operationDB.h"

#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

namespace ExportCommands {

inline bool toFront(const char *cls)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(cls)) {
            Kit::windows().bringToFront(w);
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

// The export dialog's 書き出し pressed as soon as it is shown.
inline void pressWrite()
{
    Kit::Script::push(Kit::Script::press(QStringLiteral("PBKakidasi")));
}

struct Writer {
    const char *name;  // the command, as its line names it
    QString file;      // the name chosen in the chosen folder
    QString doneWords; // in the box of a complete write
    // Puts the window that offers the command in front; false when it
    // cannot.
    std::function<bool()> reach;
    // Gives the command, its dialogs scripted.
    std::function<void()> give;
};

inline const QList<Writer> &writers()
{
    static const QList<Writer> list{
        {"MFSaveDiary", QStringLiteral("diary.txt"), QStringLiteral("件の日記データを書き出しました。"),
         [] {
             Kit::windows().bringToFront(MainWindow::current());
             return true;
         },
         [] { Kit::menus().choose(QStringLiteral("MFSaveDiary")); }},
        {"MFSaveVededT", QStringLiteral("book.csv"), QString(),
         [] {
             Kit::windows().bringToFront(MainWindow::current());
             return true;
         },
         [] {
             pressWrite();
             Kit::menus().choose(QStringLiteral("MFSaveVededT"));
         }},
        {"MFSaveSyukei", QStringLiteral("month.csv"), QString(),
         [] {
             if (!toFront("GekkeiWindow")) {
                 Kit::windows().bringToFront(MainWindow::current());
                 Kit::menus().choose(QStringLiteral("MTuki"));
             }
             return toFront("GekkeiWindow");
         },
         [] { Kit::menus().choose(QStringLiteral("MFSaveSyukei")); }},
        {"MFSaveKensaku", QStringLiteral("found.csv"), QString(),
         [] {
             if (!toFront("FindResultWindow")) {
                 Kit::windows().bringToFront(MainWindow::current());
                 Kit::menus().choose(QStringLiteral("MFind"));
                 QCoreApplication::processEvents();
                 for (QWidget *w : QApplication::topLevelWidgets())
                     if (w->isVisible() && w->inherits("FindInputWindow")) {
                         // The entries whose description holds 昼食, and no
                         // other condition the window kept from before.
                         if (auto *entries = w->findChild<QAbstractButton *>(QStringLiteral("RBVeded"));
                             entries && !entries->isChecked())
                             entries->click();
                         for (QCheckBox *box : w->findChildren<QCheckBox *>())
                             if (box->isChecked() != (box->objectName() == QLatin1String("ContentCB")))
                                 box->click();
                         if (auto *text = w->findChild<QLineEdit *>(QStringLiteral("ContentEditField")))
                             text->setText(QStringLiteral("昼食"));
                         if (auto *find = w->findChild<QAbstractButton *>(QStringLiteral("FindBtn")))
                             find->click();
                     }
                 QCoreApplication::processEvents();
             }
             return toFront("FindResultWindow");
         },
         [] {
             pressWrite();
             Kit::menus().choose(QStringLiteral("MFSaveKensaku"));
         }},
        {"MFSaveBackUp", QStringLiteral("book.tomekaribk"), QStringLiteral("バックアップ作成完了"),
         [] {
             Kit::windows().bringToFront(MainWindow::current());
             return true;
         },
         [] { Kit::menus().choose(QStringLiteral("MFSaveBackUp")); }},
    };
    return list;
}

inline const Writer *writer(const char *name)
{
    for (const Writer &w : writers())
        if (qstrcmp(w.name, name) == 0)
            return &w;
    return nullptr;
}

// Book A (Kakeibo_0001, closed) given an entry of 昼食 and a diary on
// today's page, for every command to find something to write.
inline void addEntryAndDiary()
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    const qint64 today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLongLong();
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                             "VALUES (?, 4, 1, 1500, 1, 1, 1500, '昼食', 1)"));
    q.addBindValue(today);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                             "VALUES (?, '晴れ', '20240101090000', '20240101090000')"));
    q.addBindValue(today);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    q = QSqlQuery();
    operationDB::CloseKakeiboDB();
}

} // namespace ExportCommands
