// The key table of a book's settings. Each row: the key, the value it binds
// to, how it is written and read back, its progress group in the load, its
// factory value and its correction after loading.
#include "storage/SettingsKeys.h"

#include <QSet>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/BankModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/DiaryModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SumUpModuleGlobals.h"

// Rows leave the fields they do not need at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Settings {

namespace {

using C = Correction;

// A row's factory value as a number, whatever the type of its target: ShokikaProperties narrows it
// to qint8 or compares it with 0 for a bool, so F(false) is the number 0. F(0) is still a value to
// write, not the same as giving a row no factory, which leaves ShokikaProperties to pass the row
// by.
constexpr Factory F(qint64 n)
{
    return {Factory::Number, n, nullptr};
}
// The text is kept as a bare pointer and turned into a QString only when ShokikaProperties writes
// it. It must therefore live as long as the table does, as a literal does, and end with a zero,
// since fromUtf16 is given no length.
constexpr Factory FT(const char16_t *t)
{
    return {Factory::Text, 0, t};
}

// Window frames: left edges below 0 become 0, tops below 45 become 45, sizes
// below their minimum are raised to it.
constexpr Correction Left{C::Below, 0, 0, 0};
// The fields are the kind, the limit, an upper limit that only Outside fills, and the replacement.
// Limit and replacement are both 45, so a top of 30 becomes 45 and 45 itself stays; they have to
// be changed together.
constexpr Correction Top{C::Below, 45, 0, 45};
// Limit and replacement are the same number, so a value that is too small ends exactly on the
// minimum. It works on factory values too: MainWinWidth starts at F(450), and the CorrectSettings
// at the end of ShokikaProperties raises it to 640.
constexpr Correction AtLeast(qint64 m)
{
    return {C::Below, m, 0, m};
}
// Unlike AtLeast, a value under the limit jumps to a default of its own: with Below(8, 12) a font
// size of 7 becomes 12, while 8 stays 8. Keep v at or above limit, as every row does, or the
// corrected value would be caught again at the next correction.
constexpr Correction Below(qint64 limit, qint64 v)
{
    return {C::Below, limit, 0, v};
}
// The name tells which values are replaced, not what comes out, the other way round from AtLeast.
// With AtMost(0, 180) a left edge of 0 or -20 becomes 180 and an edge of 1 stays. The limit itself
// is caught here, where Below(0, v) would let it pass.
constexpr Correction AtMost(qint64 limit, qint64 v)
{
    return {C::AtMost, limit, 0, v};
}
// Catches one exact value and nothing around it: Equals(0, 150) turns 0 into 150 but lets -1 and 1
// through. It suits a setting where 0 stands for no value and no other number needs correcting.
constexpr Correction Equals(qint64 limit, qint64 v)
{
    return {C::Equals, limit, 0, v};
}
// Both ends belong to the permitted range, and v has to lie within it, or the correction would put
// in a value it rejects itself. With Outside(1, 12, 12) a month of 0 or 13 becomes 12, and 1 to 12
// stay as they are.
constexpr Correction Outside(qint64 lo, qint64 hi, qint64 v)
{
    return {C::Outside, lo, hi, v};
}

// A whole number, written and read as it is. The row keeps the address, not the value, so a load,
// a factory reset or KeptSettings writes straight into the variable; the target has to outlive the
// table, which lasts as long as the program. Factory and correction may each be left out, and a
// row that needs just the correction passes {} for the factory.
KeyDef I(const char *key, qint64 *t, qint64 group, Factory f = {}, Correction c = {})
{
    return {key, t, Store::Plain, Load::Number, group, f, c};
}
KeyDef I8(const char *key, qint8 *t, qint64 group, Factory f = {})
{
    return {key, t, Store::Plain, Load::Number, group, f};
}
// The load rule has no default, because the table uses two readings of a stored number, Above0 and
// Eq1, and each row has to say which one its key follows.
KeyDef B(const char *key, bool *t, Load rule, qint64 group, Factory f = {})
{
    return {key, t, Store::Plain, rule, group, f};
}
// Texts take no correction here, as Correction holds numbers only.
KeyDef T(const char *key, QString *t, qint64 group, Factory f = {})
{
    return {key, t, Store::Plain, Load::Text, group, f};
}
// One row stands for three stored keys, the stem followed by H, S and V; rowKey leads them back to
// this row. No factory is given, and one would have no effect: ShokikaProperties ignores targets
// of this type in the table and gets its colours from SetSyokiColor.
KeyDef Colour(const char *stem, QColor *t)
{
    return {stem, t, Store::Plain, Load::Colour, 4837};
}
// As with colours, a factory in the row would be ignored, so a new date row needs its first value
// set in ShokikaProperties. NewBookTexts also takes out every row with a DateValue target, as its
// value belongs to the moment of making.
KeyDef Date(const char *key, DateValue *t)
{
    return {key, t, Store::Plain, Load::Date, 4860};
}
// Written with its value, never read back: the load sets a fixed value.
KeyDef FixedB(const char *key, bool *t, qint64 group, bool value)
{
    // The value goes in twice, as the factory value and as the fixed value the load sets, so that
    // a new book and a loaded one hold the same. FixedB("BNoMonthCont", ..., false) gives false in
    // both cases, whatever number the book's file holds.
    return {key, t, Store::Plain, Load::Fixed, group, F(value), {}, value};
}
// A key with no variable behind it: the target is std::monostate, so Init_, ShokikaProperties and
// KeptSettings have nothing to set or keep for it. What is written depends on store alone, with
// text as its material where the store needs one, as NewBookTexts does for Store::Constant. For
// the other stores text stays null.
KeyDef Special(const char *key, Store store, const char16_t *text = nullptr)
{
    return {key, std::monostate{}, store, Load::NotRead, 0, {}, {}, 0, text};
}

// The two readings differ for numbers other than 0 and 1: a stored 2 is true under Above0 and
// false under Eq1. Changing a row from one to the other can therefore change what an existing book
// means.
constexpr Load Above0 = Load::AboveZero;
constexpr Load Eq1 = Load::EqualsOne;

// Rows in plain braces are those whose store or load rule no helper covers. Where both are special
// they form a pair and must be changed together: TukiWinUeCon writes true as 0 and reads 0 as
// true, so with Store::Plain a true would be written as 1 and come back false. The row order
// counts as well, since Captions names settings in it. Keys are spelled as the books store them,
// even where the variable's spelling differs (intDblClick and IntDblClick).
std::vector<KeyDef> makeTable()
{
    namespace AM = AppearanceModule;
    namespace FM = FindModule;
    namespace MM = MainModule;
    // A reference, never a copy: the rows have to hold addresses inside App itself. isAppProperty
    // compares them with App's own range of memory to tell App's settings from those of the other
    // modules, and Init_ clears only the former.
    TomekariApp &a = App;
    return {
        {"lstver", &a.lstver, Store::VersionCode, Load::Number, 4832},
        I("SelShiShutuKomoku", &a.SelShiShutuKomoku, 4834, F(0)),
        B("SelRadioShiShutu", &a.SelRadioShiShutu, Above0, 4834, F(false)),
        I("MainWinLeft", &a.MainWinLeft, 4835, F(60), AtMost(0, 180)),
        I("MainWinTop", &a.MainWinTop, 4835, F(70), Below(45, 120)),
        I("MainWinWidth", &a.MainWinWidth, 4835, F(450), AtLeast(640)),
        I("MainWinHeight", &a.MainWinHeight, 4835, F(468), AtLeast(480)),
        I("InputWinLeft", &a.InputWinLeft, 4836, F(80), Left),
        I("InputWinTop", &a.InputWinTop, 4836, F(70), Top),
        I("NenkanWinLeft", &a.NenkanWinLeft, 4836, F(80), Left),
        I("NenkanWinTop", &a.NenkanWinTop, 4836, F(60), Top),
        I("SelSyuNyuKomoku", &a.SelSyuNyuKomoku, 4836, F(0)),
        FixedB("ZeroHihyoji", &SumUpModule::ZeroHihyoji, 4836, true),
        Special("SKD", Store::NewBookDate),
        Special("SKT", Store::NewBookTime),
        I("SettingPop", &a.SettingPop, 4838, F(0)),
        Colour("NenDeMojiColor", &AM::OptNenDeMojiColor),
        Colour("NenIriMojiColor", &AM::OptNenIriMojiColor),
        Colour("NenZanMojiColor", &AM::OptNenZanMojiColor),
        Colour("MainBackColor", &AM::OptMainBackColor),
        Colour("MainFontColor", &AM::OptMainFontColor),
        FixedB("BShowCont", &MM::BShowCont, 4838, true),
        I("TukiWinLeft", &a.TukiWinLeft, 4838, F(90), Left),
        I("TukiWinTop", &a.TukiWinTop, 4838, F(90), Top),
        I("TukiWinWidth", &a.TukiWinWidth, 4838, F(500), AtLeast(550)),
        I("TukiWinHeight", &a.TukiWinHeight, 4838, F(450), AtLeast(260)),
        I("TukiWinTumami", &a.TukiWinTumami, 4838, F(150), Equals(0, 150)),
        B("OnHelp", &a.OnHelp, Above0, 4839, F(true)),
        I("SelInterval", &a.SelInterval, 4839, F(2)),
        // The search request's factory values come from ResetFindProperties.
        B("BoolFindContent", &FM::BoolFindContent, Above0, 4840),
        T("strFindContent", &FM::strFindContent, 4840),
        B("BoolFindGakuJogen", &FM::BoolFindGakuJogen, Above0, 4841),
        B("BoolFindGakuKagen", &FM::BoolFindGakuKagen, Above0, 4841),
        I("intFindJogenGaku", &FM::intFindJogenGaku, 4842),
        I("intFindKagenGaku", &FM::intFindKagenGaku, 4842),
        B("BoolNaiyoAllSame", &FM::BoolNaiyoAllSame, Above0, 4842),
        Special("ASM", Store::NewBookNoPassword),
        B("Gaika", &a.Gaika, Above0, 4842, F(false)),
        T("TukaTanni", &a.TukaTanni, 4843, FT(u"円")),
        T("MainFont", &AM::MainFont, 4843, FT(u"Hiragino Sans W3")),
        I("MainSize", &AM::MainSize, 4843, F(11), Below(8, 12)),
        T("Dentaku", &a.Dentaku, 4844, FT(u"")),
        I("SelBank", &BankModule::SelBank, 4844, F(0)),
        FixedB("BNoMonthCont", &SumUpModule::BNoMonthCont, 4844, false),
        I("MemoWinLeft", &a.MemoWinLeft, 4844, F(200), Left),
        I("MemoWinTop", &a.MemoWinTop, 4844, F(100), Top),
        I("MemoWinWidth", &a.MemoWinWidth, 4844, F(240), AtLeast(140)),
        I("MemoWinHeight", &a.MemoWinHeight, 4844, F(210), AtLeast(100)),
        I("SimeBi", &a.SimeBi, 4845, F(0)),
        B("ConJap", &a.ConJap, Above0, 4845, F(true)),
        FixedB("BSepaInOut", &MM::BSepaInOut, 4846, true),
        // Its correction depends on the main window's height (SettingsLoad.cpp).
        I("TumamiH", &a.TumamiH, 4846, F(20)),
        I("SimeTuki", &a.SimeTuki, 4846, F(12), Outside(1, 12, 12)),
        FixedB("BShowBank", &MM::BShowBank, 4846, true),
        T("XDentaku", &a.XDentaku, 4846, FT(u"")),
        B("NoDiary", &a.NoDiary, Above0, 4846, F(false)),
        Special("XoDiary", Store::NewBookFiller, u"091"),
        B("BPalet", &a.BPalet, Eq1, 4847, F(false)),
        I("CaleWin0", &a.CaleWin[0], 4848, F(100), Left),
        I("CaleWin1", &a.CaleWin[1], 4848, F(200), Top),
        I("CaleWin2", &a.CaleWin[2], 4848, F(400), AtLeast(225)),
        I("CaleWin3", &a.CaleWin[3], 4848, F(350), AtLeast(185)),
        I("intDblClick", &a.IntDblClick, 4848, F(300), Outside(100, 1000, 300)),
        Special("NumOfVer", Store::Constant, u"2000"),
        {"Zenzanhyoji", &a.Zenzanhyoji, Store::Plain, Load::NotRead},
        B("BSumUpCredit", &SumUpModule::BSumUpCredit, Above0, 4849, F(true)),
        {"ListTextAlign", &MM::ListTextAlign, Store::Plain, Load::Fixed, 4850, F(2), Outside(1, 3, 2), 2},
        I("ZanWinTumami", &a.ZanWinTumami, 4850, F(320), Below(0, 320)),
        I("WhYotei", &a.WhYotei, 4850, F(0)),
        I("SettingWinLeft", &a.SettingWinLeft, 4850, F(250), Left),
        I("SettingWinTop", &a.SettingWinTop, 4850, F(120), Top),
        I("CreditWinLeft", &a.CreditWinLeft, 4851, F(260), Left),
        I("CreditWinTop", &a.CreditWinTop, 4851, F(110), Top),
        I("CreditWinHeight", &a.CreditWinHeight, 4851, {}, AtLeast(280)),
        // Wide enough for a month "2024年12月" and an amount "1,000,000" in
        // each of the recurring list's seven columns at the factory font.
        I("CreditWinWidth", &a.CreditWinWidth, 4851, F(540), AtLeast(320)),
        I("recWin0", &a.recWin[0], 4852, F(100), Left),
        I("recWin1", &a.recWin[1], 4852, F(200), Top),
        I("recWin2", &a.recWin[2], 4852, F(400), AtLeast(400)),
        I("recWin3", &a.recWin[3], 4852, F(400), AtLeast(380)),
        I("recWin4", &a.recWin[4], 4852, F(85), Below(80, 85)),
        T("recWinWidths", &a.recWinWidths, 4853, FT(u"")),
        I("SimeDoniti", &a.SimeDoniti, 4853, F(0)),
        I("IntDiaryListType", &DiaryModule::IntDiaryListType, 4854, F(0)),
        B("RecNokosu", &a.RecNokosu, Above0, 4854, F(true)),
        {"NenzanRuikei", &a.NenzanRuikei, Store::Plain, Load::ReadThenFixed, 4855, F(1), {}, 1},
        B("BUekei", &a.BUekei, Eq1, 4856, F(false)),
        B("BBarGraph", &a.BBarGraph, Eq1, 4857, F(true)),
        {"intKindOfBtn", &a.intKindOfBtn, Store::Plain, Load::ReadThenFixed, 4858, F(1), {}, 1},
        I("intTukiZurasi", &a.intTukiZurasi, 4858, F(0)),
        I("intSelYoteiBank", &MM::intSelYoteiBank, 4859, F(0)),
        I("intSelYoteiShisyutsu", &MM::intSelYoteiShisyutsu, 4859, F(0)),
        I("intSelYoteiSyunyu", &MM::intSelYoteiSyunyu, 4859, F(0)),
        // Their factory value, today, is set by ShokikaProperties itself.
        Date("tempHikiDate", &DateModule::tempHikiDate),
        Date("tempKaiDate", &DateModule::tempKaiDate),
        I("intDirInWin", &a.intDirInWin, 4860, F(-3)),
        T("CLWMainBrauzLB", &MM::CLWMainBrauzLB, 4861, FT(u"")),
        B("BBoki", &MM::BBoki, Eq1, 4861, F(false)),
        T("NameOfSaihu", &BankModule::NameOfSaihu, 4861, FT(u"財布")),
        I("nenkanWinWidth", &a.nenkanWinWidth, 4862, F(1100), AtLeast(800)),
        I("nenkanWinHeight", &a.nenkanWinHeight, 4862, F(600), AtLeast(224)),
        I("iSelBank", &MM::iSelBank, 4862, F(0)),
        I("intMMoto", &a.intMMoto, 4862, F(0)),
        I("intMSaki", &a.intMSaki, 4862, F(0)),
        I8("intAppearance", &a.intAppearance, 4862, F(0)),
        // Empty buttons get their own correction (SettingsLoad.cpp).
        T("strOpenBtn0", &a.strOpenBtn[0], 4863, FT(u"■")),
        T("strOpenBtn1", &a.strOpenBtn[1], 4863, FT(u"■")),
        T("strOpenBtn2", &a.strOpenBtn[2], 4863, FT(u"■")),
        I8("intOpenBtn0", &a.intOpenBtn[0], 4864, F(7)),
        I8("intOpenBtn1", &a.intOpenBtn[1], 4864, F(1)),
        I8("intOpenBtn2", &a.intOpenBtn[2], 4864, F(0)),
        // A new book's first search results show a description "スーパー買物"
        // and an account "○○銀行" whole at the factory font.
        // A width below the window's least was never the user's frame: books
        // of earlier builds keep the old factory 400 or none at all.
        I("FWinWidth", &FM::FWinWidth, 4865, F(600), Below(480, 600)),
        I("FWinHeight", &FM::FWinHeight, 4865, F(420), AtLeast(280)),
        I8("intBPanel", &a.intBPanel, 4865, F(0)),
        I("YokuaruIkou", &a.YokuaruIkou, 4865),
        B("BoolFWinContent", &FM::BoolFWinContent, Eq1, 4866),
        T("strFwinContent", &FM::strFwinContent, 4866),
        B("BoolFWinAllSame", &FM::BoolFWinAllSame, Eq1, 4866),
        B("BoolFWinHimoku", &FM::BoolFWinHimoku, Eq1, 4866),
        I("intFWinHimoku", &FM::intFWinHimoku, 4866),
        B("BoolFWinGaku", &FM::BoolFWinGaku, Eq1, 4867),
        I("intFwinGakuKagen", &FM::intFwinGakuKagen, 4867),
        I("intFwinGakuJogen", &FM::intFwinGakuJogen, 4867),
        B("BoolFWinKouza", &FM::BoolFWinKouza, Eq1, 4867),
        I("intFWinKouza", &FM::intFWinKouza, 4868),
        B("BoolFWinKikan", &FM::BoolFWinKikan, Eq1, 4868),
        T("strFWinKikanKaisi", &FM::strFWinKikanKaisi, 4868),
        T("strFWinKikanSyuryo", &FM::strFWinKikanSyuryo, 4868),
        I("FWinLeft", &a.FWinLeft, 4869, {}, Left),
        I("FWinTop", &a.FWinTop, 4869, {}, Top),
        T("strFWinNikkiWord", &FM::strFWinNikkiWord, 4870),
        B("BoolFWinKumiawase", &FM::BoolFWinKumiawase, Eq1, 4870),
        B("BoolFWinRBNikki", &FM::BoolFWinRBNikki, Eq1, 4870),
        I("MisaiWinTop", &a.MisaiWinTop, 4871, {}, Top),
        I("MisaiWinLeft", &a.MisaiWinLeft, 4871, {}, Left),
        I("MisaiWinWidth", &a.MisaiWinWidth, 4871, {}, AtLeast(770)),
        I("MisaiWinHeight", &a.MisaiWinHeight, 4871, {}, AtLeast(480)),
        I("MisaiCheckNisuu", &a.MisaiCheckNisuu, 4871, {}, Below(0, 0)),
        B("BoolSetColor", &a.BoolSetColor, Eq1, 4872),
        I("FntNo", &a.FntNo, 4872),
        I("intNikkiHyoji", &a.intNikkiHyoji, 4873),
        I("intMainRayout", &a.intMainRayout, 4873, {}, Below(1, 1)),
        // Equinox days counted from 1949 to 9999, the form the holiday
        // evaluation honours and the holiday window shows ticked.
        T("HSS", &a.HSS, 4873, FT(u"0119499999")),
        I("HidukeJouge", &AM::HidukeJouge, 4873),
        I("intMidasiKakusu", &a.intMidasiKakusu, 4873),
        I("intCardCSVHiyo", &a.intCardCSVHiyo, 4874),
        I("intCardCSVHusai", &a.intCardCSVHusai, 4874),
        I("intNyuryokuJunban", &a.intNyuryokuJunban, 4875),
        I("KaisiYoubi", &a.KaisiYoubi, 4875, {}, Below(1, 1)),
        I("SyuWinLeft", &a.SyuWinLeft, 4876, {}, Left),
        I("SyuWinTop", &a.SyuWinTop, 4876, {}, Top),
        I("SyuWinWidth", &a.SyuWinWidth, 4876, {}, AtLeast(640)),
        I("SyuWinHeight", &a.SyuWinHeight, 4876),
        I("KamotukiWinLeft", &a.KamotukiWinLeft, 4877, {}, Left),
        I("KamotukiWinTop", &a.KamotukiWinTop, 4877, {}, Top),
        // Wide enough, at the factory font, for the heading of the balance
        // history of all accounts "費目（入金口座／出金口座）" and for an
        // ordinary description and account in the per-item detail.
        // Books of earlier builds stored no width here (0): they open at the
        // same first width.
        I("KamotukiWinWidth", &a.KamotukiWinWidth, 4877, F(660), Below(400, 660)),
        I("KamotukiWinHeight", &a.KamotukiWinHeight, 4877, {}, AtLeast(400)),
        {"BFPath", &BackUpModule::FolderBackUp, Store::FolderPath, Load::Folder, 4878},
        I("intAutoBackUp", &BackUpModule::intAutoBackUp, 4878),
        I("intGenzaidakaHyoji", &a.intGenzaidakaHyoji, 4878),
        I("intGekkeiHikakuTaisyo", &a.intGekkeiHikakuTaisyo, 4878, {}, Equals(0, 1)),
        {"BoolGraphZeroSita", &a.BoolGraphZeroSita, Store::TrueOneFalseTwo, Load::UnlessTwo, 4878},
        I("HimokuKouzaDotti", &a.HimokuKouzaDotti, 4878),
        {"TukiWinUeCon", &a.TukiWinUeCon, Store::TrueZeroFalseOne, Load::WhenZero, 4878},
        I("TukiWinSyurui", &a.TukiWinSyurui, 4878),
        I8("intMinusHoseiV2", &a.intMinusHoseiV2, 4878),
        // Element 0 of ZanGraphKaisu has no key.
        I("ZanGraphKaisu1", &a.ZanGraphKaisu[1], 4878, {}, Below(1, 31)),
        I("ZanGraphKaisu2", &a.ZanGraphKaisu[2], 4878, {}, Below(1, 26)),
        I("ZanGraphKaisu3", &a.ZanGraphKaisu[3], 4878, {}, Below(1, 24)),
        I("ZanGraphKaisu4", &a.ZanGraphKaisu[4], 4878, {}, Below(1, 5)),
        I("ZandakaEnGraphRayout", &a.ZandakaEnGraphRayout, 4878, {}, Below(1, 1)),
        I("ZandakaOresenGraphKankaku", &a.ZandakaOresenGraphKankaku, 4878, {}, Below(1, 3)),
        I("intKouzaZandakaRirekiJougen", &FM::intKouzaZandakaRirekiJougen, 4878, {}, Equals(0, 1500)),
        B("BoolNextOpenMemo", &a.BoolNextOpenMemo, Eq1, 4878),
        I("intSelSetTab", &a.intSelSetTab, 4878),
        I("KidoujiOpenDate", &a.KidoujiOpenDate, 4878),
        T("KidoujiZenkaiSyuryoDate", &a.KidoujiZenkaiSyuryoDate, 4878),
        B("BoolMainZandakaRadioBtn", &a.BoolMainZandakaRadioBtn, Eq1, 4878),
        B("BoolGraphHusaiPlus", &a.BoolGraphHusaiPlus, Eq1, 4878),
    };
}

} // namespace

