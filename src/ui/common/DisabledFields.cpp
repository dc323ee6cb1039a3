/*
 * Keeps the disabled colours of line edits derived from their active ones. A filter on the
 * application catches polish, palette and enabled changes and passes line edits to
 * greyWhenDisabled.
 */
#include "ui/common/DisabledFields.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace Common {

namespace {

QColor blend(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

class DisabledFieldFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            if (auto *field = qobject_cast<QLineEdit *>(o))
                greyWhenDisabled(field);
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<DisabledFieldFilter> g_filter;

} // namespace

void greyWhenDisabled(QLineEdit *field)
{
    QPalette p = field->palette();
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor text = p.color(QPalette::Active, QPalette::Text);
    // White base and black text give a background of about 224 of 255 and text of about 115.
    const QColor disabledBase = blend(base, text, 0.12);
    const QColor disabledText = blend(text, base, 0.45);
    // setPalette sends a PaletteChange that leads back here through the filter; with the active
    // colours unchanged, this return ends the loop.
    if (p.color(QPalette::Disabled, QPalette::Base) == disabledBase &&
        p.color(QPalette::Disabled, QPalette::Text) == disabledText)
        return;
    p.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    field->setPalette(p);
}

void installDisabledFieldLook()
{
    if (g_filter || !QCoreApplication::instance())
        return;
    g_filter = new DisabledFieldFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_filter);
    // Fields polished before the filter existed may get no further event, so they are treated now.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *field = qobject_cast<QLineEdit *>(w))
            greyWhenDisabled(field);
}

void removeDisabledFieldLook()
{
    // Deleting the filter clears the QPointer, so a later install works again; colours already set
    // in the fields remain.
    delete g_filter.data();
}

} // namespace Common
