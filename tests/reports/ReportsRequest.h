#pragma once
// What a report's drill-down left in the search request when the engine ran,
// and a report test recording every drill-down.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "ReportsFixture.h"
#include "storage/FindModuleGlobals.h"
#include "ui/reports/ReportHooks.h"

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

// A report test recording what the drill-downs asked for: the request of
// every search (found) and every per-item detail window ("kanjo/id y-m").
class ReportsDrillDownTest : public ReportsTest {
protected:
    QList<FoundRequest> found;
    QStringList details;

    void SetUp() override
    {
        ReportsTest::SetUp();
        FindModule::DoFindHook = [this](const QString &title, bool, bool, qint64 pos, bool) {
            found.append(FoundRequest::now(title, pos));
            return qint64(1);
        };
        ReportHooks::OpenKamokuTuki = [this](qint64 k, qint64 id, qint64 y, qint64 m) {
            details << QStringLiteral("%1/%2 %3-%4").arg(k).arg(id).arg(y).arg(m);
        };
    }
    void TearDown() override
    {
        ReportHooks::reset();
        ReportsTest::TearDown();
    }
};