// Gives a view, not a copy: the caller owns nothing, and the view stays valid as long as the
// program runs. The rows are const, but the variables they point to are not, so walking the table
// is how settings are changed. Each call gives the same rows in the same order, which KeptSettings
// needs: it saves values by position in one walk and puts them back by position in another.
std::span<const KeyDef> keyTable()
{
    // Built once, at the first call; the language makes that safe even when two threads come first
    // together. makeTable takes addresses and does not read the settings, so the moment of that
    // first call does not affect the rows. Without static the returned span would point into a
    // vector already destroyed.
    static const std::vector<KeyDef> table = makeTable();
    return table;
}

} // namespace Settings

namespace Settings {

namespace {

// A colour's three keys belong to its row.
QString rowKey(const QString &key)
{
    // The stems are collected from the table by target type, once, so a new Colour row is
    // recognised here without a second list to keep up. Calling keyTable from this initialiser is
    // no circle, as makeTable never comes back to rowKey.
    static const QSet<QString> colours = [] {
        QSet<QString> c;
        for (const KeyDef &k : keyTable())
            if (std::holds_alternative<QColor *>(k.target))
                c.insert(QLatin1String(k.key));
        return c;
    }();
    // The last letter alone is not enough. "MainBackColorH" becomes "MainBackColor", which is a
    // colour row, but "TumamiH" also ends in H, and "Tumami" is no colour, so it stays whole. The
    // size is tested first because back() must not be called on an empty string, and a single
    // letter would leave no stem.
    if (key.size() > 1 && QStringLiteral("HSV").contains(key.back()) && colours.contains(key.chopped(1)))
        return key.chopped(1);
    // Everything else is its own row, including a bare stem such as "MainBackColor" and a key the
    // table does not know.
    return key;
}

} // namespace

// True for a key whose value the windows write down by themselves as they are used; Captions
// leaves these out of what it names. The match is exact, case included ("nenkanWinWidth" but
// "NenkanWinLeft"), and an unknown key gives false. A new row for a frame or a last selection has
// to be added here too, or Captions would report it to the user as a changed setting.
bool NotedByAWindow(const QString &key)
{
    // Separate from the key table, so nothing ties the two together: a key renamed in one has to
    // be renamed in the other by hand.
    static const QSet<QString> notes = {
        // Frames, splitters and column widths.
        QStringLiteral("MainWinLeft"),
        QStringLiteral("MainWinTop"),
        QStringLiteral("MainWinWidth"),
        QStringLiteral("MainWinHeight"),
        QStringLiteral("InputWinLeft"),
        QStringLiteral("InputWinTop"),
        QStringLiteral("NenkanWinLeft"),
        QStringLiteral("NenkanWinTop"),
        QStringLiteral("nenkanWinWidth"),
        QStringLiteral("nenkanWinHeight"),
        QStringLiteral("TukiWinLeft"),
        QStringLiteral("TukiWinTop"),
        QStringLiteral("TukiWinWidth"),
        QStringLiteral("TukiWinHeight"),
        QStringLiteral("TukiWinTumami"),
        QStringLiteral("MemoWinLeft"),
        QStringLiteral("MemoWinTop"),
        QStringLiteral("MemoWinWidth"),
        QStringLiteral("MemoWinHeight"),
        QStringLiteral("TumamiH"),
        QStringLiteral("ZanWinTumami"),
        QStringLiteral("CaleWin0"),
        QStringLiteral("CaleWin1"),
        QStringLiteral("CaleWin2"),
        QStringLiteral("CaleWin3"),
        QStringLiteral("SettingWinLeft"),
        QStringLiteral("SettingWinTop"),
        QStringLiteral("CreditWinLeft"),
        QStringLiteral("CreditWinTop"),
        QStringLiteral("CreditWinHeight"),
        QStringLiteral("CreditWinWidth"),
        QStringLiteral("recWin0"),
        QStringLiteral("recWin1"),
        QStringLiteral("recWin2"),
        QStringLiteral("recWin3"),
        QStringLiteral("recWin4"),
        QStringLiteral("recWinWidths"),
        QStringLiteral("FWinWidth"),
        QStringLiteral("FWinHeight"),
        QStringLiteral("FWinLeft"),
        QStringLiteral("FWinTop"),
        QStringLiteral("MisaiWinTop"),
        QStringLiteral("MisaiWinLeft"),
        QStringLiteral("MisaiWinWidth"),
        QStringLiteral("MisaiWinHeight"),
        QStringLiteral("SyuWinLeft"),
        QStringLiteral("SyuWinTop"),
        QStringLiteral("SyuWinWidth"),
        QStringLiteral("SyuWinHeight"),
        QStringLiteral("KamotukiWinLeft"),
        QStringLiteral("KamotukiWinTop"),
        QStringLiteral("KamotukiWinWidth"),
        QStringLiteral("KamotukiWinHeight"),
        QStringLiteral("CLWMainBrauzLB"),
        // The row, tab or view a window was left on, and the dates it offers
        // next.
        QStringLiteral("SelShiShutuKomoku"),
        QStringLiteral("SelRadioShiShutu"),
        QStringLiteral("SelSyuNyuKomoku"),
        QStringLiteral("SelBank"),
        QStringLiteral("intMMoto"),
        QStringLiteral("intMSaki"),
        QStringLiteral("intSelYoteiBank"),
        QStringLiteral("intSelYoteiShisyutsu"),
        QStringLiteral("intSelYoteiSyunyu"),
        QStringLiteral("iSelBank"),
        QStringLiteral("tempHikiDate"),
        QStringLiteral("tempKaiDate"),
        QStringLiteral("SettingPop"),
        QStringLiteral("intSelSetTab"),
        QStringLiteral("HimokuKouzaDotti"),
        QStringLiteral("TukiWinSyurui"),
        QStringLiteral("intBPanel"),
        QStringLiteral("intGekkeiHikakuTaisyo"),
        // What a window made once of itself.
        QStringLiteral("YokuaruIkou"),
        QStringLiteral("intMinusHoseiV2"),
        // The search window's last conditions.
        QStringLiteral("BoolFindContent"),
        QStringLiteral("strFindContent"),
        QStringLiteral("BoolFindGakuJogen"),
        QStringLiteral("BoolFindGakuKagen"),
        QStringLiteral("intFindJogenGaku"),
        QStringLiteral("intFindKagenGaku"),
        QStringLiteral("BoolNaiyoAllSame"),
        QStringLiteral("BoolFWinContent"),
        QStringLiteral("strFwinContent"),
        QStringLiteral("BoolFWinAllSame"),
        QStringLiteral("BoolFWinHimoku"),
        QStringLiteral("intFWinHimoku"),
        QStringLiteral("BoolFWinGaku"),
        QStringLiteral("intFwinGakuKagen"),
        QStringLiteral("intFwinGakuJogen"),
        QStringLiteral("BoolFWinKouza"),
        QStringLiteral("intFWinKouza"),
        QStringLiteral("BoolFWinKikan"),
        QStringLiteral("strFWinKikanKaisi"),
        QStringLiteral("strFWinKikanSyuryo"),
        QStringLiteral("strFWinNikkiWord"),
        QStringLiteral("BoolFWinKumiawase"),
        QStringLiteral("BoolFWinRBNikki"),
    };
    return notes.contains(key);
}

// The words for one setting, given a row's key or one of a colour's three keys: "MainBackColorS"
// finds the entry of "MainBackColor". The result is empty where no caption is listed, and Captions
// relies on that to count the setting among the others.
QString Caption(const QString &key)
{
    // Colours are entered by stem, as rowKey has already taken the last letter off when the lookup
    // is made; an entry ending in H, S or V for a colour would never be found. Several keys may
    // share a caption, as the six button keys do, and Captions then says it once.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("SimeBi"), QStringLiteral("締め日")},
        {QStringLiteral("SimeTuki"), QStringLiteral("締め月")},
        {QStringLiteral("SimeDoniti"), QStringLiteral("締め日等が休日の時")},
        {QStringLiteral("KaisiYoubi"), QStringLiteral("締め曜日")},
        {QStringLiteral("TukaTanni"), QStringLiteral("通貨の単位")},
        {QStringLiteral("Gaika"), QStringLiteral("補助単位")},
        {QStringLiteral("OnHelp"), QStringLiteral("説明表示")},
        {QStringLiteral("BoolNextOpenMemo"), QStringLiteral("起動時に開くメモ")},
        {QStringLiteral("KidoujiOpenDate"), QStringLiteral("起動時に開く日")},
        {QStringLiteral("SelInterval"), QStringLiteral("shift + ←→ の移動")},
        {QStringLiteral("intNyuryokuJunban"), QStringLiteral("収支入力順")},
        {QStringLiteral("intNikkiHyoji"), QStringLiteral("日記欄表示")},
        {QStringLiteral("intMainRayout"), QStringLiteral("口座残高欄の位置")},
        {QStringLiteral("intMidasiKakusu"), QStringLiteral("見出し等")},
        {QStringLiteral("HidukeJouge"), QStringLiteral("月日調整")},
        {QStringLiteral("intGenzaidakaHyoji"), QStringLiteral("今日現在の口座残高の表示")},
        {QStringLiteral("BoolMainZandakaRadioBtn"), QStringLiteral("口座残高欄のラジオボタン表示")},
        {QStringLiteral("BoolSetColor"), QStringLiteral("色設定")},
        {QStringLiteral("MainFontColor"), QStringLiteral("日付の色")},
        {QStringLiteral("MainBackColor"), QStringLiteral("背景の色")},
        {QStringLiteral("NenZanMojiColor"), QStringLiteral("残高の色")},
        {QStringLiteral("NenDeMojiColor"), QStringLiteral("支出の色")},
        {QStringLiteral("NenIriMojiColor"), QStringLiteral("収入の色")},
        {QStringLiteral("MainFont"), QStringLiteral("フォント")},
        {QStringLiteral("MainSize"), QStringLiteral("フォントの大きさ")},
        {QStringLiteral("strOpenBtn0"), QStringLiteral("ボタン")},
        {QStringLiteral("strOpenBtn1"), QStringLiteral("ボタン")},
        {QStringLiteral("strOpenBtn2"), QStringLiteral("ボタン")},
        {QStringLiteral("intOpenBtn0"), QStringLiteral("ボタン")},
        {QStringLiteral("intOpenBtn1"), QStringLiteral("ボタン")},
        {QStringLiteral("intOpenBtn2"), QStringLiteral("ボタン")},
        {QStringLiteral("BoolGraphZeroSita"), QStringLiteral("ゼロ未満の棒グラフの向き")},
        {QStringLiteral("BoolGraphHusaiPlus"), QStringLiteral("負債口座の残高の表示")},
        {QStringLiteral("ZandakaEnGraphRayout"), QStringLiteral("残高内訳グラフの表示形式")},
        {QStringLiteral("ZandakaOresenGraphKankaku"), QStringLiteral("残高推移グラフの間隔")},
        {QStringLiteral("ZanGraphKaisu1"), QStringLiteral("残高推移グラフの回数")},
        {QStringLiteral("ZanGraphKaisu2"), QStringLiteral("残高推移グラフの回数")},
        {QStringLiteral("ZanGraphKaisu3"), QStringLiteral("残高推移グラフの回数")},
        {QStringLiteral("ZanGraphKaisu4"), QStringLiteral("残高推移グラフの回数")},
        {QStringLiteral("intKouzaZandakaRirekiJougen"), QStringLiteral("残高履歴の上限")},
        {QStringLiteral("intAutoBackUp"), QStringLiteral("自動バックアップ")},
        {QStringLiteral("BFPath"), QStringLiteral("バックアップの保存先")},
    };
    // value() gives an empty QString for a key without an entry and does not add one, so the
    // shared table stays as it was built.
    return captions.value(rowKey(key));
}

