#pragma once
#include <QDialog>
#include <exception>

#include "ui/common/CommonText.h"
#include "ui/common/ImplicitInstance.h"

class QPushButton;
namespace Kit {
class ListBox;
}

// The book chooser. MakeListAndSelect lists the books and shows the window
// modally; the chosen book's file name is left in App.UserName (empty when
// none was chosen). With the caption "終了" its cancel button ends the
// program; any other caption makes it a plain cancel.
class SelectKakeiboWindow : public QDialog, public Common::ImplicitInstance<SelectKakeiboWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<SelectKakeiboWindow>;

public:
    ~SelectKakeiboWindow() override;

    Kit::ListBox *SelectListBox;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *SinkiBtn;
    // Shown in place of the list when the list itself is damaged: makes the
    // list anew from the books in the data folder (operationDB::RemakeAppDB).
    QPushButton *RemakeBtn;
    Common::MultiLineLabel *LabelKakeiboNasi;

    // Fills the list from KakeiboList (hidden books too when showAll) on the
    // application database the caller has opened, then shows the window
    // modally and returns when it has closed.
    // A list that cannot be read to its end is said once (the read box) and
    // offers no book: the list is hidden, LabelKakeiboNasi says
    // UnreadListText() in its place, and only the cancel or quit button is
    // left; where the list is damaged, RemakeBtn offers the list made anew
    // from the books in the data folder. offerNew shows the create button beside a list of books too:
    // after a book that could not be opened, a user whose only book it was
    // can still make one (and restore a backup into another from there).
    void MakeListAndSelect(bool showAll, bool offerNew = false);
    // Whether the last MakeListAndSelect made a new book with the create
    // button and opened it (logged in): the caller opens nothing more.
    static bool NewBookOpened();
    static QString UnreadListText();
    void SetColors();
    void OKAction();
    void cancelAction();
    void SinkiBtn_Action();
    void RemakeBtn_Action();
    bool _FileQuit_Action();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    SelectKakeiboWindow();
    void Event_KeyDown(const QString &key);
    void SelectListBox_Change();
    void createFirstBook();
    void finish(int r);
    // Lists the books as MakeListAndSelect was asked to.
    void FillList();
    bool showAll_ = false;
    bool offerNew_ = false;
    bool closed_ = false;
    // The read box the list's last fill said, for a remake that mends it.
    QString unreadSaid_;
    std::exception_ptr pending_;
};
