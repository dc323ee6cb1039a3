#pragma once
// Fitting the figures of a report list whose visible columns share the list
// equally: with our fonts a long figure (the balances of a book of many
// years) can be wider than its share. Used by the yearly and weekly lists.
#include <QFont>
#include <QList>
#include <QString>

namespace Kit {
class ListBox;
}

namespace ReportColumnFit {

struct ColumnFit {
    // The list's width text: the hidden columns before the first visible
    // one, then equal shares ("0,0,0,0,") or, where a figure does not fit
    // its share, the pixels of such a column and "*" for those sharing the
    // rest.
    QString widths;
    // True while the visible columns share the list equally.
    bool equal = true;
    // The room all the visible columns take together. While it is more than
    // the room the list has, the columns stay equal, for the window widens
    // first.
    int needed = 0;
    // The pixels of each visible column, first to last, as the list gives
    // them out of that room.
    QList<int> pixels;
};

// The room each column from first to the last takes in font f: its widest
// text and the cell's own margins of 2 on either side. Empty for a list
// without rows.
QList<int> TextNeeds(const Kit::ListBox *lb, const QFont &f, int first);

// The texts that decide the room of each column from first to the last,
// found in one pass over the cells, for a list whose text size is still to
// be chosen. A text's width grows in proportion to the text size, so the
// widest text at one size is the widest at every size, up to the rounding
// of glyph advances; each column keeps its widest text and those within a
// few percent of it, one of each width.
struct WidestTexts {
    QList<QStringList> columns;
};
WidestTexts FindWidest(const Kit::ListBox *lb, const QFont &f, int first);

// TextNeeds in font f for the texts FindWidest kept: what TextNeeds gives
// for the whole list, measuring only those texts.
QList<int> TextNeeds(const WidestTexts &widest, const QFont &f);

// The widths of the columns from first to the last, whose texts take needs
// (TextNeeds), in avail pixels. As long as every text fits its equal share
// the shares stay as laid out. Otherwise a column whose text does not fit
// gets the room its widest text takes, out of the room the others leave; the
// first column (the names) keeps at most its share and gives up what it does
// not use.
ColumnFit Fit(const QList<int> &needs, int avail, int first);

// The least room in which Fit gives every column but the names the room its
// texts take (needed no more than avail): the others' needs beside the
// names' share, or the names' whole need where that is less.
int LeastRoom(const QList<int> &needs);

} // namespace ReportColumnFit
