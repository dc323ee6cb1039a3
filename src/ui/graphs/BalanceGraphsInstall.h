#pragma once
// Fills the balance-graph opener of the main window and the graph window's
// balance-trend handlers (period arrows, hover columns, menu items).
#include "ui/main/BalanceGraphs.h"

class GraphWindow;

namespace BalanceGraphsInstall {

void install();
// Draws one balance graph into a new graph window and shows it; the window,
// or nullptr when nothing was drawn.
GraphWindow *open(const BalanceGraphs::Request &r);
// The new window of one page of the trend shown in w, from its stored call
// (the period arrows and the centre button); nullptr for no graph.
GraphWindow *rebuildPage(GraphWindow &w);

} // namespace BalanceGraphsInstall
