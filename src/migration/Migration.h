#pragma once
// The one-time migration of the previous version's data folder: every old
// user folder becomes a registered book, built in a temporary data folder that
// becomes the data folder only when the whole run has ended.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "platform/DateValue.h"

namespace Migration {

// What could not be carried over, per old user (in the order met), and the
// books that were given another name than their folder's.
class Report {
public:
    void add(const QString &user, const QString &problem);
    // folder: how the summary names the old folder.
    void renamed(const QString &folder, const QString &book);
    // A folder whose name's bytes read as two names, which of them was meant
    // not told: by its bytes, the reading taken (the book's name) and the
    // other.
    void readTwoWays(const QString &bytes, const QString &taken, const QString &other);
    bool isEmpty() const { return users_.isEmpty() && renamed_.isEmpty() && twoWays_.isEmpty(); }
    const QList<std::pair<QString, QStringList>> &users() const { return users_; }
    // The closing message: which folder became which book name, then per
    // user its first few problems and a count of the rest.
    QString summary() const;

private:
    QList<std::pair<QString, QStringList>> users_;
    QList<std::pair<QString, QString>> renamed_;
    QStringList twoWays_;
};

// What the migration needs of the book list and the passwords, which live
// above it; the application fills these.
struct Hooks {
    // Stores the password's hash in the open book and protects it; false
    // when the hash could not be made (the book is then left unprotected and
    // the summary says so).
    std::function<bool(const QString &password)> setPassword;
    // "Kakeibo_NNNN" for the next book, never one whose folder exists; empty
    // when no number is left.
    std::function<QString()> makeKakeiboFileName;
    // Registers a book; false when nothing was inserted.
    std::function<bool(const QString &fileName, const QString &name, qint64 junban, const DateValue &added)>
        addToKakeiboList;
};

// State of one old user's conversion.
struct UserRun {
    QString user; // old user folder name
    // The book's name, under which its problems are reported; the folder's
    // name when empty.
    QString name;
    QString stamp; // 14-digit migration stamp
    const Hooks *hooks = nullptr;
    Report *report = nullptr;
    // Set by the first statement the book refuses.
    bool dbFailed = false;
    QString dbError;
};

// Runs the steps of one user against the open book (operationDB::VededDB),
// without a transaction of its own: settings, password, items and currency;
// accounts; recurring entries; diary; transfers; household entries; opening
// balances and memo. False when the book refused a statement.
bool MigrateUser(UserRun &run);

enum class Outcome {
    Refused,  // the user said no: nothing was created
    Migrated, // the data folder exists now (made by this run, or by another
              // instance's run that ended first)
    Failed    // a fatal failure was shown; nothing was left behind
};

// The whole run: the confirmation, the temporary data folder, the start-up
// choice, one book per old user folder (each in one transaction), the rename
// and the closing summary. Refusal sets nothing; the caller quits.
Outcome ConvFromTextToDB(const Hooks &hooks);

// Runs just before the finished run's folder is renamed into place. Tests
// stand in there for another instance, started at the same moment, that puts
// its own data folder in place first.
void SetBeforePlacingHook(std::function<void()> hook);

// Removes the work folders that runs ended half-way (a killed process) left
// beside the data folder: only folders named as a run names its own, never
// what a link inside them leads to. The caller makes sure no other instance
// of the application runs, whose migration may be using one. Gives the
// folders that could not be removed.
QStringList RemoveLeftoverWorkFolders();

} // namespace Migration
