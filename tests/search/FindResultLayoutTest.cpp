// The result window's layout by hit counts, computed and applied.
#include <gtest/gtest.h>

#include "ui/search/FindResultLayout.h"

using FindResultLayout::compute;
using FindResultLayout::Input;

namespace {

// A list counts as shown exactly when it has rows. The income and expense count includes that
// list's total row, so 11 rows are captioned as 10 hits, while 5 transfer rows read as 5 hits.
Input both(int syusiRows, int idouRows, int midasiRows = 3, int H = 454)
{
    Input in;
    in.H = H;
    in.tikanBtnHyoji = true;
    in.syusiShown = syusiRows > 0;
    in.idouShown = idouRows > 0;
    in.syusiRows = syusiRows;
    in.idouRows = idouRows;
    in.midasiRows = midasiRows;
    return in;
}

// Tops and heights are in pixels. The checks on a list's height, and on the transfer list's top
// and caption, run only when that list is shown, so the zeros given for a hidden list there are
// not compared.
struct Case {
    const char *name;
    Input in;
    int syusiTop, syusiH, idouTop, idouH, labelSyusiTop, labelIdouTop;
    bool btnSyusi, btnIdou, noData;
};

} // namespace

TEST(FindResultLayout, WorkedExampleAndBounds)
{
    Input gekkan = both(11, 5);
    gekkan.gekkan = true;
    Input noBtn = both(11, 5);
    noBtn.tikanBtnHyoji = false;
    // In the first case 114 pixels lie above the lists and 76 go to the gaps, which leaves 264 of
    // 454 to divide. The share is 0.65, so 171.6 is cut to 171, the transfer list gets the other
    // 93 and starts 40 below, at 325. The share goes down to 0.35 for 2 rows against 100 (92
    // pixels), and equal rows get 132 each. Hiding the buttons frees no space.
    const Case cases[] = {
        {"worked", both(11, 5), 114, 171, 325, 93, 92, 303, true, true, false},
        {"1 hit vs 100", both(2, 100), 114, 92, 246, 172, 92, 224, true, true, false},
        {"6 vs 6", both(6, 6), 114, 132, 286, 132, 92, 264, true, true, false},
        {"income only", both(11, 0), 114, 304, 0, 0, 92, 0, true, false, false},
        {"transfers only", both(0, 7), 114, 0, 114, 304, 92, 92, false, true, false},
        {"minimum window", both(11, 5, 3, 300), 114, 71, 225, 39, 92, 203, true, true, false},
        {"monthly", gekkan, 66, 202, 308, 110, 44, 286, false, false, false},
        {"no buttons", noBtn, 114, 171, 325, 93, 92, 303, false, false, false},
        {"no hits", both(0, 0), 114, 0, 0, 0, 92, 0, false, false, true},
    };
    for (const Case &c : cases) {
        // All cases run through the same checks, so the trace is what names the failing one.
        SCOPED_TRACE(c.name);
        const auto o = compute(c.in);
        EXPECT_EQ(o.syusi.rect.top(), c.syusiTop);
        if (c.in.syusiShown)
            EXPECT_EQ(o.syusi.rect.height(), c.syusiH);
        if (c.in.idouShown) {
            EXPECT_EQ(o.idou.rect.top(), c.idouTop);
            EXPECT_EQ(o.idou.rect.height(), c.idouH);
            EXPECT_EQ(o.labelIdou.rect.top(), c.labelIdouTop);
        }
        EXPECT_EQ(o.labelSyusi.rect.top(), c.labelSyusiTop);
        EXPECT_EQ(o.btnSyusi.shown, c.btnSyusi);
        EXPECT_EQ(o.btnIdou.shown, c.btnIdou);
        EXPECT_EQ(o.noData.shown, c.noData);
        EXPECT_EQ(o.syusi.rect.width(), 440);
    }
}

TEST(FindResultLayout, WorkedExampleDetails)
{
    const auto o = compute(both(11, 5));
    EXPECT_EQ(o.midasi.rect.height(), 48);
    EXPECT_DOUBLE_EQ(o.share, 0.65);
    // Each button sits 4 pixels below its list: 114 + 171 + 4 = 289 and 325 + 93 + 4 = 422.
    EXPECT_EQ(o.btnSyusi.rect.topLeft(), QPoint(340, 289));
    EXPECT_EQ(o.btnIdou.rect.topLeft(), QPoint(340, 422));
    EXPECT_EQ(o.labelSyusiText, QStringLiteral("収入・支出（10件）"));
    EXPECT_EQ(o.labelIdouText, QStringLiteral("口座入出金（5件）"));
    // Monthly: the header collapses and the period commands read by month.
    Input g = both(11, 5);
    g.gekkan = true;
    const auto m = compute(g);
    EXPECT_EQ(m.midasi.rect.height(), 0);
    EXPECT_TRUE(m.monthCaptions);
    EXPECT_TRUE(m.arrowsShown);
    EXPECT_EQ(m.syusi.rect.height(), int((454 - (66 + 36 + 18 + 20 + 2)) * 0.65));
    // No hits: the notice takes the list's place, the hidden caption counts -1.
    const auto n = compute(both(0, 0));
    EXPECT_EQ(n.noData.rect, QRect(20, 114, 440, 58));
    EXPECT_EQ(n.labelSyusiText, QStringLiteral("収入・支出（-1件）"));
    // Idempotent.
    EXPECT_EQ(compute(both(11, 5)).idou.rect, compute(both(11, 5)).idou.rect);
}

TEST(FindResultLayout, DiaryWithAndWithoutHeaderAndNegativeHeights)
{
    Input d;
    d.nikkiShown = true;
    d.midasiShown = false;
    d.nikkiRows = 4;
    // H is left at the default of Input, and the expected height relies on it being 454: less 20
    // above and 20 below gives 414.
    auto o = compute(d);
    EXPECT_EQ(o.nikki.rect.topLeft(), QPoint(20, 20));
    EXPECT_EQ(o.nikki.rect.height(), 414);
    EXPECT_FALSE(o.labelNikki.shown);
    EXPECT_FALSE(o.noData.shown);

    d.midasiShown = true;
    d.midasiRows = 2;
    // The same input is reused with a header. Two lines take 32 pixels, the caption follows at 20
    // + 32 + 20 = 72, the list at 94, and 454 - 94 - 20 leaves 340.
    o = compute(d);
    EXPECT_EQ(o.midasi.rect.height(), 32);
    EXPECT_EQ(o.labelNikki.rect.top(), 72);
    EXPECT_TRUE(o.labelNikki.shown);
    EXPECT_EQ(o.labelNikkiText, QStringLiteral("検索結果（4件）"));
    EXPECT_EQ(o.nikki.rect, QRect(20, 94, 440, 340));
    EXPECT_FALSE(o.btnSyusi.shown);

    // Twelve condition lines in a short window: the computed heights would
    // be negative and come out as 0.
    const auto s = compute(both(11, 5, 12, 300));
    // At 16 pixels a line the header takes 192 and pushes the list top to 258, so 300 - 258 - 76
    // would be -34.
    EXPECT_GE(s.syusi.rect.height(), 0);
    EXPECT_GE(s.idou.rect.height(), 0);
}
