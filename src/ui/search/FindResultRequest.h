#pragma once
// The search request a result window was filled from, kept with the window,
// so that the window can run its search again as the book now reads (after
// the sub-unit switch): its query and condition line are built again by
// MakeWhere from the request, its amounts in the book's new unit.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <optional>

class FindResultWindow;
class KamokuTukiWindow;

namespace FindResultRequest {

// Every criterion, display mode and output of FindModule's request.
struct Request {
    bool content = false;
    QString contentText;
    bool naiyoAllSame = true;
    bool memo1 = false;
    QString memo1Text;
    bool memo2 = false;
    QString memo2Text;
    QString jokenMemo2;

    bool onlyAndAllSyusi = false, onlyAndAllSisanIdou = false;
    bool onlySyusi = false, onlySyunyu = false, onlySisyutu = false;
    bool kasiKariRyouhou = false;
    qint64 plKanjo = -1, plKamoku = -1, bsKanjo = -1, bsKamoku = -1;
    qint64 kariKanjo = -1, kariKamoku = -1;
    QString kariKoredake;
    qint64 kasiKanjo = -1, kasiKamoku = -1;
    QString kasiKoredake;

    bool gakuAllSame = false;
    qint64 gaku = -1;
    bool gakuKagen = false;
    qint64 kagen = -1;
    bool gakuJogen = false;
    qint64 jogen = -1;

    bool kikanHiduke = false;
    QString hiduke;
    bool kikanKaisi = false;
    QString kaisi;
    bool kikanSyuryo = false;
    QString syuryo;

    QPointer<FindResultWindow> winFindResult;
    bool kamoTuki = false;
    QPointer<KamokuTukiWindow> winKamoTuki;
    bool gekkan = false, kouzaZandakaSuii = false;
    qint64 zandakaKanjo = -1, zandakaKamoku = -1;
    bool bikouNissu = false;

    QString strWhere;
    QVariantList whereParams;
    QString strJoken, jokenKarioki;
};

// FindModule's request as it now is.
Request Taken();
// Makes r FindModule's request.
void Put(const Request &r);

// The request as it was, put back when the guard ends: a window's search run
// again leaves the request of whoever set it as they left it.
class Kept {
public:
    Kept() : kept_(Taken()) {}
    ~Kept() { Put(kept_); }
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;

private:
    Request kept_;
};

// An amount of the book's mode before the switch (in its smallest unit) as
// the same amount in the mode switched to; none where that mode cannot hold
// it exactly (a sub-unit the whole unit drops, or beyond the largest amount).
std::optional<qint64> AmountSwitched(qint64 v, bool switchedOn);
// An amount as the mode before the switch showed it in a condition.
QString AmountBefore(qint64 v, bool decimalBefore);

// The amounts r searches by (the amount, the lower and upper bound, where
// set) in the mode switched to. False where one of them cannot be held
// exactly: r is then as it was, and the amounts given up are in *givenUp as
// the mode before showed them.
bool SwitchAmounts(Request &r, bool switchedOn, QStringList *givenUp = nullptr);

} // namespace FindResultRequest
