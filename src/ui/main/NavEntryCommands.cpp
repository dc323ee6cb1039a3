// The day page's entry commands: opening the entry windows for the selected
// row, the delete and open label-buttons, cut, clear, paste and copy of
// entries, and registering entries as templates.
#include <QPlainTextEdit>
#include <algorithm>
#include <QTextCursor>

#include "platform/Clipboard.h"
#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavCommands.h"
#include "ui/main/NavDb.h"

namespace {

void help(QLabel *line, const QString &text)
{
    if (App.OnHelp)
        line->setText(text);
}

// The IDs of the selected rows, top first (the total row gives -1).
QList<qint64> selectedIDs(const Kit::ListBox *list)
{
    QList<int> rows = list->selectedRowList();
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int r : rows)
        ids.append(TomekariApp::ValInt(list->Cell(r, 0)));
    return ids;
}

// The one box of a command some of whose rows another copy of the program
// deleted since the page listed them (goneWords), the page shown again
// (pageFailure: why it could not be).
void sayGoneElsewhere(const QString &goneWords, const QString &pageFailure)
{
    if (!pageFailure.isEmpty())
        HanyoMessageModule::CommandFailed(goneWords + QStringLiteral("ページを表示できませんでした。"), pageFailure);
    else
        NavDb::box(goneWords + QStringLiteral("ページを表示し直しました。"));
}

} // namespace

Kit::ListBox *MainWindow::focusedDayList() const
{
    if (App.whfocus == 1)
        return BrauzListBox;
    if (App.whfocus == 5)
        return IdouListBox;
    return nullptr;
}

void MainWindow::PushInput(const Kit::Press &p)
{
    if (p.contextual)
        return;
    if (!Platform::isShiftDown()) {
        BtnCheck();
        const int row = BrauzHyojiListBox->ListIndex();
        BoolSyuseiSyusi = BrauzHyojiListBox->SelCount() == 1 && BrauzListBox->Cell(row, 0) != QLatin1String("-1");
        OpenInput(-1, -1, -1, -1, -1, false);
    }
    help(HelpStaticText, QString());
}

bool MainWindow::_MSyusei_Action()
{
    if (BrauzListBox->Cell(BrauzListBox->ListIndex(), 0) == QLatin1String("-1"))
        return true;
    BoolSyuseiSyusi = true;
    OpenInput(-1, -1, -1, -1, -1, false);
    return true;
}

bool MainWindow::_MKouzaIdouSyusei_Action()
{
    BoolSyuseiIdou = true;
    OpenYobarai();
    return true;
}

void MainWindow::DoDelete(qint64 vededDataID)
{
    NavCommands::DoDelete(vededDataID);
}

// ---- delete and open label-buttons ----

void MainWindow::DeleteButton_MouseEnter(Kit::LabelButton *button)
{
    if (button->text() != QStringLiteral("×"))
        return;
    button->setTextColor(AppearanceModule::MouseEnterColor);
    const bool income = button == DeleteButton;
    const int n = (income ? BrauzListBox : IdouListBox)->SelCount();
    if (n > 0)
        help(HelpStaticText,
             (income ? QStringLiteral("選択されている収入・支出の") : QStringLiteral("選択されている口座入出金の")) +
                 QString::number(n) + QStringLiteral("行を削除します。"));
}

void MainWindow::DeleteButton_MouseExit(Kit::LabelButton *button)
{
    button->setTextColor(AppearanceModule::MainFontColor);
    help(HelpStaticText, QString());
}

bool MainWindow::deleteSelected(qint64 focusCode, Kit::ListBox *list, const QString &question)
{
    if (App.whfocus != focusCode || list->SelCount() == 0)
        return false;
    return askAndDelete(list, question);
}

