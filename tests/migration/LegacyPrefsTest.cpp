// The previous version's per-user settings file, its colour file and the
// start-book lookup.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "LegacyWriter.h"
#include "migration/LegacyPrefs.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BankModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SumUpModuleGlobals.h"
#include "storage/operationDB.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

using LegacyWriter::PrefsFile;

namespace {

// Builds old settings files field by field with PrefsFile, applies them through
// LegacyPrefs::ApplyPrefFile and checks the globals the values end up in. Applying also replaces
// values out of range and fills in defaults, so a file with one field set still changes other
// settings. Those globals keep their values between tests, which is why some tests first set the
// opposite of what they expect. The later tests do the same for the graph colours and look up book
// IDs by file name in the application database.
bool apply(const PrefsFile &f)
{
    // The bytes need a name of their own, because ApplyPrefFile takes a pointer, with null for no
    // file at all.
    const QByteArray b = f.bytes();
    return LegacyPrefs::ApplyPrefFile(&b);
}

} // namespace

TEST(LegacyPrefsTest, FieldsSitAtTheirOffsets)
{
    const QByteArray empty = PrefsFile().bytes();
    EXPECT_EQ(empty.size(), 326);
    PrefsFile f;
    f.set(1, {7}).setText(28, QStringLiteral("検索語")).set(35, {1}).setText(37, QStringLiteral("ドル"));
    // Fields are set out of order on purpose: the field number decides the place in the file, not
    // the order of the calls.
    f.set(109, {-3}).setText(97, QStringLiteral("がま口")).setText(95, QStringLiteral("junk"));
    f.setText(104, QStringLiteral("給"), 0).set(104, {5, 6, 7});
    const QByteArray b = f.bytes();
    // Field 1 is at the very start, two bytes with the high one first.
    EXPECT_EQ(b.mid(0, 2), QByteArray::fromHex("0007"));
    // 検索語 is three characters of two bytes each in CP932, hence 6. The cast matters for lengths of
    // 128 and more, which a signed char would show as negative.
    EXPECT_EQ(quint8(b.at(98)), 6); // field 28's length byte: two CP932 characters
    EXPECT_TRUE(apply(f));
    EXPECT_EQ(App.SelShiShutuKomoku, 7);
    EXPECT_EQ(FindModule::strFindContent, QStringLiteral("検索語"));
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(App.TukaTanni, QStringLiteral("ドル"));
    EXPECT_EQ(BankModule::NameOfSaihu, QStringLiteral("がま口"));
    EXPECT_EQ(App.intBPanel, -3);
    EXPECT_EQ(App.strOpenBtn[0], QStringLiteral("給")); // decoded, not raw bytes
    EXPECT_EQ(App.intOpenBtn[2], 7);
    EXPECT_TRUE(MainModule::CLWMainBrauzLB.isEmpty());
}

