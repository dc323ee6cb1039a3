// The day page's date header, step unit, command label-buttons and entry
// window openers, as far as the page itself needs them.
#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowMenuHooks.h"

void MainWindow::BtnCheck()
{
    DeleteButton->setText(BrauzListBox->SelCount() > 0 && App.whfocus == 1 ? QStringLiteral("×") : QStringLiteral("-"));
    OpenInputButton->setText(QStringLiteral("▲"));
    DeleteYobaraiButton->setText(IdouListBox->SelCount() > 0 && App.whfocus == 5 ? QStringLiteral("×")
                                                                                 : QStringLiteral("-"));
}

void MainWindow::DisplayDate(const DateValue &d)
{
    DateFieldNen->setText(QStringLiteral("（") + QString::number(d.Year()) + QStringLiteral("年）"));
    DateFieldTuki->setText(QString::number(d.Month()));
    DateFieldNiti->setText(QString::number(d.Day()));
    DateFieldYoubi->setText(DateModule::getYoubiSt(d.DayOfWeek(), 0) + QStringLiteral("曜日"));
}

// Underlines the date label of the step unit and names the move in the
// larger previous/next items; a unit outside 1 to 5 only clears the marks.
void MainWindow::SetSelInterval(qint64 unit)
{
    for (Kit::LabelButton *l : {DateFieldNen, DateFieldTuki, DateFieldNiti, DateFieldYoubi, lblGatu, lblNiti}) {
        l->setTextColor(AppearanceModule::MainFontColor);
        Common::setFontName(l, AppearanceModule::MainFont);
        QFont f = l->font();
        f.setUnderline(false);
        l->setFont(f);
    }
    if (unit < 1 || unit > 5)
        return;
    App.SelInterval = unit;
    static const char *const prev[] = {"前日", "前週", "前月", "前年", "前のページ"};
    static const char *const next[] = {"翌日", "翌週", "翌月", "翌年", "次のページ"};
    Kit::LabelButton *marked[] = {DateFieldNiti, DateFieldYoubi, DateFieldTuki, DateFieldNen, nullptr};
    if (Kit::LabelButton *l = marked[unit - 1]) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    MainMenuHooks::setMenuCaption(QStringLiteral("MNiniPrev"), QString::fromUtf8(prev[unit - 1]));
    MainMenuHooks::setMenuCaption(QStringLiteral("MNiniNext"), QString::fromUtf8(next[unit - 1]));
}

// With BoolSyuseiSyusi set the entry window is closed first, so that it opens
// again on the selected entry for modification.
void MainWindow::OpenInput(qint64 p1, qint64 p2, qint64 p3, qint64 p4, qint64 p5, bool closeAfterOne)
{
    const MainOpeners::Slots &o = MainOpeners::openers();
    if (BoolSyuseiSyusi && o.closeInput)
        o.closeInput();
    if (o.openInput)
        o.openInput(p1, p2, p3, p4, p5, closeAfterOne);
}

void MainWindow::OpenYobarai()
{
    const MainOpeners::Slots &o = MainOpeners::openers();
    if (BoolSyuseiIdou && o.closeYobarai)
        o.closeYobarai();
    if (o.openYobarai)
        o.openYobarai();
}

void MainWindow::OpenCalendar()
{
    if (MainOpeners::openers().openCalendar)
        MainOpeners::openers().openCalendar();
}
