#pragma once
// The result window's layout by hit counts as a plain computation: which
// lists, captions and buttons show, and where. The window feeds it its size,
// the lists' visibility and row counts, and applies the answer.
#include <QRect>
#include <QString>

namespace FindResultLayout {

struct Input {
    int W = 480, H = 454;
    int m = 20; // left margin (the income and expense list's left)
    bool gekkan = false;
    bool tikanBtnHyoji = false;
    bool syusiShown = false, idouShown = false, nikkiShown = false, midasiShown = true;
    int syusiRows = 0, idouRows = 0, nikkiRows = 0, midasiRows = 0;
    int midasiRowHeight = 16;
    int joukenHeight = 20, syusiCaptionHeight = 20, idouCaptionHeight = 20, nikkiCaptionHeight = 20;
    int syusiBtnWidth = 120, idouBtnWidth = 120;
    int nikkiLeft = 385, nikkiWidth = 436; // kept when the pass does not set them
    int labelNikkiLeft = 452;
};

struct Placement {
    QRect rect;
    bool shown = false;
};

struct Output {
    Placement syusi, idou, nikki, midasi, labelSyusi, labelIdou, labelNikki, labelJouken, btnSyusi, btnIdou, noData;
    bool arrowsShown = false;
    QString labelSyusiText, labelIdouText, labelNikkiText;
    bool monthCaptions = false; // the period commands read 前月 / 翌月 / 今月
    double share = 0;
};

// Heights below 0 come out as 0.
Output compute(const Input &in);

} // namespace FindResultLayout
