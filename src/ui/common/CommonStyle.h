#pragma once
#include <QColor>
#include <QString>

class QWidget;

// The user's display font and colours as the general dialogs apply them.
namespace Common {

// The font name chosen for all windows; empty keeps the system font.
QString mainFontName();
qint64 mainSize();
QColor mainFontColor();
QColor mainBackColor();
QColor mainBackSubColor();
// Text of the general dialogs on the window's own background, and the cue of
// an empty field, as the appearance table has them for the current look.
QColor dialogTextColor();
QColor placeholderColor();
// Recomputes the palette for the current appearance before it is read.
void refreshPalette();

// Sizes are given as in the window designs, where one point is one pixel.
void setFontSize(QWidget *w, int size);
// An empty name leaves the font as it is.
void setFontName(QWidget *w, const QString &name);
void setTextColor(QWidget *w, const QColor &c);
void setBackColor(QWidget *w, const QColor &c);
// The colour of a field's cue text (its placeholder).
void setPlaceholderColor(QWidget *w, const QColor &c);

} // namespace Common
