#pragma once
// The window of outstanding card payments "支払未済一覧": the unpaid
// SiharaiMisai rows grouped by pay date, card and paying account, with
// totals per card and per paying account on the left, and the rows of one
// chosen group with check marks on the right, where they are paid as one
// repayment transfer, re-dated, moved to another paying account or dropped.
// One instance at most; closing it discards it with its properties.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

#include "core/SiharaiModule.h"
#include "storage/RowAsRead.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQuery;
class QStackedWidget;
class RectangleControl;
namespace Kit {
class LabelButton;
class ListBox;
class PopupMenu;
struct CellPaint;
} // namespace Kit

class SiharaiMisaiWindow : public QMainWindow,
                           public Common::ImplicitInstance<SiharaiMisaiWindow>,
                           public Kit::NotesSettings {
    friend class Common::ImplicitInstance<SiharaiMisaiWindow>;
    Q_OBJECT

public:
    ~SiharaiMisaiWindow() override;

    // instance() (built with its open step) and current() come from
    // ImplicitInstance.
    // What the openers of the posting core run: the request's filters, the
    // refresh, the title, the tip, showing and the Window menu.
    static void Open(const SiharaiModule::WindowRequest &request);

    // ---- controls, in creation order ----
    QStackedWidget *PPanelMisai;
    QFrame *GroupBox5;
    Kit::ListBox *LBMisaiSummary;
    Kit::ListBox *LBMisaiSyukeiHusai;
    Kit::ListBox *LBMisaiSyukeiSisan;
    QFrame *GroupBox6;
    QFrame *Rectangle1;
    QLabel *Label6;
    Kit::LabelButton *Label5;
    Kit::ListBox *LBMeisaiMidasi;
    Kit::ListBox *LBMisaiMeisai;
    QLabel *Label16;
    RectangleControl *PCardJikkou;
    QLabel *Label17;
    QGroupBox *GroupBox2;
    Kit::PopupMenu *PMHenkouSisan;
    QPushButton *PBSiharaibiHenkou;
    QLabel *Label14;
    QLabel *Label13;
    QLineEdit *dateEF_[3];
    QLabel *Label12;
    QLabel *Label9;
    QLabel *Label10;
    QGroupBox *GroupBox3;
    QPushButton *PBJikkou;
    QPushButton *PBSakujo;
    QCheckBox *CBCheckAll;
    QLabel *Label4;
    QLabel *Label8;
    Kit::PopupMenu *PMKakusiSisan;
    Kit::PopupMenu *PMKakusiHusai;
    Kit::PopupMenu *PMKakusiHiduke;
    Kit::PopupMenu *PMKakusiHenkouSisan;
    Kit::PopupMenu *PMHusai;
    Kit::PopupMenu *PMHiduke;
    Kit::PopupMenu *PMSisan;
    Kit::ListBox *LBMisaiItiran;

    // The date fields: 0 year, 1 month, 2 day.
    QLineEdit *dateEF(int index) const { return dateEF_[index]; }

    // ---- properties (the window's data model) ----
    bool BoolOpenSyori = false;
    QString TempMeisaiSiharaiHiduke;
    qint64 TempMeisaiSisanID = 0;
    qint64 TempMeisaiHusaiID = 0;
    qint64 intTourai = 0;
    QString StrHiduke;
    qint64 intSisan = 0;
    qint64 intHusai = 0;
    qint64 intMisai = 0;
    qint64 TempMeisaiMisai = 0;
    qint64 TempMeisaiTourai = 0;
    bool Osita = false;

    // ---- handlers ----
    void LBMisaiSummary_Change();
    bool LBMisaiSummary_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBMisaiSummary_CellTextPaint(Kit::CellPaint &p);
    bool LBMisaiSyukeiHusai_CellBackgroundPaint(Kit::CellPaint &p);
    void LBMisaiSyukeiHusai_Change();
    bool LBMisaiSyukeiSisan_CellBackgroundPaint(Kit::CellPaint &p);
    void LBMisaiSyukeiSisan_Change();
    bool Label5_MouseDown();
    void LBMeisaiMidasi_Change();
    bool LBMeisaiMidasi_CellClick(int row, int column);
    bool LBMeisaiMidasi_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBMisaiMeisai_CellBackgroundPaint(Kit::CellPaint &p);
    void LBMisaiMeisai_CellAction(int row, int column);
    bool LBMisaiMeisai_CellTextPaint(Kit::CellPaint &p);
    void LBMisaiMeisai_Change();
    void LBMisaiMeisai_GotFocus();
    bool PCardJikkou_MouseDown();
    void PMHenkouSisan_Change();
    void PBSiharaibiHenkou_Action();
    void dateEF_Event(int index);
    void PBJikkou_Action();
    void PBSakujo_Action();
    void CBCheckAll_Action();
    bool CBCheckAll_MouseDown();
    void PMHusai_Change();
    void PMHiduke_Change();
    void PMSisan_Change();

    // ---- methods ----
    void LoadMisaiItiran(qint64 misai, qint64 tourai, const QString &hiduke, qint64 husai, qint64 sisan);
    void SetMainFont();
    void MakePM();
    void ChangePM();
    void LoadSummary();
    void SetLB();
    void LoadMeisai(qint64 misai, qint64 tourai, const QString &payDate, qint64 husaiID, qint64 sisanID);
    void CheckHenkouEnable();
    void ResetHenkouKoumoku();
    // A failed sum is reported and gives 0 with *ok false (where failure is
    // given, not reported: the reason is handed back in it for the command to
    // say); a sum beyond the 64-bit range is said once and gives KeisanHuno.
    // *rows, where given, is set to the number of rows summed (left as it is
    // where the sum could not be read).
    qint64 GetMeisaiGoukei(qint64 misai, qint64 tourai, const QString &payDate, qint64 husaiID, qint64 sisanID,
                           bool *ok = nullptr, QString *failure = nullptr, qint64 *rows = nullptr);
    void ResetMeisai();
    void GamenKousin();
    // The refresh once the book's amounts changed under the window (this
    // copy's switch of the sub-unit mode, another copy's): the group chosen,
    // its ticks and the typed change of date and account kept.
    void ShowAnew();
    // Shows the group's total and the ticked rows' sum, and gives the sum; a
    // total that cannot be read as GetMeisaiGoukei's.
    qint64 HyojiSiharaiKingaku(QString *failure = nullptr);

    // Whether a row of the detail list is ticked.
    bool Ticked(int row) const;
    // The stored amount of a detail row (kept beside its shown text).
    qint64 StoredAmount(int row) const;
    // A detail row's columns as the detail read them (kListedColumns), for
    // the commands that act on the row only while the book holds it so.
    static inline const QStringList kListedColumns{QStringLiteral("SiharaiSumi"), QStringLiteral("HensaiHusaiID"),
                                                   QStringLiteral("SiharaiSisanID"), QStringLiteral("SiharaiHiduke"),
                                                   QStringLiteral("SiharaiKingaku")};
    RowAsRead::Values ListedAs(int row) const;
    // The ticked rows the book still holds as listed, in list order; none
    // (the reason in *failure) where the book could not be read.
    std::optional<std::vector<int>> TickedAsListed(QString *failure) const;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    SiharaiMisaiWindow();
    void buildControls();
    void bindHandlers();
    void applyAnchors();
    void selectHenkouSisan(const QString &key);
    bool beginListChange(Kit::ListBox *chosen, int row);
    void markDateFields(bool marked);
    void Event_EnableMenuItems();
    void Event_Open();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_Deactivate() {}
    void Event_Activate();

    // A control placed in window coordinates that keeps its distance to the
    // bottom edge (moving or growing with the height).
    enum class Edge { Top, Bottom, TopBottom };
    struct Anchored {
        QWidget *w;
        QRect design;
        Edge edge;
    };
    std::vector<Anchored> anchored_;
    void place(QWidget *w, int left, int top, int width, int height, Edge edge);
    bool closed_ = false;
    // A failure of the refresh is said as the list's own (notDone and the
    // reason), or, while held, kept (the first reason) for the command that
    // refreshed after writing: a payment run says it with what it kept.
    void refreshFailed(const QString &notDone, const QString &reason);
    bool holdRefreshFailure_ = false;
    // A statement's condition that a payment row is as the detail listed it
    // (its id, then kListedColumns, a NULL matching only a NULL), and its
    // values bound from the first placeholder.
    static QString AsListedWhere();
    static void BindAsListed(QSqlQuery &q, qint64 id, const RowAsRead::Values &asRead);
    // The row chosen on the left (the group, card or account list) by its
    // key cells.
    struct Chosen {
        Kit::ListBox *list = nullptr;
        QStringList key;
    };
    Chosen ChosenView() const;
    // Shows the list again after a command changed the book, and the view
    // chosen where given; the display's first failure is handed back for
    // the command's one box, not said.
    QString ShowAgain(const Chosen &chosen);
    QString ShowAgain();
    // The one box of a change of the ticked rows that was kept: what was
    // done (done: "…しました"), or none (none: "…しませんでした。") where
    // every row was changed elsewhere, the rows left (left: "…していません。"),
    // and the list that could not be shown again. Nothing is said where every
    // row was done and the list shows them.
    struct RowsDone {
        QString done, none, left;
    };
    void SayRowsDone(const RowsDone &words, int ticked, int leftElsewhere, const QString &notShown);
    // Whether a ticked row is still as listed, read before a command on the
    // ticked rows asks its question: a read that failed is said as notDone,
    // and ticked rows none of which is left as listed are said in words.
    bool AnyTickedAsListed(const QString &notDone, const RowsDone &words);
    QString heldRefreshFailure_;
    // The ticked rows' total could not be read (said): the run, which pays
    // that total, is not offered until it can be.
    bool totalUnread_ = false;
};
