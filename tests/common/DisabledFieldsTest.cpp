#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/common/CommonStyle.h"
#include "ui/common/DisabledFields.h"

namespace {

QColor middle(QWidget *w)
{
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() - 6, img.height() / 2);
}

} // namespace

// The windows give their fields one white background for every state; a
// disabled field still looks disabled, an enabled one keeps its colours, and
// a later colour change of the window is followed.
TEST(DisabledFields, DisabledFieldsAreDimmedEnabledOnesKeepTheirColours)
{
    Common::installDisabledFieldLook();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *on = new QLineEdit(QStringLiteral("100"));
    auto *off = new QLineEdit(QStringLiteral("100"));
    layout->addWidget(on);
    layout->addWidget(off);
    for (QLineEdit *f : {on, off}) {
        Common::setBackColor(f, Qt::white);
        Common::setTextColor(f, Qt::black);
    }
    off->setEnabled(false);
    window.resize(200, 80);
    window.show();

    EXPECT_EQ(middle(on), QColor(Qt::white));
    EXPECT_EQ(on->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_LT(middle(off).lightness(), 240);
    EXPECT_NE(off->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));

    // A window recolouring its fields (as the appearance settings do).
    Common::setBackColor(off, QColor(255, 255, 220));
    EXPECT_NE(middle(off), QColor(255, 255, 220));
    off->setEnabled(true);
    EXPECT_EQ(middle(off), QColor(255, 255, 220));
    Common::removeDisabledFieldLook();
}
