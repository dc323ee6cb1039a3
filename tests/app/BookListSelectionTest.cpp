// The book chooser and the book management list draw a selected book in a
// colour that reads on the highlight, a hidden book's pale row included, in
// the light and the dark look.
#include "AppFixture.h"

#include <QImage>

#include "app/KakeiboKanriWindow.h"
#include "app/SelectKakeiboWindow.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/SelectionContrast.h"
#include "ui/kit/ListBox.h"

namespace {

// Keeps one book list for both windows: three books, the second hidden, so that row 1 is the pale
// one between two ordinary rows.
class BookListSelectionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dark_ = Platform::darkAppearanceOverride();
        addBook(1, QStringLiteral("家計簿"), 1);
        addBook(2, QStringLiteral("隠した家計簿"), 2, 1);
        addBook(3, QStringLiteral("旅行"), 3);
    }
    void TearDown() override
    {
        // The saved override goes back before the colours are set again, so they are set under the
        // look that SetUp found and not the last one tested.
        Platform::setDarkAppearanceOverride(dark_);
        AppearanceModule::SetSyokiColor(true);
        AppTest::TearDown();
    }

    // Selects each book in turn: its text stands out from the list's
    // highlight by at least 3:1.
    static void expectEverySelectedBookReads(Kit::ListBox &lb, bool dark)
    {
        // An empty list would run no pass of the loop below and check nothing; this count makes
        // that a failure.
        EXPECT_EQ(lb.ListCount(), 3);
        if (dark)
            lb.setPalette(SelectionContrast::darkPalette());
        // Qt keeps separate highlight colours for active and inactive windows, so the colour
        // compared against must come from the group that the list's window is in now.
        const QRgb highlight =
            lb.palette().color(lb.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight).rgb();
        for (int r = 0; r < lb.ListCount(); ++r) {
            lb.setListIndex(r);
            const QImage img = lb.viewport()->grab().toImage();
            // Column 3 gives only the row's top and height; the area measured spans the whole
            // viewport, so text in any column can supply the strongest contrast.
            const QRect row = lb.cellRect(r, 3);
            EXPECT_GT(row.height(), 8);
            const double c =
                SelectionContrast::strongest(img, QRect(0, row.top(), lb.viewport()->width(), row.height()), highlight);
            EXPECT_GE(c, 3.0) << "book " << lb.Cell(r, 2).toStdString();
        }
    }

private:
    std::function<bool()> dark_;
};

TEST_F(BookListSelectionTest, ASelectedBookReadsOnTheHighlightInTheChooserAndTheManagementList)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(true);

        {
            SCOPED_TRACE("家計簿管理");
            KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
            w.MakeList(true);
            expectEverySelectedBookReads(*w.SelectListBox, dark);
            w.CancelBtn->click();
            // Delivers pending deleteLater deletions now, before the chooser is opened.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        {
            SCOPED_TRACE("家計簿選択");
            operationDB::OpenAppDB();
            SelectKakeiboWindow &w = SelectKakeiboWindow::instance();
            // Queued before MakeListAndSelect because the checks run while the chooser is up, and
            // the click on CancelBtn ends it.
            Kit::Script::push([dark](QDialog &d) {
                auto &chooser = static_cast<SelectKakeiboWindow &>(d);
                expectEverySelectedBookReads(*chooser.SelectListBox, dark);
                chooser.CancelBtn->click();
                return d.result();
            });
            w.MakeListAndSelect(true);
            operationDB::CloseAppDB();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
