#pragma once
// Globals of the diary's module that the book's settings hold.
#include <QtGlobal>

namespace DiaryModule {

extern qint64 IntDiaryListType;

} // namespace DiaryModule
