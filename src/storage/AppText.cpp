#include "storage/App.h"

#include <QDir>
#include <cmath>
#include <limits>

#include "platform/Folders.h"

TomekariApp App;

QString TomekariApp::zeroSet(quint64 n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString TomekariApp::zerozeroSet(quint64 n)
{
    return n < 100 ? QString::number(n).rightJustified(3, u'0') : QString::number(n);
}

QString TomekariApp::zerozerozeroSet(quint64 n)
{
    return n < 1000 ? QString::number(n).rightJustified(4, u'0') : QString::number(n);
}

double TomekariApp::Val(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    qsizetype digits = i - digitsStart;
    if (i < n && text.at(i) == u'.') {
        const qsizetype fracStart = i + 1;
        qsizetype j = fracStart;
        while (j < n && text.at(j) >= u'0' && text.at(j) <= u'9')
            ++j;
        if (j > fracStart) {
            digits += j - fracStart;
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    bool ok = false;
    const double v = text.mid(start, i - start).toString().toDouble(&ok);
    return ok ? v : 0;
}

qint64 TomekariApp::TruncToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (v >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(v));
}

qint64 TomekariApp::ValInt(QStringView text)
{
    // The same number as Val, truncated toward zero; read digit by digit so
    // that every 64-bit value comes back exactly (a double holds only 53
    // bits). The fraction Val would read is simply not taken.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate toward the sign so that the 64-bit minimum is reachable.
    qint64 value = 0;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int d = text.at(i).unicode() - u'0';
        if (!negative) {
            if (value > (max - d) / 10)
                return max;
            value = value * 10 + d;
        } else {
            if (value < (min + d) / 10)
                return min;
            value = value * 10 - d;
        }
    }
    return value;
}

namespace {
QString &tomekariFolderOverride()
{
    static QString s;
    return s;
}
} // namespace

void TomekariApp::SetTomekariFolderOverride(const QString &folder)
{
    tomekariFolderOverride() = folder;
}

QString TomekariApp::GetTomekariFolder()
{
    if (!tomekariFolderOverride().isEmpty())
        return tomekariFolderOverride();
    return QDir(Platform::applicationDataFolder()).filePath(QStringLiteral("Tomekari"));
}

QString TomekariApp::GetTomekari2Folder()
{
    return QDir::cleanPath(QDir(Platform::desktopFolder()).filePath(QStringLiteral("../Library/Tomekari")));
}

QString TomekariApp::GetPrefFolder(const QString &userName)
{
    // The name becomes one folder name below the old data folder: a name that
    // would leave it, or that no folder could carry, names no folder.
    if (userName.isEmpty() || userName == QStringLiteral(".") || userName == QStringLiteral(".."))
        return QString();
    for (const QChar c : userName)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return QString();
    return QDir(QDir(GetTomekari2Folder()).filePath(userName)).filePath(QStringLiteral("prefs"));
}
