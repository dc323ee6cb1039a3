#include "ui/common/HanyoMessage.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "platform/Screens.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {
constexpr int kBoxWidth = 440;
constexpr int kBoxHeight = 204;
} // namespace

HanyoMsgWindow::HanyoMsgWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HanyoMsgWindow"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // No title of its own: the platform shows the application's name instead.
    setWindowTitle(QString());
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::Modal);

    Canvas2 = Common::logoCanvas(this);

    Message = new Common::MultiLineLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setGeometry(116, 25, 300, 70);
    Common::setFontSize(Message, 12);

    Explanation = new Common::MultiLineLabel(this);
    Explanation->setObjectName(QStringLiteral("Explanation"));
    Explanation->setGeometry(28, 100, 388, 56);
    Common::setFontSize(Explanation, 11);

    Common::setTextColor(Message, Common::dialogTextColor());
    Common::setTextColor(Explanation, Common::dialogTextColor());

    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 164, 88, 20);
        b->setAutoDefault(false);
        Common::setFontSize(b, 12);
        return b;
    };
    AlternateActionButton = button("AlternateActionButton", QStringLiteral("Alternative"), 50);
    CancelButton = button("CancelButton", QStringLiteral("Cancel"), 232);
    ActionButton = button("ActionButton", QStringLiteral("OK"), 332);
    AlternateActionButton->setVisible(false);
    CancelButton->setVisible(false);
    ActionButton->setDefault(true);

    connect(ActionButton, &QPushButton::clicked, this, &HanyoMsgWindow::ActionButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &HanyoMsgWindow::CancelButton_Action);
    connect(AlternateActionButton, &QPushButton::clicked, this, &HanyoMsgWindow::AlternateActionButton_Action);

    setBoxSize(kBoxWidth, kBoxHeight);
    Event_Open();
}

void HanyoMsgWindow::Event_Open()
{
    const QString font = Common::mainFontName();
    if (font.isEmpty())
        return;
    for (QWidget *w :
         {static_cast<QWidget *>(Message), static_cast<QWidget *>(Explanation), static_cast<QWidget *>(ActionButton),
          static_cast<QWidget *>(CancelButton), static_cast<QWidget *>(AlternateActionButton)})
        Common::setFontName(w, font);
}

void HanyoMsgWindow::closeWith(qint64 code)
{
    HanyoMessageModule::PushBtnHanyo = code;
    done(int(code));
}

void HanyoMsgWindow::ActionButton_Action()
{
    closeWith(1);
}
void HanyoMsgWindow::CancelButton_Action()
{
    closeWith(2);
}
void HanyoMsgWindow::AlternateActionButton_Action()
{
    closeWith(3);
}
void HanyoMsgWindow::reject()
{
    closeWith(-1);
}

void HanyoMsgWindow::setBoxSize(int w, int h)
{
    setFixedSize(w, h);
    placeButtons(w, h);
}

// The buttons are anchored to the bottom edge, action and cancel also to the
// right edge. A hidden window gets its resize event only when shown, so the
// size setter places them as well.
void HanyoMsgWindow::placeButtons(int w, int h)
{
    ActionButton->move(w - 108, h - 40);
    CancelButton->move(w - 208, h - 40);
    AlternateActionButton->move(50, h - 40);
}

namespace {
// Room kept above and below a box on the screen for its title bar and frame.
constexpr int kScreenMargin = 48;
} // namespace

// A box grown past the screen would put its buttons out of reach: it stops
// at the screen's height, and its texts (a long list of names, say) scroll
// in a page of their own between the top of the message and the buttons,
// each where it was on the page.
void HanyoMsgWindow::scrollTexts(int boxHeight)
{
    QList<Common::MultiLineLabel *> shown;
    for (Common::MultiLineLabel *label : {Message, Explanation})
        if (!label->isHidden())
            shown << label;
    if (shown.isEmpty())
        return;
    int left = width(), top = height(), right = 0, bottom = 0;
    for (const Common::MultiLineLabel *label : std::as_const(shown)) {
        left = std::min(left, label->x());
        top = std::min(top, label->y());
        right = std::max(right, label->x() + label->width());
        bottom = std::max(bottom, label->y() + label->height());
    }
    TextScroll = new QScrollArea(this);
    TextScroll->setObjectName(QStringLiteral("TextScroll"));
    TextScroll->setFrameShape(QFrame::NoFrame);
    TextScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextScroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TextPage"));
    page->setAutoFillBackground(false);
    page->resize(right - left, bottom - top);
    for (Common::MultiLineLabel *label : std::as_const(shown)) {
        const QPoint at = label->pos() - QPoint(left, top);
        label->setParent(page);
        label->move(at);
        label->show();
    }
    const int bar = TextScroll->verticalScrollBar()->sizeHint().width();
    TextScroll->setGeometry(left, top, std::min(right - left + bar, width() - left), boxHeight - 48 - top);
    TextScroll->setWidget(page);
    setBoxSize(width(), boxHeight);
}

