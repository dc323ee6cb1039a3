// Select all and the copy helper of the Edit menu, and the small text helpers
// the windows share.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <vector>

#include "app/AppCommands.h"
#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputTeikiSyusiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"

namespace AppCommands {

namespace {

// The windows this layer already knows. A focus code names one control of
// one window; a window that is not open holds none, so a stale code (a field
// of a window closed meanwhile) finds nothing instead of bringing the window
// back.
QWidget *knownWindows(QWidget *w, qint64 code)
{
    if (auto *m = qobject_cast<MainWindow *>(w)) {
        switch (code) {
        case 1:
            return m->BrauzListBox;
        case 2:
            return m->NikkiField;
        case 5:
            return m->IdouListBox;
        default:
            return nullptr;
        }
    }
    if (auto *i = qobject_cast<InputWindow *>(w)) {
        if (code == 3)
            return i->ContentEditField;
        // The decimal-part field writes the amount field's code.
        if (code == 4)
            return i->KingakuEditField;
        return nullptr;
    }
    if (auto *a = qobject_cast<AllPurposeAnswerWindow *>(w))
        return code == 42 ? a->AnswerEditField : nullptr;
    if (auto *memo = qobject_cast<MemoWindow *>(w))
        return code == 45 ? memo->memoEditField : nullptr;
    if (auto *y = qobject_cast<InPutYobaraiWindow *>(w))
        return code == 54 ? y->GakuEditField : nullptr;
    if (auto *t = qobject_cast<YokuaruWindow *>(w)) {
        if (code == 57)
            return t->LBYokuaruSyusi;
        if (code == 59)
            return t->LBYokuaruIdou;
        return nullptr;
    }
    if (auto *e = qobject_cast<InputTeikiSyusiWindow *>(w)) {
        if (code == 43)
            return e->ContentEditField;
        if (code == 44)
            return e->KingakuEditField;
        return nullptr;
    }
    // The recurring transfer editor writes the transfer window's code; the
    // front window's field is the one meant.
    if (auto *e = qobject_cast<InPutTeikiYobaraiWindow *>(w))
        return code == 54 ? e->kingakuEditField : nullptr;
    if (auto *k = qobject_cast<EditKouzaWindow *>(w)) {
        if (code == 90)
            return k->TFKouzamei;
        if (code == 91)
            return k->TFKaisiZandaka;
    }
    return nullptr;
}

std::vector<FocusResolver> &resolvers()
{
    static std::vector<FocusResolver> r{knownWindows};
    return r;
}

void selectWholeText(QWidget *c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c)) {
        if (!e->text().isEmpty())
            e->setSelection(0, int(e->text().size()));
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(c)) {
        if (!p->document()->isEmpty())
            p->selectAll();
    } else if (auto *t = qobject_cast<QTextEdit *>(c)) {
        if (!t->document()->isEmpty())
            t->selectAll();
    }
}

} // namespace

void addFocusResolver(FocusResolver r)
{
    resolvers().push_back(std::move(r));
}

QWidget *FocusTarget(qint64 code)
{
    if (code < 1)
        return nullptr;
    for (QWidget *w : Kit::windows().windows())
        for (const FocusResolver &r : resolvers())
            if (QWidget *c = r(w, code))
                return c;
    return nullptr;
}

void DoSelAll()
{
    QWidget *c = FocusTarget(App.whfocus);
    if (!c)
        return;
    if (auto *list = qobject_cast<Kit::ListBox *>(c)) {
        // Rows already selected stay so; nothing is deselected.
        for (int row = 0; row < list->ListCount(); ++row)
            list->setSelected(row, true);
        return;
    }
    selectWholeText(c);
}

void DoEditSpCopy(const QString &text)
{
    if (text.isEmpty())
        return;
    Platform::setClipboardText(text);
}

QString strPMenuHosei(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void zzMijissou(const QString &name)
{
    HanyoMessageModule::MsgHanyoBox(name + QStringLiteral("機能は実装されていません。"), QString(), QString(), 440,
                                    204);
}

void SetKeyScript(qint64) {}

void makePastePltMenu() {}

} // namespace AppCommands
