#include "ui/common/CommonText.h"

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