// The selected rows leave the book in one transaction, all or none; the
// page is reloaded once they are gone.
bool MainWindow::askAndDelete(Kit::ListBox *list, const QString &question)
{
    const QString notDone = QStringLiteral("削除できませんでした。");
    if (BookWriterLock::RefusesWrite(notDone))
        return false;
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return false;
    // The reload below would drop a diary that could not be stored.
    if (!diaryStoredFor(notDone))
        return true;
    const QList<qint64> ids = selectedIDs(list);
    QString reason;
    int gone = 0;
    if (!NavCommands::DeleteEntries(ids, &reason, &gone)) {
        HanyoMessageModule::CommandFailed(NavDb::withReason(notDone, reason));
        return true;
    }
    // Rows another copy of the program deleted since the page listed them
    // were not deleted by this command: said, never as done.
    int listed = 0;
    for (qint64 id : ids)
        listed += id > 0 ? 1 : 0;
    const QString goneWords = NavCommands::GoneElsewhereWords(gone, listed, QStringLiteral("削除しました。"),
                                                              QStringLiteral("削除しませんでした。"));
    const QString pageFailure = reloadKeptPage();
    if (!pageFailure.isEmpty())
        HanyoMessageModule::CommandFailed(goneWords.isEmpty()
                                              ? QStringLiteral("削除しましたが、ページを表示できませんでした。")
                                              : goneWords + QStringLiteral("ページを表示できませんでした。"),
                                          pageFailure);
    else if (!goneWords.isEmpty())
        NavDb::box(goneWords + QStringLiteral("ページを表示し直しました。"));
    return true;
}

QString MainWindow::reloadKeptPage()
{
    HanyoMessageModule::HeldMessages held;
    LoadDayFile();
    OpenBrauz();
    return held.firstText();
}

bool MainWindow::DeleteButton_MouseDown(Kit::LabelButton *button, const Kit::Press &p)
{
    if (p.contextual)
        return false;
    if (button == DeleteButton)
        deleteSelected(1, BrauzListBox, QStringLiteral("選択されている「収入・支出」を削除します。"));
    else
        deleteSelected(5, IdouListBox, QStringLiteral("選択されている口座入出金の行を削除します。"));
    return false;
}

void MainWindow::OpenInputButton_MouseEnter(Kit::LabelButton *button)
{
    button->setTextColor(AppearanceModule::MouseEnterColor);
    if (Platform::isShiftDown())
        return;
    help(HelpStaticText, button == OpenInputButton
                             ? QStringLiteral("収入や支出を入力したり修正したりするためのウインドウを開きます")
                             : QStringLiteral("口座の入出金を入力したり修正したりするためのウインドウを開きます"));
}

void MainWindow::OpenInputButton_MouseExit(Kit::LabelButton *button)
{
    button->setTextColor(AppearanceModule::MainFontColor);
    BtnCheck();
    help(HelpStaticText, QString());
}

bool MainWindow::OpenInputButton_MouseDown(const Kit::Press &p)
{
    OpenInputButton->setTextColor(AppearanceModule::MouseDownColor);
    PushInput(p);
    return false;
}

bool MainWindow::OpenYobaraiButton_MouseDown(const Kit::Press &)
{
    OpenYobaraiButton->setTextColor(AppearanceModule::MouseDownColor);
    BoolSyuseiIdou = IdouListBox->SelCount() == 1;
    OpenYobarai();
    return false;
}

// ---- Edit menu ----

// The cut is one command: the entries are copied, then leave the book in
// one transaction, and only once that is kept does their text go onto the
// clipboard; a cut that did not happen leaves the book and the clipboard as
// they were, said in one box.
bool MainWindow::_EditCut_Action()
{
    if (App.whfocus == 2)
        return true; // the diary's own editing cuts text
    Kit::ListBox *list = focusedDayList();
    if (!list || list->SelCount() == 0)
        return false;
    const QString notDone = QStringLiteral("カットできませんでした。");
    if (!diaryStoredFor(notDone))
        return true;
    QList<qint64> copied, skipped, gone;
    QString text, copyFailure;
    const QList<qint64> ids = selectedIDs(list);
    {
        // The copy's own box of an entry it cannot read becomes the reason
        // of the cut's one box; what a copy that went through had to say is
        // shown as it was.
        HanyoMessageModule::HeldMessages held;
        text = NavCommands::copyText(ids, &copied, &skipped, &gone);
        if (text.isEmpty())
            copyFailure = held.firstText();
        else
            held.release();
    }
    if (text.isEmpty() && gone.isEmpty()) {
        // An entry that could not be read stops the cut before anything left
        // the book.
        if (!copyFailure.isEmpty())
            HanyoMessageModule::CommandFailed(notDone, copyFailure);
        return true;
    }
    // Rows another copy of the program deleted since the page listed them
    // (before the copy or between it and the delete) are neither cut nor
    // said as cut.
    const auto goneWordsOf = [&](int goneAfter) {
        const int goneAll = int(gone.size()) + goneAfter;
        return NavCommands::GoneElsewhereWords(goneAll, int(copied.size()) + int(gone.size()),
                                               QStringLiteral("カットしました。"),
                                               QStringLiteral("カットしませんでした。"));
    };
    if (!gone.isEmpty() && copied.isEmpty() && skipped.isEmpty()) {
        sayGoneElsewhere(goneWordsOf(0), reloadKeptPage());
        return true;
    }
    // Only entries whose line reads back as the same entry leave the book.
    QString reason;
    int goneAfter = 0;
    if (!NavCommands::DeleteEntries(copied, &reason, &goneAfter)) {
        HanyoMessageModule::CommandFailed(NavDb::withReason(notDone, reason));
        return true;
    }
    const QString goneWords = goneWordsOf(goneAfter);
    Platform::setClipboardText(text);
    const QString kept =
        skipped.isEmpty()
            ? QString()
            : QStringLiteral("内容にタブや改行を含む記帳は貼り付けで元に戻せないため、削除せずに残しました（") +
                  QString::number(skipped.size()) + QStringLiteral("件）。");
    const QString pageFailure = reloadKeptPage();
    if (!pageFailure.isEmpty()) {
        QString message = goneWords.isEmpty() ? QStringLiteral("カットしましたが、ページを表示できませんでした。")
                                              : goneWords + QStringLiteral("ページを表示できませんでした。");
        if (!kept.isEmpty())
            message += QChar(10) + kept;
        HanyoMessageModule::CommandFailed(message, pageFailure);
    } else if (!goneWords.isEmpty()) {
        NavDb::box(goneWords + QStringLiteral("ページを表示し直しました。") +
                   (kept.isEmpty() ? QString() : QChar(10) + kept));
    } else if (!kept.isEmpty()) {
        NavDb::box(kept);
    }
    return true;
}

