// The one place that names the previous version's folders.
#include "migration/LegacyPaths.h"

#include <QDir>
#include <utility>

#include "platform/Folders.h"
#include "storage/App.h"

namespace LegacyPaths {
namespace {
QString &oldSlot()
{
    static QString s;
    return s;
}
QString &prefsSlot()
{
    static QString s;
    return s;
}
// The user whose folder is reached through another path, and that path.
std::pair<QString, QString> &userPathSlot()
{
    static std::pair<QString, QString> s;
    return s;
}
} // namespace

QString oldDataFolder()
{
    return oldSlot().isEmpty() ? TomekariApp::GetTomekari2Folder() : oldSlot();
}

QString preferencesFolder()
{
    return prefsSlot().isEmpty() ? Platform::preferencesFolder() : prefsSlot();
}

void setOverride(const QString &oldDataFolder, const QString &preferencesFolder)
{
    oldSlot() = oldDataFolder;
    prefsSlot() = preferencesFolder;
}

void setUserFolderPath(const QString &user, const QString &path)
{
    userPathSlot() = {user, user.isEmpty() ? QString() : path};
}

QString userFolder(const QString &user)
{
    if (!user.isEmpty() && user == userPathSlot().first)
        return userPathSlot().second;
    return QDir(oldDataFolder()).filePath(user);
}
QString prefFolder(const QString &user)
{
    return QDir(userFolder(user)).filePath(QStringLiteral("prefs"));
}
QString bankFolder(const QString &user)
{
    return QDir(userFolder(user)).filePath(QStringLiteral("bank"));
}
QString appPrefsFile()
{
    return QDir(preferencesFolder()).filePath(QStringLiteral("Tomekari Preferences"));
}

} // namespace LegacyPaths

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>

#include "io/BinaryReader.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::optional<QByteArray> LegacyPaths::readFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

namespace {
bool nameBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}
} // namespace

QStringList LegacyPaths::sortedItems(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end(), nameBefore);
    return names;
}

namespace {

QString &linkSlot()
{
    static QString s;
    return s;
}

#ifdef Q_OS_UNIX
// Whether a text reads as a name a Japanese user writes: kana (half-width
// katakana too), kanji, Latin letters, digits and common punctuation. Half-
// width katakana does not stand among full-width kana and kanji in a name;
// it does in CP932's reading of a UTF-8 name, whose continuation bytes A1-BF
// each read as a half-width katakana after a kanji of the lead bytes. The
// other way round, UTF-8 reads a pair of half-width katakana (C2-DF, A1-BF)
// as one letter of two bytes: Latin Extended or IPA letters no household's
// folder holds (ﾄｼ as ļ, ﾉｱ as ɱ), or a Latin-1 accented letter, which
// stands in a name beside plain letters (José, Müller) but not alone (ﾃｽ
// as ý).
bool readsAsAName(const QString &text)
{
    bool halfWidthKana = false, fullWidthJapanese = false, plainLetter = false, accentedLetter = false;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0xFF61 && c <= 0xFF9F) {
            halfWidthKana = true;
            continue;
        }
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Hiragana || script == QChar::Script_Katakana || script == QChar::Script_Han) {
            fullWidthJapanese = true;
            continue;
        }
        if (script == QChar::Script_Latin && c >= 0x80 && c <= 0x7FF) {
            if (c > 0xFF)
                return false;
            accentedLetter = true;
            continue;
        }
        if (script == QChar::Script_Latin)
            plainLetter = true;
        // Latin letters (full-width ones too), ASCII's digits, space and
        // punctuation, the CJK punctuation (、。「」・ー) and the full-width
        // forms' digits and punctuation.
        const bool common = script == QChar::Script_Latin || (c >= 0x20 && c < 0x7F) || (c >= 0x3000 && c <= 0x303F) ||
                            c == 0x30FB || c == 0x30FC || (c >= 0xFF01 && c <= 0xFF60);
        if (!common)
            return false;
    }
    return !(halfWidthKana && fullWidthJapanese) && (plainLetter || !accentedLetter);
}

