/*
 * Shows the books of the KakeiboList table in a modal window and keeps its buttons in step with
 * the selected row. MakeList reads the table into the list box, and SelectListBox_Change then
 * works out from the row's columns, App.UserName and the start-up settings what each command may
 * do. The columns are addressed by number throughout, so their order is shared by all these
 * methods. 閉じる, Esc and the window system all end in CancelBtn_Action, which makes the book menu
 * again; the quit command closes the window without that.
 */
#include "app/KakeiboKanriWindow.h"

#include "storage/UnfinishedBook.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>

#include "app/AppCommands.h"
#include "app/BookListText.h"
#include "storage/App.h"
#include "ui/main/MainOpeners.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "platform/Messages.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

// Builds the controls but reads no books: until MakeList has run there are no rows, and the
// commands that need a selected book stay disabled as created here.
KakeiboKanriWindow::KakeiboKanriWindow()
{
    setObjectName(QStringLiteral("KakeiboKanriWindow"));
    setWindowTitle(QStringLiteral("家計簿管理"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the title bar offers no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(550, 366);
    // The window is deleted once closed, and its child controls with it, so no pointer to either
    // may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);

    SelectListBox = new Kit::ListBox(this);
    SelectListBox->setObjectName(QStringLiteral("SelectListBox"));
    SelectListBox->setGeometry(20, 20, 510, 263);
    SelectListBox->setHasHeading(true);
    SelectListBox->setHeaderSorts(false);
    SelectListBox->setColumnsResizable(false);
    SelectListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Common::setFontSize(SelectListBox, 12);

    auto button = [this](const char *name, const QString &caption, int left, int top, int width, bool enabled) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, top, width, 20);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // could press one of the commands.
        b->setAutoDefault(false);
        b->setEnabled(enabled);
        Common::setFontSize(b, 10);
        return b;
    };
    CancelBtn = button("CancelBtn", QStringLiteral("閉じる"), 450, 326, 80, true);
    deleteBtn = button("deleteBtn", QStringLiteral("ー リスト非表示"), 126, 326, 88, false);
    hukugenBtn = button("hukugenBtn", QStringLiteral("○ リストに表示"), 126, 295, 88, false);
    KidouSetteiBtn = button("KidouSetteiBtn", QStringLiteral("⌽ 自動的に開く"), 20, 326, 88, false);
    delPermBtn = button("delPermBtn", QStringLiteral("完全に削除"), 232, 326, 88, false);
    BtnUp = button("BtnUp", QStringLiteral("↑"), 20, 295, 40, false);
    BtnDown = button("BtnDown", QStringLiteral("↓"), 68, 295, 40, false);
    // Enabled only if an opener is set when the window is built. It does not depend on the
    // selected book, so SelectListBox_Change leaves it alone.
    BtnSyukujitu =
        button("BtnSyukujitu", QStringLiteral("休日設定"), 349, 326, 88, bool(MainOpeners::openers().openSyukujitu));
    for (QPushButton *b : {BtnUp, BtnDown}) {
        Common::setFontName(b, QStringLiteral("Hiragino Sans W3"));
        Common::setFontSize(b, 8);
        b->setToolTip(QStringLiteral("選択中の費目の表示順を入れ替えます。"));
    }

    // Set after the buttons are made, because the handler touches nearly all of them.
    SelectListBox->onChange = [this] { SelectListBox_Change(); };
    SelectListBox->onCellBackgroundPaint = [](Kit::CellPaint &p) {
        p.fill(p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor);
        return false;
    };
    SelectListBox->onCellTextPaint = [this](Kit::CellPaint &p) {
        // The row is compared with ListCount first, so that no cell is read for a row past the
        // last one.
        const bool hidden = p.row < SelectListBox->ListCount() && SelectListBox->Cell(p.row, 8) == QLatin1String("1");
        p.g.setPen(hidden ? AppearanceModule::TxtColorUsui : AppearanceModule::MainFontColor);
        return false;
    };

    // A greyed button takes no click: its press is seen here, to say why.
    for (QPushButton *b : {deleteBtn, delPermBtn})
        b->installEventFilter(this);

    connect(CancelBtn, &QPushButton::clicked, this, &KakeiboKanriWindow::CancelBtn_Action);
    connect(deleteBtn, &QPushButton::clicked, this, &KakeiboKanriWindow::deleteBtn_Action);
    connect(hukugenBtn, &QPushButton::clicked, this, &KakeiboKanriWindow::hukugenBtn_Action);
    connect(KidouSetteiBtn, &QPushButton::clicked, this, &KakeiboKanriWindow::KidouSetteiBtn_Action);
    connect(delPermBtn, &QPushButton::clicked, this, &KakeiboKanriWindow::delPermBtn_Action);
    connect(BtnUp, &QPushButton::clicked, this, &KakeiboKanriWindow::BtnUp_Action);
    connect(BtnDown, &QPushButton::clicked, this, &KakeiboKanriWindow::BtnDown_Action);
    connect(BtnSyukujitu, &QPushButton::clicked, this, &KakeiboKanriWindow::BtnSyukujitu_Action);

    // The quit command, while this window is in front, is the program's
    // 終了, this window closed first.
    Kit::MenuModel::instance().bindWindow(this, QStringLiteral("FileQuit"), [this](int) { return _FileQuit_Action(); });
    // Shown modal, with no menu bar: Ctrl+Q is taken here.
    Kit::takeShortcut(this, QStringLiteral("FileQuit"));

    SetColors();
}

