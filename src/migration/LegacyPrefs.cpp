// The previous version's per-user settings file, its graph colours and its
// application-wide start-up choice.
#include "migration/LegacyPrefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "io/BinaryReader.h"
#include "migration/LegacyFiles.h"
#include "migration/LegacyPaths.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BankModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/DiaryModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SumUpModuleGlobals.h"
#include "storage/operationDB.h"

namespace LegacyPrefs {

namespace {

// A colour component on the 0..1 scale; NaN and out-of-range values are kept
// within it.
double unit(double v)
{
    // NaN has to be caught first: it compares false with both bounds, so std::clamp would hand it
    // back unchanged.
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}

// Reads the fields of "Prefs" in file order; after the first missing field
// every further read gives nothing, so what follows keeps its value.
class Fields {
public:
    explicit Fields(const QByteArray &data) : r_(data) {}
    // Turns false at the first read that fails and stays so, which lets readFields ask after a
    // skipped field whether the file reached that far.
    bool ok() const { return !r_.failed(); }

    void num(qint64 &dest)
    {
        // The 16-bit value is widened with its sign, so a window position such as -20 arrives as
        // -20. A failed read leaves dest alone, as in the other readers here.
        if (const auto v = r_.readI16())
            dest = *v;
    }
    void flagA(bool &dest)
    {
        // Any positive number counts as on, while flagB accepts 1 alone: a stored 2 is true here
        // and false there, and -1 is false in both.
        if (const auto v = r_.readI16())
            dest = *v > 0;
    }
    void flagB(bool &dest)
    {
        if (const auto v = r_.readI16())
            dest = *v == 1;
    }
    void skip16(int n = 1)
    {
        // The values are dropped, but the reads are still needed: they move the position on to the
        // next field and note when the file ends.
        for (int i = 0; i < n; ++i)
            r_.readI16();
    }
    void skip8(int n)
    {
        for (int i = 0; i < n; ++i)
            r_.readI8();
    }
    void text(QString &dest)
    {
        if (const auto v = r_.readPString())
            dest = *v;
    }
    void skipText(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            r_.readPString();
    }
    void i8(qint64 &dest)
    {
        if (const auto v = r_.readI8())
            dest = *v;
    }
    void i8(qint8 &dest)
    {
        if (const auto v = r_.readI8())
            dest = *v;
    }
    void hsvReals(QColor &dest)
    {
        // The three reads are separate statements because the order in which function arguments
        // are evaluated is not fixed, and the file holds hue, saturation and value in that order.
        // The colour changes only when all three parts were there.
        const auto h = r_.readF32();
        const auto s = r_.readF32();
        const auto v = r_.readF32();
        if (h && s && v)
            dest = QColor::fromHsvF(float(unit(*h)), float(unit(*s)), float(unit(*v)));
    }
    void hsvThousandths(QColor &dest)
    {
        const auto h = r_.readI16();
        const auto s = r_.readI16();
        const auto v = r_.readI16();
        // The parts are whole thousandths: 500 becomes 0.5, and a stored 1200 becomes 1.2, which
        // unit() cuts to 1.0.
        if (h && s && v)
            dest = QColor::fromHsvF(float(unit(*h / 1000.0)), float(unit(*s / 1000.0)), float(unit(*v / 1000.0)));
    }
    void seconds(DateValue &dest)
    {
        if (const auto v = r_.readI64()) {
            static const qint64 last = DateValue(9999, 12, 31, 23, 59, 59).TotalSeconds();
            // A count outside the dates we can show gives today (the clamps
            // below treat a count below 1 the same way).
            dest = (*v >= 1 && *v <= last) ? DateValue::fromTotalSeconds(*v) : DateModule::Today();
        }
    }

private:
    IoFiles::BinaryReader r_;
};

// The sequence of calls is the file format: nothing in the data names a field, so adding, dropping
// or reordering one call, or changing its width, shifts everything read after it. The targets are
// application-wide, and a short file leaves the remaining ones as they were before the call.
void readFields(const QByteArray &data, bool &complete)
{
    TomekariApp &a = App;
    namespace AM = AppearanceModule;
    namespace MM = MainModule;
    namespace FM = FindModule;
    Fields f(data);
    qint64 ignored = 0;
    f.num(a.SelShiShutuKomoku);
    f.flagA(a.SelRadioShiShutu);
    f.num(a.MainWinLeft);
    f.num(a.MainWinTop);
    f.num(a.MainWinWidth);
    f.num(a.MainWinHeight);
    f.num(a.InputWinLeft);
    f.num(a.InputWinTop);
    f.num(a.NenkanWinLeft);
    f.num(a.NenkanWinTop);
    f.num(a.SelSyuNyuKomoku);
    f.skip16();
    // The stored value is passed over and a fixed one used instead, but only if the file reaches
    // this field; a shorter file keeps the earlier setting. The other ok() tests below work the
    // same way.
    if (f.ok())
        SumUpModule::ZeroHihyoji = true; // 12
    f.hsvReals(AM::OptNenDeMojiColor);
    f.hsvReals(AM::OptNenIriMojiColor);
    f.num(a.SettingPop);
    f.hsvReals(AM::OptNenZanMojiColor);
    f.skip16();
    if (f.ok())
        MM::BShowCont = true; // 17
    f.skip16();
    f.num(a.TukiWinLeft);
    f.num(a.TukiWinTop);
    f.num(a.TukiWinWidth);
    f.num(a.TukiWinHeight);
    f.num(a.TukiWinTumami);
    f.flagA(a.OnHelp);
    f.skip16();
    if (f.ok())
        a.SelInterval = 2; // 25
    f.flagA(FM::BoolFindContent);
    f.skip16(8);
    // The offset is the sum of what comes before: three colours of 12 bytes and 31 values of 2
    // bytes, 36 + 62 = 98.
    f.text(FM::strFindContent); // 28, offset 98
    f.skipText(3);
    f.flagA(FM::BoolFindGakuJogen);
    f.flagA(FM::BoolFindGakuKagen);
    f.num(FM::intFindJogenGaku);
    f.num(FM::intFindKagenGaku);
    f.flagA(FM::BoolNaiyoAllSame);
    f.flagA(a.Gaika); // 35
    f.skip16(4);
    f.text(a.TukaTanni);
    f.text(AM::MainFont);
    f.num(AM::MainSize);
    f.hsvThousandths(AM::OptMainBackColor); // 40
    f.hsvThousandths(AM::OptMainFontColor);
    f.text(a.Dentaku);
    f.num(BankModule::SelBank);
    f.skip16();
    if (f.ok())
        SumUpModule::BNoMonthCont = false; // 44
    f.num(a.MemoWinLeft);
    f.num(a.MemoWinTop);
    f.num(a.MemoWinWidth);
    f.num(a.MemoWinHeight);
    f.num(a.SimeBi);
    f.flagA(a.ConJap); // 50
    f.skip16();
    if (f.ok())
        MM::BSepaInOut = true; // 51
    f.num(a.TumamiH);
    f.num(a.SimeTuki);
    f.skip16(6);
    f.skip16();
    if (f.ok())
        MM::BShowBank = true; // 55
    f.text(a.XDentaku);
    f.flagA(a.NoDiary);
    f.flagB(a.BPalet);
    f.skip16(4);
    for (qint64 &c : a.CaleWin) // 60
        f.num(c);
    f.num(a.IntDblClick);
    f.num(ignored); // 62: the version that last wrote the file
    f.skipText();
    f.num(a.Zenzanhyoji);
    f.skipText();
    f.skip16();
    f.flagA(SumUpModule::BSumUpCredit);
    f.skip16();
    if (f.ok())
        MM::ListTextAlign = 2; // 68
    f.num(a.ZanWinTumami);
    f.num(a.WhYotei); // 70
    f.num(a.SettingWinLeft);
    f.num(a.SettingWinTop);
    f.num(a.CreditWinLeft);
    f.num(a.CreditWinTop);
    // Only the first four entries are stored together here; the fifth, recWin[4], comes later in
    // the file, after BUekei.
    for (int i = 0; i < 4; ++i) // 75
        f.num(a.recWin[size_t(i)]);
    f.skip16(5);
    f.text(a.recWinWidths);
    f.skipText();
    f.num(a.SimeDoniti);
    f.num(DiaryModule::IntDiaryListType); // 80
    f.flagA(a.RecNokosu);
    f.skip16();
    if (f.ok())
        a.NenzanRuikei = 1; // 82
    f.flagB(a.BUekei);
    f.num(a.recWin[4]);
    f.flagB(a.BBarGraph); // 85
    f.skip16();
    if (f.ok())
        a.intKindOfBtn = 1; // 86
    f.num(a.intTukiZurasi);
    f.skipText(8);
    f.num(MM::intSelYoteiBank);
    f.num(MM::intSelYoteiShisyutsu); // 90
    f.num(MM::intSelYoteiSyunyu);
    f.seconds(DateModule::tempHikiDate);
    f.seconds(DateModule::tempKaiDate);
    f.num(a.intDirInWin);
    // This text must be read to reach the fields behind it, although ApplyPrefFile empties it
    // again at the end.
    f.text(MM::CLWMainBrauzLB); // 95
    f.flagB(MM::BBoki);
    f.text(BankModule::NameOfSaihu);
    f.num(a.nenkanWinWidth);
    f.num(a.nenkanWinHeight);
    f.i8(MM::iSelBank); // 100
    f.i8(a.intMMoto);
    f.i8(a.intMSaki);
    f.i8(a.intAppearance);
    for (int i = 0; i < 3; ++i) { // 104
        f.text(a.strOpenBtn[size_t(i)]);
        f.i8(a.intOpenBtn[size_t(i)]);
    }
    f.num(FM::FWinWidth); // 105
    f.num(FM::FWinHeight);
    f.skip16();
    f.skip8(9);
    f.i8(a.intBPanel); // 109
    // False as soon as one field was missing. Bytes left over after the last field are not looked
    // at.
    complete = f.ok();
}

// Sets only what differs from a plain start; sizes, positions and texts are left to clamps(),
// which must run afterwards. Whatever neither of them touches keeps its value from before the
// call.
void missingFileDefaults()
{
    TomekariApp &a = App;
    SumUpModule::ZeroHihyoji = true;
    MainModule::BShowCont = true;
    MainModule::BShowBank = true;
    MainModule::BSepaInOut = true;
    a.OnHelp = true;
    a.SelRadioShiShutu = true;
    a.ConJap = true;
    a.Zenzanhyoji = 1;
    AppearanceModule::SetSyokiColor(false);
    a.SelInterval = 2;
    a.intKindOfBtn = 1;
}

// Whether the product of the values is 0 or below, without forming it.
bool productAtMostZero(std::initializer_list<qint64> values)
{
    // The sign follows from counting: a zero settles it, otherwise an odd number of negative
    // values makes the product negative. Multiplying four 64-bit values could overflow.
    int negatives = 0;
    for (const qint64 v : values) {
        if (v == 0)
            return true;
        negatives += v < 0;
    }
    return negatives % 2 == 1;
}

// Runs after a file was read and after the fixed defaults alike, so it has to cope with values
// from either source. Unusable values are replaced by a usual one, not moved to the nearest limit.
void clamps()
{
    TomekariApp &a = App;
    namespace AM = AppearanceModule;
    // The limit itself is replaced too: with limit 440 and value 640, a width of 440 becomes 640
    // while 441 stays. There is no upper bound.
    auto atMost = [](qint64 &v, qint64 limit, qint64 value) {
        if (v <= limit)
            v = value;
    };
    atMost(a.MainWinLeft, 0, 100);
    atMost(a.MainWinTop, 0, 80);
    atMost(a.MainWinWidth, 440, 640);
    atMost(a.MainWinHeight, 150, 480);
    atMost(a.InputWinLeft, 0, 70);
    atMost(a.InputWinTop, 0, 50);
    atMost(a.NenkanWinLeft, 0, 40);
    atMost(a.NenkanWinTop, 0, 50);
    atMost(a.TukiWinLeft, 0, 70);
    atMost(a.TukiWinTop, 0, 70);
    atMost(a.TukiWinWidth, 0, 540);
    atMost(a.TukiWinHeight, 0, 580);
    atMost(a.TukiWinTumami, 0, 150);
    if (a.TukaTanni.isEmpty())
        a.TukaTanni = QStringLiteral("円");
    if (AM::MainFont.isEmpty())
        AM::MainFont = QStringLiteral("System");
    atMost(AM::MainSize, 8, 12);
    // Equal colours would make the text invisible, so both are replaced together: a white
    // background with dark grey text.
    if (AM::OptMainBackColor == AM::OptMainFontColor) {
        AM::OptMainBackColor = QColor::fromHsvF(0, 0, 1.0);
        AM::OptMainFontColor = QColor::fromHsvF(0, 0, 0.3f);
    }
    if (a.MemoWinWidth < 140)
        a.MemoWinWidth = 240;
    if (a.MemoWinHeight < 100)
        a.MemoWinHeight = 200;
    atMost(a.MemoWinLeft, 0, 50);
    atMost(a.MemoWinTop, 0, 50);
    // The four values are replaced as a set. {-5, 200, 400, 350} has one negative value and is
    // reset; {-5, -10, 400, 350} has two, so its product is positive and it is kept.
    if (productAtMostZero({a.CaleWin[0], a.CaleWin[1], a.CaleWin[2], a.CaleWin[3]}))
        a.CaleWin = {100, 200, 400, 350};
    if (a.IntDblClick < 100 || a.IntDblClick > 1000)
        a.IntDblClick = 300;
    // Uses the height already corrected above, so this must stay after it. With height 480, a
    // TumamiH of 430 leaves 50 and becomes 20, while 420 leaves 60 and stays. The wider type keeps
    // the subtraction from overflowing.
    if (static_cast<__int128>(a.MainWinHeight) - a.TumamiH < 60)
        a.TumamiH = 20;
    if (MainModule::ListTextAlign < 1 || MainModule::ListTextAlign > 3)
        MainModule::ListTextAlign = 2;
    atMost(a.ZanWinTumami, 0, 320);
    if (productAtMostZero({a.SettingWinLeft, a.SettingWinTop})) {
        a.SettingWinLeft = 250;
        a.SettingWinTop = 100;
    }
    if (productAtMostZero({a.CreditWinLeft, a.CreditWinTop})) {
        a.CreditWinLeft = 250;
        a.CreditWinTop = 100;
    }
    if (productAtMostZero({a.recWin[0], a.recWin[1], a.recWin[2], a.recWin[3]})) {
        a.recWin[0] = 100;
        a.recWin[1] = 200;
        a.recWin[2] = 400;
        a.recWin[3] = 400;
    }
    // The fifth entry has its own test because the product above covers only the first four.
    if (a.recWin[4] < 80)
        a.recWin[4] = 85;
    if (a.recWinWidths.isEmpty())
        a.recWinWidths = QStringLiteral("33%,33%,34%");
    if (DateModule::tempHikiDate.TotalSeconds() < 1)
        DateModule::tempHikiDate = DateModule::Today();
    if (DateModule::tempKaiDate.TotalSeconds() < 1)
        DateModule::tempKaiDate = DateModule::Today();
    if (BankModule::NameOfSaihu.isEmpty())
        BankModule::NameOfSaihu = QStringLiteral("財布");
    if (a.nenkanWinWidth < 800)
        a.nenkanWinWidth = 1100;
    if (a.nenkanWinHeight < 150)
        a.nenkanWinHeight = 600;
    const bool noCaptions = a.strOpenBtn[0].isEmpty() && a.strOpenBtn[1].isEmpty() && a.strOpenBtn[2].isEmpty();
    // The sum is kept in one byte and wraps: codes 1, -1 and 0 add up as 1 + 255 + 0 = 256, which
    // is 0. The defaults therefore come in whenever the captions are empty and the sum is a
    // multiple of 256, not only when all codes are 0.
    const quint8 codeSum = quint8(quint8(a.intOpenBtn[0]) + quint8(a.intOpenBtn[1]) + quint8(a.intOpenBtn[2]));
    if (noCaptions && codeSum == 0) {
        a.strOpenBtn = {QStringLiteral("■"), QStringLiteral("■"), QStringLiteral("■")};
        a.intOpenBtn = {7, 1, 0};
    }
    // One side that is too small resets both, so the window gets a matching pair.
    if (FindModule::FWinWidth < 100 || FindModule::FWinHeight < 100) {
        FindModule::FWinWidth = 400;
        FindModule::FWinHeight = 420;
    }
}

} // namespace

bool ApplyPrefFile(const QByteArray *data)
{
    // Both dates are set before reading, so a missing file or one that ends before them gives
    // today and not the dates of an earlier load.
    DateModule::tempHikiDate = DateModule::Today();
    DateModule::tempKaiDate = DateModule::Today();
    bool complete = true;
    if (!data)
        missingFileDefaults();
    else
        readFields(*data, complete);
    clamps();
    // Must follow readFields, which may just have filled this text from the file.
    MainModule::CLWMainBrauzLB.clear();
    return complete;
}

bool LoadPrefFile_old(const QString &user)
{
    const QString path = QDir(LegacyPaths::prefFolder(user)).filePath(QStringLiteral("Prefs"));
    // readFile gives nothing for a missing file and for an unreadable one, so existence is tested
    // first: a missing file is a normal case and returns true.
    if (!QFileInfo::exists(path))
        return ApplyPrefFile(nullptr);
    const std::optional<QByteArray> data = LegacyPaths::readFile(path);
    if (!data) {
        // The settings still get the defaults and the clamps; only the result reports the failure.
        ApplyPrefFile(nullptr);
        return false;
    }
    return ApplyPrefFile(&*data);
}

void ApplyGraphColors(const QByteArray *data)
{
    auto &bar = GraphColorModule::BarColor;
    if (data) {
        // The 24 colours fill entries 0 to 23; the entries above are derived below.
        const std::array<QColor, 24> c = LegacyFiles::readGraphColors(*data);
        for (size_t i = 0; i < c.size(); ++i)
            bar[i] = c[i];
    } else {
        GraphColorModule::makeDefaultGraphColors(QString());
        // A user without a file never gets an earlier user's last two colours.
        bar[22] = QColor(0, 0, 0);
        bar[23] = QColor(0, 0, 0);
    }
    // Entries 24 to 30 repeat entry 20, so this has to come after both branches, when entry 20
    // holds the colour just loaded.
    for (size_t i = 24; i <= 30; ++i)
        bar[i] = bar[20];
}

bool LoadGraphColors_old(const QString &user)
{
    const QString path = QDir(LegacyPaths::prefFolder(user)).filePath(QStringLiteral("gcolor"));
    const std::optional<QByteArray> data = LegacyPaths::readFile(path);
    ApplyGraphColors(data ? &*data : nullptr);
    // True when the file was read or there is none; only a file that exists and could not be read
    // gives false.
    return data || !QFileInfo::exists(path);
}

qint64 GetKakeiboIDFromKakeiboFileName(const QString &fileName)
{
    qint64 id = -1;
    operationDB::OpenAppDB();
    if (operationDB::AppDB.isOpen()) {
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("SELECT KakeiboID FROM KakeiboList WHERE KakeiboFileName = ? ORDER BY KakeiboID"));
        q.addBindValue(operationDB::TextParam(fileName));
        if (q.exec()) {
            // Rows come in ascending order of KakeiboID and each overwrites the last, so the
            // highest one remains.
            while (q.next())
                id = q.value(0).toLongLong();
            // The loop also ends when reading a row fails; an ID found up to then might not be the
            // highest, so it is dropped.
            if (!operationDB::ReadToEnd(q))
                id = -1;
        }
    }
    // Reached on every path, also when opening or the query failed. It comes after the block so
    // that the query object is gone before the connection closes.
    operationDB::CloseAppDB();
    return id;
}

bool LoadAppPrefs_old()
{
    const QString path = LegacyPaths::appPrefsFile();
    if (!QFileInfo::exists(path))
        return true;
    const std::optional<QByteArray> data = LegacyPaths::readFile(path);
    if (!data)
        return false;
    const LegacyFiles::AppPrefsFile f = LegacyFiles::readAppPrefs(*data);
    if (f.mode)
        App.AppKidouji = *f.mode;
    // A file without a start book leaves the property alone, whereas a name not found in the book
    // list sets it to -1.
    if (f.startBook)
        App.AppKidouKakeiboID = GetKakeiboIDFromKakeiboFileName(*f.startBook);
    // Values found in a short file have been taken over by now, so false does not mean that
    // nothing changed.
    return f.complete;
}

} // namespace LegacyPrefs
