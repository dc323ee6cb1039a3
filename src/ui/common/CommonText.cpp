#include "ui/common/CommonText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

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

// The zero-width space that marks a place to break for the layout only, and
// the word joiner that forbids one.
constexpr char16_t kBreakHere = u'\u200B';
constexpr char16_t kNoBreak = u'\u2060';

bool isPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The separators inside one name of a file or folder.
bool isNameSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_' || c == u':';
}

bool isSeparator(QChar c)
{
    return isPathSeparator(c) || isNameSeparator(c);
}

// A character of a word: no space, no bracket or other punctuation of kana
// and kanji text.
bool inWord(QChar c)
{
    return !c.isSpace() && (c.unicode() < 0x3000 || c.isLetterOrNumber());
}

// Where a break may follow the separator at i: not at the paragraph's end,
// not before a space or another separator, and never between two digits (a
// decimal point, a date).
bool breakAfter(const QString &paragraph, qsizetype i)
{
    if (i + 1 >= paragraph.size())
        return false;
    const QChar next = paragraph.at(i + 1);
    const bool betweenDigits = i > 0 && paragraph.at(i - 1).isDigit() && next.isDigit();
    return !betweenDigits && !next.isSpace() && !isSeparator(next) && !next.isMark();
}

// Whether a mark may go between the characters at i and i + 1: never inside
// a character (a surrogate pair) or before an accent written apart from its
// letter, as names in decomposed form are.
bool between(const QString &paragraph, qsizetype i)
{
    return i + 1 < paragraph.size() && !paragraph.at(i).isHighSurrogate() && !paragraph.at(i + 1).isMark();
}

// The kinds of character the phrases of Japanese text are told apart by.
enum class Script { Hiragana, Katakana, Kanji, Latin, Other };

Script scriptOf(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x3041 && u <= 0x309F))
        return Script::Hiragana;
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return Script::Katakana;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF) || u == 0x3005 ||
        u == 0x3006 || c.isSurrogate())
        return Script::Kanji;
    if (c.isLetterOrNumber())
        return Script::Latin;
    return Script::Other;
}

// Japanese text has no spaces, and the line breaker would break it between
// any two characters ("くだ" at a line's end, "さい。" on the next). A line
// breaks instead where a phrase ends: after the kana that close one (the
// okurigana and particles "整数を", "入力して") where a word of kanji,
// katakana or letters follows, and where letters or digits follow kanji or
// katakana (a number keeps the counter after it, "5月"); a phrase wider than
// the line still breaks inside, where it must.
QString withBreaksAtPhrases(QStringView word)
{
    QString out;
    out.reserve(word.size() * 2);
    for (qsizetype k = 0; k < word.size(); ++k) {
        out += word.at(k);
        if (k + 1 >= word.size() || word.at(k).isHighSurrogate() || word.at(k + 1).isMark())
            continue;
        const Script a = scriptOf(word.at(k)), b = scriptOf(word.at(k + 1));
        const bool japanese = a == Script::Hiragana || a == Script::Katakana || a == Script::Kanji ||
                              b == Script::Hiragana || b == Script::Katakana || b == Script::Kanji;
        if (!japanese || a == Script::Other || b == Script::Other)
            continue;
        const bool phraseEnds = (a == Script::Hiragana && b != Script::Hiragana) ||
                                ((a == Script::Kanji || a == Script::Katakana) && b == Script::Latin);
        if (!phraseEnds)
            out += QChar(kNoBreak);
    }
    return out;
}

// A word with a separator in it is a file name or a path ("big.tomekaribk",
// "20241201c_家計簿.tomekaribk", "/home/…/Kakeibo_0001"), which the line
// breaker would break after a dot or a hyphen, or between two kanji. A path
// may break after each of its separators. A name (the part between them)
// that fits in the width stays whole, on the next line where this one has no
// room for it (its neighbours, the brackets around it, count with it); a
// name wider than the width breaks after its own separators, and only where
// a part of it is still too wide, inside that part. Other words are left to
// the line breaker.
QString withBreaksAtSeparators(const QString &paragraph, const QFontMetricsF &metrics, int width)
{
    QString out;
    out.reserve(paragraph.size() * 2);
    qsizetype i = 0;
    while (i < paragraph.size()) {
        qsizetype wordEnd = i;
        while (wordEnd < paragraph.size() && inWord(paragraph.at(wordEnd)))
            ++wordEnd;
        const auto word = QStringView(paragraph).mid(i, wordEnd - i);
        if (word.isEmpty() || std::none_of(word.begin(), word.end(), isSeparator)) {
            if (word.isEmpty())
                out += QStringView(paragraph).mid(i, 1);
            else
                out += withBreaksAtPhrases(word);
            i = std::max(wordEnd, i + 1);
            continue;
        }
        while (i < wordEnd) {
            // One name, with the path separators after it.
            qsizetype end = i;
            while (end < wordEnd && !isPathSeparator(paragraph.at(end)))
                ++end;
            // A path's leading separator stays with the name after it.
            const bool named = end > i;
            while (end < wordEnd && isPathSeparator(paragraph.at(end)))
                ++end;
            const qsizetype from = std::max<qsizetype>(i - 1, 0), to = std::min(end + 1, paragraph.size());
            const bool fits = metrics.horizontalAdvance(paragraph.mid(from, to - from)) <= width;
            for (qsizetype k = i; k < end; ++k) {
                const QChar c = paragraph.at(k);
                out += c;
                if (!between(paragraph, k))
                    continue;
                if (k + 1 == end) {
                    if (!named && end < wordEnd)
                        out += QChar(kNoBreak);
                    else if (isPathSeparator(c) && breakAfter(paragraph, k))
                        out += QChar(kBreakHere);
                } else if (fits) {
                    out += QChar(kNoBreak);
                } else if (isNameSeparator(c) && breakAfter(paragraph, k)) {
                    out += QChar(kBreakHere);
                }
            }
            i = end;
        }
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
    const QFontMetricsF metrics(font);
    for (const QString &given : text.split(u'\n')) {
        const QString paragraph = withBreaksAtSeparators(given, metrics, qMax(1, width));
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
        lines << Line{paragraph.mid(l.textStart(), l.textLength()).remove(QChar(kBreakHere)).remove(QChar(kNoBreak)),
                      l.naturalTextWidth()};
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
