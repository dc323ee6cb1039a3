#include "ui/main/MainOpeners.h"

namespace MainOpeners {

Slots &openers()
{
    static Slots s;
    return s;
}

void resetOpeners()
{
    openers() = Slots();
}

} // namespace MainOpeners