// A text longer than its label would be cut off at the label's bottom edge:
// the label grows to the wrapped text's height, everything below it moves
// down and the box grows by as much, as far as the screen allows (then the
// texts scroll). A text that fits changes nothing.
void HanyoMsgWindow::growToFitTexts()
{
    int grow = 0;
    auto fit = [&grow](Common::MultiLineLabel *label) {
        if (label->isHidden())
            return;
        label->move(label->x(), label->y() + grow);
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            grow += needed - label->height();
            label->resize(label->width(), needed);
        }
    };
    fit(Message);
    fit(Explanation);
    if (grow <= 0)
        return;
    const QRect screen = Platform::availableGeometry();
    const int most = std::max(kBoxHeight, screen.height() - kScreenMargin);
    if (!screen.isEmpty() && height() + grow > most)
        scrollTexts(most);
    else
        setBoxSize(width(), height() + grow);
}

void HanyoMsgWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    placeButtons(e->size().width(), e->size().height());
}

namespace HanyoMessageModule {

qint64 PushBtnHanyo = -1;

namespace {

// A box said while a dialog is up answers what was done there (an amount
// refused at its OK): it belongs to that dialog, stands in front of it and
// keeps it waiting until read. It is made on the heap, since the dialog
// it stands over deletes it should the dialog go first.
class BoxWindow {
public:
    BoxWindow() : w_(new HanyoMsgWindow(Kit::frontModal())) {}
    ~BoxWindow() { delete w_.data(); }
    BoxWindow(const BoxWindow &) = delete;
    BoxWindow &operator=(const BoxWindow &) = delete;
    HanyoMsgWindow &operator*() const { return *w_; }

private:
    QPointer<HanyoMsgWindow> w_;
};

qint64 showBox(HanyoMsgWindow &w)
{
    PushBtnHanyo = -1;
    Kit::execModal(w);
    return PushBtnHanyo;
}

void showOkBox(const QString &message, const QString &title, const QString &explanation, qint64 width, qint64 height)
{
    const BoxWindow box;
    HanyoMsgWindow &w = *box;
    w.ActionButton->setVisible(true);
    w.CancelButton->setVisible(false);
    w.AlternateActionButton->setVisible(false);
    const int bw = width > 0 ? int(width) : kBoxWidth;
    const int bh = height > 0 ? int(height) : kBoxHeight;
    w.setBoxSize(bw, bh);
    w.Message->setText(message);
    if (!explanation.isEmpty()) {
        w.Explanation->setVisible(true);
        w.Explanation->resize(w.Explanation->width(), bh - 148);
        w.Explanation->setText(explanation);
    } else {
        w.Explanation->setVisible(false);
        w.Message->resize(w.Message->width(), bh - 84);
    }
    if (!title.isEmpty())
        w.setWindowTitle(title);
    w.growToFitTexts();
    showBox(w);
}

qint64 showQuestionBox(const Platform::QuestionRecord &q)
{
    const BoxWindow box;
    HanyoMsgWindow &w = *box;
    w.ActionButton->setVisible(true);
    w.ActionButton->setEnabled(q.actionEnabled);
    w.CancelButton->setVisible(q.type == 2 || q.type == 3);
    w.AlternateActionButton->setVisible(q.type == 3);
    w.Message->setText(q.message);
    w.Explanation->setText(q.explanation);
    if (!q.title.isEmpty())
        w.setWindowTitle(q.title);
    if (!q.actionCaption.isEmpty())
        w.ActionButton->setText(q.actionCaption);
    if (!q.cancelCaption.isEmpty())
        w.CancelButton->setText(q.cancelCaption);
    if (!q.alternateCaption.isEmpty())
        w.AlternateActionButton->setText(q.alternateCaption);
    if (!q.explanation.isEmpty()) {
        w.Explanation->setVisible(true);
    } else {
        w.Explanation->setVisible(false);
        w.Message->resize(w.Message->width(), 120);
    }
    w.growToFitTexts();
    return showBox(w);
}

class MessageWindowService : public Platform::MessageService {
public:
    void okBox(const Platform::MessageRecord &m) override
    {
        // The way back stands under the reason: in the explanation, or as
        // it where the message holds the reason alone.
        const QString explanation = m.wayBack.isEmpty()
                                        ? m.explanation
                                        : (m.explanation.isEmpty() ? m.wayBack : m.explanation + QChar(13) + m.wayBack);
        showOkBox(m.message, m.title, explanation, m.width, m.height);
    }
    qint64 questionBox(const Platform::QuestionRecord &q) override { return showQuestionBox(q); }
};

} // namespace

void InstallMessageWindow()
{
    Platform::setMessageService(std::make_unique<MessageWindowService>());
}

void MsgHanyoSetumei(const QString &text, qint64 width, qint64 height)
{
    HanyoSetumeiWindow &w = HanyoSetumeiWindow::instance();
    w.lblSetumei->setText(text);
    w.setPopupSize(width > 0 ? int(width) : 600, height > 0 ? int(height) : 400);
    w.show();
}

} // namespace HanyoMessageModule

