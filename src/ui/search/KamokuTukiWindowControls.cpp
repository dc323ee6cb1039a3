// The per-item detail window's controls as created, before a builder runs.
#include <QFrame>
#include <QLabel>
#include <QMenu>

#include "storage/BookShownAnew.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindResultRequest.h"
#include "ui/search/KamokuTukiRules.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

// Creates the window's labels, lines and lists, ties their events to the window's handlers and
// sets the window up. The constructor's order matters: the controls come first because sizing and
// binding both use them, and Event_Open comes last because it lets later resizes place the header
// and lets book changes rebuild the list. From then on a change to the book runs the builder that
// fits the window's mode. Painting, sorting and clicks reach the window through the callbacks
// bound here.
Kit::LabelButton *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, const QString &font,
                            int size, Qt::Alignment align)
{
    auto *l = new Kit::LabelButton(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    if (font != QLatin1String("System"))
        Common::setFontName(l, font);
    Common::setFontSize(l, size);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A 1-point grey line; its ends are set by SetLabelIti.
QFrame *makeLine(QWidget *parent, const char *name, int x1, int x2, int y)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    // With no frame shape there is no border to draw, so the line is simply the widget's filled
    // background, in the palette's Window colour.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(155, 155, 155));
    f->setPalette(pal);
    // Ends given in reverse order make a width of 0 instead of a negative one.
    f->setGeometry(x1, y, std::max(0, x2 - x1), 1);
    return f;
}

} // namespace

KamokuTukiWindow::KamokuTukiWindow()
{
    setObjectName(QStringLiteral("KamokuTukiWindow"));
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after the close has been handled. This includes the closes made by a builder that
    // fails.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowTitle(QStringLiteral("費目別"));
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    setCentralWidget(content_);
    // menuWidget() is null when the window has no menu bar of its own; the bar then adds nothing
    // to the height.
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setMinimumSize(400, 64 + bar);
    setMaximumSize(32000, 32000);
    // Must come before setContentSize: on a hidden window that call runs Event_Resized at once,
    // which uses the list, labels and lines, and those pointers have no value until they are
    // created here.
    CreateControls();
    setContentSize(400, 400);
    bindHandlers();
    AddMenuHandlers();
    // The book's unit of amounts or its periods changed (this copy's switch
    // or settings, or another copy's): the item's period is read again as
    // the book now counts it, a balance history (its days are dates) summed
    // again in the new unit. Whoever set the search request before finds it
    // as they left it.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) {
        // Deletion after a close is deferred, so a notice can still arrive for a closed window; it
        // must not be rebuilt. One that arrives before Event_Open has finished is ignored too.
        if (closed_ || !opened_)
            return;
        // Declared ahead of both branches so that it lives until the rebuild has returned,
        // whichever way the handler is left.
        const FindResultRequest::Kept kept;
        if (!KTBoolKouzaZandakaSuii) {
            // KTTuki stays 0 until an opener sets it, so a window that has not been given its
            // period yet is left alone. A change of periods matters only here, in detail mode.
            if ((c.amounts || c.periods) && KTTuki > 0)
                SakuseiNentuki();
            return;
        }
        // Without an end date there is nothing to sum the history up to, so the list stays as it
        // is.
        if (c.amounts && !KTRirekiEnd.isEmpty())
            SakuseiZandakaRireki();
    });
    Event_Open();
}

void KamokuTukiWindow::setContentSize(int w, int h)
{
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // resize() counts the menu bar in: with a bar 22 high, a content area of 400 x 400 needs a
    // window of 400 x 422.
    resize(w, h + bar);
    // The central widget would otherwise keep its old size until the window is shown, and
    // Event_Resized takes its measures from content_.
    content_->resize(w, h);
    // A hidden window gets its resize event only when shown: lay it out now.
    if (!isVisible())
        Event_Resized();
}

