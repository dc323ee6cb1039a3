// Handlers still to come.
#include "ui/search/FindResultWindow.h"

// Empty bodies for the replace buttons and the replacement runs.
void FindResultWindow::PBTikanSyusi_Action() {}
void FindResultWindow::PBTikanIdou_Action() {}
void FindResultWindow::DoTikanSyusi() {}
void FindResultWindow::DoTikanIdou() {}
