#pragma once
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace Common {

// Texts of this program break their lines with CR (or CR LF); Qt's labels
// break only at LF.
QString lineBreaks(const QString &text);

// A plain-text label that shows CR line breaks as line breaks. Its setText
// hides QLabel's so that callers holding the label by this type get the
// conversion; the text is never read as rich text, so database messages with
// "<" show as they are.
//
// A run without a place to break (a long file name, a path) wraps where the
// width ends, so that it is read whole; QLabel would leave it cut at the edge.
class MultiLineLabel : public QLabel {
public:
    explicit MultiLineLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    // The lines as the label draws them in a width, each with its width.
    struct Line {
        QString text;
        qreal width = 0;
    };
    QList<Line> linesFor(int width) const;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The logo picture "tomekari72" shipped as a resource; loaded once and kept.
const QPixmap &logoPicture();
// The 72 x 72 canvas "Canvas2" at (20, 20) that shows the logo in the message
// windows; it takes no focus and lets clicks through to its window.
QLabel *logoCanvas(QWidget *parent);

} // namespace Common
