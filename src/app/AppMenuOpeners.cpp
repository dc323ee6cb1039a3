/*
 * Keeps one shared slot set, created empty on first use.
 */
#include "app/AppMenuOpeners.h"

namespace AppMenuOpeners {

Slots &openers()
{
    static Slots s;
    return s;
}

void resetOpeners()
{
    openers() = Slots();
}

} // namespace AppMenuOpeners
