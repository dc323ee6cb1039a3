/*
 * Builds text indented by full-width spaces and defines two shared, changeable menu markers.
 */
#include "storage/TextModule.h"

namespace TextModule {

QString AtariMoji = QStringLiteral("・");
QString AtariJanaiMoji;

QString idtStr(const QString &text, quint64 count)
{
    return QString(static_cast<qsizetype>(count), QChar(0x3000)) + text;
}

} // namespace TextModule
