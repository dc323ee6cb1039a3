// The one search request and the dialog memory.
#include "storage/FindModuleGlobals.h"

namespace FindModule {

bool BoolFindContent = false;
QString strFindContent;
bool BoolNaiyoAllSame = true;
bool BoolFindMemo1 = false;
QString strFindMemo1;
bool BoolFindMemo2 = false;
QString strFindMemo2;
QString strFindJokenMemo2;

bool BoolOnlyAndAllSyusi = false;
bool BoolOnlyAndAllSisanIdou = false;
bool BoolOnlySyusi = false;
bool BoolOnlySyunyu = false;
bool BoolOnlySisyutu = false;
bool BoolFindKasiKariRyouhou = false;
qint64 intFindKasiKariPLKanjo = -1;
qint64 intFindKasiKariPLKamoku = -1;
qint64 intFindKasiKariBSKanjo = -1;
qint64 intFindKasiKariBSKamoku = -1;
// On the debit side a class of 0 already switches the criterion on, so "unset" has to be -1.
qint64 intFindKariKanjo = -1;
qint64 intFindKariKamoku = -1;
QString strFindKariKoredake;
qint64 intFindKasiKanjo = -1;
qint64 intFindKasiKamoku = -1;
QString strFindKasiKoredake;

bool BoolFIndGakuAllSame = false;
qint64 intFindGaku = -1;
bool BoolFindGakuKagen = false;
qint64 intFindKagenGaku = -1;
bool BoolFindGakuJogen = false;
qint64 intFindJogenGaku = -1;

bool BoolFindKikanHiduke = false;
QString strFindKikanHiduke;
bool BoolFindKikanKaisi = false;
// Empty only until the first ResetFindProperties, which puts the widest bound here and in the
// closing one.
QString strFindKikanKaisi;
bool BoolFindKikanSyuryo = false;
QString strFindKikanSyuryo;

// A QPointer turns null by itself when its window is destroyed, so a request kept past that point
// holds no dangling pointer.
QPointer<FindResultWindow> WinFindResult;
bool BoolKamoTuki = false;
QPointer<KamokuTukiWindow> WinKamoTuki;
bool BoolGekkan = false;
bool BoolKouzaZandakaSuii = false;
qint64 intKouzaZandakaKanjo = -1;
qint64 intKouzaZandakaKamoku = -1;
bool BoolBikouNissu = false;

QString StrWhere;
QVariantList WhereParams;
QString StrJoken;
QString JokenKarioki;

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
qint64 FWinLeft = 0;
qint64 FWinTop = 0;
qint64 intKouzaZandakaRirekiJougen = 0;

qint64 RememberChoice(qint64 kanjo, qint64 id)
{
    // The ID must stay below the step or it would spill into the class digit. With class 4 as the
    // highest, the largest result is 4999999999999999999, which still fits a qint64. Class 2 with
    // ID 15 gives 2000000000000000015.
    if (kanjo < 1 || kanjo > 4 || id < 0 || id >= RememberedClassStep)
        return -1;
    return kanjo * RememberedClassStep + id;
}

bool RememberedChoice(qint64 stored, qint64 &kanjo, qint64 &id)
{
    // Catches -1 and the row positions alike, and leaves kanjo and id untouched.
    if (stored < RememberedClassStep)
        return false;
    kanjo = stored / RememberedClassStep;
    id = stored % RememberedClassStep;
    // A stored class of 5 to 9 is refused only here, after both outputs were written, so callers
    // must test the result before using them.
    return kanjo <= 4;
}

// Must run before a search fills in its criteria. A criterion added to the request needs its line
// here too, or its value carries over into the next search.
void ResetFindProperties()
{
    BoolFindContent = false;
    strFindContent.clear();
    // The one switch that resets to true: a description search is exact unless the caller turns
    // this off.
    BoolNaiyoAllSame = true;
    BoolFindMemo1 = false;
    strFindMemo1.clear();
    BoolFindMemo2 = false;
    strFindMemo2.clear();
    strFindJokenMemo2.clear();

    BoolOnlyAndAllSyusi = false;
    BoolOnlyAndAllSisanIdou = false;
    BoolOnlySyusi = false;
    BoolOnlySyunyu = false;
    BoolOnlySisyutu = false;
    BoolFindKasiKariRyouhou = false;
    intFindKasiKariPLKanjo = -1;
    intFindKasiKariPLKamoku = -1;
    intFindKasiKariBSKanjo = -1;
    intFindKasiKariBSKamoku = -1;
    intFindKariKanjo = -1;
    intFindKariKamoku = -1;
    strFindKariKoredake.clear();
    intFindKasiKanjo = -1;
    intFindKasiKamoku = -1;
    strFindKasiKoredake.clear();

    BoolFIndGakuAllSame = false;
    intFindGaku = -1;
    BoolFindGakuKagen = false;
    intFindKagenGaku = -1;
    BoolFindGakuJogen = false;
    intFindJogenGaku = -1;

    BoolFindKikanHiduke = false;
    strFindKikanHiduke.clear();
    BoolFindKikanKaisi = false;
    // With the closing 99999999 this spans every eight-digit date text.
    strFindKikanKaisi = QStringLiteral("00000000");
    BoolFindKikanSyuryo = false;
    strFindKikanSyuryo = QStringLiteral("99999999");

    // Only forgets the window; it is neither closed nor deleted.
    WinFindResult.clear();
    BoolKamoTuki = false;
    WinKamoTuki.clear();
    BoolGekkan = false;
    BoolKouzaZandakaSuii = false;
    intKouzaZandakaKanjo = -1;
    intKouzaZandakaKamoku = -1;
    BoolBikouNissu = false;
}

} // namespace FindModule
