#pragma once
// The CSV import window "読み込み：家計データCSV" / "読み込み：カード明細CSV": a
// file is read into the preview LBMeisai without touching the book, the user
// ticks and corrects rows, and the import button posts the ticked rows in one
// transaction. The readers live in io/csv; this window shows their rows in
// the preview's cells, which the edits and the commit then read back.
#include <QHash>
#include <QMainWindow>

#include "io/csv/CsvImport.h"
#include "ui/common/CommonText.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/common/ImplicitInstance.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CSVYomiWindow : public QMainWindow, public Common::ImplicitInstance<CSVYomiWindow> {
    friend class Common::ImplicitInstance<CSVYomiWindow>;
    Q_OBJECT

public:
    ~CSVYomiWindow() override;

    // instance() and current() (nullptr when none) come from ImplicitInstance.
    // The import commands: shows the window set up for mode 1 (household
    // data) or 2 (card statement). nullptr when the card mode was refused and
    // the window closed again.
    static CSVYomiWindow *Open(qint64 mode);

    // ---- properties ----
    bool Osita = false;
    qint64 intCSVSyurui = 0;
    QString HubiJoukyou;
    QString selCSVFile; // empty: none
    qint64 ClickColumn = -1;
    qint64 ClickRow = -1;
    bool BoolCardCSV = false;

    // ---- controls ----
    QGroupBox *GroupBox1;
    Common::MultiLineLabel *lblSetumei1;
    QLabel *LblHusai;
    Kit::PopupMenu *PMenuKouza;
    QLabel *LblHiyo;
    Kit::PopupMenu *PMenuHimokuHiyo;
    QPushButton *PBSentaku;
    Kit::PopupMenu *PMenuKakusiKouza;
    Kit::PopupMenu *PMenuKakusiHimokuHiyo;
    Common::MultiLineLabel *LblFileName;
    QGroupBox *GroupBox2;
    Common::MultiLineLabel *lblSetumei2;
    QCheckBox *CBCheckAll;
    QCheckBox *CBShiftJIS;
    QCheckBox *CBHimokuKako;
    QLabel *lblHmkHanrei;
    QLabel *rectHmkTujo, *lblHmkTujo;
    QLabel *rectHmkKako, *lblHmkKako;
    QLabel *rectHmkKyousei, *lblHmkKyousei;
    QLabel *rectHmkHenkou, *lblHmkHenkou;
    Kit::ListBox *LBMeisai;
    Common::MultiLineLabel *LblKingaku;
    QPushButton *PBClear;
    QPushButton *PBYomikomi;

    // ---- set-up, list routines ----
    void SetWindow(qint64 mode);
    void MakeHusaiPM();
    void MakeHiyoPM();
    void PresetYomikomiCard();
    void PresetYomikomiHyojun();
    void GetCSVFile(const QString &title, const QString &prompt);
    void KariYomikomiHyojunCSV();
    void KariYomikomiCardCSV();
    void TuikaHubiGyo(const QString &reason, const QString &line);
    void CheckHenkouEnable();
    qint64 HyojiSiharaiKingaku();
    void SetHimokuHanrei(bool on);
    void HonYomikomiCSV();

    // ---- handlers ----
    void Event_Open();
    void Event_EnableMenuItems();
    void Event_Close();
    void PBSentaku_Action();
    void PMenuKouza_Change();
    void PMenuHimokuHiyo_Change();
    void CBShiftJIS_Action();
    bool CBCheckAll_MouseDown();
    void CBCheckAll_Action();
    void PBClear_Action();
    void PBYomikomi_Action();

    // ---- preview painting and editing ----
    bool LBMeisai_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBMeisai_CellTextPaint(Kit::CellPaint &p);
    void LBMeisai_CellAction(int row, int column);
    bool LBMeisai_CellClick(int row, int column);
    void EditHiduke(int row);
    void EditNaiyo(int row);
    void EditCardKamoku(int row);
    void EditKarikata(int row);
    void EditKasikata(int row);
    void EditKingaku(int row, int column);

    // Notes the name an account or item of the preview was found under.
    void noteResolved(qint64 kanjo, qint64 id, const QString &name);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    CSVYomiWindow();
    void createControls();
    void dropAnchors();
    void connectHandlers();
    // The legend patches, in the order the legend routine colours them.
    void setLegendVisible(bool on);
    // Reads selCSVFile; false (after the message) when it cannot be read.
    bool readSelectedFile(QByteArray &bytes);
    void showRows(const CsvImport::Result &res);
    // Says a read whose accounts or items could not be read and empties the
    // preview; false for a read that went through.
    bool readFailed(const CsvImport::Result &res);
    void addReadableRow(const CsvImport::Row &r);
    void addDefectiveRow(const CsvImport::Row &r);
    void finishHyojun(qint64 valid);
    void finishCard();
    // The cell's number as the commit and the edits read it.
    qint64 cellInt(int row, int column) const;
    static QString resolvedKey(qint64 kanjo, qint64 id);
    // The name each account and item of the preview had when this window
    // found it (by "class:ID"), read or chosen: the commit books a row only
    // on the accounts so named.
    QHash<QString, QString> resolvedNames_;
    void setTextColor(QLabel *l, const QColor &c);
    void setFillColor(QLabel *l, const QColor &c);
    bool closed_ = false;
};
