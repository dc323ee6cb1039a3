// The import window's controls, their places and anchors, and the wiring of
// every control to its handler.
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/common/CommonText.h"
#include "ui/csv/CSVYomiWindow.h"

namespace {

// A control's place at the design size and the edges it keeps.
struct Anchor {
    QWidget *w;
    // The place at the design size. It is not updated on a resize, so each layout starts from the
    // same figures and shifts don't add up.
    QRect r;
    bool right;  // keeps its distance to the right edge
    bool bottom; // keeps its distance to the bottom edge
    bool left;   // keeps its distance to the left edge too (stretches)
    // Matters only together with bottom, when the height stretches; alone it leaves the control
    // where it is, as left alone does.
    bool top;
};

// The content size for which the places in createControls are written. It has to agree with them
// and with the starting size set in the constructor, or the controls would be shifted from the
// first layout on.
const int kDesignW = 700;
const int kDesignH = 600;

QHash<QObject *, QList<Anchor>> &allAnchors()
{
    // Built at first use and shared by all windows of this class; each has its own list under its
    // address until dropAnchors removes it.
    static QHash<QObject *, QList<Anchor>> all;
    return all;
}

QList<Anchor> &anchors(QObject *owner)
{
    // Creates an empty list for an owner not yet known. The reference is good only as long as no
    // entry is added to or removed from the table.
    return allAnchors()[owner];
}

Common::MultiLineLabel *multiLine(QWidget *parent, const QString &text, const char *name)
{
    auto *l = new Common::MultiLineLabel(parent);
    l->setText(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLabel *label(QWidget *parent, const QString &text, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

void CSVYomiWindow::dropAnchors()
{
    // The list holds bare pointers to controls that die with the window, so the entry must go too.
    allAnchors().remove(this);
}

void CSVYomiWindow::createControls()
{
    // All controls sit on this one widget, so their coordinates don't include the menu bar.
    auto *c = new QWidget(this);
    c->setObjectName(QStringLiteral("CSVYomiContent"));
    setCentralWidget(c);
    QList<Anchor> &a = anchors(this);
    // Places a control and records how it follows a resize. "LTR" sets left and right, so the
    // width stretches; "TR" lacks the left edge, so the control moves; an empty string means left
    // and top, the same as "LT". A control created without it, such as the hidden twins, is not
    // laid out.
    const auto place = [&](QWidget *w, int x, int y, int wd, int h, const char *edges) {
        const QString e = QLatin1String(edges);
        a.append({w, QRect(x, y, wd, h), e.contains(u'R'), e.contains(u'B'), e.contains(u'L') || e.isEmpty(),
                  e.contains(u'T') || e.isEmpty()});
        w->setGeometry(x, y, wd, h);
    };
    QFont small = font();
    small.setPointSize(9);

    GroupBox1 = new QGroupBox(QStringLiteral("① ファイル選択"), c);
    place(GroupBox1, 20, 13, 660, 86, "LTR");
    lblSetumei1 = multiLine(c, QString(), "lblSetumei1");
    lblSetumei1->setWordWrap(true);
    QFont instruction = font();
    instruction.setPointSize(8);
    lblSetumei1->setFont(instruction);
    place(lblSetumei1, 36, 32, 644, 30, "LTR");
    LblHusai = label(c, QStringLiteral("負債口座："), "LblHusai");
    place(LblHusai, 36, 64, 60, 20, "LT");
    PMenuKouza = new Kit::PopupMenu(c);
    PMenuKouza->setObjectName(QStringLiteral("PMenuKouza"));
    place(PMenuKouza, 98, 65, 148, 20, "");
    LblHiyo = label(c, QStringLiteral("支出費目："), "LblHiyo");
    place(LblHiyo, 259, 64, 60, 20, "LT");
    PMenuHimokuHiyo = new Kit::PopupMenu(c);
    PMenuHimokuHiyo->setObjectName(QStringLiteral("PMenuHimokuHiyo"));
    place(PMenuHimokuHiyo, 321, 65, 148, 20, "");
    PBSentaku = new QPushButton(QStringLiteral("ファイル再選択"), c);
    PBSentaku->setObjectName(QStringLiteral("PBSentaku"));
    place(PBSentaku, 567, 62, 100, 24, "TR");
    // The hidden twins and the fixed option stay out of the user's reach.
    PMenuKakusiKouza = new Kit::PopupMenu(c);
    PMenuKakusiKouza->setObjectName(QStringLiteral("PMenuKakusiKouza"));
    PMenuKakusiKouza->hide();
    PMenuKakusiHimokuHiyo = new Kit::PopupMenu(c);
    PMenuKakusiHimokuHiyo->setObjectName(QStringLiteral("PMenuKakusiHimokuHiyo"));
    PMenuKakusiHimokuHiyo->hide();
    CBHimokuKako = new QCheckBox(QStringLiteral("過去から取得"), c);
    CBHimokuKako->setObjectName(QStringLiteral("CBHimokuKako"));
    // The user can't change this box; KariYomikomiCardCSV passes its tick to the reader.
    CBHimokuKako->setChecked(true);
    CBHimokuKako->hide();

    GroupBox2 = new QGroupBox(QStringLiteral("② ファイル読み込み実行"), c);
    place(GroupBox2, 20, 108, 660, 472, "LTRB");
    LblFileName = multiLine(c, QStringLiteral("選択ファイル： - "), "LblFileName");
    LblFileName->setFont(small);
    place(LblFileName, 180, 106, 480, 22, "LTR");
    lblSetumei2 = multiLine(c, QString(), "lblSetumei2");
    lblSetumei2->setWordWrap(true);
    lblSetumei2->setFont(instruction);
    place(lblSetumei2, 40, 128, 620, 32, "LTR");
    CBCheckAll = new QCheckBox(QStringLiteral("全てチェック"), c);
    CBCheckAll->setObjectName(QStringLiteral("CBCheckAll"));
    // The third state lets CheckHenkouEnable show that only some rows are ticked. It also means a
    // click can land on it, and CBCheckAll_Action turns that into a full tick.
    CBCheckAll->setTristate(true);
    CBCheckAll->setEnabled(false);
    CBCheckAll->setFont(small);
    place(CBCheckAll, 40, 164, 91, 20, "LT");
    CBShiftJIS = new QCheckBox(QStringLiteral("文字化け対応"), c);
    CBShiftJIS->setObjectName(QStringLiteral("CBShiftJIS"));
    CBShiftJIS->setFont(small);
    CBShiftJIS->setToolTip(
        QStringLiteral("内容等が文字化けしたり、金額が想定と異なるような場合は、ここにチェックを入れてみてくだ"
                       "さい。読み込みファイルの文字コードがShift-JISの場合に、UTF-8変換を行います。"));
    place(CBShiftJIS, 143, 164, 100, 20, "LT");
    QFont legendFont = font();
    legendFont.setPointSize(8);
    lblHmkHanrei = label(c, QStringLiteral("費目凡例："), "lblHmkHanrei");
    lblHmkHanrei->setFont(legendFont);
    lblHmkHanrei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblHmkHanrei, 243, 164, 86, 20, "LT");
    // Builds a coloured rectangle and a text label on exactly the same spot and stores both in the
    // members passed by reference. The rectangle must fill its background, or setFillColor would
    // have no visible effect.
    const auto patch = [&](QLabel *&rect, QLabel *&lbl, const QString &text, const QString &tip, int x, int w,
                           const char *name) {
        rect = label(c, QString(), "rect");
        rect->setAutoFillBackground(true);
        place(rect, x, 164, w, 20, "LT");
        lbl = label(c, text, name);
        lbl->setFont(legendFont);
        lbl->setAlignment(Qt::AlignCenter);
        lbl->setToolTip(tip);
        place(lbl, x, 164, w, 20, "LT");
    };
    patch(rectHmkTujo, lblHmkTujo, QStringLiteral("ファイルから取得"),
          QStringLiteral("CSVファイルから取得した費目になります。"), 331, 90, "lblHmkTujo");
    patch(rectHmkKako, lblHmkKako, QStringLiteral("過去データから取得"),
          QStringLiteral("CSVファイルから費目を取得できなかったため、過去の家計簿入力実績から、該当しそうな費目を設定し"
                         "ました。誤って"
                         "いる場合はダブルクリックで個別に修正してください。"),
          424, 102, "lblHmkKako");
    patch(rectHmkKyousei, lblHmkKyousei, QStringLiteral("取得できず"),
          QStringLiteral("CSVファイルからも過去の家計簿データからも取得できなかったため、①で選択された費目を設定しまし"
                         "た。誤っている場"
                         "合はダブルクリックで修正してください。"),
          529, 64, "lblHmkKyousei");
    patch(rectHmkHenkou, lblHmkHenkou, QStringLiteral("手動で修正"),
          QStringLiteral("ダブルクリックで修正された費目です。"), 596, 64, "lblHmkHenkou");

    LBMeisai = new Kit::ListBox(c);
    LBMeisai->setObjectName(QStringLiteral("LBMeisai"));
    LBMeisai->setHasHeading(true);
    LBMeisai->setColumnsResizable(false);
    LBMeisai->setHeaderSorts(false);
    LBMeisai->setDefaultRowHeight(18);
    LBMeisai->setColumnCount(1);
    QFont listFont = LBMeisai->font();
    listFont.setPointSize(10);
    LBMeisai->setFont(listFont);
    place(LBMeisai, 40, 188, 620, 348, "LTRB");
    LblKingaku = multiLine(c, QStringLiteral("-"), "LblKingaku");
    QFont tiny = font();
    tiny.setPointSize(8);
    LblKingaku->setFont(tiny);
    LblKingaku->setWordWrap(true);
    place(LblKingaku, 40, 542, 410, 32, "LRB");
    PBClear = new QPushButton(QStringLiteral("クリア"), c);
    PBClear->setObjectName(QStringLiteral("PBClear"));
    PBClear->setEnabled(false);
    place(PBClear, 462, 545, 93, 24, "RB");
    PBYomikomi = new QPushButton(QStringLiteral("読み込み"), c);
    PBYomikomi->setObjectName(QStringLiteral("PBYomikomi"));
    PBYomikomi->setEnabled(false);
    place(PBYomikomi, 567, 545, 93, 24, "RB");
    // The frames lie behind the controls placed on them.
    GroupBox1->lower();
    GroupBox2->lower();
    // lower() sends a widget beneath all its siblings. The rectangles thus go under their labels,
    // but for the moment under the frames too.
    rectHmkTujo->lower();
    rectHmkKako->lower();
    rectHmkKyousei->lower();
    rectHmkHenkou->lower();
    // Lowered a second time so that the frames end up beneath the rectangles. Without this the
    // frames would lie over the legend's colours.
    GroupBox1->lower();
    GroupBox2->lower();
    // Installed last, once all places are recorded, so the filter doesn't run on a half-filled
    // list.
    c->installEventFilter(this);
}

void CSVYomiWindow::connectHandlers()
{
    connect(PBSentaku, &QPushButton::clicked, this, [this] { PBSentaku_Action(); });
    // Set before SetWindow first fills the popups, so a selection made during the fill can reach
    // the handler as well.
    PMenuKouza->onChange = [this] { PMenuKouza_Change(); };
    PMenuHimokuHiyo->onChange = [this] { PMenuHimokuHiyo_Change(); };
    connect(CBShiftJIS, &QCheckBox::toggled, this, [this] { CBShiftJIS_Action(); });
    // A press (mouse or space bar) marks the next change as the user's.
    connect(CBCheckAll, &QCheckBox::pressed, this, [this] { CBCheckAll_MouseDown(); });
    // stateChanged also reports changes made in code, which is why the press above has to be noted
    // separately.
    connect(CBCheckAll, &QCheckBox::stateChanged, this, [this] { CBCheckAll_Action(); });
    connect(PBClear, &QPushButton::clicked, this, [this] { PBClear_Action(); });
    connect(PBYomikomi, &QPushButton::clicked, this, [this] { PBYomikomi_Action(); });
    LBMeisai->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBMeisai_CellBackgroundPaint(p); };
    LBMeisai->onCellTextPaint = [this](Kit::CellPaint &p) { return LBMeisai_CellTextPaint(p); };
    LBMeisai->onCellAction = [this](int r, int col) { LBMeisai_CellAction(r, col); };
    // The list passes two more numbers with a click; the handler needs only the row and column.
    LBMeisai->onCellClick = [this](int r, int col, int, int) { return LBMeisai_CellClick(r, col); };
}

bool CSVYomiWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == centralWidget() && e->type() == QEvent::Resize) {
        // Differences from the design size, negative when the content is smaller. At 800 by 700
        // both are 100: the list grows from 620 by 348 to 720 by 448, and the import button moves
        // from 567, 545 to 667, 645. At a content height of 300 the list keeps 48.
        const int dx = centralWidget()->width() - kDesignW;
        const int dy = centralWidget()->height() - kDesignH;
        for (const Anchor &a : anchors(this)) {
            QRect r = a.r;
            // Both edges held means stretching, the right edge alone means moving, and without it
            // neither place nor width changes. The vertical case below works the same way.
            if (a.right && a.left)
                r.setWidth(r.width() + dx);
            else if (a.right)
                r.moveLeft(r.left() + dx);
            if (a.bottom && a.top)
                r.setHeight(r.height() + dy);
            else if (a.bottom)
                r.moveTop(r.top() + dy);
            a.w->setGeometry(r);
        }
    }
    // The event is passed on in any case, so the content widget still handles its own resize.
    return QMainWindow::eventFilter(o, e);
}