void KamokuTukiWindow::CreateControls()
{
    QWidget *c = content_;
    LBMeisai = new Kit::ListBox(c);
    LBMeisai->setObjectName(QStringLiteral("LBMeisai"));
    // The places here are those of a 400 x 400 content area, and Event_Resized keeps the same
    // margins: 360 is 400 - 40 and 337 is 400 - 63. A change to the list, LblYosan or Line3 here
    // has to be made there as well, or the first resize undoes it.
    LBMeisai->setGeometry(20, 43, 360, 337);
    LBMeisai->setColumnCount(1);
    LBMeisai->setColumnsResizable(false);
    LBMeisai->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBMeisai->setHeaderSorts(false);
    Common::setFontName(LBMeisai, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(LBMeisai, 11);
    lblNen = makeLabel(c, "lblNen", QStringLiteral("（2020年）"), QRect(0, 0, 74, 18), QStringLiteral("System"), 10,
                       Qt::AlignLeft);
    lblHimoku = makeLabel(c, "lblHimoku", QStringLiteral("食費"), QRect(158, 15, 100, 20),
                          QStringLiteral("Hiragino Sans W3"), 16, Qt::AlignHCenter);
    LblYosan = makeLabel(c, "LblYosan", QStringLiteral("予算：30,000"), QRect(277, 15, 100, 20),
                         QStringLiteral("Hiragino Sans W3"), 12, Qt::AlignRight);
    Line3 = makeLine(c, "Line3", 329, 379, 34);
    lblTuki = makeLabel(c, "lblTuki", QStringLiteral("12"), QRect(86, 13, 30, 20), QStringLiteral("Hiragino Sans W3"),
                        18, Qt::AlignHCenter);
    LBKakusiKoumoku = new Kit::ListBox(c);
    LBKakusiKoumoku->setObjectName(QStringLiteral("LBKakusiKoumoku"));
    LBKakusiKoumoku->setGeometry(403, 0, 149, 200);
    LBKakusiKoumoku->setColumnCount(2);
    LBKakusiKoumoku->setHasHeading(false);
    LBKakusiKoumoku->hide();
    lblPrevOrNextKamoku[0] = makeLabel(c, "lblPrevOrNextKamoku0", QString(), QRect(148, 16, 12, 20),
                                       QStringLiteral("System"), 6, Qt::AlignHCenter);
    Line1 = makeLine(c, "Line1", 159, 219, 34);
    lblPrevOrNextKamoku[1] = makeLabel(c, "lblPrevOrNextKamoku1", QString(), QRect(219, 16, 10, 20),
                                       QStringLiteral("System"), 6, Qt::AlignHCenter);
    lblPrevOrNextNengetu[0] = makeLabel(c, "lblPrevOrNextNengetu0", QString(), QRect(73, 16, 10, 20),
                                        QStringLiteral("System"), 6, Qt::AlignHCenter);
    lblPrevOrNextNengetu[1] = makeLabel(c, "lblPrevOrNextNengetu1", QString(), QRect(137, 16, 10, 20),
                                        QStringLiteral("System"), 6, Qt::AlignHCenter);
    Line2 = makeLine(c, "Line2", 85, 138, 34);
    lblGatu = makeLabel(c, "lblGatu", QStringLiteral("月"), QRect(115, 16, 22, 20), QStringLiteral("System"), 12,
                        Qt::AlignHCenter);
    HelpStaticText = makeLabel(c, "HelpStaticText", QString(), QRect(73, 0, 307, 14),
                               QStringLiteral("Hiragino Sans W3"), 10, Qt::AlignRight);
    Common::setTextColor(HelpStaticText, QColor(51, 51, 51));
    LblSitaHelp = makeLabel(c, "LblSitaHelp", QStringLiteral("Untitled"), QRect(20, 383, 371, 13),
                            QStringLiteral("System"), 10, Qt::AlignRight);
    // Stays hidden in detail mode; SetLabelIti shows it for a balance history.
    LblSitaHelp->hide();
}

void KamokuTukiWindow::bindHandlers()
{
    LBMeisai->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBMeisai_CellBackgroundPaint(p); };
    LBMeisai->onCellTextPaint = [this](Kit::CellPaint &p) { return LBMeisai_CellTextPaint(p); };
    LBMeisai->onChange = [this] { LBMeisai_Change(); };
    LBMeisai->onDoubleClick = [this] { LBMeisai_DoubleClick(); };
    LBMeisai->onSortColumn = [this](int c) { return LBMeisai_SortColumn(c); };
    // The mode is read at the time of each call, not when the handler is bound, so an opener can
    // still set KTBoolKouzaZandakaSuii after the window is constructed.
    LBMeisai->onSortKey = [this](int row, int c) {
        return KamokuTukiRules::sortKey(*LBMeisai, row, c, KTBoolKouzaZandakaSuii);
    };
    lblNen->onConstructContextualMenu = [this](QMenu &m, int, int) { return lblNen_ConstructContextualMenu(m); };
    lblNen->onContextualMenuAction = [this](QAction *a) { return lblNen_ContextualMenuAction(a); };
    // A contextual press returns false without running the handler, which leaves it to the label's
    // contextual menu. LblYosan and lblTuki below do the same with theirs.
    lblHimoku->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : lblHimoku_MouseDown(); };
    lblHimoku->onConstructContextualMenu = [this](QMenu &m, int, int) { return lblHimoku_ConstructContextualMenu(m); };
    lblHimoku->onContextualMenuAction = [this](QAction *a) { return lblHimoku_ContextualMenuAction(a); };
    lblHimoku->onMouseExit = [this] { lblHimoku_MouseExit(); };
    LblYosan->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : LblYosan_MouseDown(); };
    LblYosan->onMouseEnter = [this] { LblYosan_MouseEnter(); };
    LblYosan->onMouseExit = [this] { LblYosan_MouseExit(); };
    lblTuki->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : lblTuki_MouseDown(); };
    lblTuki->onConstructContextualMenu = [this](QMenu &m, int, int) { return lblTuki_ConstructContextualMenu(m); };
    lblTuki->onContextualMenuAction = [this](QAction *a) { return lblTuki_ContextualMenuAction(a); };
    lblTuki->onMouseExit = [this] { lblTuki_MouseExit(); };
    for (int i = 0; i < 2; ++i) {
        // The arrows do not tell a contextual press from a plain one: both run the handler. The
        // index is captured by value because the loop variable is gone when the press comes; 0 is
        // the previous item or period, 1 the next.
        lblPrevOrNextKamoku[i]->onMouseDown = [this, i](const Kit::Press &) {
            return lblPrevOrNextKamoku_MouseDown(i);
        };
        lblPrevOrNextKamoku[i]->onMouseEnter = [this, i] { lblPrevOrNextKamoku_MouseEnter(i); };
        lblPrevOrNextKamoku[i]->onMouseExit = [this, i] { lblPrevOrNextKamoku_MouseExit(i); };
        lblPrevOrNextNengetu[i]->onMouseDown = [this, i](const Kit::Press &) {
            return lblPrevOrNextNengetu_MouseDown(i);
        };
        lblPrevOrNextNengetu[i]->onMouseEnter = [this, i] { lblPrevOrNextNengetu_MouseEnter(i); };
        lblPrevOrNextNengetu[i]->onMouseExit = [this, i] { lblPrevOrNextNengetu_MouseExit(i); };
    }
}
