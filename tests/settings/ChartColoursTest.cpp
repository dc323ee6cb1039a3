// The chart of accounts as drawn in the light and the dark look: a hidden
// account stays paler than the others and reads on its tinted row, and the
// caption of the budget swatch reads on the swatch.
#include <QApplication>
#include <QImage>

#include "SettingsWindowFixture.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/SelectionContrast.h"
#include "ui/kit/LabelButton.h"

namespace {

using SelectionContrast::strongest;

// Runs each test under a chosen look and puts the application-wide state back afterwards. A test
// calls look() before it opens a window, and the palette saved in SetUp keeps one test's dark
// palette from leaking into the next.
class ChartColoursTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        palette_ = QApplication::palette();
    }
    void TearDown() override
    {
        // The palette and the light look are back in place before SetSyokiColor runs, the same
        // order as in look().
        QApplication::setPalette(palette_);
        Platform::setDarkAppearanceOverride([] { return false; });
        AppearanceModule::SetSyokiColor(true);
        SettingsWindowTest::TearDown();
    }
    static void look(bool dark)
    {
        QApplication::setPalette(dark ? SelectionContrast::darkPalette() : QPalette());
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(true);
    }

private:
    QPalette palette_;
};

} // namespace

// Compares the text contrast of a hidden and a shown account on the same tint, once per look. With
// Junban equal to the ID, accounts 1, 2 and 3 land in rows 0, 1 and 2.
TEST_F(ChartColoursTest, AHiddenAccountIsPalerThanTheOthersAndReadsOnEitherRowTint)
{
    // Rows 0 and 1 hidden (one on each tint), row 2 shown, in both lists.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1, Junban = SisanID"));
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1, Junban = HusaiID"));
    execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) VALUES (3, '普通預金', 0, 1, 0, 0, 3, 0)"));
    execBook(QStringLiteral("INSERT INTO Husai (HusaiID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo, KessaiKouzaID) VALUES (3, '住宅ローン', 0, 1, 0, 0, 3, 0, 0)"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        SettingKanjoKamokuWindow &w = openAll();
        // Filled after look(), so that the tints are those of the current pass.
        const struct {
            Kit::ListBox *list;
            int name; // the column of the account's name
            QColor even, odd;
        } lists[] = {
            {w.LBSisan, 7, AppearanceModule::BackColorSisan, AppearanceModule::BackColorSisanSub},
            {w.LBHusai, 8, AppearanceModule::BackColorHusai, AppearanceModule::BackColorHusaiSub},
        };
        for (const auto &l : lists) {
            SCOPED_TRACE(l.list->objectName().toStdString());
            ASSERT_EQ(l.list->ListCount(), 3);
            // Column 3 holds the hidden flag, so "0" confirms that row 2 is the shown account
            // before it serves as the reference.
            ASSERT_EQ(l.list->Cell(2, 3), QStringLiteral("0"));
            l.list->DeselectAll();
            const QImage img = l.list->viewport()->grab().toImage();
            const auto read = [&](int row) {
                return strongest(img, l.list->cellRect(row, l.name), (row % 2 == 0 ? l.even : l.odd).rgb());
            };
            const double hidden = read(0), hiddenOdd = read(1), shown = read(2);
            // Rows 0 and 2 are both even and share a tint, so the difference comes from the text
            // alone. With a shown contrast of 4.0, the hidden one must stay under 3.5.
            EXPECT_LT(hidden, shown - 0.5) << "a hidden account is paler than a shown one";
            if (dark) {
                EXPECT_GE(hidden, 3.0);
                EXPECT_GE(hiddenOdd, 3.0);
            } else {
                EXPECT_GE(hidden, 1.5);
            }
        }
        w.close();
        // Deferred deletes wait for an event loop, so they are delivered here; the next pass then
        // builds a new window in its own look.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChartColoursTest, TheBudgetSwatchCaptionReadsOnItsMarkInBothLooks)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        SettingKanjoKamokuWindow &w = openAll();
        // The swatch is on the second tab, which has to be current to appear in the grabbed image.
        w.TabPanel1->setCurrentIndex(1);
        const QRgb mark = GraphColorModule::BarYosanColor.rgb();
        ASSERT_EQ(mark, QColor(0xF8, 0xB5, 0x00).rgb());
        const QImage img = w.centralWidget()->grab().toImage();
        // A pixel just inside the corner, away from the caption, also shows that the geometry used
        // below falls on the swatch in this image.
        EXPECT_EQ(img.pixel(w.RectYosanColor->geometry().topLeft() + QPoint(3, 2)), mark) << "the swatch keeps it";
        // Inside the swatch's frame: the caption's own pixels only.
        const QRect inside = w.Label7->geometry().intersected(w.RectYosanColor->geometry().adjusted(2, 2, -2, -2));
        EXPECT_GE(strongest(img, inside, mark), 3.0) << w.Label7->text().toStdString();
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
