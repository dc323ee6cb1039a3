#pragma once
// The search request and the memory of the search dialog. They live with the
// book's settings: saved at logout and read back at login.
#include <QString>
#include <QtGlobal>

namespace FindModule {

// The search request.
extern bool BoolFindContent;    // description criterion on
extern QString strFindContent;  // description text
extern bool BoolFindGakuJogen;  // upper amount bound on
extern bool BoolFindGakuKagen;  // lower amount bound on
extern qint64 intFindJogenGaku; // upper amount bound, -1 when none
extern qint64 intFindKagenGaku; // lower amount bound, -1 when none
extern bool BoolNaiyoAllSame;   // description must match exactly

// What the search dialog showed last time.
extern bool BoolFWinContent;
extern QString strFwinContent;
extern bool BoolFWinAllSame;
extern bool BoolFWinHimoku;
extern qint64 intFWinHimoku;
extern bool BoolFWinGaku;
extern qint64 intFwinGakuKagen;
extern qint64 intFwinGakuJogen;
extern bool BoolFWinKouza;
extern qint64 intFWinKouza;
extern bool BoolFWinKikan;
extern QString strFWinKikanKaisi;
extern QString strFWinKikanSyuryo;
extern QString strFWinNikkiWord;
extern bool BoolFWinKumiawase;
extern bool BoolFWinRBNikki;

// Size of the search results window.
extern qint64 FWinWidth;
extern qint64 FWinHeight;
// Row limit of a balance history.
extern qint64 intKouzaZandakaRirekiJougen;

// Clears the search request; the dialog memory, the window size and the row
// limit stay as they are.
void ResetFindProperties();

} // namespace FindModule