KakeiboKanriWindow::~KakeiboKanriWindow()
{
    detach(this);
}

void KakeiboKanriWindow::SetColors()
{
    AppearanceModule::SetSyokiColor(true);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
}

// Hidden wins over start-up: a hidden book that is also the start-up book gets "ー". The id counts
// only while AppKidouji is 1; with AppKidouji 0, a book whose id equals AppKidouKakeiboID still
// gets "○".
QString KakeiboKanriWindow::Mark(const QString &flag, qint64 id)
{
    if (flag == QLatin1String("1"))
        return QStringLiteral("ー");
    if (App.AppKidouji == 1 && id == App.AppKidouKakeiboID)
        return QStringLiteral("⌽");
    return QStringLiteral("○");
}

void KakeiboKanriWindow::MakeList(bool showAll, QString *unread)
{
    // What is remembered is a row position, not a book: after the order changes, the same position
    // may hold another book.
    const int remembered = SelectListBox->ListIndex();
    if (unread)
        unread->clear();
    QString unopened;
    operationDB::OpenAppDB(unread ? &unopened : nullptr);
    // An empty unread means success to the check near the end, so a failure that came without a
    // reason is given a fixed text.
    if (unread && !operationDB::AppDB.isOpen())
        *unread = unopened.isEmpty() ? QStringLiteral("database not open") : unopened;
    if (operationDB::AppDB.isOpen()) {
        QSqlQuery q(operationDB::AppDB);
        // The rows are gathered first: a read that breaks off leaves the list
        // as it was, as a query that fails does.
        QList<QStringList> rows;
        // SQL's <> is not true for NULL, so without showAll a book whose flag is NULL is left out
        // as well as the hidden ones.
        if (q.exec(showAll ? QStringLiteral("SELECT * FROM KakeiboList ORDER BY KakeiboJunban;")
                           : QStringLiteral("SELECT * FROM KakeiboList WHERE KakeiboSakujoFrag <> 1 "
                                            "ORDER BY KakeiboJunban;")) &&
            q.next()) {
            // The condition above has already moved to the first record, hence do-while. A
            // continue in the body still goes through q.next(), so a skipped book does not stall
            // the loop.
            do {
                const auto f = [&q](const char *name) { return q.value(QLatin1String(name)).toString(); };
                // A book still being made (or cut short) is its making's own:
                // nothing here may rename, protect or set it to open.
                if (operationDB::IsUnfinishedBook(f("KakeiboFileName")))
                    continue;
                const QString flag = f("KakeiboSakujoFrag");
                // Nine values in column order. The column count, widths and headings below, and
                // each Cell(r, n) in this class, rely on this order and must change with it.
                rows << QStringList{f("KakeiboID"),
                                    f("KakeiboJunban"),
                                    f("KakeiboFileName"),
                                    showAll ? Mark(flag, f("KakeiboID").toLongLong()) : QString(),
                                    f("KakeiboName"),
                                    BookListText::shortDateOrDash(f("KakeiboTuikaNitiji")),
                                    BookListText::shortDateOrDash(f("KakeiboLastOpenNitiji")),
                                    f("KakeiboMemo"),
                                    flag};
            } while (q.next());
            if (unread ? operationDB::ReadBrokeOff(q) : !operationDB::ReadToEnd(q))
                rows.clear();
        }
        // Finding no books is not a failure in itself: such a query is still active and has no
        // error, so unread stays empty.
        if (unread && rows.isEmpty() && (q.lastError().isValid() || !q.isActive()))
            *unread = operationDB::ErrorText(q.lastError());
        if (!rows.isEmpty()) {
            SelectListBox->DeleteAllRows();
            SelectListBox->setColumnCount(9);
            // Width 0 hides columns 0 to 2, 7 and 8, which are kept as data; the four visible ones
            // share 10 + 50 + 20 + 20 = 100%.
            SelectListBox->setColumnWidths(QStringLiteral("0,0,0,10%,50%,20%,20%,0,0"));
            SelectListBox->setHeadings({QString(), QString(), QString(), QStringLiteral("表示"),
                                        QStringLiteral("家計簿名"), QStringLiteral("作成日"),
                                        QStringLiteral("最後に開いた日"), QStringLiteral("メモ"),
                                        QStringLiteral("削除フラグ")});
            // Columns 3 to 7 are centred, then the book name in column 4 is set back to the left
            // in each row as it is added.
            for (int c = 3; c <= 7; ++c)
                SelectListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);
            for (const QStringList &row : std::as_const(rows)) {
                SelectListBox->AddRow(row);
                SelectListBox->setCellAlignment(SelectListBox->LastIndex(), 4, Kit::ListBox::Align::Left);
            }
        }
    }
    // The query lives in the block above and is gone by now, so no statement is left open on the
    // connection when it closes.
    operationDB::CloseAppDB();
    // A list to show after a change that cannot be read shows nothing rather
    // than the rows from before the change.
    if (unread && !unread->isEmpty())
        SelectListBox->DeleteAllRows();
    // With row 3 remembered and three rows left (0 to 2), nothing is selected again; the handler
    // is then called directly, so that the buttons still match the list.
    if (SelectListBox->ListCount() > 0 && remembered >= 0 && remembered < SelectListBox->ListCount())
        SelectListBox->setListIndex(remembered);
    else
        SelectListBox_Change();
}

