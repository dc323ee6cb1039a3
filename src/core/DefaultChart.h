#pragma once
// The names of the chart a new book is given (KanjoKamokuModule::
// SetDefaultKamoku), for those who must tell that chart from another.
#include <QStringList>

namespace KanjoKamokuModule {

// The names SetDefaultKamoku gives that chart, each class in its order.
struct DefaultNames {
    QStringList hiyo, syueki, sisan, husai, tuka;
};
const DefaultNames &DefaultKamokuNames();

} // namespace KanjoKamokuModule
