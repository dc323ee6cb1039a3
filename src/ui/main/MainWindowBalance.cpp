// The balance panel's side of the day page.
#include "storage/App.h"
#include "ui/main/MainWindow.h"

// Shows the balance list of the chosen variant, hides the other and
// rebuilds the shown one.
void MainWindow::CalkZandaka()
{
    ZanRBListBox->setVisible(App.BoolMainZandakaRadioBtn);
    ZanListBox->setVisible(!App.BoolMainZandakaRadioBtn);
    if (App.BoolMainZandakaRadioBtn)
        CalkZandakaBtn();
    else
        CalkZandakaTujo();
}
