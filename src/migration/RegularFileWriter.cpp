// The previous version's recurring-entry file writer.
#include "migration/RegularFileWriter.h"

#include <QDir>
#include <QSaveFile>

#include "migration/LegacyPaths.h"

namespace TeikiFile {

bool SaveRegular(const QString &user, const QList<LegacyFiles::RegularRecord> &records)
{
    if (user.isEmpty())
        return false;
    if (records.isEmpty())
        return true;
    const QString folder = LegacyPaths::bankFolder(user);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    // The bytes go to a temporary file, so an earlier "regular" stays whole until commit()
    // replaces it.
    QSaveFile f(QDir(folder).filePath(QStringLiteral("regular")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = LegacyFiles::writeRegular(records);
    // An error gives -1, which differs from the size too; returning before commit() discards the
    // temporary file.
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

} // namespace TeikiFile
