// The report windows read in the light and the dark look: every caption on
// the window's background, the pictures of the graph buttons on their
// buttons, the pressed mode button among the others, the text of the clicked
// cell on its orange mark, and a comparison's total rows on their bands,
// measured from the drawn pixels.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

#include "ReportsFixture.h"
#include "platform/Appearance.h"
#include "support/SelectionContrast.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportPaint.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

using SelectionContrast::darkPalette;
using SelectionContrast::desktopDarkPalette;
using SelectionContrast::medianFace;
using SelectionContrast::strongest;

enum class Report { Weekly, Monthly, Comparison, MonthlyBudget, Yearly, YearlyBudget };

const char *nameOf(Report r)
{
    switch (r) {
    case Report::Weekly:
        return "weekly";
    case Report::Monthly:
        return "monthly";
    case Report::Comparison:
        return "comparison";
    case Report::MonthlyBudget:
        return "monthly budget";
    case Report::Yearly:
        return "yearly";
    case Report::YearlyBudget:
        return "yearly budget";
    }
    return "";
}

class ReportLooksTest : public ReportsTest {
protected:
    QPalette saved_;

    void SetUp() override
    {
        ReportsTest::SetUp();
        saved_ = QApplication::palette();
        monthlyFrame();
        App.NenkanWinLeft = 0;
        App.NenkanWinTop = 0;
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
        showItems(2, 1); // 食費, 水道光熱費; 給料
        // 食費 goes over its budget in May; 水道光熱費 has one of its own.
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 1000"));
        addEntry("20240514", 4, 1, 1250, 1, 1, "昼食");
        addEntry("20240514", 4, 2, 3400, 1, 2, "電気代");
        addEntry("20240513", 1, 2, 250000, 3, 1, "給与");
    }
    void TearDown() override
    {
        App.Gaika = false;
        look(false);
        QApplication::setPalette(saved_);
        ReportsTest::TearDown();
    }
    // The dark look as the program meets it: a dark application palette.
    void look(bool dark) { look(dark, dark ? darkPalette() : saved_); }
    void look(bool dark, const QPalette &palette)
    {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        QApplication::setPalette(palette);
        AppearanceModule::SetSyokiColor(true);
    }
    static QWidget *open(Report r)
    {
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        auto &o = MainOpeners::openers();
        switch (r) {
        case Report::Weekly:
            o.openSyu();
            break;
        case Report::Monthly:
            o.openTuki(0);
            break;
        case Report::Comparison:
            o.openTuki(1);
            break;
        case Report::MonthlyBudget:
            o.openTuki(2);
            break;
        case Report::Yearly:
            o.openNen();
            break;
        case Report::YearlyBudget:
            o.openNenYosan(2024);
            break;
        }
        return Kit::windows().front();
    }
    static void close(QWidget *w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The row with the name: in column 4, or 2 in the weekly list.
    static int rowNamed(const Kit::ListBox *lb, const QString &name)
    {
        const int column = lb->objectName() == QStringLiteral("LBNikkei") ? 2 : 4;
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, column) == name)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(ReportLooksTest, EveryCaptionReadsOnTheWindowInTheDarkLook)
{
    look(true);
    for (const Report r : {Report::Weekly, Report::Monthly, Report::Comparison, Report::MonthlyBudget, Report::Yearly,
                           Report::YearlyBudget}) {
        SCOPED_TRACE(nameOf(r));
        QWidget *w = open(r);
        ASSERT_TRUE(w);
        const QImage img = w->grab().toImage();
        const QRgb back = AppearanceModule::MainBackColor.rgb();
        int measured = 0;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            // A label-button that does nothing is faded on purpose in both
            // looks (the dark look's reads the better).
            if (!l->isVisible() || !l->isEnabled() || l->text().trimmed().isEmpty())
                continue;
            const QRect area(l->mapTo(w, QPoint()), l->size());
            ASSERT_EQ(img.pixel(area.topLeft() + QPoint(1, 1)), back) << l->objectName().toStdString();
            // Captions of 18 px or more read at 3:1, smaller text at 4.5:1.
            const double least = l->font().pixelSize() >= 18 ? 3.0 : 4.5;
            EXPECT_GE(strongest(img, area, back), least)
                << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
            ++measured;
        }
        EXPECT_GT(measured, 0);
        close(w);
    }
}

TEST_F(ReportLooksTest, QuietCaptionsKeepTheirGreyInTheLightLook)
{
    look(false);
    const struct {
        Report report;
        const char *label;
    } captions[] = {{Report::Comparison, "HikakuTukiLBL"}, {Report::MonthlyBudget, "YosanStaticText"}};
    for (const auto &c : captions) {
        SCOPED_TRACE(c.label);
        QWidget *w = open(c.report);
        ASSERT_TRUE(w);
        auto *l = w->findChild<QLabel *>(QString::fromLatin1(c.label));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
        close(w);
    }
}