// ---- explanation popup ----

namespace {
HanyoSetumeiWindow *g_setumei = nullptr;
}

HanyoSetumeiWindow::HanyoSetumeiWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HanyoSetumeiWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    Kit::setWindowKind(this, Kit::WindowKind::PlainBox);

    Canvas2 = Common::logoCanvas(this);

    lblSetumei = new Common::MultiLineLabel(this);
    lblSetumei->setObjectName(QStringLiteral("lblSetumei"));
    lblSetumei->setGeometry(104, 20, 476, 360);
    Common::setTextColor(lblSetumei, Common::dialogTextColor());
    // Clicks on the text close the popup as well.
    lblSetumei->setAttribute(Qt::WA_TransparentForMouseEvents);

    resize(600, 400);
    setMainFont();
}

HanyoSetumeiWindow::~HanyoSetumeiWindow()
{
    if (g_setumei == this)
        g_setumei = nullptr;
}

HanyoSetumeiWindow &HanyoSetumeiWindow::instance()
{
    if (!g_setumei)
        g_setumei = new HanyoSetumeiWindow();
    return *g_setumei;
}

HanyoSetumeiWindow *HanyoSetumeiWindow::current()
{
    return g_setumei;
}

void HanyoSetumeiWindow::setMainFont()
{
    Common::setFontName(lblSetumei, Common::mainFontName());
    Common::setFontSize(lblSetumei, 11);
}

void HanyoSetumeiWindow::setPopupSize(int w, int h)
{
    resize(w, h);
    lblSetumei->resize(w - 124, h - 40);
}

// The text keeps margins of 20 to the right and bottom edges.
void HanyoSetumeiWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    lblSetumei->resize(e->size().width() - 124, e->size().height() - 40);
}

namespace {
// Closing detaches the popup at once, so that a call right after the close
// builds a fresh one from the design rather than reusing a dying window.
void closePopup(HanyoSetumeiWindow *w)
{
    if (g_setumei == w)
        g_setumei = nullptr;
    w->close();
}
} // namespace

void HanyoSetumeiWindow::closeCurrent()
{
    if (g_setumei)
        closePopup(g_setumei);
}

void HanyoSetumeiWindow::mousePressEvent(QMouseEvent *)
{
    closePopup(this);
}
void HanyoSetumeiWindow::enterEvent(QEnterEvent *)
{
    closePopup(this);
}
void HanyoSetumeiWindow::leaveEvent(QEvent *)
{
    closePopup(this);
}

bool HanyoSetumeiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowDeactivate && isVisible()) {
        closePopup(this);
        return true;
    }
    return QWidget::event(e);
}
