#pragma once
// The open book left for another one (the switch, a new book): what was
// typed into it and its changed settings stored before anything is closed,
// or given up on the user's word, and brought back should the other book not
// open after all (app/BookSwitch.cpp).
#include <QString>
#include <functional>
#include <optional>
#include <QSqlDatabase>
#include <sys/types.h>
#include <utility>

#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/main/TypedText.h"

namespace LeaveBook {

using operationDB::FileId;

// The very file a book had open, held open from before its connection closes
// until the way back has judged it: while it is held, no file put at the
// book's path meanwhile can be given its device and inode.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HeldFile &operator=(HeldFile &&other) noexcept
    {
        if (this != &other) {
            release();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    // Holds the file db has open, where it is the one at db's path; else
    // holds nothing.
    void hold(const QSqlDatabase &db);
    // Closes it (before anything else may hold a lock on the file: a close
    // of any of the process's descriptors of a file ends its locks there).
    void release();
    bool held() const { return fd_ >= 0; }
    // Whether the file held is the one at path now: still in a folder, and
    // the regular file path leads to by device and inode.
    bool atPath(const QString &path) const;

private:
    int fd_ = -1;
};

// What the open book gave up as it was left.
struct Left {
    // The book's name in the list, for the words of a way back.
    QString name;
    // The very file the book had open, where it stood at the book's path as
    // the book was logged out; nothing where the program alone held it
    // then. Only this file is the book to go back to.
    HeldFile file;
    // Its settings were given up at the question: the logout does not try
    // them again, and the book opened again takes them back as they were in
    // memory (givenUp.settings).
    bool settingsGivenUp = false;
    TypedText::GivenUpText givenUp;
    // The book opened again after another copy held it: the file's texts the
    // given-up settings were set over, so that only those the file still
    // holds as this copy read them come back (LogInAgain); the others, which
    // the other copy stored its own over, are the file's and named in
    // settingsNotKept.
    std::optional<Settings::LoadedTexts> settingsBases;
    QStringList settingsNotKept;
};

// Stores the open book's typed diary and memo and its settings that changed,
// asking once (then ends the question, named names the book in it where
// given) where one cannot be stored; then closes every window but the day
// page. False when the book stays as it was: the user went back, or a memo
// stayed open at its own question (the texts given up are back where they
// were typed).
bool Ready(const QString &then, const QString &named, Left *left);
// Logs the open book out, its settings stored unless they were given up
// (taken, as they are in memory once its windows closed, for a login again).
void LogOut(Left *left);
// Logs in the book that was left (App.UserName, named so again by the
// caller), its given-up settings read in place of its file's, and brings its
// given-up texts back once it is open. Only the file the book had open is
// logged into, through the guarded open: whatever else stands at its path
// now (another book, a link, an older copy, nothing) is neither opened as
// the book nor written. Where it cannot go back, that is said and the
// chooser comes up, as at the start after a book that did not open. False
// when the book left did not open again. The file held is let go once
// judged. beforeChooser, where given, runs once it is known that the book
// will not open again, before the chooser comes up (refusalSaid: the words
// of a file that is not the book's were said): a caller that says one box
// for its command says it there, before the chooser. While the login runs,
// the book is known by the name it was left with (NameGoingBackTo), whatever
// the list of books can tell.
bool LogInAgain(Left &left, const std::function<void(bool refusalSaid)> &beforeChooser = {});
// The name of the book a way back is logging into, as it was left; empty
// where no way back runs.
QString NameGoingBackTo();
// Whether the book App.LogIn has just opened may be logged into: any book
// but at a way back, where only the very file that was left.
bool OpenedTheBookToGoBackTo();

// Whether the login under way opens the book open before again in place:
// the way on of a copy that had it read-only because another copy held it.
bool OpensAgainInPlace();
// The one box of that way on where another running copy still holds the
// book: it was not opened for writing, what was typed and set here is kept,
// and how to go on.
QString StillHeldWords(const QString &bookName);

} // namespace LeaveBook
