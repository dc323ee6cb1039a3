#include "storage/MainModule.h"

#include "storage/App.h"
#include "storage/BookWriterLock.h"

namespace MainModule {

qint64 errpoint = 0;

QString StrMainTitle()
{
    // A book another running copy writes is only read here, and says so.
    return QStringLiteral("vavir : ") + App.KakeiboName +
           (BookWriterLock::HeldElsewhere() ? QStringLiteral("（読み取り専用）") : QString());
}

} // namespace MainModule
