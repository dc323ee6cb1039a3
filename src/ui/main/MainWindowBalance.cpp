// The balance panel's side of the day page.
#include "storage/App.h"
#include "ui/main/MainWindow.h"

// Shows the balance list of the chosen variant and hides the other.
void MainWindow::CalkZandaka()
{
    ZanRBListBox->setVisible(App.BoolMainZandakaRadioBtn);
    ZanListBox->setVisible(!App.BoolMainZandakaRadioBtn);
}
