#pragma once
// The application object: the state of the running program and of the book
// that is logged in, shared by every module and window. Its member functions
// are defined next to the module they belong to (text helpers here, amount
// parsing in the posting core, start-up in the application layer); each
// library defines only what its own layer needs.
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

class QWidget;

class TomekariApp {
public:
    // ---- text helpers (storage/AppText.cpp) ----
    // n with one leading "0" below 10.
    static QString zeroSet(quint64 n);
    // n padded to three digits below 100.
    static QString zerozeroSet(quint64 n);
    // n padded to four digits below 1000.
    static QString zerozerozeroSet(quint64 n);

    // ---- data folder and books (storage/AppFolders.cpp) ----
    // The data folder "Tomekari" in the user's application-data folder, whether
    // or not it exists.
    static QString GetTomekariFolder();
    QString UserName;    // file name of the open book, "Kakeibo_NNNN"
    QString KakeiboName; // display name of the open book

    // ---- answers the modal dialogs leave for their callers ----
    QString TemporaryAnswer;

    // ---- [db] databases, palette, version (storage) ----

    // ---- [settings] settings store: book and application settings (storage) ----

    // ---- [dates] date helpers and amount display/parsing (core) ----

    // ---- [accounts] chart of accounts (core) ----

    // ---- [posting] posting core (core) ----

    // ---- [startup] start-up, login, books, passwords (app) ----

    // ---- [dialogs] general dialogs (ui/common) ----
};

extern TomekariApp App;