// Sets every button that depends on the selection from scratch. It also reads App.UserName and the
// start-up settings, so it has to run again when those change, not only when the row does.
void KakeiboKanriWindow::SelectListBox_Change()
{
    const int r = SelectListBox->ListIndex();
    if (r < 0) {
        for (QPushButton *b : {deleteBtn, hukugenBtn, delPermBtn, KidouSetteiBtn, BtnUp, BtnDown})
            b->setEnabled(false);
        for (QPushButton *b : {deleteBtn, delPermBtn})
            b->setToolTip(QString());
        KidouSetteiBtn->setText(QStringLiteral("⌽ 自動的に開く"));
        return;
    }
    // For a book that is not open, flag "0" allows hiding and flag "1" allows showing again or
    // deleting for good, so a book must be hidden before it can be deleted. The open book gets
    // none of the three, but can still be set to open at start while its flag is "0".
    const QString flag = SelectListBox->Cell(r, 8);
    const bool open = selectedIsOpen();
    deleteBtn->setEnabled(!open && flag != QLatin1String("1"));
    hukugenBtn->setEnabled(!open && flag == QLatin1String("1"));
    delPermBtn->setEnabled(!open && flag == QLatin1String("1"));
    KidouSetteiBtn->setEnabled(flag == QLatin1String("0"));
    // With three rows, row 0 can only go down, row 2 only up, and row 1 both ways.
    BtnUp->setEnabled(r > 0);
    BtnDown->setEnabled(r < SelectListBox->ListCount() - 1);
    // Both texts are empty for a book that is not open, which also clears the tip left by the row
    // selected before.
    deleteBtn->setToolTip(hideRefusal());
    delPermBtn->setToolTip(deleteRefusal());
    // The same test as in Mark, so the button offers to cancel the setting for the book that is
    // set to open at start.
    const bool isStartBook = App.AppKidouji == 1 && SelectListBox->Cell(r, 0).toLongLong() == App.AppKidouKakeiboID;
    KidouSetteiBtn->setText(isStartBook ? QStringLiteral("⌽ 自動設定解除") : QStringLiteral("⌽ 自動的に開く"));
}

