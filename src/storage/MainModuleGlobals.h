#pragma once
// Globals of the main window's module that the book's settings hold. The
// progress code MainModule::errpoint comes with storage/MainModule.h.
#include <QString>
#include <QtGlobal>

#include "storage/MainModule.h"

namespace MainModule {

extern bool BShowCont;
extern bool BSepaInOut;
extern bool BShowBank;
extern bool BBoki;
extern qint64 ListTextAlign;
extern qint64 iSelBank;
// Account, expense item and income item last chosen in the recurring
// income/expense editor.
extern qint64 intSelYoteiBank;
extern qint64 intSelYoteiShisyutsu;
extern qint64 intSelYoteiSyunyu;
// Column widths of the main window's day list.
extern QString CLWMainBrauzLB;
// Last item position of the newest item bar graph (items - 1, at most 21;
// -1 for none). Each graph window keeps its own copy for its handlers.
extern qint64 RNOfDe;

} // namespace MainModule
