#pragma once
// Two dates that the book's settings remember.
#include "platform/DateValue.h"

namespace DateModule {

extern DateValue tempHikiDate;
extern DateValue tempKaiDate;

} // namespace DateModule
