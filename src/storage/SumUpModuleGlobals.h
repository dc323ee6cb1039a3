#pragma once
// Globals of the reports' module that the book's settings hold.
namespace SumUpModule {

extern bool ZeroHihyoji;
extern bool BNoMonthCont;
extern bool BSumUpCredit;

} // namespace SumUpModule
