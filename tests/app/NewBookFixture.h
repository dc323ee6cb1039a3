// The File menu's new book from the open book A of two, with the list of
// books as the set-up left it for every run to start from.
#pragma once

#include "AppFixture.h"

#include "support/FailingWrites.h"
#include "ui/kit/Menus.h"

// The captions of the book menu's items (家計簿の切替), the ticked one marked
// with "*", as the menu shows them once it is opened.
inline QString bookMenu()
{
    Kit::MenuModel &m = Kit::menus();
    m.refresh();
    QStringList items;
    for (const Kit::MenuItem *item : m.arrayItems(QStringLiteral("MSelectedKakeibo")))
        items << item->text() + (item->checked() ? QStringLiteral("*") : QString());
    return items.join(u',');
}

class NewBookTest : public AppTest {
protected:
    static inline const QString kOld = QStringLiteral("Kakeibo_0001");
    static inline const QString kNewFile = QStringLiteral("Kakeibo_0003");

    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        Kit::windows();
        App.UserName = kOld;
        ASSERT_TRUE(App.LogIn());
        listBytes_ = fileBytes(TomekariApp::GetAppPrefs());
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }

    // No new book's folder, and the list of books as the set-up left it.
    void putBackList()
    {
        QDir(dataPath(kNewFile)).removeRecursively();
        operationDB::CloseAppDB();
        QFile::remove(TomekariApp::GetAppPrefs() + QStringLiteral("-journal"));
        QFile f(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(listBytes_);
        f.close();
        Kit::Script::begin();
    }

    QByteArray listBytes_;
};
