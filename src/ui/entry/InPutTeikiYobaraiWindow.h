#pragma once
// The movable-modal editor of one recurring transfer between two of the
// user's accounts: its day of the month, weekend rule, paying and receiving
// account and amount. The recurring entries window prepares it for adding or
// modifying and shows it; OK stores a Teiki row.
#include <QDialog>
#include <QtGlobal>

#include "storage/RowAsRead.h"
#include "ui/common/ImplicitInstance.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kit {
class PopupMenu;
}

class InPutTeikiYobaraiWindow : public QDialog, public Common::ImplicitInstance<InPutTeikiYobaraiWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<InPutTeikiYobaraiWindow>;

public:
    static InPutTeikiYobaraiWindow &instance();
    ~InPutTeikiYobaraiWindow() override;

    QLabel *CapSt;
    Kit::PopupMenu *SelDatePopUpMenu;
    QLabel *hiStaticText;
    QLabel *hidukeSt;
    Kit::PopupMenu *SelDoNitiPM;
    QLabel *YajiSt;
    Kit::PopupMenu *MotoPopupMenu;
    QLabel *lblFrom;
    Kit::PopupMenu *KakusiPmenu;
    QLabel *YajiSt1;
    Kit::PopupMenu *SakiPopupMenu;
    QLabel *lblTo;
    QLabel *YajiSt2;
    QLineEdit *kingakuEditField;
    QLabel *SyousuuST;
    QLineEdit *HojoEditField;
    QLabel *TanniSt;
    QPushButton *CloseBtn;
    QPushButton *OKBtn;

    qint64 intSyuseiID = 0;
    // The entry modified, as the list read it when the editor opened on it.
    RowAsRead::Values intSyuseiRow;
    qint64 KarikataKanjo = 0;
    qint64 KarikataKamokuID = 0;
    qint64 KasikataKanjo = 0;
    qint64 KasikataKamokuID = 0;
    qint64 NumsOfSisan = 0;

    void SetMainFont();
    void makeKouzaPopupMenu();
    void OKCheck();
    void Nyuryoku();
    void OKBtn_Action();
    void CloseBtn_Action();
    void ResetGamen();
    void Event_EnableMenuItems();

    void closeEditor();
    // The failure of a read the last filling of the popups needed (the
    // database's reason), empty when all were read: the opener then says it
    // once and does not show the editor.
    QString openFailure;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    InPutTeikiYobaraiWindow();
    void build();
    void Event_Open();
    void changed(std::initializer_list<QLabel *> marks, const std::function<void()> &remember = {});
    bool closed_ = false;
};
