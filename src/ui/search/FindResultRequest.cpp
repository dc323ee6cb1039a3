// The request a result window keeps: taken from FindModule's request, put
// back into it, and its amounts taken into the book's new unit.
#include "ui/search/FindResultRequest.h"

#include "storage/App.h"
#include "storage/FindModuleGlobals.h"

namespace FindResultRequest {

namespace FM = FindModule;

namespace {

// Every field of the request beside its global, in one list for both ways.
template <class F> void eachField(Request &r, F f)
{
    // f gets the field and its global by reference and decides which way to copy. A field left out
    // of this list would be neither taken nor put back, so a new member of Request needs a line
    // here as well.
    f(r.content, FM::BoolFindContent);
    f(r.contentText, FM::strFindContent);
    f(r.naiyoAllSame, FM::BoolNaiyoAllSame);
    f(r.memo1, FM::BoolFindMemo1);
    f(r.memo1Text, FM::strFindMemo1);
    f(r.memo2, FM::BoolFindMemo2);
    f(r.memo2Text, FM::strFindMemo2);
    f(r.jokenMemo2, FM::strFindJokenMemo2);
    f(r.onlyAndAllSyusi, FM::BoolOnlyAndAllSyusi);
    f(r.onlyAndAllSisanIdou, FM::BoolOnlyAndAllSisanIdou);
    f(r.onlySyusi, FM::BoolOnlySyusi);
    f(r.onlySyunyu, FM::BoolOnlySyunyu);
    f(r.onlySisyutu, FM::BoolOnlySisyutu);
    f(r.kasiKariRyouhou, FM::BoolFindKasiKariRyouhou);
    f(r.plKanjo, FM::intFindKasiKariPLKanjo);
    f(r.plKamoku, FM::intFindKasiKariPLKamoku);
    f(r.bsKanjo, FM::intFindKasiKariBSKanjo);
    f(r.bsKamoku, FM::intFindKasiKariBSKamoku);
    f(r.kariKanjo, FM::intFindKariKanjo);
    f(r.kariKamoku, FM::intFindKariKamoku);
    f(r.kariKoredake, FM::strFindKariKoredake);
    f(r.kasiKanjo, FM::intFindKasiKanjo);
    f(r.kasiKamoku, FM::intFindKasiKamoku);
    f(r.kasiKoredake, FM::strFindKasiKoredake);
    f(r.gakuAllSame, FM::BoolFIndGakuAllSame);
    f(r.gaku, FM::intFindGaku);
    f(r.gakuKagen, FM::BoolFindGakuKagen);
    f(r.kagen, FM::intFindKagenGaku);
    f(r.gakuJogen, FM::BoolFindGakuJogen);
    f(r.jogen, FM::intFindJogenGaku);
    f(r.kikanHiduke, FM::BoolFindKikanHiduke);
    f(r.hiduke, FM::strFindKikanHiduke);
    f(r.kikanKaisi, FM::BoolFindKikanKaisi);
    f(r.kaisi, FM::strFindKikanKaisi);
    f(r.kikanSyuryo, FM::BoolFindKikanSyuryo);
    f(r.syuryo, FM::strFindKikanSyuryo);
    // The window fields of Request are QPointers: they turn null when the window is destroyed, so
    // a kept request does not hold a dangling pointer.
    f(r.winFindResult, FM::WinFindResult);
    f(r.kamoTuki, FM::BoolKamoTuki);
    f(r.winKamoTuki, FM::WinKamoTuki);
    f(r.gekkan, FM::BoolGekkan);
    f(r.kouzaZandakaSuii, FM::BoolKouzaZandakaSuii);
    f(r.zandakaKanjo, FM::intKouzaZandakaKanjo);
    f(r.zandakaKamoku, FM::intKouzaZandakaKamoku);
    f(r.bikouNissu, FM::BoolBikouNissu);
    // The condition and its bound values have to be copied together, since one is of no use with
    // the values of another search.
    f(r.strWhere, FM::StrWhere);
    f(r.whereParams, FM::WhereParams);
    f(r.strJoken, FM::StrJoken);
    f(r.jokenKarioki, FM::JokenKarioki);
}

} // namespace

Request Taken()
{
    Request r;
    eachField(r, [](auto &field, const auto &global) { field = global; });
    return r;
}

void Put(const Request &r)
{
    // eachField takes a Request it may change, so a const r needs a copy; this lets one list serve
    // both directions.
    Request copy = r;
    eachField(copy, [](const auto &field, auto &global) { global = field; });
}

// Switching on turns 1234 into 123400. Switching off turns 123400 into 1234 but gives none for
// 1250, whose remainder is 50.
std::optional<qint64> AmountSwitched(qint64 v, bool switchedOn)
{
    // Compared before multiplying, so the product can neither overflow nor pass MaxKingaku.
    constexpr qint64 limit = TomekariApp::MaxKingaku / 100;
    if (switchedOn)
        return v <= limit && v >= -limit ? std::optional<qint64>(v * 100) : std::nullopt;
    return v % 100 == 0 ? std::optional<qint64>(v / 100) : std::nullopt;
}

QString AmountBefore(qint64 v, bool decimalBefore)
{
    if (!decimalBefore)
        return QString::number(v);
    // The sign is split off first because -5 / 100 is 0 and would lose it: -5 reads "-0.05" and
    // -1205 reads "-12.05".
    const qint64 a = v < 0 ? -v : v;
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

bool SwitchAmounts(Request &r, bool switchedOn, QStringList *givenUp)
{
    // All changes go to a copy, and the pointers below point into it, so r stays whole if a later
    // amount fails.
    Request to = r;
    QStringList lost;
    const std::pair<bool, qint64 *> amounts[] = {
        {to.gakuAllSame, &to.gaku}, {to.gakuKagen, &to.kagen}, {to.gakuJogen, &to.jogen}};
    for (const auto &[on, v] : amounts) {
        // An amount not searched by is skipped: its default of -1 is no multiple of 100 and would
        // make switching off fail.
        if (!on)
            continue;
        // A failure does not end the loop, so the caller gets every amount that cannot be held,
        // written in the mode before the switch.
        if (const std::optional<qint64> s = AmountSwitched(*v, switchedOn))
            *v = *s;
        else
            lost << AmountBefore(*v, !switchedOn);
    }
    // Written on success too, which empties a list left from an earlier call.
    if (givenUp)
        *givenUp = lost;
    if (!lost.isEmpty())
        return false;
    r = to;
    return true;
}

} // namespace FindResultRequest
