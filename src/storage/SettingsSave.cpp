// The full save of the open book's settings (App.SavePrefFile): every row of
// the key table, in its order, each through App.SavePrefKobetu, as one save.
#include <QDir>
#include <optional>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/PasswordModuleLeast.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

using Settings::KeyDef;
using Settings::Store;

namespace {

QString fraction(double v)
{
    return QString::number(v, 'g', 12);
}

// The text of a plain row, by the type of its target.
void savePlain(const KeyDef &k)
{
    const QString key = QLatin1String(k.key);
    const auto save = [&](const QString &text) { App.SavePrefKobetu(key, text); };
    std::visit(Settings::Overloaded{
                   [](std::monostate) {},
                   [&](qint64 *p) { save(QString::number(*p)); },
                   [&](qint8 *p) { save(QString::number(static_cast<int>(*p))); },
                   [&](bool *p) { save(*p ? QStringLiteral("1") : QStringLiteral("0")); },
                   [&](QString *p) { save(*p); },
                   [&](DateValue *p) { save(DateModule::Get8KetaFromDate(*p)); },
                   [&](QColor *p) {
                       double h = 0, s = 0, v = 0;
                       GraphColorModule::HSVOf(*p, h, s, v);
                       App.SavePrefKobetu(key + u'H', fraction(h));
                       App.SavePrefKobetu(key + u'S', fraction(s));
                       App.SavePrefKobetu(key + u'V', fraction(v));
                   },
               },
               k.target);
}

} // namespace

void TomekariApp::SavePrefFile()
{
    // A book whose settings could not be read is not open for use: the
    // settings in memory are not its own (its login said why).
    if (Settings::BookUnread())
        return;
    QSqlDatabase &db = operationDB::VededDB;
    if (!db.isOpen() && !db.open()) {
        if (db.lastError().isValid())
            HanyoMessageModule::MsgHanyoBox(PrefSave::BookFailedMessage() + operationDB::ErrorText(db.lastError()),
                                            QString(), QString(), 440, 204);
        return;
    }
    // One save for the whole set, all or nothing: a crash or a failed write
    // mid-save never leaves half of the keys written, and a book that cannot
    // be written says so once, not once per key.
    PrefSave save(PrefSave::Table::Book);
    // The first save of a brand-new book also writes the password module's
    // starting keys, each only while it is still empty.
    const bool newBook = BooSakuseiTablePref;
    std::optional<DateValue> stamp;
    // Whether a new book's key is still unset; a key that cannot be read is
    // none that is unset (it would be written over): the save fails.
    const auto unset = [&](const QString &key) {
        if (!newBook)
            return false;
        const AppLookup l = LookupPrefKobetu(key);
        if (l.failed())
            save.fail(l.reason);
        return l.state == AppLookup::State::NoRow || (l.found() && l.value.isEmpty());
    };
    for (const KeyDef &k : Settings::keyTable()) {
        const QString key = QLatin1String(k.key);
        switch (k.store) {
        case Store::Plain:
            savePlain(k);
            break;
        case Store::TrueOneFalseTwo:
            SavePrefKobetu(key, *std::get<bool *>(k.target) ? QStringLiteral("1") : QStringLiteral("2"));
            break;
        case Store::TrueZeroFalseOne:
            SavePrefKobetu(key, *std::get<bool *>(k.target) ? QStringLiteral("0") : QStringLiteral("1"));
            break;
        case Store::FolderPath:
            if (const QString &path = *std::get<QString *>(k.target); !path.isEmpty())
                SavePrefKobetu(key, QDir::toNativeSeparators(path));
            break;
        case Store::VersionCode:
            SavePrefKobetu(key, GetAppVersionForPrefs());
            break;
        case Store::Constant:
            SavePrefKobetu(key, QString::fromUtf16(k.text));
            break;
        case Store::NewBookDate:
            if (unset(key)) {
                stamp = DateValue();
                SavePrefKobetu(key, DateModule::Get8KetaFromDate(*stamp));
            }
            break;
        case Store::NewBookTime:
            // Written with the date, from the same moment.
            if (stamp)
                SavePrefKobetu(key, DateModule::Get6KetaFromTime(*stamp));
            break;
        case Store::NewBookNoPassword:
            if (unset(key))
                PasswordModule::SetPassAriNasi(false);
            break;
        case Store::NewBookFiller:
            if (unset(key))
                SavePrefKobetu(key, QString::fromUtf16(k.text));
            break;
        }
    }
    save.finish();
}
