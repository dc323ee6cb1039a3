#pragma once
// The search window: criteria over the transactions (description, item,
// amount range, account, period) or a word for the diary, turned into the
// one search request when its button is pressed. One window at a time; each
// opening builds it anew and restores the form it had when it was closed.
#include <QMainWindow>
#include <QString>
#include <QtGlobal>
#include <array>

#include "ui/kit/PopupMenu.h"
#include "ui/kit/SettingsNotes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FindInputWindow : public QMainWindow, public Kit::NotesSettings {
    Q_OBJECT

public:
    // Household search mode (RBVeded) or diary search mode (RBNikki).
    enum class Mode { Veded, Nikki };

    FindInputWindow();
    ~FindInputWindow() override;

    // The open window, or nullptr.
    static FindInputWindow *current();
    // The opening commands: close an open window, build a new one in the
    // mode, show it and list it in the Window menu.
    static FindInputWindow *OpenKensaku();
    static FindInputWindow *OpenNikkiKensaku();
    // The remembered amount bounds follow every switch of the sub-unit mode
    // from now on, open window or not: the same amounts in the new mode, or,
    // where the new mode cannot hold one, none, said when the window opens
    // next (an open window's fields hold the bound as typed, and 検索 refuses
    // what the mode cannot hold). Once per run; the start installs it.
    static void FollowSwitchOfRemembered();

    // ---- properties ----
    qint64 NumsOfSisan = -1;  // index of the last asset row of KouzaPopupMenu
    qint64 NumsOfSyueki = -1; // index of the last income row of ItemPopupMenu

    // ---- controls ----
    QGroupBox *GBVeded;
    QCheckBox *ItemCB;
    Kit::PopupMenu *ItemPopupMenu;
    QCheckBox *GakuCheckBox;
    QLineEdit *Gaku1EditField;
    QCheckBox *AllSameCB;
    QLabel *TanniST1;
    QCheckBox *ContentCB;
    QLineEdit *Gaku2EditField;
    QCheckBox *kouzaCheckBox;
    Kit::PopupMenu *KouzaPopupMenu;
    QLineEdit *owariniti;
    QLineEdit *hajimeniti;
    std::array<QLabel *, 6> TanniST3{};
    QLineEdit *owariTuki;
    QLineEdit *hajimeTuki;
    QLineEdit *owariNen;
    QLineEdit *hajimeNen;
    QCheckBox *FromToCheckBox;
    QLabel *TanniST2;
    QLabel *StaticText4;
    QLineEdit *ContentEditField;
    QLineEdit *Hojo1EditField;
    QLineEdit *Hojo2EditField;
    QLabel *Syousuu1ST;
    QLabel *Syousuu2ST;
    QPushButton *FindBtn;
    Kit::PopupMenu *PMenuKakusiKouza;
    Kit::PopupMenu *PMenuKakusiHimoku;
    QGroupBox *GBNikki;
    QLineEdit *TFNikkiKensaku;
    QLabel *Label1;
    QRadioButton *RBNikki;
    QRadioButton *RBVeded;
    QCheckBox *CBKumiawasu;
    QCheckBox *CBBikouNissu;

    // The area below the menu bar that holds the controls.
    QWidget *content() const { return content_; }
    void setContentSize(int w, int h);

    // ---- look ----
    void SetMainFont();

    // ---- behaviour ----
    void CBCheck();
    void FindBtn_Action();
    void SetToFindProperty();
    void MakeHimokuKouzaPopupMenu();
    void SetToFWinProperty();
    void SetFwinPropertyToWIndow();
    // The 8-digit date of a period row; missing parts of a start become
    // year 1, January and the 1st, of an end year 9999, December and the
    // month's last day. Full-width digits count as digits.
    static QString Totonoeru8keta(const QString &nen, const QString &tuki, const QString &niti, bool start);

    // The field of a focus code of this window (46-48, 72-78), or nullptr.
    QLineEdit *FocusField(qint64 code) const;
    bool _EditSpecialCopy_Action();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CreateControls();
    void WireHandlers();
    void AddMenuHandlers();
    void Event_Open();
    // The amount bounds' fields laid out for the mode in force.
    void layOutBounds();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_EnableMenuItems();
    void setMode(Mode m);

    QWidget *content_ = nullptr;
    bool closed_ = false;
};
