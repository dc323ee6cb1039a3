#include "app/SelectKakeiboWindow.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

#include "app/AppCommands.h"
#include "app/BookListText.h"
#include "app/NewBook.h"
#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/UnfinishedBook.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

namespace {
const QString kQuitCaption = QStringLiteral("終了");
bool newBookOpened = false;
} // namespace

bool SelectKakeiboWindow::NewBookOpened()
{
    return newBookOpened;
}

SelectKakeiboWindow::SelectKakeiboWindow()
{
    setObjectName(QStringLiteral("SelectKakeiboWindow"));
    setWindowTitle(QStringLiteral("家計簿選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(378, 366);
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);

    SelectListBox = new Kit::ListBox(this);
    SelectListBox->setObjectName(QStringLiteral("SelectListBox"));
    SelectListBox->setGeometry(20, 20, 338, 290);
    SelectListBox->setHasHeading(true);
    SelectListBox->setHeaderSorts(false);
    Common::setFontSize(SelectListBox, 12);

    auto button = [this](const char *name, const QString &caption, int left, int width) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 326, width, 20);
        b->setAutoDefault(false);
        return b;
    };
    OKBtn = button("OKBtn", QStringLiteral("開く"), 277, 80);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = button("CancelBtn", kQuitCaption, 180, 80);
    SinkiBtn = button("SinkiBtn", QStringLiteral("家計簿作成"), 20, 88);
    SinkiBtn->setVisible(false);
    RemakeBtn = button("RemakeBtn", QStringLiteral("一覧を作り直す"), 20, 120);
    RemakeBtn->setVisible(false);

    LabelKakeiboNasi = new Common::MultiLineLabel(this);
    LabelKakeiboNasi->setObjectName(QStringLiteral("LabelKakeiboNasi"));
    LabelKakeiboNasi->setGeometry(403, 68, 293, 138);
    LabelKakeiboNasi->setTextInteractionFlags(Qt::NoTextInteraction);
    Common::setFontName(LabelKakeiboNasi, QStringLiteral("Hiragino Sans"));
    Common::setFontSize(LabelKakeiboNasi, 12);

    setTabOrder(SelectListBox, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, SinkiBtn);

    SelectListBox->onChange = [this] { SelectListBox_Change(); };
    SelectListBox->onDoubleClick = [this] { OKAction(); };
    SelectListBox->onKeyDown = [this](const QString &key) {
        Event_KeyDown(key);
        return false;
    };
    SelectListBox->onCellBackgroundPaint = [](Kit::CellPaint &p) {
        p.fill(p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor);
        return false;
    };
    SelectListBox->onCellTextPaint = [this](Kit::CellPaint &p) {
        const bool hidden = p.row < SelectListBox->ListCount() && SelectListBox->Cell(p.row, 7) == QLatin1String("1");
        p.g.setPen(hidden ? AppearanceModule::TxtColorUsui : AppearanceModule::MainFontColor);
        return false;
    };
    connect(OKBtn, &QPushButton::clicked, this, &SelectKakeiboWindow::OKAction);
    connect(CancelBtn, &QPushButton::clicked, this, &SelectKakeiboWindow::cancelAction);
    connect(SinkiBtn, &QPushButton::clicked, this, &SelectKakeiboWindow::SinkiBtn_Action);
    connect(RemakeBtn, &QPushButton::clicked, this, &SelectKakeiboWindow::RemakeBtn_Action);

    // The quit command, while this window is in front, ends the program
    // without a logout.
    Kit::MenuModel::instance().bindWindow(this, QStringLiteral("FileQuit"), [this](int) { return _FileQuit_Action(); });
    // Shown modal, with no menu bar: Ctrl+Q is taken here.
    Kit::takeShortcut(this, QStringLiteral("FileQuit"));

    SetColors();
}

SelectKakeiboWindow::~SelectKakeiboWindow()
{
    detach(this);
}

void SelectKakeiboWindow::SetColors()
{
    AppearanceModule::SetSyokiColor(true);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    Common::setTextColor(LabelKakeiboNasi, AppearanceModule::TxtColorKuroSiro);
}

void SelectKakeiboWindow::MakeListAndSelect(bool showAll, bool offerNew)
{
    showAll_ = showAll;
    offerNew_ = offerNew;
    newBookOpened = false;
    FillList();
    // A command done before the chooser (a restore) says so before the
    // chooser waits on the user, or in the box of the list's failure.
    HanyoMessageModule::SayFollowUpDone();
    // A dialog deleted on its close is deleted by its own exec as that
    // returns, before what it ended with is read here (a loop ended from
    // outside, by a signal's end, leaves it unclosed): it goes once read.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Kit::execModal(*this);
    // However the window went away, nothing was chosen unless OK said so:
    // it counts as its cancel button (at the start, the quit).
    if (!closed_)
        cancelAction();
    const std::exception_ptr failed = std::exchange(pending_, nullptr);
    deleteLater();
    if (failed)
        std::rethrow_exception(failed);
}

