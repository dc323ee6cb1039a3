#pragma once
#include <QDialog>

#include "ui/common/GeneralDialog.h"

class QPushButton;
namespace Kit {
class ListBox;
}

// The book management window: every book, hidden ones included, with its
// mark, name and dates; the commands hide, show again, delete for good, set
// the start-up book and change the order of the selected book. The list's
// hidden columns are what the commands read: 0 KakeiboID, 1 KakeiboJunban,
// 2 KakeiboFileName, 4 KakeiboName, 8 KakeiboSakujoFrag.
class KakeiboKanriWindow : public Common::GeneralDialog<KakeiboKanriWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<KakeiboKanriWindow>;

public:
    ~KakeiboKanriWindow() override;

    Kit::ListBox *SelectListBox;
    QPushButton *CancelBtn;
    QPushButton *deleteBtn;
    QPushButton *hukugenBtn;
    QPushButton *KidouSetteiBtn;
    QPushButton *delPermBtn;
    QPushButton *BtnUp;
    QPushButton *BtnDown;
    QPushButton *BtnSyukujitu;

    // Fills the list from KakeiboList (hidden books only with showAll) and
    // selects the row index selected before, when it is still there.
    // Where unread is given, a list that does not open or cannot be read is
    // not said but handed back in it (the reason), and the list is left
    // empty, for a command whose change was stored to say in its own box.
    void MakeList(bool showAll, QString *unread = nullptr);
    void SetColors();
    void SelectListBox_Change();

    // The commands (KakeiboKanriActions.cpp).
    void deleteBtn_Action();
    void hukugenBtn_Action();
    void SetSakujoFrag(bool hide);
    void KidouSetteiBtn_Action();
    void delPermBtn_Action();
    void BtnUp_Action();
    void BtnDown_Action();
    void BtnSyukujitu_Action();
    void CancelBtn_Action();
    bool _FileQuit_Action();

    int showModal();
    void reject() override;

    // The display mark of a book: "ー" hidden, "⌽" the start-up book, "○"
    // otherwise.
    static QString Mark(const QString &flag, qint64 id);

    // Why 非表示 and 完全に削除 are greyed for the selected book, empty where
    // they are not greyed for that: the open book is neither hidden nor
    // deleted from here. Shown as the buttons' tip and, on a press of the
    // greyed button, in a box.
    QString hideRefusal() const;
    QString deleteRefusal() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    KakeiboKanriWindow();
    // Whether the selected row is the book this program has open.
    bool selectedIsOpen() const;
    // Asks the password of the book of the selected row when it has one,
    // read on a connection of its own: App.UserName and the open book's
    // connection stay the open book's throughout. A book of which nothing
    // is left (operationDB::BookFileGone) passes: there is no password to
    // ask.
    bool passwordCheck(const QString &fileName);
    void move(int step);
};
