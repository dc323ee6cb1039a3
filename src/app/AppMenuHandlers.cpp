// The application's handler table and the installation of the menu bar.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "app/AppCommands.h"
#include "app/AppMenu.h"
#include "app/Menu.h"
#include "storage/App.h"
#include "ui/entry/EntryCommon.h"
#include "ui/kit/Menus.h"

namespace AppMenu {

namespace {

using namespace AppCommands;

// Wraps a free function as a row without an index. Only the function pointer is captured, and its
// bool comes back unchanged: _MTuki_Action yields false, _MSyukei_Action true.
Binding plain(const char *name, bool (*f)())
{
    return Binding{QString::fromLatin1(name), false, [f](qint64) { return f(); }};
}

// For handlers that are methods of TomekariApp: the row keeps the member pointer and calls it on
// the global App when the item is chosen.
Binding member(const char *name, bool (TomekariApp::*f)())
{
    return Binding{QString::fromLatin1(name), false, [f](qint64) { return (App.*f)(); }};
}

// The one helper that sets indexed, so the chosen item's index reaches f: index 0 of MKamoNenTuki
// ends as OpenKamoNenTuki(3, 2).
Binding indexed(const char *name, std::function<bool(qint64)> f)
{
    return Binding{QString::fromLatin1(name), true, std::move(f)};
}

QList<Binding> build()
{
    return {
        member("aboutMI", &TomekariApp::_aboutMI_Action),
        plain("MClose", _MClose_Action),
        plain("MFind", _MFind_Action),
        plain("MDentaku", _MDentaku_Action),
        member("MFSaveBackUp", &TomekariApp::_MFSaveBackUp_Action),
        member("MFLoadBackUp", &TomekariApp::_MFLoadBackUp_Action),
        plain("MMemo", _MMemo_Action),
        plain("mInCredit", _mInCredit_Action),
        plain("MCalendar", _MCalendar_Action),
        plain("MFindFromDiary", _MFindFromDiary_Action),
        plain("MPastePNo", _MPastePNo_Action),
        plain("MFSaveDiary", _MFSaveDiary_Action),
        plain("EditSelAll", _EditSelAll_Action),
        plain("MFLoadHyojunCSV", _MFLoadHyojunCSV_Action),
        member("MNewKakeibo", &TomekariApp::_MNewKakeibo_Action),
        Binding{QStringLiteral("MChangePassWord"), false,
                [](qint64) {
                    // Any result of the call is ignored; the lambda answers true because a row's
                    // handler must return a bool.
                    App.DoChangePassword();
                    return true;
                }},
        plain("MDiary", _MDiary_Action),
        plain("FontLarger", _FontLarger_Action),
        plain("FontSmaller", _FontSmaller_Action),
        plain("MBtnHelp", _MBtnHelp_Action),
        plain("FileQuit", _FileQuit_Action),
        plain("MWMinimize", _MWMinimize_Action),
        plain("mhelp", _mhelp_Action),
        member("MUserC", &TomekariApp::_MUserC_Action),
        plain("MSiharaiMisai", _MSiharaiMisai_Action),
        plain("MSiharaiTourai", _MSiharaiTourai_Action),
        plain("MSyosettei", _MSyosettei_Action),
        plain("MFSaveVededT", _MFSaveVededT_Action),
        member("MKakeiboKanri", &TomekariApp::_MKakeiboKanri_Action),
        plain("MFCardYomikomi", _MFCardYomikomi_Action),
        indexed("mwin", _mwin_Action),
        plain("MInput", _MInput_Action),
        plain("MKouzaIdou", _MKouzaIdou_Action),
        plain("MOpenYokuaru", _MOpenYokuaru_Action),
        plain("MSyukei", _MSyukei_Action),
        plain("MTuki", _MTuki_Action),
        plain("MNen", _MNen_Action),
        indexed("MKamoNenTuki", _MKamoNenTuki_Action),
        plain("MGekkan", _MGekkan_Action),
        plain("MMokujiNikki", _MMokujiNikki_Action),
        plain("MsetItem", _MsetItem_Action),
        plain("MYosanNenkan", _MYosanNenkan_Action),
        plain("MCloseAll", _MCloseAll_Action),
        plain("MTukiHikaku", _MTukiHikaku_Action),
        plain("MTukiYosan", _MTukiYosan_Action),
        indexed("MSelectedKakeibo", [](qint64 i) { return App._MSelectedKakeibo_Action(i); }),
    };
}

// Option pressed or released while the File menu is open swaps Close and
// Close All at once, as the menu shows them. The key is taken here: left to
// the menu, Alt would close it. Q_OBJECT lets findChild tell the watcher
// from the menu's actions.
class OptionWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The type is tested first because the cast below is valid only for key events. Press and
        // release are treated alike: the enabling event reads the key's present state, not this
        // event.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Alt) {
                Kit::menus().refresh();
                return true;
            }
        }
        // Other keys and events go on to the menu untouched.
        return QObject::eventFilter(o, e);
    }
};

} // namespace

const QList<Binding> &HandlerTable()
{
    // Built on the first call and kept for the rest of the run, so references to the table and its
    // rows stay valid.
    static const QList<Binding> t = build();
    return t;
}

void Install()
{
    Kit::MenuModel &model = Menu::instance().model();
    // The model may have been emptied since (tests do): build it again.
    if (model.topMenus().isEmpty())
        Menu::Build(model);
    for (const Binding &b : HandlerTable()) {
        // A copy, so that the bound closure owns its function instead of referring to the loop's
        // row.
        const auto h = b.handler;
        // The model's int index widens to the qint64 a Binding takes; rows made by plain or member
        // drop it.
        model.bindApp(b.name, [h](int index) { return h(index); });
    }
    // The event asks CommandAvailable afresh each time it runs, so a window slot filled after this
    // point still counts.
    model.setAppEnabler(Event_EnableMenuItems);
    // Without a File item that has a menu, no watcher is installed. The watcher is the menu's
    // child: it is deleted with the menu, and findChild keeps a second Install from adding
    // another.
    if (Kit::MenuItem *file = model.item(QStringLiteral("MenuFIle")); file && file->menu())
        if (!file->menu()->findChild<OptionWatcher *>())
            file->menu()->installEventFilter(new OptionWatcher(file->menu()));
    // The entry windows quote the settings item's caption as it stands.
    EntryWindows::MsetItemCaption = [] {
        // Looked up at each call, so a changed caption is followed; the fixed text serves only
        // while the item does not exist.
        const Kit::MenuItem *it = Kit::menus().item(QStringLiteral("MsetItem"));
        return it ? it->text() : QStringLiteral("口座・費目…");
    };
}

} // namespace AppMenu

#include "AppMenuHandlers.moc"
