// What an end that could not store the typed texts said of them on the
// standard error, and the file it names, for the tests of those ends.
#pragma once

#include <QFile>
#include <QString>

namespace {

// The file the standard error names as holding what was typed.
inline QString keptFileNamed(const QString &said)
{
    const QString before = QStringLiteral("入力した内容は、ファイル「");
    const qsizetype at = said.indexOf(before);
    if (at < 0)
        return QString();
    const qsizetype from = at + before.size();
    return said.mid(from, said.indexOf(QStringLiteral("」"), from) - from);
}

inline QString textOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no file %1)").arg(path);
}

} // namespace
