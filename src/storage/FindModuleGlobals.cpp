#include "storage/FindModuleGlobals.h"

namespace FindModule {

bool BoolFindContent = false;
QString strFindContent;
bool BoolFindGakuJogen = false;
bool BoolFindGakuKagen = false;
qint64 intFindJogenGaku = -1;
qint64 intFindKagenGaku = -1;
bool BoolNaiyoAllSame = true;

bool BoolFWinContent = false;
QString strFwinContent;
bool BoolFWinAllSame = false;
bool BoolFWinHimoku = false;
qint64 intFWinHimoku = 0;
bool BoolFWinGaku = false;
qint64 intFwinGakuKagen = 0;
qint64 intFwinGakuJogen = 0;
bool BoolFWinKouza = false;
qint64 intFWinKouza = 0;
bool BoolFWinKikan = false;
QString strFWinKikanKaisi;
QString strFWinKikanSyuryo;
QString strFWinNikkiWord;
bool BoolFWinKumiawase = false;
bool BoolFWinRBNikki = false;

qint64 FWinWidth = 0;
qint64 FWinHeight = 0;
qint64 intKouzaZandakaRirekiJougen = 0;

void ResetFindProperties()
{
    BoolFindContent = false;
    BoolFindGakuJogen = false;
    BoolFindGakuKagen = false;
    BoolNaiyoAllSame = true;
    strFindContent.clear();
    intFindJogenGaku = -1;
    intFindKagenGaku = -1;
}

} // namespace FindModule
