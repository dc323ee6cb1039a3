#pragma once
// What the user typed into the diary and the memo, before a step that would
// leave it behind (the quit, the book switch, the memo's close): stored, or,
// where the book does not take it, kept unless the user chooses to discard it.
#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace TypedText {

// The question of a text that could not be stored: "戻る" keeps it and the
// step does not happen, "破棄する" gives it up and the step goes on. what
// names the text (日記, メモ), then is the step as the question ends
// ("終了しますか？"), reason the failure in the system's words. True when
// the user chose to discard it.
bool AskDiscard(const QString &what, const QString &then, const QString &reason);

// Stores the open book's typed diary (every day's) and memo, and with
// settingsGivenUp also the book's settings that changed (NoteLeaving's
// included). Where one cannot be stored, asks once whether to discard them
// and go on; true when the step may go on (all stored, or discarded on the
// user's word; *settingsGivenUp then says whether the settings were among
// them, not to be stored again), false when the user went back: the texts
// stay where they were typed, the settings in memory.
//
// givenUp, where given, takes what a discard gave up of the diary and the
// memo, for a step that then does not happen (BringBack). named, where
// given, is the book's name in the question (家計簿「…」の設定), for a step
// whose question follows the name of another book.
struct GivenUpText;
bool KeptOrDiscarded(const QString &then, bool *settingsGivenUp = nullptr, GivenUpText *givenUp = nullptr,
                     const QString &named = QString());

// Notes into the settings what the logout takes from the open book and its
// windows as it closes them: what every open window notes at its close
// (frames, a search's conditions), the frames of the day page and the memo,
// and the page left (not on a book opened read-only, which keeps none).
void NoteLeaving();

// The diary and the memo given up for a step (the switch, the new book)
// that may still not happen: its other book refused or not made.
struct GivenUpText {
    QString book;                  // the file of the book they were typed into
    QMap<qint64, QString> diaries; // by day
    std::optional<QString> memo;
    // What this copy read of each before it was typed over: the base their
    // stores compare with once they are brought back.
    QMap<qint64, QString> diaryBases;
    std::optional<QString> memoBase;
    // The book's settings given up, as they were in memory when the step
    // left the book (Settings::BookTexts, taken by the step): its login
    // again reads them in place of its file's (Settings::TextsInstead).
    QHash<QString, QString> settings;
};
// Brings given-up texts back where their book is open again with its day
// page: into the day page and the memo window, as typed and not stored, so
// that they are stored at the next chance or asked about again.
void BringBack(const GivenUpText &givenUp);

// Which settings: what a question gave up, or what a quit's store settled.
struct GivenUp {
    bool book = false; // the book's settings
    bool app = false;  // the application's settings
};

// The quit's form: the typed texts, the book's settings and the
// application's, each only what changed, the logout's notes included
// (NoteLeaving), asked about in one question. What the quit settled (stored,
// or given up) is kept for the program's end (TakeQuitSettled), which stores
// it no more: the quit's store is the one store of its settings, and a
// failure is said once, by the question.
bool QuitKeptOrDiscarded();
// What the last quit stored or gave up, forgotten as it is taken.
GivenUp TakeQuitSettled();
// What the last quit gave up on the word of its question (its typed diaries
// and memo, and whether the book's settings were among them), for the end's
// automatic backup of an end nobody answers; forgotten as it is taken.
struct QuitGivenUp {
    GivenUpText texts;
    bool bookSettings = false;
};
QuitGivenUp TakeQuitGivenUp();

// The open book was given up on the user's word at the question of a book
// the program alone holds (or of one whose file was emptied): the store that
// follows for the same step (the quit's, the switch's, the new book's) gives
// up the typed diary and memo and the book's settings it cannot store
// without asking again; only the application's settings, which the book
// does not hold, are asked about should they fail.
void BookGivenUpAlready();

// The backup of the open book as the step would leave it (what the store
// could not write written into the copy), offered by the question of a step
// that leaves the book (the quit, the switch, a new book) beside 戻る and
// 破棄する, the question asked again after it: make returns where the backup
// was made, empty where none was. Installed by the program's run; without
// it the question offers none.
void OfferBackup(std::function<QString()> make);

// The endings of the question for the steps.
// "2024年5月15日": a diary's day as the questions name it.
QString DayCaption(qint64 day);
QString QuitThen();
QString SwitchThen();
QString CloseThen();

} // namespace TypedText
