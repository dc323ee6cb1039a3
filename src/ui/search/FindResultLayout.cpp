// The result window's layout pass: lists stacked under the condition header,
// the free height shared between the two transaction lists by their row
// counts, the count captions and the replace buttons under their lists.
#include "ui/search/FindResultLayout.h"

#include <algorithm>

namespace FindResultLayout {

// Works down the window from the condition header, each top being the bottom of the item above
// plus a fixed gap. The later blocks override flags and rectangles set earlier, so their order
// matters.
Output compute(const Input &in)
{
    Output o;
    const int m = in.m;
    const int width = in.W - 2 * m;
    o.arrowsShown = in.gekkan;

    o.syusi.shown = in.syusiShown;
    o.idou.shown = in.idouShown;
    o.nikki.shown = in.nikkiShown;
    o.midasi.shown = in.midasiShown;
    o.labelSyusi.shown = in.syusiShown;
    o.labelIdou.shown = in.idouShown;
    o.labelNikki.shown = in.nikkiShown;
    o.labelJouken.shown = true; // the pass leaves its visibility alone

    // The income and expense list ends in a total row that is not a hit, so 13 rows read as 12.
    o.labelSyusiText = QStringLiteral("収入・支出（%1件）").arg(in.syusiRows - 1);
    o.labelIdouText = QStringLiteral("口座入出金（%1件）").arg(in.idouRows);
    o.labelNikkiText = QStringLiteral("検索結果（%1件）").arg(in.nikkiRows);

    const int joukenTop = 10;
    o.labelJouken.rect = QRect(m, joukenTop, 0, in.joukenHeight);
    const int midasiTop = joukenTop + in.joukenHeight + 2;
    int midasiHeight = in.midasiRowHeight * in.midasiRows;
    // The monthly view gives the header no height, which moves everything below it up.
    if (in.gekkan) {
        midasiHeight = 0;
        o.monthCaptions = true;
    }
    o.midasi.rect = QRect(m, midasiTop, width, midasiHeight);

    const int labelSyusiTop = midasiTop + midasiHeight + 12;
    o.labelSyusi.rect = QRect(m, labelSyusiTop, 0, in.syusiCaptionHeight);
    const int T = labelSyusiTop + in.syusiCaptionHeight + 2;
    // A is the height both lists share once the strip of 36 at the bottom, the gap of 18 and the
    // second caption are taken off. With H 454, T 98 and a caption of 20 it is 280.
    const int A = in.H - (T + 36 + 18 + in.idouCaptionHeight + 2);

    // The share stays 0 when either list has no rows. Otherwise it is held to 0.35..0.65, so 30
    // rows against 10 give 0.65, not 0.75, and the shorter list stays readable.
    double s = 0;
    if (in.idouRows > 0 && in.syusiRows > 0) {
        s = double(in.syusiRows) / double(in.idouRows + in.syusiRows);
        if (s > 0.65)
            s = 0.65;
        if (s < 0.35)
            s = 0.35;
    }
    o.share = s;

    int syusiHeight = 0, idouTop = 0, idouHeight = 0, labelIdouTop = 0;
    // A list shown alone takes the full height from T.
    if (in.syusiShown && !in.idouShown) {
        syusiHeight = in.H - T - 36;
        o.btnIdou.shown = false;
    } else if (!in.syusiShown && in.idouShown) {
        o.btnSyusi.shown = false;
        labelIdouTop = labelSyusiTop;
        idouTop = T;
        idouHeight = in.H - T - 36;
    } else {
        syusiHeight = int(A * s);
        labelIdouTop = T + syusiHeight + 18;
        idouTop = labelIdouTop + in.idouCaptionHeight + 2;
        // Taken from what is left rather than from A, so the pixel lost by int() goes to this list
        // and its bottom stays 36 above the window's.
        idouHeight = in.H - idouTop - 36;
    }
    o.syusi.rect = QRect(m, T, width, std::max(0, syusiHeight));
    o.labelIdou.rect = QRect(m, labelIdouTop, 0, in.idouCaptionHeight);
    o.idou.rect = QRect(m, idouTop, width, std::max(0, idouHeight));

    if (in.syusiShown && in.syusiRows > 0) {
        o.btnSyusi.shown = true;
        o.btnSyusi.rect = QRect(m + width - in.syusiBtnWidth, T + syusiHeight + 4, in.syusiBtnWidth, 20);
    }
    if (in.idouShown && in.idouRows > 0) {
        o.btnIdou.shown = true;
        o.btnIdou.rect = QRect(m + width - in.idouBtnWidth, idouTop + idouHeight + 4, in.idouBtnWidth, 20);
    }

    o.nikki.rect = QRect(in.nikkiLeft, 0, in.nikkiWidth, 0);
    o.labelNikki.rect = QRect(in.labelNikkiLeft, 0, 0, in.nikkiCaptionHeight);
    // Diary hits replace both transaction lists, so this must come after the blocks that turn the
    // buttons on.
    if (in.nikkiShown) {
        o.syusi.shown = o.idou.shown = false;
        o.btnSyusi.shown = o.btnIdou.shown = false;
        if (!in.midasiShown) {
            const int top = m;
            o.nikki.rect = QRect(m, top, width, std::max(0, in.H - 2 * top));
            o.labelNikki.shown = false;
        } else {
            // Sets the height again because the monthly view has zeroed it. A header at 32 with
            // two rows of 16 puts the caption at 72.
            o.midasi.rect.setHeight(in.midasiRowHeight * in.midasiRows);
            const int labelTop = o.midasi.rect.top() + o.midasi.rect.height() + 8;
            o.labelNikki.rect = QRect(m, labelTop, 0, in.nikkiCaptionHeight);
            const int top = labelTop + in.nikkiCaptionHeight + 2;
            o.nikki.rect = QRect(m, top, width, std::max(0, in.H - top - 20));
        }
    }
    if (in.gekkan)
        o.btnSyusi.shown = o.btnIdou.shown = false;
    // The notice takes the place where the first list would start.
    if (!o.idou.shown && !o.syusi.shown && !o.nikki.shown) {
        o.noData.rect = QRect(m, labelSyusiTop + in.syusiCaptionHeight + 2, width, 58);
        o.noData.shown = true;
        o.btnSyusi.shown = o.btnIdou.shown = false;
    }
    // Last word on the buttons: nothing after this may show them again.
    if (!in.tikanBtnHyoji)
        o.btnSyusi.shown = o.btnIdou.shown = false;
    o.midasi.rect.setHeight(std::max(0, o.midasi.rect.height()));
    return o;
}

} // namespace FindResultLayout
