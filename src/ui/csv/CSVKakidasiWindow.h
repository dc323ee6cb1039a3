#pragma once
// The export options dialog "CSV書き出し設定": before it is shown it counts
// the rows of the selection and those with commas or line breaks; its export
// button writes the transactions CSV, or with Shift the expense-settlement
// file, and closes the dialog. A fresh dialog is built for every opening.
#include <QDialog>

#include "core/FindQuery.h"
#include "ui/kit/PopupMenu.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CSVKakidasiWindow : public QDialog {
    Q_OBJECT

public:
    explicit CSVKakidasiWindow(QWidget *parent = nullptr);

    // The opener: the selection (a statement with its bound values, run
    // exactly as given) and whether it is the whole book; counts, then shows
    // the dialog modally unless the count failed.
    static void Open(const FindModule::Query &query, bool allRecords);

    // ---- properties ----
    FindModule::Query strSQL;
    bool BoolAllRecord = false;
    qint64 NumsOfTaisyoRecord = -1;
    qint64 NumsOfCmm = -1;
    qint64 NumsOfRtn = -1;

    // ---- controls ----
    QLabel *lblHidukeKeisiki;
    Kit::PopupMenu *PMHiduke;
    QLabel *lblHidukeKeisiki1;
    QCheckBox *CBDblQuote;
    QCheckBox *CBComma;
    QLineEdit *TFCommma;
    QLabel *LblComma;
    QCheckBox *CBReturn;
    QLineEdit *TFReturn;
    QLabel *LblReturn;
    QPushButton *PBCancel;
    QPushButton *PBKakidasi;

    void Event_Open();
    void KensuuCheck();
    // False when the dialog was closed because the selection could not be
    // counted.
    bool BtnCheck();
    void CBComma_Action();
    void CBReturn_Action();
    void PBKakidasi_Action();
    void PBCancel_Action();
    void KakidasiCSV(bool BoolDblQuote, bool BoolComma, bool BoolReturn, const QString &strComma,
                     const QString &strReturn);
    void KakidasiTatekaeCSV(bool BoolDblQuote, bool BoolComma, bool BoolReturn, const QString &strComma,
                            const QString &strReturn);

private:
    bool closedByCheck_ = false;
    // Why the last count pass could not read the selection or its names.
    QString countFailure_;
};
