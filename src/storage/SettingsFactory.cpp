// Creation values of App's settings (App.Init_), the factory settings of a
// new book (App.ShokikaProperties) and what a new book's making stores, all
// driven by the key table.
#include <functional>
#include <vector>

#include "platform/Appearance.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"

using Settings::Factory;
using Settings::KeyDef;
using Settings::Overloaded;
using Settings::Store;

namespace {

bool isAppProperty(const void *p)
{
    const auto *begin = reinterpret_cast<const char *>(&App);
    const auto *q = static_cast<const char *>(p);
    return !std::less<const char *>()(q, begin) && std::less<const char *>()(q, begin + sizeof(TomekariApp));
}

} // namespace

void TomekariApp::Init_()
{
    // Every setting of App is 0, false, empty or black ...
    for (const KeyDef &k : Settings::keyTable()) {
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [](auto *p) {
                           if (isAppProperty(p))
                               *p = std::remove_pointer_t<decltype(p)>{};
                       },
                   },
                   k.target);
    }
    ZanGraphKaisu[0] = 0;
    // ... except these.
    KaisiYoubi = 1;
    TukiWinUeCon = true;
    HSS = QStringLiteral("0119499999");
}

void TomekariApp::ShokikaProperties()
{
    DateModule::tempHikiDate = DateModule::Today();
    DateModule::tempKaiDate = DateModule::Today();
    for (const KeyDef &k : Settings::keyTable()) {
        const Factory &f = k.factory;
        if (f.kind == Factory::None)
            continue;
        std::visit(Overloaded{
                       [&](qint64 *p) { *p = f.number; },
                       [&](qint8 *p) { *p = static_cast<qint8>(f.number); },
                       [&](bool *p) { *p = f.number != 0; },
                       [&](QString *p) { *p = QString::fromUtf16(f.text); },
                       [](auto *) {},
                       [](std::monostate) {},
                   },
                   k.target);
    }
    // The palette is recomputed first; in the light look three of its colours
    // then keep their factory values until it is next recomputed. The dark
    // look keeps its own: the light ones would be white rows and dark text
    // on its dark windows.
    AppearanceModule::SetSyokiColor(false);
    if (!Platform::isDarkAppearance()) {
        AppearanceModule::NenZanMojiColor = GraphColorModule::ColorFromHSV(0, 0, 0.3);
        AppearanceModule::MainBackColor = GraphColorModule::ColorFromHSV(0, 0, 1);
        AppearanceModule::MainFontColor = GraphColorModule::ColorFromHSV(0, 0, 0.2);
    }
    FindModule::ResetFindProperties();
    GraphColorModule::makeDefaultGraphColors(QString());
    // A new book holds what its next load keeps as it is: a factory value the
    // load would raise to its least (a frame narrower than its window allows)
    // would be a change at the first quit, asked about where the book cannot
    // be written.
    Settings::CorrectSettings();
}

void Settings::NewBookProperties()
{
    LoadUnstored();
    App.ShokikaProperties();
    // Nor has it an entry the minus check of its login would correct: that
    // check done is stored with it, no change its first quit would find.
    App.intMinusHoseiV2 = 2;
}

namespace {

// The value of every setting and graph colour in memory, put back as it was
// when the scope ends.
class KeptSettings {
public:
    KeptSettings()
    {
        for (const KeyDef &k : Settings::keyTable())
            std::visit([this](auto p) { values_.emplace_back(valueOf(p)); }, k.target);
    }
    ~KeptSettings()
    {
        std::size_t i = 0;
        for (const KeyDef &k : Settings::keyTable()) {
            const Value &v = values_[i++];
            std::visit(Overloaded{
                           [](std::monostate) {},
                           [&v](auto *p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(v); },
                       },
                       k.target);
        }
        GraphColorModule::BarColor = bars_;
        GraphColorModule::BarKyouchouColor = kyouchou_;
        GraphColorModule::BarNodataColor = nodata_;
        GraphColorModule::BarYosanColor = yosan_;
    }
    KeptSettings(const KeptSettings &) = delete;
    KeptSettings &operator=(const KeptSettings &) = delete;

private:
    using Value = std::variant<std::monostate, qint64, qint8, bool, QString, QColor, DateValue>;
    static Value valueOf(std::monostate) { return {}; }
    template <typename T> static Value valueOf(T *p) { return Value(std::in_place_type<T>, *p); }

    std::vector<Value> values_;
    decltype(GraphColorModule::BarColor) bars_ = GraphColorModule::BarColor;
    QColor kyouchou_ = GraphColorModule::BarKyouchouColor;
    QColor nodata_ = GraphColorModule::BarNodataColor;
    QColor yosan_ = GraphColorModule::BarYosanColor;
};

} // namespace

QHash<QString, QString> Settings::NewBookTexts()
{
    const KeptSettings kept;
    NewBookProperties();
    QHash<QString, QString> texts = BookTexts();
    texts.insert(GraphColorModule::GraphColorTexts());
    for (const KeyDef &k : keyTable()) {
        const QString key = QString::fromLatin1(k.key);
        if (k.store == Store::VersionCode)
            texts.insert(key, TomekariApp::GetAppVersionForPrefs());
        else if (k.store == Store::Constant)
            texts.insert(key, QString::fromUtf16(k.text));
        // Carried from the book open before, or the moment of the making.
        else if (k.store == Store::FolderPath || std::holds_alternative<DateValue *>(k.target))
            texts.remove(key);
    }
    return texts;
}
