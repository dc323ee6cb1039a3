// Values as the statements on the two connections read and bind them.
#include "storage/App.h"
#include "storage/operationDB.h"

namespace operationDB {

qint64 IntOf(const QVariant &v)
{
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return TomekariApp::TruncToInt64(v.toDouble());
    default:
        return TomekariApp::ValInt(v.toString());
    }
}

QVariant TextParam(const QString &s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace operationDB