// Compares the file name in column 2 with App.UserName, ignoring case. With no row selected it is
// false, so hideRefusal and deleteRefusal are then empty too.
bool KakeiboKanriWindow::selectedIsOpen() const
{
    const int r = SelectListBox->ListIndex();
    return r >= 0 && SelectListBox->Cell(r, 2).compare(App.UserName, Qt::CaseInsensitive) == 0;
}

QString KakeiboKanriWindow::hideRefusal() const
{
    return selectedIsOpen() ? QStringLiteral("開いている家計簿は、リストから非表示にできません。ほかの家計簿を開いて"
                                             "から非表示にしてください。")
                            : QString();
}

QString KakeiboKanriWindow::deleteRefusal() const
{
    return selectedIsOpen() ? QStringLiteral("開いている家計簿は、完全に削除できません。ほかの家計簿を開いてから"
                                             "削除してください。")
                            : QString();
}

bool KakeiboKanriWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress && (o == deleteBtn || o == delPermBtn)) {
        auto *b = static_cast<QPushButton *>(o);
        const QString why = o == deleteBtn ? hideRefusal() : deleteRefusal();
        // A button can also be greyed for another reason, such as delPermBtn for a book not hidden
        // yet; the text is then empty and the press passes on without a box.
        if (!b->isEnabled() && !why.isEmpty()) {
            HanyoMessageModule::MsgHanyoBox(why);
            // The press ends here and does not go on to the button or its parent.
            return true;
        }
    }
    return Common::GeneralDialog<KakeiboKanriWindow>::eventFilter(o, e);
}

void KakeiboKanriWindow::CancelBtn_Action()
{
    // Several ways of closing lead here, so a second call on a window already closed must do
    // nothing.
    if (closed())
        return;
    // Names, order and hidden state may have changed in this window, so the menu is made again
    // before it closes.
    App.MakeSelectKakeiboMenu();
    done(Rejected);
}

bool KakeiboKanriWindow::_FileQuit_Action()
{
    // The program's 終了, given here: its one store holds the open book's
    // typed texts and settings and the start book chosen here (or asks, and
    // the program and this window stay). This window goes before the quit
    // closes the others, as its own 閉じる would not: the list of books is
    // not made again for a program that ends.
    return AppCommands::QuitLeaving([this] {
        // Calls done directly, because reject would go through CancelBtn_Action and make the menu
        // again.
        if (!closed())
            done(Rejected);
    });
}

// Esc and a close by the window system go the way of "閉じる".
void KakeiboKanriWindow::reject()
{
    // QDialog's own reject is not called: CancelBtn_Action itself ends with done(Rejected), which
    // gives the same result.
    CancelBtn_Action();
}

int KakeiboKanriWindow::showModal()
{
    // The close action is handed to runModal, so a close it asks for also makes the menu again.
    return runModal([this] { CancelBtn_Action(); });
}