void SelectKakeiboWindow::FillList()
{
    const bool showAll = showAll_, offerNew = offerNew_;
    // A list that did not open (a list made anew on a disk that then failed
    // to read it) is a read of it that failed, with the open's reason.
    const bool listOpen = operationDB::AppDB.isOpen();
    QSqlQuery q(operationDB::AppDB);
    const bool ran =
        listOpen && q.exec(showAll ? QStringLiteral("SELECT * FROM KakeiboList ORDER BY KakeiboJunban;")
                                   : QStringLiteral("SELECT * FROM KakeiboList WHERE KakeiboSakujoFrag <> 1 "
                                                    "ORDER BY KakeiboJunban;"));
    SelectListBox->DeleteAllRows();
    // A list that could not be read to its end is said once and offers
    // nothing: neither the books read before the failure nor a new book
    // registered on top of it.
    bool unread = !ran;
    const QSqlError unopened = operationDB::AppDB.lastError();
    QString reason =
        ran ? QString() : operationDB::ErrorText(!listOpen && unopened.isValid() ? unopened : q.lastError());
    // The read box names the list: the start reads other tables too.
    const QString subject =
        listOpen ? operationDB::ReadSubject(q) : QStringLiteral("読み込めなかったもの：家計簿の一覧");
    if (ran) {
        SelectListBox->setColumnCount(8);
        SelectListBox->setColumnWidths(QStringLiteral("0,0,0,40%,30%,30%,0,0"));
        SelectListBox->setHeadings({QString(), QString(), QString(), QStringLiteral("家計簿名"),
                                    QStringLiteral("作成日"), QStringLiteral("最後に開いた日"), QStringLiteral("メモ"),
                                    QStringLiteral("削除フラグ")});
        for (int c = 3; c <= 6; ++c)
            SelectListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);
        while (q.next()) {
            const auto f = [&q](const char *name) { return q.value(QLatin1String(name)).toString(); };
            // A book still being made (or cut short) is no book to open.
            if (operationDB::IsUnfinishedBook(f("KakeiboFileName")))
                continue;
            SelectListBox->AddRow(QStringList{
                f("KakeiboID"), f("KakeiboJunban"), f("KakeiboFileName"), QStringLiteral("　") + f("KakeiboName"),
                BookListText::shortDateOrDash(f("KakeiboTuikaNitiji")),
                BookListText::shortDateOrDash(f("KakeiboLastOpenNitiji")), f("KakeiboMemo"), f("KakeiboSakujoFrag")});
            SelectListBox->setCellAlignment(SelectListBox->LastIndex(), 3, Kit::ListBox::Align::Left);
        }
        unread = operationDB::ReadBrokeOff(q);
        if (unread)
            reason = operationDB::ErrorText(q.lastError());
        q.finish();
    }
    // A damaged list has a way back: the books' own files are whole, and a
    // list made anew from them gives every book back.
    const bool damaged = unread && HanyoMessageModule::SaysDamaged(reason);
    RemakeBtn->setVisible(damaged);
    unreadSaid_.clear();
    if (unread) {
        unreadSaid_ =
            subject + QChar(13) + reason + (damaged ? QChar(13) + HanyoMessageModule::BookListWayBack() : QString());
        HanyoMessageModule::ReadBrokeOff(unreadSaid_);
        SelectListBox->DeleteAllRows();
        App.UserName.clear();
        SelectListBox->setVisible(false);
        LabelKakeiboNasi->setText(UnreadListText() +
                                  (damaged ? QChar(13) + HanyoMessageModule::BookListWayBack() : QString()));
        LabelKakeiboNasi->setGeometry(SelectListBox->geometry());
        LabelKakeiboNasi->setVisible(true);
        SinkiBtn->setVisible(false);
    } else if (SelectListBox->ListCount() < 1) {
        App.UserName.clear();
        SelectListBox->setVisible(false);
        // Only the start's chooser makes a book: the switch's has a book
        // open, which a book made here would be logged in over; its label
        // names no button it does not have.
        const bool offer = CancelBtn->text() == kQuitCaption;
        LabelKakeiboNasi->setText(QStringLiteral("家計簿が存在しません。") +
                                  (offer
                                       ? QChar(13) + QStringLiteral("「") + SinkiBtn->text() +
                                             QStringLiteral("」ボタンをクリックして、新しい家計簿を作成してください。")
                                       : QString()));
        LabelKakeiboNasi->setGeometry(SelectListBox->geometry());
        LabelKakeiboNasi->setVisible(true);
        SinkiBtn->setVisible(offer);
    } else {
        SinkiBtn->setVisible(offerNew);
    }
    SelectListBox->setListIndex(-1);
}

