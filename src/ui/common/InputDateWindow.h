#pragma once
#include <QDialog>
#include <array>

#include "platform/DateValue.h"
#include "ui/common/CommonText.h"
#include "ui/common/GeneralDialog.h"

class QLineEdit;
class QPushButton;

// The date-entry sheet "日付": a question, the year, month and day fields,
// the weekday of the date typed so far, Cancel and OK. OK leaves the date as
// "y.m.d" in App.TemporaryAnswer, Cancel (and every other way of closing) the
// empty text. DateModule::getInputDate is the way to ask with it.
class inputDateWindow : public Common::GeneralDialog<inputDateWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<inputDateWindow>;

public:
    ~inputDateWindow() override;

    Common::MultiLineLabel *qestionST;
    std::array<QLineEdit *, 3> dateEF{};   // 0 year, 1 month, 2 day
    std::array<QLabel *, 3> StaticText1{}; // "年", "月", "日"
    QLabel *YobiST;
    QPushButton *CancelBtn;
    QPushButton *OKBtn;

    // Enables OK while all three fields hold a number above 0 and shows the
    // weekday of the date they make.
    void CheckDate();
    // Fills the fields from date (the page date when date's seconds count is
    // not above 0) and selects the year.
    void SetDate(const DateValue &date);
    void SetMainFont();
    // The sheet's size; the question grows and shrinks with it, the date row
    // and the buttons keep their distance from the bottom edge.
    void setSheetSize(int w, int h);

    // The date the three fields make, with every field carried into the next
    // larger one; false when a field is not filled.
    bool composeDate(DateValue &out) const;

    // Shows the sheet modally on parent (a plain modal dialog without one).
    int showModal(QWidget *parent);

    void OKBtn_Action();
    void CancelBtn_Action();
    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    inputDateWindow();
};

namespace DateModule {
// Asks the user for a date on a sheet over parent, showing the default date's
// year, month and day first. height and width above 0 resize the sheet. The
// result is a new date; Cancel gives a date equal to unfixedDate, and so does
// any date at or past it.
DateValue getInputDate(const QString &prompt, QWidget *parent, const DateValue &defaultDate, qint64 height = 0,
                       qint64 width = 0);
} // namespace DateModule