// The view shown is the pressed one of 通常 / 比較 / 予算: its face stands
// apart from the others' by at least the light look's own step (about 20 of
// 255) in the dark looks too, and every caption reads on its face.
TEST_F(ReportLooksTest, ThePressedModeButtonStandsOutInEveryLook)
{
    const struct {
        const char *name;
        bool dark;
        QPalette palette;
    } looks[] = {{"light", false, saved_}, {"dark", true, darkPalette()}, {"dark desktop", true, desktopDarkPalette()}};
    const struct {
        Report report;
        const char *pressed;
    } views[] = {
        {Report::Monthly, "PBtnTujo"}, {Report::Comparison, "PBtnHikaku"}, {Report::MonthlyBudget, "PBtnYosan"}};
    const auto lightness = [](QRgb c) { return QColor(c).lightness(); };
    for (const auto &l : looks) {
        look(l.dark, l.palette);
        for (const auto &v : views) {
            SCOPED_TRACE(std::string(nameOf(v.report)) + ", " + l.name);
            auto *w = qobject_cast<GekkeiWindow *>(open(v.report));
            ASSERT_TRUE(w);
            auto *pressed = w->findChild<QToolButton *>(QString::fromLatin1(v.pressed));
            ASSERT_TRUE(pressed && pressed->isChecked());
            const QImage pressedImg = pressed->grab().toImage();
            const QRgb pressedFace = medianFace(pressedImg);
            EXPECT_GE(strongest(pressedImg, pressedImg.rect(), pressedFace), 4.5) << "the pressed caption";
            for (QToolButton *b : {w->PBtnTujo, w->PBtnHikaku, w->PBtnYosan}) {
                if (b == pressed)
                    continue;
                SCOPED_TRACE(b->objectName().toStdString());
                ASSERT_TRUE(b->isEnabled());
                EXPECT_FALSE(b->isChecked());
                const QImage img = b->grab().toImage();
                const QRgb face = medianFace(img);
                EXPECT_GE(std::abs(lightness(face) - lightness(pressedFace)), 18);
                EXPECT_GE(strongest(img, img.rect(), face), 4.5);
            }
            close(w);
        }
    }
}

TEST_F(ReportLooksTest, TheTextOfTheClickedCellReadsOnItsMarkInBothLooks)
{
    // Each case clicks one cell once and finds its row by its name ("" for
    // the heading row, the first).
    const struct {
        Report report;
        const char *list;
        const char *row;
        int column;
        const char *what;
    } cases[] = {
        {Report::Yearly, "NListBox", "食費", 9, "an expense in May"},
        {Report::Yearly, "NListBox", "給料", 9, "an income in May"},
        {Report::Yearly, "NListBox", "", 9, "the month's heading"},
        {Report::Yearly, "NListBox", "食費", 17, "an expense's year"},
        {Report::YearlyBudget, "NYosanLB", "水道光熱費", 5, "a budget of its own"},
        {Report::YearlyBudget, "NYosanLB", "食費", 5, "a standard budget"},
        {Report::YearlyBudget, "NYosanLB", "", 5, "the month's heading"},
        {Report::MonthlyBudget, "YosanLB", "食費", 5, "a budget"},
        {Report::MonthlyBudget, "YosanLB", "食費", 6, "the spending"},
        {Report::MonthlyBudget, "YosanLB", "食費", 7, "a remainder under 0"},
        {Report::MonthlyBudget, "YosanLB", "水道光熱費", 8, "a share"},
        {Report::Weekly, "LBNikkei", "食費", 10, "an expense's week"},
    };
    // 水道光熱費 has a budget of its own for January.
    execBook(QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 1, 2, 5000)"));
    for (const bool dark : {false, true}) {
        look(dark);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(nameOf(c.report)) + ", " + c.what + (dark ? ", dark" : ", light"));
            QWidget *w = open(c.report);
            ASSERT_TRUE(w);
            auto *lb = w->findChild<Kit::ListBox *>(QString::fromLatin1(c.list));
            ASSERT_TRUE(lb);
            const QString name = QString::fromUtf8(c.row);
            const int row = name.isEmpty() ? 0 : rowNamed(lb, name);
            ASSERT_GE(row, 0);
            ASSERT_FALSE(lb->Cell(row, c.column).isEmpty());
            if (auto *n = qobject_cast<NenkeiWindow *>(w))
                lb == n->NListBox ? n->NListBox_CellClick(row, c.column) : n->NYosanLB_CellClick(row, c.column);
            else if (auto *g = qobject_cast<GekkeiWindow *>(w))
                g->YosanLB_CellClick(row, c.column);
            else if (auto *s = qobject_cast<SyuKeiWindow *>(w))
                s->LBNikkei_CellClick(row, c.column);
            const QImage img = lb->viewport()->grab().toImage();
            const QRect cell = lb->cellRect(row, c.column);
            const QRgb mark = AppearanceModule::BackColorYellow.rgb();
            EXPECT_EQ(img.pixel(cell.topLeft() + QPoint(2, 2)), mark) << "the mark keeps its colour";
            EXPECT_GE(strongest(img, cell, mark), 3.0) << lb->Cell(row, c.column).toStdString();
            close(w);
        }
    }
}

