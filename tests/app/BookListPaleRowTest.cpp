// A hidden book's pale row in the book management list, and the chooser's
// note when there is no book, read in the dark look as the book lists draw
// them.
#include "AppFixture.h"

#include <QImage>

#include "app/KakeiboKanriWindow.h"
#include "app/SelectKakeiboWindow.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/SelectionContrast.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

class BookListPaleRowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        palette_ = QApplication::palette();
        dark_ = Platform::darkAppearanceOverride();
    }
    void TearDown() override
    {
        QApplication::setPalette(palette_);
        Platform::setDarkAppearanceOverride(dark_);
        AppearanceModule::SetSyokiColor(true);
        AppTest::TearDown();
    }
    static void look(bool dark)
    {
        QApplication::setPalette(dark ? SelectionContrast::darkPalette() : QPalette());
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(true);
    }

    // The strongest contrast of row r's name against the colour drawn at the
    // row's left edge (its own background), nothing selected.
    static double rowContrast(Kit::ListBox &lb, int r)
    {
        const QImage img = lb.viewport()->grab().toImage();
        const QRect cell = lb.cellRect(r, 3);
        const QRgb back = img.pixel(cell.left() + 2, cell.center().y());
        return SelectionContrast::strongest(img, cell, back);
    }

private:
    QPalette palette_;
    std::function<bool()> dark_;
};

TEST_F(BookListPaleRowTest, AHiddenBookStaysPaleAndReadsAtThreeToOneInTheDarkLook)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    addBook(2, QStringLiteral("隠した家計簿"), 2, 1);
    addBook(3, QStringLiteral("旅行"), 3);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
        w.MakeList(true);
        Kit::ListBox &lb = *w.SelectListBox;
        lb.setListIndex(-1);
        ASSERT_EQ(lb.ListCount(), 3);
        const double hidden = rowContrast(lb, 1);
        EXPECT_LT(hidden, rowContrast(lb, 0));
        EXPECT_LT(hidden, rowContrast(lb, 2));
        // The light look's pale grey reads about 1.7:1; the dark look 3:1.
        EXPECT_GE(hidden, dark ? 3.0 : 1.6);
        w.CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BookListPaleRowTest, TheChoosersNoteWithoutABookReadsInBothLooks)
{
    // An application database without a book, in a data folder that exists.
    ASSERT_TRUE(QDir().mkpath(TomekariApp::GetTomekariFolder()));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        operationDB::OpenAppDB();
        SelectKakeiboWindow &w = SelectKakeiboWindow::instance();
        Kit::Script::push([](QDialog &d) {
            auto &chooser = static_cast<SelectKakeiboWindow &>(d);
            QWidget *note = chooser.LabelKakeiboNasi;
            EXPECT_FALSE(note->isHidden());
            const QImage img = chooser.grab().toImage();
            const QRect area(note->mapTo(&chooser, QPoint(0, 0)), note->size());
            EXPECT_GE(SelectionContrast::strongest(img, area, AppearanceModule::MainBackColor.rgb()), 4.5);
            chooser.CancelBtn->click();
            return d.result();
        });
        w.MakeListAndSelect(true);
        operationDB::CloseAppDB();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ShownBoxes::thisTurn().isEmpty());
    }
}

} // namespace