// One line of words for a set of keys, joined with 、. Keys are first reduced to rows, then the
// table is walked and each row that is not a window's or the program's own note adds its caption.
// For MainBackColorS, SimeBi, MainBackColorH and MainWinLeft, with none of them noted by the
// program, the result is 背景の色、締め日: the colour is said once and first, and the frame not at all.
QString Captions(const QStringList &keys)
{
    // In the table's order, whatever order the keys come in.
    QStringList named;
    // Only remembered during the walk and added after it, so that the words for the others come
    // last and once, however many rows lack a caption.
    bool others = false;
    // A set, so that a key given twice, or a colour's three keys, count as one row, and the test
    // in the walk below stays quick for each row of the table.
    const QSet<QString> rows = [&keys] {
        QSet<QString> r;
        for (const QString &key : keys)
            r.insert(rowKey(key));
        return r;
    }();
    // Walking the table rather than the keys gives the fixed order. It also means that a key with
    // no row in the table adds nothing, not even to the others.
    for (const KeyDef &k : keyTable()) {
        const QString key = QLatin1String(k.key);
        // These rows have to be skipped before the caption is looked up: most of the windows'
        // notes have none, and one of them would otherwise set others and make the user read of a
        // change they did not make.
        if (!rows.contains(key) || NotedByAWindow(key) || NotedByTheProgram(key))
            continue;
        const QString caption = Caption(key);
        // An empty caption is tested first, so that it is never added as an empty name between two
        // 、. The contains test then drops repeats: strOpenBtn0 and intOpenBtn0 both give ボタン, and
        // the second is passed over.
        if (caption.isEmpty())
            others = true;
        else if (!named.contains(caption))
            named << caption;
    }
    // A setting no window captions is still said, as one of the others.
    if (others)
        named << QStringLiteral("そのほかの設定");
    // With no rows to name the list is empty and so is the joined text, which happens for an empty
    // list of keys and for keys that are all notes.
    return named.join(QStringLiteral("、"));
}

} // namespace Settings