TEST_F(ReportLooksTest, GraphButtonPicturesReadOnTheirButtonsInBothLooks)
{
    // The buttons come alive with their graphs.
    const auto saved = std::tuple{ReportHooks::MakeBouGraphTukiFromGekkei, ReportHooks::MakeBouGraphHikakuTuki,
                                  ReportHooks::MakeBouGraphTukiYosan};
    ReportHooks::MakeBouGraphTukiFromGekkei = ReportHooks::MakeBouGraphHikakuTuki =
        ReportHooks::MakeBouGraphTukiYosan = [](GekkeiWindow &) {};
    const struct {
        Report report;
        const char *button;
    } buttons[] = {{Report::Monthly, "PBtnGraphTujo"},
                   {Report::Comparison, "PBtnGraphHikaku"},
                   {Report::MonthlyBudget, "PBtnGraphYosan"}};
    for (const bool dark : {false, true}) {
        look(dark);
        for (const auto &b : buttons) {
            SCOPED_TRACE(std::string(b.button) + (dark ? " dark" : " light"));
            QWidget *w = open(b.report);
            ASSERT_TRUE(w);
            auto *button = w->findChild<QToolButton *>(QString::fromLatin1(b.button));
            ASSERT_TRUE(button && button->isEnabled());
            const QImage img = button->grab().toImage();
            const QSize icon = button->iconSize();
            const QRect picture(QPoint((img.width() - icon.width()) / 2, (img.height() - icon.height()) / 2), icon);
            // The face of the button beside the picture.
            const QRgb face = img.pixel(picture.left() - 3, img.height() / 2);
            EXPECT_GE(strongest(img, picture.adjusted(-1, -1, 1, 1), face), 3.0);
            close(w);
        }
    }
    std::tie(ReportHooks::MakeBouGraphTukiFromGekkei, ReportHooks::MakeBouGraphHikakuTuki,
             ReportHooks::MakeBouGraphTukiYosan) = saved;
}

TEST_F(ReportLooksTest, AComparisonTotalThatDidNotChangeReadsOnItsBandInBothLooks)
{
    // April as May: both totals are the same in the two months.
    addEntry("20240414", 4, 1, 1250, 1, 1, "昼食");
    addEntry("20240414", 4, 2, 3400, 1, 2, "電気代");
    addEntry("20240413", 1, 2, 250000, 3, 1, "給与");
    // The sub-unit mode says the difference of 0 (".00"); whole amounts leave it blank.
    for (const bool subUnit : {false, true})
        for (const bool dark : {false, true}) {
            App.Gaika = subUnit;
            look(dark);
            QWidget *w = open(Report::Comparison);
            ASSERT_TRUE(w);
            auto *lb = w->findChild<Kit::ListBox *>(QStringLiteral("HikakuListBox"));
            ASSERT_TRUE(lb);
            const QImage img = lb->viewport()->grab().toImage();
            for (const char *total : {"　収入計", "　支出計"}) {
                SCOPED_TRACE(std::string(total) + (dark ? ", dark" : ", light") + (subUnit ? ", sub-unit" : ""));
                const int row = rowNamed(lb, QString::fromUtf8(total));
                ASSERT_GE(row, 0);
                ASSERT_EQ(lb->Cell(row, 9), lb->Cell(row, 10)) << "no change";
                EXPECT_EQ(lb->Cell(row, 7).isEmpty(), !subUnit);
                const QRgb band = ReportPaint::KindBack(lb->Cell(row, 1), row).rgb();
                // The row's name reads as its band allows; the months, the
                // difference and the rate, where they say something, read as
                // the name does (the edges of small digits blend a little).
                const double name = strongest(img, lb->cellRect(row, 4), band);
                EXPECT_GE(name, 4.0);
                for (int c = 5; c <= 8; ++c) {
                    if (lb->Cell(row, c).isEmpty())
                        continue;
                    const QRect cell = lb->cellRect(row, c);
                    ASSERT_EQ(img.pixel(cell.topLeft() + QPoint(2, 2)), band) << c;
                    EXPECT_GE(strongest(img, cell, band), 0.75 * name)
                        << "column " << c << " \"" << lb->Cell(row, c).toStdString() << "\"";
                }
            }
            close(w);
        }
}
