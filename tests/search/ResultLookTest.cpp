// The captions of the search results and the per-item detail read on the
// window in the dark look: contrast measured from the drawn pixels.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/SelectionContrast.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

// The tests draw a real window under a dark palette and measure how far its labels stand out from
// MainBackColor. SetUp replaces the application palette, the appearance override and the module's
// colours, which outlive a single test, so TearDown puts them back.
class ResultLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QApplication::setPalette(SelectionContrast::darkPalette());
        Platform::setDarkAppearanceOverride([] { return true; });
        AppearanceModule::SetSyokiColor(false);
    }
    void TearDown() override
    {
        QApplication::setPalette(saved_);
        Platform::setDarkAppearanceOverride({});
        // Called again once the override is cleared, so that the colours set under the dark look
        // do not stay for later tests.
        AppearanceModule::SetSyokiColor(false);
    }

    // Every label shown with a text, as drawn on the window.
    static void expectEachReads(QWidget *content, const QList<QLabel *> &labels)
    {
        const QImage img = content->grab().toImage();
        const QRgb back = AppearanceModule::MainBackColor.rgb();
        for (QLabel *l : labels) {
            // The grab starts at the content's corner, so each label's origin is mapped to the
            // content, however deeply it is nested.
            const QRect area(l->mapTo(content, QPoint(0, 0)), l->size());
            // A ratio of exactly 4.5 passes, and a failure does not stop the loop, so one run
            // names every label that falls short.
            EXPECT_GE(SelectionContrast::strongest(img, area, back), 4.5) << l->objectName().toStdString();
        }
    }

private:
    QPalette saved_;
};

} // namespace

TEST_F(ResultLookTest, TheResultWindowsMonthHelpAndNoDataCaptionsRead)
{
    auto *w = new FindResultWindow();
    w->show();
    w->LblNoData->setGeometry(20, 134, 314, 58);
    w->HelpStaticText->setText(QStringLiteral("前の月を表示します。"));
    const QList<QLabel *> labels = {w->LblTuki,   w->LblNen,        w->LblNoData,    w->HelpStaticText,
                                    w->CenterBtn, w->RightArrowBtn, w->LeftArrowBtn, w->LabelSyusi};
    // A hidden label is not drawn by the grab: its rectangle would hold only what lies behind it.
    for (QLabel *l : labels)
        l->show();
    w->SetMainFont();
    expectEachReads(w->content(), labels);
    w->close();
}

TEST_F(ResultLookTest, TheDetailWindowsHelpReads)
{
    auto *w = new KamokuTukiWindow();
    w->show();
    w->HelpStaticText->setText(QStringLiteral("前の費目を表示します。"));
    w->SetMainFont();
    expectEachReads(w->content(), {w->HelpStaticText, w->lblTuki, w->lblGatu, w->lblHimoku, w->LblYosan});
    w->close();
}
