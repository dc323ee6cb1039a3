#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>

#include "platform/Messages.h"
#include "ui/common/CommonText.h"

class QPushButton;
class QScrollArea;

// The general message box: a message beside the logo, an optional smaller
// explanation below it and one to three buttons along the bottom edge. A new
// window is built for every box, so nothing set for one box shows in the next.
class HanyoMsgWindow : public QDialog {
    Q_OBJECT
public:
    explicit HanyoMsgWindow(QWidget *parent = nullptr);

    QLabel *Canvas2;
    Common::MultiLineLabel *Message;
    Common::MultiLineLabel *Explanation;
    QPushButton *AlternateActionButton;
    QPushButton *CancelButton;
    QPushButton *ActionButton;
    // The page the texts scroll in, where they would take the box past the
    // screen; nullptr otherwise.
    QScrollArea *TextScroll = nullptr;

    void ActionButton_Action();
    void CancelButton_Action();
    void AlternateActionButton_Action();
    // Esc, and every other way of closing the box than its buttons: -1.
    void reject() override;

    // Fixes the box at w x h; the buttons follow the bottom (and right) edge.
    void setBoxSize(int w, int h);
    // Grows the box downwards so that the message and the explanation show
    // whole; a box whose texts fit keeps its size.
    void growToFitTexts();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Event_Open();
    void placeButtons(int w, int h);
    void scrollTexts(int boxHeight);
    void closeWith(qint64 code);
};

namespace HanyoMessageModule {

// How the last box was closed: 1 action button (Return), 2 cancel button,
// 3 alternate button, -1 any other way (Esc included). Every box starts at -1,
// so an answer of an earlier box never stands for the current one.
extern qint64 PushBtnHanyo;

// Routes both forms of the box (HanyoMessageModule::MsgHanyoBox of the
// platform layer: the OK form, and the question form that returns 1, 2, 3 for
// the button pressed and -1 otherwise) to the real window.
void InstallMessageWindow();

// The explanation popup: shows text at width x height (600 x 400 for values of
// 0 or less) without blocking; a popup already open is reused.
void MsgHanyoSetumei(const QString &text, qint64 width, qint64 height);

} // namespace HanyoMessageModule

// The frameless explanation popup; it closes at the first click in it, when
// the pointer enters or leaves it, and when another window becomes active.
class HanyoSetumeiWindow : public QWidget {
    Q_OBJECT
public:
    // The open popup, created on first use.
    static HanyoSetumeiWindow &instance();
    // The open popup, or nullptr.
    static HanyoSetumeiWindow *current();
    // Closes the open popup; nothing happens when none is open.
    static void closeCurrent();

    QLabel *Canvas2;
    Common::MultiLineLabel *lblSetumei;

    void setMainFont();
    void setPopupSize(int w, int h);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    HanyoSetumeiWindow();
    ~HanyoSetumeiWindow() override;
};
