#include "ui/common/CommonText.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

// Q_INIT_RESOURCE must run at global scope; the resource of a static library
// is otherwise dropped by the linker.
static void initCommonImages()
{
    Q_INIT_RESOURCE(ui_common_images);
}

namespace Common {

QString lineBreaks(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

MultiLineLabel::MultiLineLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MultiLineLabel::setText(const QString &text)
{
    QLabel::setText(lineBreaks(text));
    updateGeometry();
}

namespace {

// The zero-width space that marks a place to break for the layout only.
constexpr char16_t kBreakHere = u'\u200B';

bool isSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_' || c == u'/' || c == u'\\' || c == u':';
}

// A file name or a path is one word to the line breaker ("damaged-2024…"
// keeps the hyphen with its number): a place to break goes after each of
// its separators, so that it wraps there before it wraps inside a part. A
// separator between two digits (a decimal point, a date) stays unbroken.
QString withBreaksAtSeparators(const QString &paragraph)
{
    QString out;
    out.reserve(paragraph.size() + 8);
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph.at(i);
        out += c;
        if (!isSeparator(c) || i + 1 >= paragraph.size())
            continue;
        const QChar next = paragraph.at(i + 1);
        const bool betweenDigits = i > 0 && paragraph.at(i - 1).isDigit() && next.isDigit();
        if (!betweenDigits && !next.isSpace() && !isSeparator(next) && next.unicode() < 0x3000)
            out += QChar(kBreakHere);
    }
    return out;
}

// Lays out the label's text in `width`, paragraph by paragraph, breaking at
// word boundaries and the separators of names, and, where a part is wider
// than the width, inside it; calls line(textLine, paragraph text as laid
// out) for each line; the height of all lines.
template <typename F> int layOut(const QString &text, const QFont &font, Qt::Alignment align, int width, F line)
{
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (const QString &given : text.split(u'\n')) {
        const QString paragraph = withBreaksAtSeparators(given);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(qMax(1, width));
            l.setLeadingIncluded(true);
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i)
            line(layout.lineAt(i), paragraph);
    }
    return qCeil(y);
}

} // namespace

QList<MultiLineLabel::Line> MultiLineLabel::linesFor(int width) const
{
    QList<Line> lines;
    layOut(text(), font(), alignment(), width, [&lines](const QTextLine &l, const QString &paragraph) {
        lines << Line{paragraph.mid(l.textStart(), l.textLength()).remove(QChar(kBreakHere)), l.naturalTextWidth()};
    });
    return lines;
}

int MultiLineLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return layOut(text(), font(), alignment(), width - m.left() - m.right(),
                  [](const QTextLine &, const QString &) {}) +
           m.top() + m.bottom();
}

QSize MultiLineLabel::sizeHint() const
{
    const int w = width() > 0 ? width() : QLabel::sizeHint().width();
    return QSize(w, heightForWidth(w));
}

QSize MultiLineLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().averageCharWidth(), fontMetrics().height());
}

void MultiLineLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = contentsRect();
    p.setClipRect(area);
    p.setPen(palette().color(foregroundRole()));
    int top = area.top();
    if (alignment() & (Qt::AlignVCenter | Qt::AlignBottom)) {
        const int free = area.height() - heightForWidth(width()) + contentsMargins().top() + contentsMargins().bottom();
        top += (alignment() & Qt::AlignBottom) ? free : free / 2;
    }
    layOut(text(), font(), alignment(), area.width(),
           [&](const QTextLine &l, const QString &) { l.draw(&p, QPointF(area.left(), top)); });
}

const QPixmap &logoPicture()
{
    static const QPixmap pix = [] {
        initCommonImages();
        return QPixmap(QStringLiteral(":/img/tomekari72.png"));
    }();
    return pix;
}

QLabel *logoCanvas(QWidget *parent)
{
    auto *canvas = new QLabel(parent);
    canvas->setObjectName(QStringLiteral("Canvas2"));
    canvas->setGeometry(20, 20, 72, 72);
    canvas->setPixmap(logoPicture());
    canvas->setScaledContents(true);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    return canvas;
}

} // namespace Common
