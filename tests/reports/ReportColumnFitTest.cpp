// The report lists' column fitting: the few texts kept from one pass over
// the cells give each column the room that measuring every cell gives.
#include <gtest/gtest.h>

#include <QFont>

#include "ui/kit/ListBox.h"
#include "ui/reports/ReportColumnFit.h"

namespace {

TEST(ReportColumnFitTest, TheWidestTextsGiveTheNeedsOfEveryCellAtEveryTextSize)
{
    Kit::ListBox lb;
    lb.setColumnCount(5);
    // A hidden column first; then names, whose widest text has the fewest
    // characters, figures of one length in other digits, a figure of more
    // characters than a wider one in another column's place, and a column
    // without text.
    const QList<QStringList> rows = {
        {QStringLiteral("9"), QStringLiteral("残高"), QStringLiteral("-1,111,111"), QStringLiteral("111,111"), {}},
        {{}, QStringLiteral("Interest"), QStringLiteral("-8,888,888"), QStringLiteral("-99,999.90"), {}},
        {{}, QStringLiteral("水道光熱費"), QStringLiteral("4,612,343"), QStringLiteral("-4,612"), {}},
        {{}, QStringLiteral("iiiiiiiiiiiiii"), QStringLiteral("-4,612,343"), QStringLiteral("0"), {}},
    };
    for (const QStringList &r : rows)
        lb.AddRow(r);
    for (const QString &family : {QString(), QStringLiteral("Hiragino Sans W3")}) {
        QFont f = lb.font();
        if (!family.isEmpty())
            f.setFamily(family);
        const ReportColumnFit::WidestTexts widest = ReportColumnFit::FindWidest(&lb, f, 1);
        for (int size = 1; size <= 60; ++size) {
            f.setPixelSize(size);
            EXPECT_EQ(ReportColumnFit::TextNeeds(widest, f), ReportColumnFit::TextNeeds(&lb, f, 1))
                << family.toStdString() << " " << size;
        }
    }
}

} // namespace
