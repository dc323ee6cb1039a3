// Qt's Japanese translations and the Japanese locale of platform formats.
#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Platform {

namespace {
QTranslator *&translator()
{
    static QTranslator *t = nullptr;
    return t;
}
} // namespace

QLocale japaneseLocale()
{
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

bool installJapanese()
{
    // Set before the early return, so a repeated call makes Japanese the default again.
    QLocale::setDefault(japaneseLocale());
    if (translator())
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // Tries names such as qtbase_ja_JP.qm and the shorter qtbase_ja.qm.
    if (!t->load(japaneseLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The static pointer is still null here, so a later call tries the load again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator() = t;
    return true;
}

void removeJapanese()
{
    if (QTranslator *t = translator()) {
        QCoreApplication::removeTranslator(t);
        delete t;
        // Cleared so that a second removal skips the delete and a later installJapanese loads
        // afresh.
        translator() = nullptr;
    }
    QLocale::setDefault(QLocale::system());
}

} // namespace Platform