// The name of an item from its bytes, as UTF-8 or as CP932: where only one
// of them reads them, that one; where both read them alike, that name. Two
// readings that differ (a half-width katakana pair C2-DF A1-BF is UTF-8 as
// well) go by which reads as a name; where both or neither do, the UTF-8
// reading is taken and the other goes to *other. Nothing for neither. A
// CP932 text need not write back to the same bytes (the NEC-selected
// extension codes read as the characters of the IBM ones), so the item is
// reached by its own bytes.
std::optional<QString> decodeName(const QByteArray &raw, QString *other)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString u = utf8.decode(raw);
    const bool isUtf8 = !utf8.hasError();
    const QString t = IoFiles::decodeCp932(raw);
    const bool isCp932 = !t.contains(QChar(QChar::ReplacementCharacter));
    if (isUtf8 && (!isCp932 || t == u))
        return u;
    if (!isUtf8)
        return isCp932 ? std::optional<QString>(t) : std::nullopt;
    const bool utf8Name = readsAsAName(u), cp932Name = readsAsAName(t);
    if (cp932Name && !utf8Name)
        return t;
    if (utf8Name == cp932Name)
        *other = t;
    return u;
}
#endif

} // namespace

QString LegacyPaths::bytesWrittenOut(const QByteArray &raw)
{
    QString out;
    for (const char c : raw) {
        const auto u = static_cast<uchar>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\')
            out += QLatin1Char(char(u));
        else
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

namespace {
#ifdef Q_OS_UNIX
// A link with a UTF-8 name in the link folder that leads to target; empty
// when there is no link folder or the link cannot be made.
QString linkTo(const QByteArray &target)
{
    static int serial = 0;
    const QString folder = linkSlot();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    for (int tries = 0; tries < 1000; ++tries) {
        const QString link = QDir(folder).filePath(QString::number(++serial));
        if (::symlink(target.constData(), QFile::encodeName(link).constData()) == 0)
            return link;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}
#endif

} // namespace

void LegacyPaths::setLinkFolder(const QString &folder)
{
    linkSlot() = folder;
}

QList<LegacyPaths::FolderItem> LegacyPaths::folderItems(const QString &folder)
{
    QList<FolderItem> items;
#ifdef Q_OS_UNIX
    const QByteArray base = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return items;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray raw(e->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QByteArray full = base + '/' + raw;
        FolderItem item;
        struct stat st {};
        if (::stat(full.constData(), &st) == 0) {
            item.isDir = S_ISDIR(st.st_mode);
            item.isFile = S_ISREG(st.st_mode);
        }
        const std::optional<QString> name = decodeName(raw, &item.otherReading);
        item.raw = raw;
        item.name = name ? *name : bytesWrittenOut(raw);
        item.cp932Name = name && QFile::encodeName(*name) != raw;
        item.ownCodes = item.cp932Name && IoFiles::encodeCp932(*name) == raw;
        if (name && !item.cp932Name)
            item.path = QDir(folder).filePath(*name);
        else if (name)
            item.path = linkTo(full);
        items.append(item);
    }
    ::closedir(dir);
#else
    // Names are Unicode on disk here: Qt lists every one of them.
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort)) {
        const QFileInfo info(QDir(folder).filePath(name));
        items.append(FolderItem{name, info.filePath(), info.isDir(), info.isFile()});
    }
#endif
    // Of two CP932 names of one text, the one at the text's own codes comes
    // first, then by the bytes, so that every run numbers alike.
    const auto rank = [](const FolderItem &i) { return !i.cp932Name ? 0 : i.ownCodes ? 1 : 2; };
    std::sort(items.begin(), items.end(), [&](const FolderItem &a, const FolderItem &b) {
        if (a.name != b.name)
            return nameBefore(a.name, b.name);
        const int ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a.raw < b.raw;
    });
    return items;
}