bool MainWindow::_EditClear_Action()
{
    Kit::ListBox *list = focusedDayList();
    if (!list || list->ListCount() == 0)
        return false;
    askAndDelete(list, QStringLiteral("選択されている行を削除します。"));
    return false;
}

bool MainWindow::_EditPaste_Action()
{
    if (!focusedDayList())
        return false;
    const QString text = Platform::clipboardText();
    if (text.isEmpty())
        return false;
    if (!diaryStoredFor(QStringLiteral("貼り付けできませんでした。")))
        return false;
    const NavCommands::PasteResult r = NavCommands::pasteText(text, DateModule::NowPagedate);
    // Lines booked are said as booked, also where the page that should show
    // them cannot be read.
    const QString pageFailure = r.booked > 0 ? reloadKeptPage() : QString();
    NavCommands::sayPaste(r, pageFailure);
    return false;
}

bool MainWindow::_EditSpecialCopy_Action()
{
    if (Kit::ListBox *list = focusedDayList()) {
        if (list->SelCount() > 0) {
            QList<qint64> copied, skipped, gone;
            const QString text = NavCommands::copyText(selectedIDs(list), &copied, &skipped, &gone);
            if (!text.isEmpty())
                Platform::setClipboardText(text);
            // Rows another copy of the program deleted since the page listed
            // them are not copied, and said so with the page shown again.
            if (!gone.isEmpty()) {
                const QString goneWords = NavCommands::GoneElsewhereWords(
                    int(gone.size()), int(copied.size() + skipped.size() + gone.size()),
                    QStringLiteral("コピーしました。"), QStringLiteral("コピーしませんでした。"));
                sayGoneElsewhere(goneWords, reloadKeptPage());
            }
        }
    } else if (App.whfocus == 2) {
        const QString selected = NikkiField->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
        if (!selected.isEmpty())
            Platform::setClipboardText(selected);
    } else if (App.whfocus == 3 || App.whfocus == 4 || App.whfocus == 54) {
        if (const auto &selection = MainOpeners::openers().entryFieldSelection) {
            const QString text = selection(App.whfocus);
            if (!text.isEmpty())
                Platform::setClipboardText(text);
        }
    }
    return false;
}

bool MainWindow::_MTourokuYokuaru_Action()
{
    qint64 kind = 0;
    Kit::ListBox *list = nullptr;
    if (App.whfocus == 1 && BrauzListBox->SelCount() > 0) {
        kind = 1;
        list = BrauzListBox;
    } else if (App.whfocus == 5 && IdouListBox->SelCount() > 0) {
        kind = 2;
        list = IdouListBox;
    } else {
        return true;
    }
    const qint64 count = NavCommands::registerTemplates(selectedIDs(list));
    if (count > 0)
        if (const auto &show = MainOpeners::openers().showNewYokuaru)
            show(kind, count);
    return true;
}
