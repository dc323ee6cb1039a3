#pragma once
// What a report's drill-down left in the search request when the engine ran.
#include <QString>
#include <QtGlobal>

#include "storage/FindModuleGlobals.h"

struct FoundRequest {
    QString title;
    qint64 posMode = 0;
    bool kaisi = false, syuryo = false;
    QString from, to;
    bool ryouhou = false;
    qint64 kanjo = -1, kamoku = -1;
    bool onlySyusi = false, onlySyunyu = false, onlySisyutu = false, allSyusi = false;

    static FoundRequest now(const QString &title, qint64 posMode)
    {
        FoundRequest r;
        r.title = title;
        r.posMode = posMode;
        r.kaisi = FindModule::BoolFindKikanKaisi;
        r.syuryo = FindModule::BoolFindKikanSyuryo;
        r.from = FindModule::strFindKikanKaisi;
        r.to = FindModule::strFindKikanSyuryo;
        r.ryouhou = FindModule::BoolFindKasiKariRyouhou;
        r.kanjo = FindModule::intFindKasiKariPLKanjo;
        r.kamoku = FindModule::intFindKasiKariPLKamoku;
        r.onlySyusi = FindModule::BoolOnlySyusi;
        r.onlySyunyu = FindModule::BoolOnlySyunyu;
        r.onlySisyutu = FindModule::BoolOnlySisyutu;
        r.allSyusi = FindModule::BoolOnlyAndAllSyusi;
        return r;
    }
    // "from-to ryouhou kanjo/kamoku flags" in one line for comparisons.
    QString criteria() const
    {
        QString s = QStringLiteral("%1-%2").arg(kaisi ? from : QStringLiteral("*"), syuryo ? to : QStringLiteral("*"));
        if (ryouhou)
            s += QStringLiteral(" item %1/%2").arg(kanjo).arg(kamoku);
        if (onlySyusi)
            s += QStringLiteral(" syusi");
        if (onlySyunyu)
            s += QStringLiteral(" syunyu");
        if (onlySisyutu)
            s += QStringLiteral(" sisyutu");
        if (allSyusi)
            s += QStringLiteral(" all");
        return s;
    }
};