TEST(LegacyPrefsTest, FlagRulesForcedFieldsAndColours)
{
    PrefsFile f;
    // Besides 1, the flags hold 2 and -1, which show whether a flag counts as set when it is
    // nonzero, positive or exactly 1.
    f.set(2, {2}).set(58, {2}).set(83, {1}).set(24, {-1});
    f.set(25, {4}).set(68, {3}).set(86, {0}).set(82, {9}).set(12, {0}).set(44, {1});
    f.reals(13, 0.f, 1.f, 1.f).reals(14, std::nanf(""), 5.f, -1.f);
    f.set(40, {0, 0, 1000}).set(41, {0, 0, 0});
    // Both start as the opposite of what is expected below, so the checks prove that applying the
    // file writes them.
    SumUpModule::BNoMonthCont = true;
    SumUpModule::ZeroHihyoji = false;
    apply(f);
    EXPECT_TRUE(App.SelRadioShiShutu);
    EXPECT_FALSE(App.BPalet);
    EXPECT_TRUE(App.BUekei);
    EXPECT_FALSE(App.OnHelp);
    // This setting and the next two end as 2, 2 and 1, none of them a value written to fields 25,
    // 68, 86 or 82 (4, 3, 0 and 9).
    EXPECT_EQ(App.SelInterval, 2);
    EXPECT_EQ(MainModule::ListTextAlign, 2);
    EXPECT_EQ(App.intKindOfBtn, 1);
    EXPECT_EQ(App.NenzanRuikei, 1);
    EXPECT_TRUE(SumUpModule::ZeroHihyoji);
    EXPECT_FALSE(SumUpModule::BNoMonthCont);
    // The three reals are hue, saturation and brightness, so 0, 1, 1 is pure red. rgb() is
    // compared because QColor's own equality also compares the colour model, and an HSV red is not
    // equal to an RGB one.
    EXPECT_EQ(AppearanceModule::OptNenDeMojiColor.rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(AppearanceModule::OptNenIriMojiColor.rgb(), QColor(0, 0, 0).rgb()); // NaN 0, 5 -> 1, -1 -> 0
    EXPECT_EQ(AppearanceModule::OptMainBackColor.rgb(), QColor(255, 255, 255).rgb());

    // Equal background and text colours become white on dark grey.
    PrefsFile same;
    // With no field set, both colours have the same numbers, and text in them could not be told
    // from its background.
    apply(same);
    EXPECT_EQ(AppearanceModule::OptMainBackColor, QColor::fromHsvF(0, 0, 1.0));
    EXPECT_EQ(AppearanceModule::OptMainFontColor, QColor::fromHsvF(0, 0, 0.3f));
}

TEST(LegacyPrefsTest, ClampsAtTheirEdges)
{
    struct Case {
        int field;
        qint64 value;
        qint64 *dest;
        qint64 expected;
    };
    // The rows lie on either side of a limit. A value outside does not move to the nearest limit
    // but falls back to a default: width 440 gives 640 while 441 stays, and 1001 gives 300 while
    // 1000 stays.
    const Case cases[] = {
        {5, 440, &App.MainWinWidth, 640},         {5, 441, &App.MainWinWidth, 441},     {61, 99, &App.IntDblClick, 300},
        {61, 1000, &App.IntDblClick, 1000},       {61, 1001, &App.IntDblClick, 300},    {3, 0, &App.MainWinLeft, 100},
        {39, 8, &AppearanceModule::MainSize, 12}, {98, 799, &App.nenkanWinWidth, 1100},
    };
    for (const Case &c : cases) {
        PrefsFile f;
        f.set(c.field, {c.value});
        apply(f);
        EXPECT_EQ(*c.dest, c.expected) << c.field << " " << c.value;
    }
    PrefsFile cale;
    // One 0 among the four makes all of them fall back together, not just that one; the negative
    // positions further down are kept.
    cale.set(60, {10, 0, 30, 40});
    apply(cale);
    EXPECT_EQ(App.CaleWin, (std::array<qint64, 4>{100, 200, 400, 350}));
    cale.set(60, {-10, -20, 30, 40});
    apply(cale);
    EXPECT_EQ(App.CaleWin, (std::array<qint64, 4>{-10, -20, 30, 40}));

    PrefsFile find;
    find.set(105, {99}).set(106, {500});
    apply(find);
    EXPECT_EQ(FindModule::FWinWidth, 400);
    EXPECT_EQ(FindModule::FWinHeight, 420);

    PrefsFile buttons; // empty captions, codes summing to 0 mod 256
    // 1 + 255 + 0 is 256, which is 0 in one byte, so the codes count as unset and the default
    // captions and codes come in. With 1, 0, 0 the sum is 1, and the empty captions stand.
    buttons.set(104, {1, 255, 0});
    apply(buttons);
    EXPECT_EQ(App.strOpenBtn[1], QStringLiteral("■"));
    EXPECT_EQ(App.intOpenBtn, (std::array<qint8, 3>{7, 1, 0}));
    buttons.set(104, {1, 0, 0});
    apply(buttons);
    EXPECT_TRUE(App.strOpenBtn[0].isEmpty());

    // Dates: 0, negatives and counts beyond the year 9999 give today.
    PrefsFile dates;
    dates.set(92, {0}).set(93, {std::numeric_limits<qint64>::max()});
    apply(dates);
    EXPECT_EQ(DateModule::tempHikiDate, DateModule::Today());
    EXPECT_EQ(DateModule::tempKaiDate, DateModule::Today());
    // Dates are seconds counted from the start of 1904, so 86400, one day, is the second of
    // January.
    dates.set(92, {86400});
    apply(dates);
    EXPECT_EQ(DateModule::tempHikiDate, DateValue(1904, 1, 2));
    // Texts left empty in the file get their defaults; the three widths add up to 100%.
    EXPECT_EQ(App.TukaTanni, QStringLiteral("円"));
    EXPECT_EQ(BankModule::NameOfSaihu, QStringLiteral("財布"));
    EXPECT_EQ(App.recWinWidths, QStringLiteral("33%,33%,34%"));
}

TEST(LegacyPrefsTest, MissingAndShortFiles)
{
    App.MainWinWidth = 0;
    App.OnHelp = false;
    // No file is not a failure: the defaults are applied and the answer is true.
    EXPECT_TRUE(LegacyPrefs::ApplyPrefFile(nullptr));
    EXPECT_TRUE(App.OnHelp);
    EXPECT_EQ(App.SelInterval, 2);
    EXPECT_EQ(App.MainWinWidth, 640);

    PrefsFile f;
    f.set(1, {3}).set(3, {500}).set(35, {1});
    // Five bytes hold field 1 whole but end before field 3 is complete, and field 35 is lost
    // altogether.
    const QByteArray cut = f.bytes().left(5);
    App.MainWinLeft = 0;
    App.Gaika = false;
    // The answer is false, yet what was read before the cut stays applied.
    EXPECT_FALSE(LegacyPrefs::ApplyPrefFile(&cut));
    EXPECT_EQ(App.SelShiShutuKomoku, 3);
    EXPECT_EQ(App.MainWinLeft, 100); // field 3 is cut: the clamp still runs
    EXPECT_FALSE(App.Gaika);
}

TEST(LegacyPrefsTest, GraphColoursFromTheFileOrTheDefaults)
{
    QByteArray thirty;
    for (int i = 1; i <= 30; ++i)
        thirty += QByteArray::number(i) + "," + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    LegacyPrefs::ApplyGraphColors(&thirty);
    EXPECT_EQ(GraphColorModule::BarColor[23], QColor(24, 24, 24));
    for (size_t i = 24; i <= 30; ++i)
        EXPECT_EQ(GraphColorModule::BarColor[i], QColor(21, 21, 21));

    LegacyPrefs::ApplyGraphColors(nullptr);
    // A copy is needed, since makeDefaultGraphColors writes to the same array.
    const auto after = GraphColorModule::BarColor;
    GraphColorModule::makeDefaultGraphColors(QString());
    EXPECT_EQ(after[0], GraphColorModule::BarColor[0]);
    EXPECT_EQ(after[22], QColor(0, 0, 0)); // not the earlier user's line 23
    EXPECT_EQ(after[30], after[20]);
}

class StartBookLookupTest : public TempDataFolderTest {};

TEST_F(StartBookLookupTest, ExactNameHighestIDAndTheDatabaseClosedAfterwards)
{
    // The folder exists but holds no book yet, so the lookup finds nothing and must still leave
    // the database closed.
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QStringLiteral("Kakeibo_0001")), -1);
    EXPECT_FALSE(operationDB::AppDB.isOpen());
    operationDB::OpenAppDB();
    {
        // The block ends the query's life before CloseAppDB, so that none is still using the
        // connection when it closes.
        QSqlQuery q(operationDB::AppDB);
        // IDs 1 and 5 share a name, and the lookup answers 5. The row with KakeiboSakujoFrag 1 is
        // found like the others.
        q.exec(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboSakujoFrag) VALUES "
                              "(1, 'Kakeibo_0001', 0), (2, 'Kakeibo_0002', 1), (5, 'Kakeibo_0001', 0)"));
    }
    operationDB::CloseAppDB();
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QStringLiteral("Kakeibo_0001")), 5);
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QStringLiteral("Kakeibo_0002")), 2);
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QStringLiteral("kakeibo_0002")), -1);
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QStringLiteral("Kakeibo_0002.sqlite")), -1);
    EXPECT_EQ(LegacyPrefs::GetKakeiboIDFromKakeiboFileName(QString()), -1);
    EXPECT_FALSE(operationDB::AppDB.isOpen());
}
