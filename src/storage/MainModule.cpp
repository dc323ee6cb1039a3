#include "storage/MainModule.h"

#include "storage/App.h"

namespace MainModule {

qint64 errpoint = 0;

QString StrMainTitle()
{
    return QStringLiteral("vavir : ") + App.KakeiboName;
}

} // namespace MainModule
