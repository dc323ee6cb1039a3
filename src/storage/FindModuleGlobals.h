#pragma once
// The search request and the memory of the search dialog. The request is the
// one set of criteria every search fills after ResetFindProperties and hands
// to the engine (core/FindRun.h); the dialog memory, the result window's size
// and the balance-history limit live with the book's settings: saved at
// logout and read back at login.
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

class FindResultWindow;
class KamokuTukiWindow;

namespace FindModule {

// ---- the search request: text criteria ----
extern bool BoolFindContent;   // description criterion on
extern QString strFindContent; // description text
extern bool BoolNaiyoAllSame;  // description must match exactly
extern bool BoolFindMemo1;     // remark (Memo1) contains strFindMemo1
extern QString strFindMemo1;
extern bool BoolFindMemo2; // batch stamp (Memo2) contains strFindMemo2
extern QString strFindMemo2;
extern QString strFindJokenMemo2; // summary label of the batch criterion

// ---- account and item criteria, in order of precedence ----
extern bool BoolOnlyAndAllSyusi;     // every income or expense entry
extern bool BoolOnlyAndAllSisanIdou; // every transfer between own accounts
extern bool BoolOnlySyusi;
extern bool BoolOnlySyunyu;
extern bool BoolOnlySisyutu;
extern bool BoolFindKasiKariRyouhou; // item and/or account on either side
extern qint64 intFindKasiKariPLKanjo;
extern qint64 intFindKasiKariPLKamoku;
extern qint64 intFindKasiKariBSKanjo;
extern qint64 intFindKasiKariBSKamoku;
extern qint64 intFindKariKanjo;     // debit side class, >= 0 switches it on
extern qint64 intFindKariKamoku;    // debit side ID, -1 every item
extern QString strFindKariKoredake; // ",12,15," only these debit items
extern qint64 intFindKasiKanjo;
extern qint64 intFindKasiKamoku;
extern QString strFindKasiKoredake;

// ---- amount criteria ----
extern bool BoolFIndGakuAllSame; // amount equals intFindGaku
extern qint64 intFindGaku;
extern bool BoolFindGakuKagen;  // lower amount bound on
extern qint64 intFindKagenGaku; // lower amount bound, -1 when none
extern bool BoolFindGakuJogen;  // upper amount bound on
extern qint64 intFindJogenGaku; // upper amount bound, -1 when none

// ---- date criteria (yyyymmdd, bounds included) ----
extern bool BoolFindKikanHiduke; // one day; the period then adds no condition
extern QString strFindKikanHiduke;
extern bool BoolFindKikanKaisi;
extern QString strFindKikanKaisi;
extern bool BoolFindKikanSyuryo;
extern QString strFindKikanSyuryo;

// ---- where the hits go and display modes ----
extern QPointer<FindResultWindow> WinFindResult; // window to refill; null: a new one
extern bool BoolKamoTuki;                        // hits go to a per-item window
extern QPointer<KamokuTukiWindow> WinKamoTuki;
extern bool BoolGekkan;           // monthly all-entries view
extern bool BoolKouzaZandakaSuii; // balance-history layout
extern qint64 intKouzaZandakaKanjo;
extern qint64 intKouzaZandakaKamoku;
extern bool BoolBikouNissu; // remarks show the days since the previous hit

// ---- outputs of the condition builder and of a count-only run ----
extern QString StrWhere;         // condition with "?" placeholders
extern QVariantList WhereParams; // their values, in order
extern QString StrJoken;         // readable summary, lines ended by CR
extern QString JokenKarioki;     // summary of the last count-only run

// ---- what the search dialog showed last time ----
extern bool BoolFWinContent;
extern QString strFwinContent;
extern bool BoolFWinAllSame;
extern bool BoolFWinHimoku;
extern qint64 intFWinHimoku; // the item chosen, as RememberChoice writes it
extern bool BoolFWinGaku;
extern qint64 intFwinGakuKagen;
extern qint64 intFwinGakuJogen;
extern bool BoolFWinKouza;
extern qint64 intFWinKouza; // the account chosen, likewise
extern bool BoolFWinKikan;
extern QString strFWinKikanKaisi;
extern QString strFWinKikanSyuryo;
extern QString strFWinNikkiWord;
extern bool BoolFWinKumiawase;
extern bool BoolFWinRBNikki;

// Size of the next search results window, and the frame worked out beside
// the pointer by SetClickPosition.
extern qint64 FWinWidth;
extern qint64 FWinHeight;
extern qint64 FWinLeft;
extern qint64 FWinTop;
// Row limit of a balance history.
extern qint64 intKouzaZandakaRirekiJougen;

// The dialog remembers its item and account by what names them, class and
// ID, so that a chart changed in between brings back the same row or none:
// class × RememberedClassStep + ID. A value from 0 below the step is the row
// position that earlier versions stored, read as such; -1 is no choice.
constexpr qint64 RememberedClassStep = 1000000000000000000;
// The stored form of (kanjo 1-4, id); -1 for a choice it cannot hold.
qint64 RememberChoice(qint64 kanjo, qint64 id);
// The class and ID a stored value names; false for a row position or none.
bool RememberedChoice(qint64 stored, qint64 &kanjo, qint64 &id);

// Clears the search request; the outputs, the dialog memory, the window size
// and the row limit and the bulk-replace request stay as they are.
void ResetFindProperties();

} // namespace FindModule
