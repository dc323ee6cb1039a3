#pragma once
#include "support/PrintQString.h"
