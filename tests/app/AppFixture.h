#pragma once
// A fresh data folder and a clean application object for the tests of
// start-up, books and backups; every modal question is scripted: dialogs
// through the modal-answer seam, message-box questions through the recorded
// answers, file dialogs through a scripted service.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "app/BookMenu.h"
#include "app/PasswordModule.h"
#include "app/SelectKakeiboWindow.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Trash.h"
#include "storage/App.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/operationDB.h"
#include "support/ListedCells.h"
#include "support/TempDataFolder.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

class AppTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        resetApp();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        Platform::trashedPaths().clear();
        auto files = std::make_unique<Platform::ScriptedFileDialogs>();
        files_ = files.get();
        Platform::setFileDialogService(std::move(files));
        Kit::Script::begin();
    }

    void TearDown() override
    {
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
        EXPECT_EQ(Kit::Script::end(), 0) << "scripted dialogs left unused";
        EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty()) << "scripted questions left unused";
        closeAllWindows();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        Platform::setFileDialogService(nullptr);
        resetApp();
        TempDataFolderTest::TearDown();
    }

    // The process state of a fresh start: App as it is created, whatever
    // the test before (or the start before, within a test) left in it.
    static void resetApp()
    {
        App = TomekariApp();
        App.UserName.clear();
        App.KakeiboName.clear();
        App.BooAtAppStart = false;
        App.QuitRequested = false;
        App.BLogOut = false;
        App.AppKidouji = 0;
        App.AppKidouKakeiboID = 0;
        BackUpModule::intAutoBackUp = 0;
        BackUpModule::FolderBackUp.clear();
        BookMenu::MSelectedKakeibo = QStringList{QStringLiteral("---")};
    }

    static void closeAllWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Ends the started session as the quit does, whatever the start left
    // open or scripted.
    static void endSession()
    {
        if (!App.UserName.isEmpty())
            App.Event_Close();
        closeAllWindows();
        Kit::Script::begin();
        Kit::Script::end();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        resetApp();
    }

    // A child process the test left running (it failed before the child's
    // end) is ended, before the folders it works in are taken away.
    static void endChild(QProcess &child)
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // The next question dialog is answered with text (OK), or cancelled when
    // text is empty.
    static void answerName(const QString &text)
    {
        Kit::Script::push([text](QDialog &d) {
            auto *w = qobject_cast<AllPurposeAnswerWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w)
                return int(QDialog::Rejected);
            if (text.isEmpty()) {
                w->CancelButton->click();
            } else {
                w->AnswerEditField->setText(text);
                w->OKButton->click();
            }
            return d.result();
        });
    }

    static QStringList shownMessages()
    {
        QStringList texts;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            texts << m.message;
        return texts;
    }

    static QString dataPath(const QString &relative)
    {
        return QDir(TomekariApp::GetTomekariFolder()).filePath(relative);
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Rows of KakeiboList as "file|name|junban|flag", in order of KakeiboID.
    static QStringList bookRows()
    {
        QStringList rows;
        operationDB::OpenAppDB();
        {
            QSqlQuery q(operationDB::AppDB);
            q.exec(QStringLiteral("SELECT KakeiboFileName, KakeiboName, KakeiboJunban, KakeiboSakujoFrag "
                                  "FROM KakeiboList ORDER BY KakeiboID"));
            while (q.next())
                rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString()}
                            .join(u'|');
        }
        operationDB::CloseAppDB();
        return rows;
    }

    // The next dialog is the book chooser, which opens the book `file`.
    static void chooseBook(const QString &file)
    {
        Kit::Script::push([file](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            selectRowWith(w->SelectListBox, 2, file);
            EXPECT_GE(w->SelectListBox->ListIndex(), 0);
            w->OKBtn->click();
            return d.result();
        });
    }

    // n entries of one day put into the open book, numbered from 1.
    static void addEntries(int n)
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                  "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                                  "Memo1, Memo2) "
                                  "SELECT i, 20240301, 4, 1, 100, 1, 1, 100, '文具' || i, 1, '', '' FROM n")
                       .arg(n)))
            << q.lastError().text().toStdString();
    }

    // The entries a book's file holds, read on a connection of its own; -1
    // where it cannot be read.
    static qint64 entriesIn(const QString &path)
    {
        qint64 n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("entries look"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && q.next())
                    n = q.value(0).toLongLong();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("entries look"));
        return n;
    }

    // One value of a book's file (the first column of the first row sql
    // gives), read on a connection of its own; "(unread)" where it cannot be
    // read.
    static QString valueIn(const QString &path, const QString &sql)
    {
        QString out = QStringLiteral("(unread)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("value look"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    out = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("value look"));
        return out;
    }

    // The counts of a book's chart, "accounts/items/currencies", read as
    // valueIn reads.
    static QString chartIn(const QString &path)
    {
        return valueIn(path, QStringLiteral("SELECT (SELECT COUNT(*) FROM Sisan) || '/' || (SELECT COUNT(*) FROM "
                                            "Hiyo) || '/' || (SELECT COUNT(*) FROM TukaKanri)"));
    }

    // The statement that sets the book's setting key to value (UTF-8), for a
    // book put into a state by hand.
    static QString prefSetSql(const char *key, const char *value)
    {
        return QStringLiteral("UPDATE Prefs SET PrefValue = '%2' WHERE PrefKey = '%1'")
            .arg(QString::fromLatin1(key), QString::fromUtf8(value));
    }

    // Registers a book directly and gives it the default chart; the book is
    // closed again afterwards.
    static void addBook(qint64 id, const QString &name, qint64 junban, int hidden = 0);

    Platform::ScriptedFileDialogs *files_ = nullptr;
};

// The fixture's helpers, for the free functions a kill sweep's child runs
// outside any test.
struct AppTestCalls : AppTest {
    using AppTest::addBook;
    using AppTest::answerName;
    using AppTest::bookRows;
    using AppTest::closeAllWindows;
    using AppTest::dataPath;
    using AppTest::resetApp;
    using AppTest::shownMessages;
};

#include "core/KanjoKamokuModule.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"

inline void AppTest::addBook(qint64 id, const QString &name, qint64 junban, int hidden)
{
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    const QString file = QStringLiteral("Kakeibo_") + TomekariApp::zerozerozeroSet(quint64(id));
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                                 "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                                 "VALUES (?, ?, ?, ?, '20240101090000', ?, '')"));
        for (const QVariant &v : {QVariant(id), QVariant(file), QVariant(name), QVariant(junban), QVariant(hidden)})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
    }
    operationDB::CloseAppDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
    KanjoKamokuModule::SetDefaultKamoku();
    // Its settings as a making stores them, whatever the test before left in
    // memory.
    Settings::NewBookProperties();
    App.SavePrefFile();
    GraphColorModule::SaveGraphColors();
    operationDB::CloseKakeiboDB();
}
