/*
 * Keeps one shared list of file types, filled on first use: every lookup goes through all(), which
 * runs init() first.
 */
#include "app/FileTypes.h"

namespace FileTypes {
namespace {
QList<FileType> &types()
{
    static QList<FileType> list;
    return list;
}

FileType make(const char *name, const char *extension)
{
    FileType t;
    t.name = QLatin1String(name);
    t.extensions = {QLatin1String(extension)};
    return t;
}
} // namespace

void init()
{
    // A filled list is never touched again, so references and pointers into it stay valid.
    if (!types().isEmpty())
        return;
    // The order matters: Untitled(), Untitled1() and Untitled2() pick by position 0, 1 and 2.
    types().append(make("CSV", ".csv"));
    types().append(make("sqlite", ".sqlite"));
    types().append(make("tomekaribk", ".tomekaribk"));
}

const QList<FileType> &all()
{
    init();
    return types();
}

const FileType &Untitled()
{
    return all().at(0);
}
const FileType &Untitled1()
{
    return all().at(1);
}
const FileType &Untitled2()
{
    return all().at(2);
}

const FileType *find(const QString &name)
{
    for (const FileType &t : all())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString dialogFilter(const QString &name)
{
    const FileType *t = find(name);
    if (!t)
        return QString();
    QStringList patterns;
    for (const QString &e : t->extensions)
        patterns << QStringLiteral("*") + e;
    // Patterns are parted by spaces: extensions .a and .b would give "name (*.a *.b)".
    return t->name + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
}

} // namespace FileTypes
