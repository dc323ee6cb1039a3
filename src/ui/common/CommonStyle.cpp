/*
 * Reads the user's font and colours from AppearanceModule and applies such values to single
 * widgets. Each setter changes a copy of the widget's font or palette and sets it back, so the
 * other attributes stay as they were.
 */
#include "ui/common/CommonStyle.h"

#include <QPalette>
#include <QWidget>

#include "storage/AppearanceModule.h"

namespace Common {

QString mainFontName()
{
    return AppearanceModule::MainFont;
}
qint64 mainSize()
{
    return AppearanceModule::MainSize;
}
QColor mainFontColor()
{
    return AppearanceModule::MainFontColor;
}
QColor mainBackColor()
{
    return AppearanceModule::MainBackColor;
}
QColor mainBackSubColor()
{
    return AppearanceModule::MainBackSubColor;
}
QColor dialogTextColor()
{
    return AppearanceModule::TxtColorKuroSiro;
}
QColor placeholderColor()
{
    return AppearanceModule::TxtColorPlaceholder;
}
void refreshPalette()
{
    AppearanceModule::SetSyokiColor(false);
}

void setFontSize(QWidget *w, int size)
{
    QFont f = w->font();
    f.setPixelSize(size);
    w->setFont(f);
}

void setFontName(QWidget *w, const QString &name)
{
    if (name.isEmpty())
        return;
    QFont f = w->font();
    f.setFamily(name);
    w->setFont(f);
}

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    // Labels draw with WindowText and entry fields with Text, so both are set for either kind;
    // without a colour group, setColor covers the disabled state too.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setPlaceholderColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::PlaceholderText, c);
    w->setPalette(p);
}

void setBackColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    // A plain child widget does not paint its Window colour unless it fills its background.
    w->setAutoFillBackground(true);
}

} // namespace Common
