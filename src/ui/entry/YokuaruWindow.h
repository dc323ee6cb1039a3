#pragma once
// The floating window "いつもの記帳" of the book's frequent-entry templates:
// income and expense templates in the upper list, transfers in the lower one.
// A template is booked on the page date by a double click, Return or "▼".
// The store of templates (table Yokuaru) and the one-time import of the
// previous version's template file live here too.
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <QtGlobal>
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;

namespace Kit {
class LabelButton;
class ListBox;
} // namespace Kit

class YokuaruWindow : public QWidget, public Common::ImplicitInstance<YokuaruWindow>, public Kit::NotesSettings {
    friend class Common::ImplicitInstance<YokuaruWindow>;
    Q_OBJECT
public:
    ~YokuaruWindow() override;
    // The one window, created when it is not open; the open one or nullptr.
    static YokuaruWindow &instance();

    // Shows the window and reloads its lists.
    static void Open();
    // After templates were registered: reloads, selects the last count rows
    // of the income and expense list (kind 1) or the transfer list (kind 2)
    // and shows the window.
    static void ShowNew(qint64 kind, qint64 count);

    // ---- the store ----
    // Appends one template, ordered after every other. False when it could
    // not be stored: said in one box, or, given error, said nothing and the
    // database's reason left there for the caller's one box that names its
    // command.
    static bool TourokuYokuaru(qint64 kariKanjo, qint64 kariKamokuID, qint64 kariKingaku, qint64 kasiKanjo,
                               qint64 kasiKamokuID, qint64 kasiKingaku, const QString &naiyo, qint64 tukaID,
                               QString *error = nullptr);
    // Removes the template; an ID of 0 or less does nothing. False when it
    // could not, said in one box or, given failure, with the reason left
    // there for the caller's box.
    // Deletes the template only while it is as the list read it; one another
    // copy of the program changed or deleted since is left (*goneElsewhere).
    static bool DoDelete(qint64 yokuaruID, QString *failure = nullptr, bool *goneElsewhere = nullptr);
    // Books the template on the page date, its debit amount on both sides.
    // False when nothing was booked (said once).
    static bool HaritukeYokuaru(qint64 yokuaruID);
    // Imports the previous version's template file of the open book once and
    // records the outcome in App.YokuaruIkou (1 imported, 2 nothing to do).
    static void ConvYokuaruFromTextToDB();

    Kit::ListBox *LBYokuaruSyusi;
    Kit::LabelButton *DeleteButton;
    QLabel *HelpStaticText;
    Kit::LabelButton *PaseteButton;
    Kit::ListBox *LBYokuaruIdou;
    QLabel *lblMitouroku;

    // Reloads both lists from the book. A read that fails or breaks off
    // lists nothing: the read box says it once, the window closes, and the
    // result is false.
    bool LoadYokuaru();
    // The lists read again as the book now holds them, the selected rows
    // kept selected (where asShown, only those that show as they showed).
    void ShowAnew(bool asShown = true);
    void SetMainFont();
    void SetLBSize();
    void btnCheck();

    // Booking.
    void LBYokuaruSyusi_DoubleClick();
    void LBYokuaruIdou_DoubleClick();
    bool LBYokuaruSyusi_KeyDown(const QString &key);
    bool LBYokuaruIdou_KeyDown(const QString &key);
    bool LBYokuaruSyusi_MouseDown();
    bool LBYokuaruIdou_MouseDown();
    bool PaseteButton_MouseDown();
    void PaseteButton_MouseEnter();
    void PaseteButton_MouseExit();

    // Commands.
    void DeleteButton_MouseEnter();
    void DeleteButton_MouseExit();
    bool DeleteButton_MouseDown();
    bool _EditClear_Action();
    bool _EditSpecialCopy_Action();
    bool _EditSelAll_Action();
    void DoCopy();
    void Event_EnableMenuItems();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    YokuaruWindow();
    void build();
    void Event_Open();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    // Books the selected rows of the lists, top to bottom, in one
    // transaction: all of them or none (said once).
    void bookSelected(std::initializer_list<Kit::ListBox *> lists);
    // Deletes the selected rows of the lists in one transaction; false when
    // nothing was deleted (said once).
    bool deleteSelected(std::initializer_list<Kit::ListBox *> lists);
    void showAfterDelete();
    bool closed_ = false;
    // The last delete's rows, and those of them changed or deleted elsewhere.
    int deleteListed_ = 0;
    int deleteGone_ = 0;
};
