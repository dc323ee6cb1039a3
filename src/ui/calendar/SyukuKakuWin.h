#pragma once
// The check list "休日一覧", a sheet on the holiday settings: the holidays and
// exclusion days of one year, or the computed equinox days of a range of
// years, as the holiday rules give them. It only reads.
#include <QtGlobal>

#include "ui/common/GeneralDialog.h"
#include "ui/kit/ListBox.h"

class QLabel;
class QPushButton;

class SyukuKakuWin : public Common::GeneralDialog<SyukuKakuWin> {
    Q_OBJECT
    friend class Common::ImplicitInstance<SyukuKakuWin>;

public:
    ~SyukuKakuWin() override;

    Kit::ListBox *LBSyuku;
    QPushButton *PushButton1;
    QLabel *LblNenbun;

    // Every day of the year with a holiday code above 0: column 0 the code,
    // then month, day, weekday and name; the title counts the holidays.
    // False when the rules could not be read: said, and nothing listed.
    bool MakeSyukuList(qint64 year);
    // The equinox days (holiday code 2 on 19-22 March and 22-24 September):
    // mode 1 year by year, 2 all spring days then all autumn days, any other
    // mode none. False as MakeSyukuList.
    bool MakeSyunbunSyuubunList(qint64 firstYear, qint64 lastYear, qint64 mode);

    // Shows the list as a sheet on parent without waiting for it.
    void showSheet(QWidget *parent);
    void PushButton1_Action();

protected:
    // The list follows all four edges, the button the bottom right.
    void resizeEvent(QResizeEvent *e) override;

private:
    SyukuKakuWin();
};
