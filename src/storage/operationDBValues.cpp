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

QString CleanText(const QString &s)
{
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // A lone surrogate, and the two noncharacters U+FFFE and U+FFFF that
        // SQLite itself turns into U+FFFD when it reads a text back.
        if (c.isSurrogate() || c.unicode() >= 0xFFFE)
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QVariant TextParam(const QString &s)
{
    if (s.isNull())
        return QVariant(QStringLiteral(""));
    QString text = CleanText(s);
    // The driver binds texts as UTF-16, and SQLite takes a byte-order mark
    // at the start of such a text as a mark and drops it (a U+FFFE would
    // even turn the rest byte-swapped; it never gets this far). A mark of the
    // machine's own order in front is the one SQLite drops, so a leading
    // U+FEFF behind it is stored as typed.
    if (text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));
    return QVariant(text);
}

} // namespace operationDB
