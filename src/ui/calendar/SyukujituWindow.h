#pragma once
// The holiday settings "休日設定": the public-holiday rules shared by every
// book, listed by calendar position, with commands to add, edit and delete a
// rule, add an exclusion day, reset to the default rules, switch the computed
// equinox days of the open book (App.HSS) and check the resulting holidays.
// The book management window opens it modally; the rule editor
// (AddShukuJitu) and the check lists (SyukuKakuWin) are sheets on it.
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>
#include <QtGlobal>

#include "ui/common/GeneralDialog.h"
#include "ui/kit/ListBox.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

class SyukujituWindow : public Common::GeneralDialog<SyukujituWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<SyukujituWindow>;

public:
    ~SyukujituWindow() override;

    // Opens the dialog modally over parent and returns when it is closed.
    static void Open(QWidget *parent);

    // The rule list, 12 columns: 0 month, 2 day (or "第二月曜"), 4 name
    // (+ "（祝日）"), 5 first year, 7 last year, hidden 8 kind, 9 sort key,
    // 10 ID, 11 Hurikae.
    Kit::ListBox *ShukuHi;
    QPushButton *BtnSyukuTuikaHi;
    QPushButton *BtnSyukuSakujo;
    QPushButton *BtnSyukuHensyu;
    QPushButton *BtnJogaiTuika;
    QPushButton *BtnKakunin;
    QPushButton *PushButton1;
    QGroupBox *GroupBox1;
    QCheckBox *ShunjuCheck;
    QPushButton *BtnKakunin1;
    QPushButton *PBClose;

    // ---- the rule list ----
    // Reads the rules afresh and lists them; rules that cannot be read are
    // said and the list stays as it was.
    void ShukuYomi();
    // The rules as stored, read on the open application database; nothing,
    // with the database's reason, when they cannot be read whole.
    static std::optional<QList<QSqlRecord>> readRules(QString *reason);
    void showRules(const QList<QSqlRecord> &rules);
    // Each listed rule as it was read, by its ID: the delete and the editor
    // act on a rule only while it is still so (another copy may have
    // changed it, or deleted it and given its ID to a rule of its own).
    QHash<qint64, QSqlRecord> listedRules;
    // A change of the rules as one transaction of the application database:
    // write stores it (false with the reason in its argument), and the list
    // of shown, where given, is read inside the same transaction and shown
    // once it is kept, so that the list is the rules as stored. A failure of
    // the connection, the write, the list or the commit is said in one box,
    // words first, and nothing is kept. True when the change was kept.
    static bool storeRules(const QString &words, const std::function<bool(QString *why)> &write,
                           SyukujituWindow *shown);
    void SortShuku();
    void SelectSyukujituLiStrWhereID(qint64 id);
    // The day text of an n-th weekday rule: "第二" + "月" + "曜".
    static QString kind1DayText(qint64 dainan, qint64 youbi);

    // ---- handlers ----
    void PushButton1_Action();
    void BtnSyukuSakujo_Action();
    void BtnSyukuTuikaHi_Action();
    void BtnJogaiTuika_Action();
    void BtnKakunin_Action();
    void BtnKakunin1_Action();
    void ShukuHi_Change();
    void ShukuHi_LostFocus();
    void ShunjuCheck_Action(bool on);
    // Opens the rule editor for the selected rule.
    void ShukuHenshu();
    void Event_EnableMenuItems();

    // The confirmation text of deleting list row r.
    QString deleteConfirmation(int r) const;

private:
    SyukujituWindow();
    void Event_Open();
};
