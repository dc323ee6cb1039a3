// The bulk-replace request's values.
#include "ui/search/TikanRequest.h"

namespace FindModule {

// Each switch says whether the value after it applies; the Syueki and Sisan flags only tell which
// class the ID belongs to.
bool BoolTikanNaiyo = false;
QString strTikanNaiyo;
bool BoolTikanHimoku = false;
qint64 intTikanHimoku = -1;
bool BoolTikanSyueki = false;
bool BoolTikanKouza = false;
qint64 intTikanKouza = -1;
bool BoolTikanSisan = false;
bool BoolTikanSyukkinKouza = false;
qint64 intTikanSyukkinID = -1;
bool BoolTikanSyukkinSisan = false;
bool BoolTikanNyukinKouza = false;
qint64 intTikanNyukinID = -1;
bool BoolTikanNyukinSisan = false;

// The Syueki and Sisan flags keep their last value; the dialogs write them again whenever they
// turn on the matching switch.
void ResetTikanProperties()
{
    BoolTikanNaiyo = false;
    BoolTikanHimoku = false;
    BoolTikanKouza = false;
    BoolTikanSyukkinKouza = false;
    BoolTikanNyukinKouza = false;
    strTikanNaiyo.clear();
    intTikanHimoku = -1;
    intTikanKouza = -1;
    intTikanSyukkinID = -1;
    intTikanNyukinID = -1;
}

} // namespace FindModule
