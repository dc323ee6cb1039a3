#pragma once
// The holiday rule editor "追加", a sheet on the holiday settings: a new rule
// (IntSyukujituID -1) or a stored one, by fixed date or by n-th weekday of a
// month, with its name, national-holiday flag and optional years.
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

#include "ui/common/GeneralDialog.h"
#include "ui/kit/PopupMenu.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AddShukuJitu : public Common::GeneralDialog<AddShukuJitu> {
    Q_OBJECT
    friend class Common::ImplicitInstance<AddShukuJitu>;

public:
    ~AddShukuJitu() override;

    // The rule being changed, or -1 for a new one.
    qint64 IntSyukujituID = -1;
    // The rule being changed as the list read it: only the columns the user
    // changed are written, and only while it is still so.
    QSqlRecord ruleAsRead;

    QLabel *Label1;
    QLineEdit *TFNannohi;
    QCheckBox *CBHurikae;
    QLabel *Label2;
    QCheckBox *CBKaisiNen;
    QLineEdit *TFKaisiNen;
    QLabel *Label4;
    QCheckBox *CBSyuryoNen;
    QLineEdit *TFSyuryoNen;
    QLabel *Label5;
    QLabel *Label6;
    Kit::PopupMenu *PUMenuTuki;
    QLabel *Label7;
    QLabel *Label8;
    QRadioButton *RBtnHi;
    Kit::PopupMenu *PUMenuHi;
    QLabel *Label9;
    QRadioButton *RBtnYoubi;
    Kit::PopupMenu *PUMenuDainan;
    Kit::PopupMenu *PUMenuYoubi;
    QLabel *Label11;
    QPushButton *PBCancel;
    QPushButton *PBOK;

    // Shows the editor as a sheet on parent without waiting for it.
    void showSheet(QWidget *parent);

    void CheckBtn(bool refreshDays);
    void AddShukuhi();
    void AddShukuShu();
    void SetSyuseiKoumoku(bool fixedDate, qint64 tuki, qint64 niti, qint64 dainan, qint64 youbi, const QString &nannohi,
                          qint64 kaisinen, qint64 syuryonen, qint64 hurikae);
    // Changes the rule with the ID on the open application database, as
    // asRead holds it: the columns whose value the editor changed, while the
    // rule is still as read. False with the database's reason in failure, or,
    // where the rule is gone or changed elsewhere, with *gone set and the
    // words of that.
    static bool ModifiDBSykujitu(bool fixedDate, qint64 tuki, qint64 niti, qint64 dainan, qint64 youbi,
                                 const QString &nannohi, qint64 kaisinen, qint64 syuryonen, qint64 hurikae, qint64 id,
                                 const QSqlRecord &asRead, QString *failure, bool *gone);

    void PBOK_Action();
    void PBCancel_Action();
    void reject() override;

private:
    AddShukuJitu();
    void Event_Open();
    // The years of the form, false (after the alert) when a ticked year is
    // outside 1..9999.
    bool readYears(qint64 &first, qint64 &last);
    void storeHoliday(bool byDate, qint64 month, qint64 day, qint64 dainan, qint64 youbi);
};
