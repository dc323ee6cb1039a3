// How the import preview reads: the pale rows that cannot be read and the
// clicked cell's mark in the light and the dark look, amounts whole however
// large, and a zero total said as 0.
#include <QApplication>
#include <QCheckBox>
#include <QImage>

#include "CsvWindowFixture.h"
#include "storage/AppearanceModule.h"
#include "support/SelectionContrast.h"

namespace {

namespace AM = AppearanceModule;

// The heading line, which cannot be read as a row, then two rows.
const QByteArray kRows =
    QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                   "2024/5/15,費用,食費,1200,資産,財布,1200,パン\n"
                   "2024/5/16,費用,日用品費,300,資産,財布,300,洗剤\n")
        .toUtf8();

CSVYomiWindow *preview(const QString &path)
{
    CSVYomiWindow *w = CSVYomiWindow::Open(1);
    if (!w)
        return nullptr;
    Kit::Script::push(Kit::Script::file(path));
    w->PBSentaku->click();
    return w;
}

// The strongest contrast of the cell's text against what is drawn at the
// cell's left edge (its own background).
double cellContrast(Kit::ListBox &lb, int row, int column)
{
    const QImage img = lb.viewport()->grab().toImage();
    const QRect cell = lb.cellRect(row, column);
    const QRgb back = img.pixel(cell.left() + 1, cell.top() + 1);
    return SelectionContrast::strongest(img, cell, back);
}

} // namespace

TEST_F(CsvWindowTest, PaleRowsAndTheClickedCellsMarkReadInBothLooks)
{
    const QPalette saved = QApplication::palette();
    const QString path = writeFile(QStringLiteral("look.csv"), kRows);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? SelectionContrast::darkPalette() : saved);
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AM::SetSyokiColor(false);
        openMain();
        CSVYomiWindow *w = preview(path);
        ASSERT_NE(w, nullptr);
        w->show();
        Kit::ListBox &lb = *w->LBMeisai;
        ASSERT_EQ(lb.ListCount(), 3);
        ASSERT_EQ(lb.Cell(0, 10), QStringLiteral("取得不可"));
        lb.setListIndex(-1);
        // Row 0 stands on MainBackSubColor, row 1 on MainBackColor.
        for (const int column : {10, 11}) {
            const double pale = cellContrast(lb, 0, column);
            EXPECT_LT(pale, cellContrast(lb, 2, column)) << column;
            // The light look's pale grey reads about 1.7:1; the dark look 3:1.
            EXPECT_GE(pale, dark ? 3.0 : 1.6) << column;
        }
        // The clicked amount keeps its mark, and its figure reads on it.
        w->ClickRow = 1;
        w->ClickColumn = 12;
        lb.viewport()->update();
        const QImage img = lb.viewport()->grab().toImage();
        const QRect cell = lb.cellRect(1, 12);
        EXPECT_EQ(QColor(img.pixel(cell.left() + 2, cell.top() + 2)), AM::BackColorYellow);
        EXPECT_GE(SelectionContrast::strongest(img, cell, AM::BackColorYellow.rgb()), 3.0);
        w->close();
        closeMain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::setPalette(saved);
}

TEST_F(CsvWindowTest, AmountsShowWholeAndANothingSelectedTotalReadsZero)
{
    openMain();
    const QString path = writeFile(
        QStringLiteral("large.csv"),
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "2024/5/15,費用,食費,1234567890,資産,財布,1234567890,大きな買い物\n"
                       "2024/5/16,費用,食費,35000000,資産,財布,35000000,もう一つ\n")
            .toUtf8());
    CSVYomiWindow *w = preview(path);
    ASSERT_NE(w, nullptr);
    w->show();
    Kit::ListBox &lb = *w->LBMeisai;
    ASSERT_EQ(lb.ListCount(), 3);
    ASSERT_EQ(lb.Cell(1, 12), QStringLiteral("1,234,567,890"));
    // At the first size and narrower.
    for (const int width : {w->width(), w->width() - 120}) {
        w->resize(width, w->height());
        for (int r = 0; r < lb.ListCount(); ++r)
            for (const int column : {12, 14})
                EXPECT_FALSE(lb.CellElided(r, column)) << width << " row " << r << " column " << column;
    }

    // Nothing ticked: the sentence says 0 yen, not a blank.
    w->CBCheckAll->click();
    ASSERT_EQ(w->CBCheckAll->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w->LblKingaku->text().startsWith(QStringLiteral("選択中：0件 0円 ／ 読み込み可能：2件 ")))
        << w->LblKingaku->text().toStdString();
}