void SelectKakeiboWindow::RemakeBtn_Action()
{
    // The list's read box, not shown yet (the remake pressed in the turn the
    // chooser came up), is this command's to say, done or not: the list made
    // anew is gone past it, and the remake that failed says in its one box
    // that the list stays as it was, with the way on.
    HanyoMessageModule::ReadBoxMended(unreadSaid_);
    // A list that could not be made anew stays as it was, with its button
    // (said once by the remake), the chooser open to press it again.
    const QString aside = operationDB::RemakeAppDB();
    if (aside.isEmpty())
        return;
    // The list made anew and its first read are one command: a read that
    // then fails (the new list's open among them) is said in the box that
    // says the list was made, and nothing is offered from it.
    const HanyoMessageModule::FollowUp remade(operationDB::RemadeListText(), HanyoMessageModule::ReadBrokeOffMessage());
    SelectListBox->setVisible(true);
    LabelKakeiboNasi->setVisible(false);
    FillList();
}

QString SelectKakeiboWindow::UnreadListText()
{
    return QStringLiteral("家計簿の一覧を最後まで読み込めませんでした。") + QChar(13) +
           QStringLiteral("読み込めたところまでの一覧からは、家計簿を開くことも作成することもできません。");
}

void SelectKakeiboWindow::SelectListBox_Change()
{
    OKBtn->setEnabled(SelectListBox->SelCount() > 0);
}

void SelectKakeiboWindow::OKAction()
{
    if (closed_ || SelectListBox->ListIndex() < 0)
        return;
    App.UserName = SelectListBox->Cell(SelectListBox->ListIndex(), 2);
    finish(Accepted);
}

void SelectKakeiboWindow::cancelAction()
{
    if (closed_)
        return;
    if (CancelBtn->text() == kQuitCaption) {
        App.BooAtAppStart = true;
        App.RequestQuit();
    }
    App.UserName.clear();
    finish(Rejected);
}

bool SelectKakeiboWindow::_FileQuit_Action()
{
    // Over the open book (the switch's chooser) this is the program's 終了:
    // its one store holds the book's typed texts and settings and what its
    // windows note, before the quit closes them (or asks, and the chooser
    // stays). The chooser goes first, as at 家計簿管理's 終了.
    if (MainWindow::current())
        return AppCommands::QuitLeaving([this] {
            if (!closed_)
                finish(Rejected);
        });
    App.BooAtAppStart = true;
    App.RequestQuit();
    if (!closed_)
        finish(Rejected);
    return false;
}

void SelectKakeiboWindow::SinkiBtn_Action()
{
    if (closed_)
        return;
    // The new book's login runs inside this window's event loop, which no
    // failure may cross: it is kept and raised again once the window has
    // closed, so that the start-up's failure handler sees it.
    try {
        createFirstBook();
    } catch (...) {
        pending_ = std::current_exception();
        App.UserName.clear();
        if (!closed_)
            finish(Rejected);
    }
}

void SelectKakeiboWindow::createFirstBook()
{
    // From the name on, the making says one box, whatever it meets: that
    // the book was not made, with what else happened on the way (a row of
    // the list left for the next start), or the notes of a book made whole.
    NewBook::OneBox box;
    const QString fileName = App.DoAddUser();
    if (fileName.isEmpty())
        return;
    App.UserName = fileName;
    bool in = false;
    {
        // Its own settings are stored before its login, which then finds
        // nothing of its own left to store.
        const NewBook::MakingBook making;
        in = NewBook::StoreFirstSettings() && App.LogIn();
    }
    // The book, its settings, its chart and its palette (stored now, so that
    // its graphs are not black at its next login) are made whole or not at
    // all. One that could not be opened or filled (said once) goes from the
    // list and the disk again, no book is open, and the chooser stays.
    if (!in || !NewBook::FillNewBook(nullptr, nullptr, true)) {
        if (in) {
            App.BLogOut = true;
            if (MainWindow *mw = MainWindow::current())
                mw->close();
            App.BLogOut = false;
        }
        App.UserName.clear();
        App.KakeiboName.clear();
        NewBook::Discard(fileName);
        box.say();
        if (App.QuitRequested)
            finish(Rejected);
        return;
    }
    DateValue today;
    DateModule::NowPagedate = DateModule::JikanKirisute(today);
    if (MainWindow *mw = MainWindow::current()) {
        mw->LoadDayFile();
        mw->OpenBrauz();
        mw->SizeAnbun();
    }
    newBookOpened = true;
    box.say();
    finish(Accepted);
}

void SelectKakeiboWindow::Event_KeyDown(const QString &key)
{
    if (key.isEmpty())
        return;
    const ushort code = key.at(0).unicode();
    if (code == 3 || code == 13) {
        if (OKBtn->isEnabled())
            OKBtn->click();
    } else if (code == 27) {
        CancelBtn->click();
    }
}

void SelectKakeiboWindow::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Event_KeyDown(QStringLiteral("\r"));
        return;
    case Qt::Key_Escape:
        Event_KeyDown(QStringLiteral("\x1b"));
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// A close by the window system counts as the cancel button.
void SelectKakeiboWindow::reject()
{
    cancelAction();
}

void SelectKakeiboWindow::finish(int r)
{
    closed_ = true;
    detach(this);
    QDialog::done(r);
}
