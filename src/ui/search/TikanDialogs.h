#pragma once
// The two bulk-replace dialogs "置換" of the result window: new description,
// item and account for the income and expense hits (InputTikanSyusiWindow),
// new paying and receiving accounts for the transfer hits
// (InputTikanIdouWindow). Each has one instance, built on first use and
// discarded when it closes; the replace button writes the replace request
// (TikanRequest.h), asks, and has the result window run the replacement.
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include "ui/common/GeneralDialog.h"
#include "ui/kit/PopupMenu.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class FindResultWindow;

namespace TikanDialogs {

// One account or item row of a popup: an ID of 0 is a separator.
struct PopupRow {
    QString caption;
    qint64 id = 0;
};
struct PopupFill {
    QList<PopupRow> rows;
    qint64 lastFirstGroup = -1; // NumsOfSisan / NumsOfSyueki
    bool readWhole = true;      // false when a class could not be read (said; its rows left out)
};
// Shown assets, a separator when any, then every liability ("（非表示）" on
// hidden ones); rows with an empty name are left out.
PopupFill accountRows();
// Shown income items, a separator always, then the shown expense items.
PopupFill itemRows();
// Fills a visible popup and its hidden twin (the twin's rows hold the IDs).
void fill(Kit::PopupMenu &popup, Kit::PopupMenu &twin, const PopupFill &f);
// The ID of the popup's chosen row, 0 when none or a separator.
qint64 chosenID(const Kit::PopupMenu &popup, const Kit::PopupMenu &twin);

// The questions, from the request as written; empty, with the failed
// look-up's reason in failure, when a name of them cannot be read.
QString syusiQuestion(QString &failure);
QString idouQuestion(QString &failure);

} // namespace TikanDialogs

class InputTikanSyusiWindow : public Common::GeneralDialog<InputTikanSyusiWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<InputTikanSyusiWindow>;

public:
    ~InputTikanSyusiWindow() override;

    QPointer<FindResultWindow> kensakuWin;
    qint64 NumsOfSisan = -1;
    qint64 NumsOfSyueki = -1;

    QGroupBox *GBTikan;
    QCheckBox *ContentRepCB;
    QLineEdit *ContentRepEF;
    QCheckBox *ItemRepCB;
    Kit::PopupMenu *ItemRepPM;
    QLabel *LblHimokuKome;
    QCheckBox *KouzaRepCB;
    Kit::PopupMenu *KouzaRepPM;
    QLabel *LblHimokuSetumei;
    QPushButton *CancelBtn;
    QPushButton *RepBtn;
    Kit::PopupMenu *PMenuKakusiHimoku;
    Kit::PopupMenu *PMenuKakusiKouza;

    void RepBtn_Action();
    void CancelBtn_Action();
    void MakeHimokuKouzaPM();
    void CBCheck();
    void SetMainFont();
    // Shows the dialog modally for this window's income and expense hits.
    int showFor(FindResultWindow *w, qint64 hits);
    void reject() override;

private:
    InputTikanSyusiWindow();
    void Event_Open();
    bool popupsRead_ = true; // whether the popups were read to their end
};

class InputTikanIdouWindow : public Common::GeneralDialog<InputTikanIdouWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<InputTikanIdouWindow>;

public:
    ~InputTikanIdouWindow() override;

    QPointer<FindResultWindow> kensakuWin;
    qint64 NumsOfSisan = -1;

    QGroupBox *GBTikan;
    QCheckBox *SyukkinCB;
    Kit::PopupMenu *SyukkinPM;
    QLabel *LblSyukkinKome;
    QCheckBox *NyukinCB;
    Kit::PopupMenu *NyukinPM;
    QLabel *LblNyukinKome;
    QLabel *LblNyuSyukkinSetumei;
    QPushButton *CancelBtn;
    QPushButton *RepBtn;
    Kit::PopupMenu *PMenuKakusiKouza;

    void RepBtn_Action();
    void CancelBtn_Action();
    void MakeHimokuKouzaPM();
    void CBCheck();
    void SetMainFont();
    int showFor(FindResultWindow *w, qint64 hits);
    void reject() override;

private:
    InputTikanIdouWindow();
    void Event_Open();
    bool popupsRead_ = true; // whether the popups were read to their end
};
