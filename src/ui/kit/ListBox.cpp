/*
 * Keeps the rows of a table list in its own model and paints every cell itself. A change of a text
 * goes to the model, then into the width counts of kept-whole columns (recount), which may lay the
 * columns out again; a change of the rows ends in afterModelChange, which compares the selected
 * rows with those last reported and runs onChange. While the list itself is at work, modelOps_,
 * selectingFromCode_ and applyingWidths_ mute the signals Qt sends back, so that a handler sees
 * one finished change. Mouse presses pass through handlePress, which asks the handlers in a fixed
 * order before the table selects. Handlers may delete the list or change its rows, hence the
 * QPointer checks and the new range checks after such calls.
 */
#include "ui/kit/ListBox.h"

#include <QHelpEvent>
#include <QToolTip>

#include "ui/kit/ListBoxKeys.h"
#include "ui/kit/ModalAnswers.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace Kit {

// paintCell has moved the painter's origin to the cell's corner, so the cell starts at 0, 0 here.
void CellPaint::fill(const QColor &c) const
{
    g.fillRect(0, 0, width, height, c);
}

// ---------------------------------------------------------------------------
// The rows live in a plain table model; attributes beyond the text are kept
// per cell only once one is set, so long lists of plain text stay small.
namespace {
// Default in align and type means "not set here": the cell then follows its column. A border left
// at Default draws nothing.
struct CellExtra {
    QVariant tag;
    ListBox::Align align = ListBox::Align::Default;
    ListBox::Border top = ListBox::Border::Default;
    ListBox::Border bottom = ListBox::Border::Default;
    ListBox::Border left = ListBox::Border::Default;
    ListBox::Border right = ListBox::Border::Default;
    ListBox::CellType type = ListBox::CellType::Default;
    int indent = 0;
    bool bold = false;
    bool checked = false;
};

// text holds one entry per column. extra is either empty or holds one entry per column as well, so
// code that finds it filled may index it by any valid column; setColumnCount keeps both in step.
// tag and keptLast travel with the row when it is sorted or dragged.
struct Row {
    QStringList text;
    QList<CellExtra> extra; // empty until an attribute is set
    QVariant tag;
    bool keptLast = false;
};

struct Column {
    QString heading;
    ListBox::Align align = ListBox::Align::Default;
    ListBox::CellType type = ListBox::CellType::Default;
    int direction = 1;
    bool keptWhole = false;
    // For a kept-whole column: how many of its texts take each width (the
    // least column width that shows the text whole; empty texts are not
    // counted), so that its widest text is known at once, after that text
    // has gone too. Counted afresh from every row when next needed while
    // widthsCounted is false.
    std::map<int, int> widths;
    bool widthsCounted = false;
};

// The map is ordered by width, so its last key is the widest: {40: 3 texts, 62: 1 text} gives 62.
// Without counted texts the answer is 0.
int widestOf(const Column &col)
{
    return col.widths.empty() ? 0 : col.widths.rbegin()->first;
}

// One text of the column goes from width `from` to width `to` (0: no text).
// True when the column's widest text changed.
bool moveCount(Column &col, int from, int to)
{
    if (from == to)
        return false;
    // With {40: 3, 62: 1}, moving a text from 62 to 40 leaves {40: 4}; the widest goes from 62 to
    // 40 and the answer is true. Moving one from 40 to 50 gives {40: 2, 50: 1, 62: 1} and false,
    // as the column needs no new layout.
    const int widest = widestOf(col);
    // A width whose count reaches zero must leave the map, since widestOf looks at the last key
    // and not at its count.
    if (from > 0)
        if (const auto it = col.widths.find(from); it != col.widths.end() && --it->second == 0)
            col.widths.erase(it);
    if (to > 0)
        ++col.widths[to];
    return widestOf(col) != widest;
}

// Set by the measurements of what kept-whole columns cost.
bool keepingWholeOff = false;
} // namespace

// rows and columns are open to ListBox, which edits them directly. It must put insertions and
// removals between the begin and end calls below and report a changed cell with changed(), or the
// view and the selection fall out of step with the data.
class ListBoxModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view gets nothing but the text from here; alignment, font, colours and check marks
        // are read by paintCell from the row itself.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return rows[index.row()].text.value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns.size())
            return columns[section].heading;
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    bool valid(int r, int c) const { return r >= 0 && r < int(rows.size()) && c >= 0 && c < columns.size(); }
    // Null for a cell outside the table and for a row without attributes alike; callers then use
    // the default value. The pointer lasts until the row's attributes are resized or the rows
    // change.
    const CellExtra *extra(int r, int c) const
    {
        if (!valid(r, c) || rows[r].extra.isEmpty())
            return nullptr;
        return &rows[r].extra[c];
    }
    // The first attribute set in a row makes entries for all its columns at once, which keeps the
    // rule that extra is empty or complete. The cell must be valid; nothing is checked here.
    CellExtra &extraForWrite(int r, int c)
    {
        Row &row = rows[r];
        if (row.extra.size() < columns.size())
            row.extra.resize(columns.size());
        return row.extra[c];
    }
    void changed(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }
    // Expects a row with no texts yet and gives it one empty text per column.
    void newRow(Row &row) const
    {
        row.text.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i)
            row.text.append(QString());
    }

    // Qt wants the announcement before the data changes and the end call after it, with the same
    // first and last positions, both included. cols chooses between columns and rows.
    void beginInsert(int first, int last, bool cols)
    {
        cols ? beginInsertColumns(QModelIndex(), first, last) : beginInsertRows(QModelIndex(), first, last);
    }
    void endInsert(bool cols) { cols ? endInsertColumns() : endInsertRows(); }
    void beginRemove(int first, int last, bool cols)
    {
        cols ? beginRemoveColumns(QModelIndex(), first, last) : beginRemoveRows(QModelIndex(), first, last);
    }
    void endRemove(bool cols) { cols ? endRemoveColumns() : endRemoveRows(); }

    // Puts the rows in the order of perm (perm[i] = old row of new row i),
    // moving every persistent index with its row.
    void reorder(const QList<int> &perm)
    {
        // Must come before the persistent indexes are read: the views and the selection model may
        // make theirs in answer to this signal.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The inverse of perm, from old row to new. With perm {2, 0, 1} old row 2 comes first and
        // newOf is {1, 2, 0}, so a selection on old row 0 moves to row 1.
        QList<int> newOf(perm.size());
        for (int i = 0; i < perm.size(); ++i)
            newOf[perm[i]] = i;
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &ix : before)
            after.append(index(newOf[ix.row()], ix.column()));
        changePersistentIndexList(before, after);
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        // The rows are moved out, not copied, so perm must name every old row exactly once; a row
        // named twice would come out empty the second time.
        for (int old : perm)
            sorted.push_back(std::move(rows[old]));
        rows = std::move(sorted);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    std::vector<Row> rows;
    QList<Column> columns;
};

namespace {
// Passes the painting of a cell on to the list, which knows the hooks and attributes. The list is
// its parent and so outlives it.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ListBox *list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        list_->paintCell(p, opt.rect, index.row(), index.column(), opt.state & QStyle::State_Selected);
    }

private:
    ListBox *list_;
};

Qt::Alignment toQt(ListBox::Align a)
{
    switch (a) {
    case ListBox::Align::Center:
        return Qt::AlignHCenter;
    case ListBox::Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Default and None both draw nothing. A thick line is 2 pixels wide, the others 1.
void drawBorder(QPainter *p, ListBox::Border b, const QColor &color, QLine line)
{
    if (b == ListBox::Border::Default || b == ListBox::Border::None)
        return;
    QPen pen(color, b == ListBox::Border::ThickSolid ? 2 : 1,
             b == ListBox::Border::ThinDotted ? Qt::DotLine : Qt::SolidLine);
    p->setPen(pen);
    p->drawLine(line);
}

// Gives handlers one short text per key: Return and the keypad's Enter both arrive as "\r", and
// the arrows as the control characters 0x1c to 0x1f (left, right, up, down). Other keys give the
// text they type, which is empty for a key that types none.
QString keyText(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QString(QChar(0x7f));
    case Qt::Key_Left:
        return QString(QChar(0x1c));
    case Qt::Key_Right:
        return QString(QChar(0x1d));
    case Qt::Key_Up:
        return QString(QChar(0x1e));
    case Qt::Key_Down:
        return QString(QChar(0x1f));
    default:
        return e->text();
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Shaping a text costs far more than finding it in a table, and a long list
// repeats its texts: the amounts, and, where every digit takes the room of
// "0", the shapes of its balances ("-0,000,000"). The advance of a text
// measured once is kept.

namespace {
const QString figureChars = QStringLiteral("0123456789,.-");

bool isFigure(const QString &text)
{
    for (const QChar c : text)
        if (!figureChars.contains(c))
            return false;
    return true;
}

// Whether each digit takes the room of "0" beside every character amounts
// are written with (no figure of its own width, no kerning of its own), so
// that any text of those characters measures as the same text with its
// digits made "0". Asked once for each font.
bool digitsAlike(const QFont &font)
{
    // Kept for the life of the program and shared by all lists, since the test below measures 13 x
    // 13 pairs of characters twice.
    static QHash<QString, bool> known;
    const QString key = font.key();
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    // Fractional metrics, so that a difference too small to show in whole pixels still counts;
    // over a long figure it could add up to one.
    const QFontMetricsF m(font);
    const auto zero = [](QChar c) { return c.isDigit() ? QChar(u'0') : c; };
    bool alike = true;
    for (const QChar a : figureChars)
        for (const QChar b : figureChars)
            alike = alike && m.horizontalAdvance(QString(a) + b) == m.horizontalAdvance(QString(zero(a)) + zero(b));
    known.insert(key, alike);
    return alike;
}
} // namespace

// Measures texts in one font and remembers the results. With digitsAlike, "-1,234,567" and
// "-7,654,321" are both looked up as "-0,000,000" and shaped once; a text with any other character
// in it is looked up as it stands. The font is fixed when the object is made, so a change of font
// needs a new one.
struct ListBox::TextMeasure {
    explicit TextMeasure(const QFont &font) : metrics(font), digitsAlike(Kit::digitsAlike(font)) {}
    int advance(const QString &text)
    {
        QString key = text;
        if (digitsAlike && isFigure(text))
            for (QChar &c : key)
                if (c.isDigit())
                    c = u'0';
        if (const auto it = advances.constFind(key); it != advances.cend())
            return *it;
        const int a = metrics.horizontalAdvance(text);
        // Bounded, for lists whose texts hardly repeat.
        if (advances.size() >= 1 << 16)
            advances.clear();
        advances.insert(key, a);
        return a;
    }
    const QFontMetrics metrics;
    const bool digitsAlike;
    QHash<QString, int> advances;
};

ListBox::ListBox(QWidget *parent) : QTableView(parent), model_(new ListBoxModel(this))
{
    // A list starts with one column, so that AddRow has a place for its text. It is added before
    // setModel, while no view is watching, and so needs no begin and end calls.
    model_->columns.append(Column());
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    // Qt's own sorting stays off; the order of the rows changes in sortRows and moveRow, which
    // also carry the selection along and report it.
    setSortingEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The lowest limits, here and for the columns below, so that Qt does not raise a small height
    // or width that was asked for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(autoRowHeight());
    QHeaderView *h = horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSortIndicatorShown(false);
    h->setMinimumSectionSize(0);
    h->setSectionResizeMode(QHeaderView::Fixed);
    connect(h, &QHeaderView::sectionPressed, this, &ListBox::headerPressed);
    connect(h, &QHeaderView::sectionResized, this, &ListBox::userResizedColumn);
    // setModel makes the selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::selectionChangedByModel);
    applyColumnWidths();
}

ListBox::~ListBox()
{
    // No handler runs while the list comes down.
    onChange = nullptr;
    onLostFocus = nullptr;
}

// ---- columns ----

int ListBox::ColumnCount() const
{
    return int(model_->columns.size());
}

// A negative count is taken as 0. Existing cells keep their text and attributes, new ones start
// empty, and those beyond the new count are lost.
void ListBox::setColumnCount(int n)
{
    n = std::max(n, 0);
    const int old = ColumnCount();
    if (n == old)
        return;
    // While this is above zero selectionChangedByModel stays silent. It is a counter, so that
    // operations may nest; the change of selection, if any, is reported once by afterModelChange
    // at the end.
    ++modelOps_;
    if (n > old) {
        model_->beginInsert(old, n - 1, true);
        for (int c = old; c < n; ++c)
            model_->columns.append(Column());
        for (Row &r : model_->rows) {
            while (r.text.size() < n)
                r.text.append(QString());
            // Rows without attributes stay without them; the others must grow with the columns,
            // because extra() indexes them by any valid column.
            if (!r.extra.isEmpty())
                r.extra.resize(n);
        }
        model_->endInsert(true);
    } else {
        model_->beginRemove(n, old - 1, true);
        model_->columns.resize(n);
        for (Row &r : model_->rows) {
            r.text = r.text.mid(0, n);
            if (!r.extra.isEmpty())
                r.extra.resize(n);
        }
        model_->endRemove(true);
    }
    // The sorted column is gone, so none is sorted now; the rows keep their order.
    if (headingIndex_ >= n)
        headingIndex_ = -1;
    --modelOps_;
    applyColumnWidths();
    afterModelChange();
}

QString ListBox::ColumnWidths() const
{
    // Before the user drags a column edge the text comes back exactly as it was given, with its
    // shares and percentages. Afterwards it is a list of pixel widths, 0 for a hidden column,
    // which setColumnWidths can read again.
    if (!userResized_)
        return widthText_;
    QStringList out;
    for (int c = 0; c < ColumnCount(); ++c)
        out.append(QString::number(ColumnWidthActual(c)));
    return out.join(u',');
}

// An empty text clears the entries, and a column without an entry counts as "*", so all columns
// then share the width equally. New widths also replace those the user made by dragging.
void ListBox::setColumnWidths(const QString &widths)
{
    widthText_ = widths;
    widthEntries_.clear();
    if (!widths.trimmed().isEmpty())
        for (const QString &e : widths.split(u','))
            widthEntries_.append(e.trimmed());
    userResized_ = false;
    applyColumnWidths();
}

int ListBox::ColumnWidthActual(int column) const
{
    if (column < 0 || column >= ColumnCount() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

void ListBox::setColumnsResizable(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void ListBox::setHasHeading(bool on)
{
    horizontalHeader()->setVisible(on);
}
// Asks isHidden and not isVisible, so the answer is right before the window is shown too.
bool ListBox::HasHeading() const
{
    return !horizontalHeader()->isHidden();
}

// value() gives a default column for a number outside the table, so the answer is then an empty
// text; the other column getters that use it work the same way.
QString ListBox::Heading(int column) const
{
    return model_->columns.value(column).heading;
}

void ListBox::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= ColumnCount())
        return;
    model_->columns[column].heading = text;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

// Texts beyond the last column are dropped by setHeading, and columns without a text keep their
// heading.
void ListBox::setHeadings(const QStringList &texts)
{
    for (int c = 0; c < texts.size(); ++c)
        setHeading(c, texts[c]);
}

ListBox::Align ListBox::ColumnAlignment(int column) const
{
    return model_->columns.value(column).align;
}

void ListBox::setColumnAlignment(int column, Align a)
{
    if (column < 0 || column >= ColumnCount())
        return;
    model_->columns[column].align = a;
    viewport()->update();
}

ListBox::CellType ListBox::ColumnType(int column) const
{
    return model_->columns.value(column).type;
}

void ListBox::setColumnType(int column, CellType t)
{
    if (column < 0 || column >= ColumnCount())
        return;
    model_->columns[column].type = t;
    viewport()->update();
}

// Points, percentages of the whole width, then shares of what is left; the
// last share column takes the rounding remainder so the columns fill the width.
QList<int> ListBox::widthsFor(const QStringList &entries, int avail) const
{
    // For "36,*,2*" and 301 pixels: 36 is taken first and 265 is left for 3 shares. The shares
    // come to 88 and 176 after rounding down, and the last one takes the missing pixel, giving 36,
    // 88 and 177.
    const int n = ColumnCount();
    QList<int> width(n, 0);
    QList<double> share(n, 0.0);
    int used = 0;
    double shares = 0;
    for (int c = 0; c < n; ++c) {
        QString e = c < entries.size() ? entries[c] : QString();
        // A missing or empty entry is one share.
        if (e.isEmpty())
            e = QStringLiteral("*");
        if (e.endsWith(u'*')) {
            const QString w = e.chopped(1).trimmed();
            bool ok = true;
            const double s = w.isEmpty() ? 1.0 : w.toDouble(&ok);
            // A share that is no number, or not above zero, gives width 0, and applyColumnWidths
            // hides such a column.
            share[c] = ok && s > 0 ? s : 0.0;
            shares += share[c];
        } else if (e.endsWith(u'%')) {
            // Percentages are taken of the whole width, not of what the columns before them leave.
            width[c] = std::max(0, int(std::lround(avail * e.chopped(1).trimmed().toDouble() / 100.0)));
            used += width[c];
        } else {
            width[c] = std::max(0, int(std::lround(e.toDouble())));
            used += width[c];
        }
    }
    if (shares > 0) {
        // When points and percentages already use up the width, nothing is left to share: the
        // share columns get 0 and are hidden until the list is wider.
        const int rest = std::max(avail - used, 0);
        int given = 0;
        int lastShare = -1;
        for (int c = 0; c < n; ++c)
            if (share[c] > 0) {
                width[c] = int(rest * share[c] / shares);
                given += width[c];
                lastShare = c;
            }
        if (lastShare >= 0)
            width[lastShare] += rest - given;
    }
    return width;
}

// Works from widthEntries_ each time and never writes to it, so room given to a wide text is taken
// back by simply calling this again once the text is gone.
void ListBox::applyColumnWidths()
{
    const int n = ColumnCount();
    const int avail = std::max(viewport()->width(), 0);
    QList<int> width = widthsFor(widthEntries_, avail);
    // A kept-whole column too narrow for a text takes that text's room; the
    // columns sharing the width then share what it leaves. Another such
    // column may come out too narrow from that in turn.
    QStringList entries = widthEntries_;
    while (entries.size() < n)
        entries.append(QString());
    QList<bool> fixed(n, false);
    // Each round that widens a column also fixes it, and a fixed column is passed over, so the
    // loop ends after at most one widening round per column.
    for (;;) {
        bool widened = false;
        for (int c = 0; c < n; ++c) {
            // A column that came out at width 0 is hidden on purpose and is not opened for its
            // texts.
            if (fixed[c] || !model_->columns[c].keptWhole || width[c] <= 0)
                continue;
            const int need = ColumnTextWidth(c);
            if (width[c] >= need)
                continue;
            entries[c] = QString::number(need);
            fixed[c] = true;
            widened = true;
        }
        if (!widened)
            break;
        // The columns with a share or a percentage of the width share the
        // rest; a column of 0 % stays hidden.
        for (int c = 0; c < n; ++c) {
            const QString e = entries[c].trimmed();
            // In 300 pixels, "*,*,50%" gives 75, 75 and 150. If the first column is kept whole and
            // needs 120, the entries become "120,*,*" and the widths 120, 90 and 90. Weights such
            // as "2*" count as one share here too, while columns given in points keep their entry.
            if (!fixed[c] && (e.isEmpty() || e.endsWith(u'*') || (e.endsWith(u'%') && width[c] > 0)))
                entries[c] = QStringLiteral("*");
        }
        width = widthsFor(entries, avail);
    }
    // Setting a width makes the header report a resize. Without the guard userResizedColumn would
    // take it for a drag and freeze the widths.
    QScopedValueRollback guard(applyingWidths_, true);
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, width[c] <= 0);
        if (width[c] > 0)
            setColumnWidth(c, width[c]);
    }
}

bool ListBox::ColumnKeptWhole(int column) const
{
    return model_->columns.value(column).keptWhole;
}

void ListBox::setColumnKeptWhole(int column, bool on)
{
    if (column < 0 || column >= ColumnCount())
        return;
    Column &col = model_->columns[column];
    // While keeping whole is switched off the request counts as false. Columns already kept whole
    // stay so until they are set again.
    on = on && !keepingWholeOff;
    if (col.keptWhole != on) {
        col.keptWhole = on;
        // The old count did not follow the changes made while the column was not kept whole, so it
        // is dropped and taken afresh when next needed.
        col.widths.clear();
        col.widthsCounted = false;
    }
    applyColumnWidths();
}

void ListBox::setKeepingWholeOff(bool off)
{
    keepingWholeOff = off;
}

// The least width that shows every text of the column, 0 without texts. A kept-whole column is
// measured once and then answered from its count; any other column is measured row by row at each
// call. The count is written although the method is const, as it is a store of results in the
// model and not part of what a caller sees.
int ListBox::ColumnTextWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    Column &col = model_->columns[column];
    if (col.keptWhole && col.widthsCounted)
        return widestOf(col);
    int widest = 0;
    if (!col.keptWhole) {
        for (int r = 0; r < ListCount(); ++r)
            widest = std::max(widest, cellTextWidth(r, column));
        return widest;
    }
    col.widths.clear();
    // Each text comes in from width 0, meaning "not there before". An empty text has width 0 as
    // well, so moveCount passes over it.
    for (int r = 0; r < ListCount(); ++r)
        moveCount(col, 0, cellTextWidth(r, column));
    col.widthsCounted = true;
    return widestOf(col);
}

// The cell's text with the margins of the cell painter: the least width of
// its column that shows it whole.
int ListBox::cellTextWidth(int row, int column) const
{
    const QString &text = model_->rows[row].text.value(column);
    if (text.isEmpty())
        return 0;
    const CellExtra *x = model_->extra(row, column);
    ++textMeasurements_;
    // Two pixels on either side and the indent, as paintCell lays the text out: a text of 50
    // pixels with an indent of 10 needs 64. A change of the margins there has to be made here too.
    return 2 + (x ? x->indent : 0) + textMeasure(x && x->bold).advance(text) + 2;
}

// Made when first asked for, from the list's font at that time, one for plain and one for bold
// texts. forgetTextWidths drops both, so no caller may keep the reference over a change of font.
ListBox::TextMeasure &ListBox::textMeasure(bool bold) const
{
    std::unique_ptr<TextMeasure> &m = bold ? boldMeasure_ : plainMeasure_;
    if (!m) {
        QFont f = font();
        if (bold)
            f.setBold(true);
        m = std::make_unique<TextMeasure>(f);
    }
    return *m;
}

// The width under which a cell stands in its column's count. Call it before the text, bold or
// indent changes and hand the result to recount or moveCount afterwards; once the cell has
// changed, the old width is not to be had. It is 0 when no count is kept, and then moveCount has
// nothing to take out.
int ListBox::countedWidth(int row, int column) const
{
    const Column &col = model_->columns[column];
    return col.keptWhole && col.widthsCounted ? cellTextWidth(row, column) : 0;
}

// A column takes the room of a wider text at once, and gives room back
// once its widest text is gone.
void ListBox::recount(int row, int column, int before)
{
    // before is 0 for a text that was not there. The columns are laid out again when the widest
    // text changed and not for every cell, which matters when a long list is filled.
    Column &col = model_->columns[column];
    if (col.keptWhole && col.widthsCounted && moveCount(col, before, cellTextWidth(row, column)))
        applyColumnWidths();
}

// The texts are measured again with the new font when next needed.
void ListBox::forgetTextWidths()
{
    // The measures go together with the counts made from them: a count from the old font would not
    // match the widths measured in the new one, and moveCount would then miss the entries it has
    // to take out.
    plainMeasure_.reset();
    boldMeasure_.reset();
    for (Column &col : model_->columns) {
        col.widths.clear();
        col.widthsCounted = false;
    }
}

void ListBox::userResizedColumn(int, int, int)
{
    if (applyingWidths_ || horizontalHeader()->sectionResizeMode(0) != QHeaderView::Interactive)
        return;
    // From now on the widths are the ones the user made.
    QStringList entries;
    // Every column is written down in pixels, not just the dragged one, so a later resize of the
    // window no longer shares out the width. A hidden column gets 0 and stays hidden.
    for (int c = 0; c < ColumnCount(); ++c)
        entries.append(QString::number(ColumnWidthActual(c)));
    widthEntries_ = entries;
    userResized_ = true;
}

// ---- rows and cells ----

int ListBox::ListCount() const
{
    return int(model_->rows.size());
}

void ListBox::AddRow(const QString &column0)
{
    InsertRow(ListCount(), column0);
}

// Texts beyond the last column are ignored and columns without a text stay empty. The other cells
// find their row through lastIndex_, which InsertRow has just set.
void ListBox::AddRow(const QStringList &cells)
{
    AddRow(cells.value(0));
    for (int c = 1; c < cells.size() && c < ColumnCount(); ++c)
        setCell(lastIndex_, c, cells[c]);
}

void ListBox::InsertRow(int row, const QString &column0)
{
    // The rows below are about to get new numbers, and the drag remembers its row by number.
    if (dragRow_ >= 0)
        endDrag();
    // A position outside the list means its nearest end: -1 inserts at the top, a large number
    // appends.
    row = std::clamp(row, 0, ListCount());
    ++modelOps_;
    model_->beginInsert(row, row, false);
    Row r;
    model_->newRow(r);
    if (!r.text.isEmpty())
        r.text[0] = column0;
    model_->rows.insert(model_->rows.begin() + row, std::move(r));
    model_->endInsert(false);
    --modelOps_;
    lastIndex_ = row;
    // The new text enters the count from width 0. If its column has not been counted yet, nothing
    // happens here and the later count finds the row.
    if (!column0.isEmpty() && ColumnCount() > 0)
        recount(row, 0, 0);
    // An appended row moves no other, so the selected rows keep their numbers. Inserted further up
    // it may shift them: with row 3 selected, inserting at 1 makes it row 4, and onChange runs.
    if (row < ListCount() - 1)
        afterModelChange();
}

void ListBox::RemoveRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    if (dragRow_ >= 0)
        endDrag();
    // The widths have to be read while the row is still there; they leave the counts once it is
    // gone.
    QList<int> before(ColumnCount());
    for (int c = 0; c < ColumnCount(); ++c)
        before[c] = countedWidth(row, c);
    ++modelOps_;
    model_->beginRemove(row, row, false);
    model_->rows.erase(model_->rows.begin() + row);
    model_->endRemove(false);
    --modelOps_;
    bool narrower = false;
    for (int c = 0; c < ColumnCount(); ++c)
        narrower = moveCount(model_->columns[c], before[c], 0) || narrower;
    if (narrower)
        applyColumnWidths();
    afterModelChange();
}

void ListBox::DeleteAllRows()
{
    if (dragRow_ >= 0)
        endDrag();
    // Removing the rows (not resetting the model) keeps the header's hidden
    // columns and widths.
    if (ListCount() > 0) {
        ++modelOps_;
        model_->beginRemove(0, ListCount() - 1, false);
        model_->rows.clear();
        model_->endRemove(false);
        --modelOps_;
        bool narrower = false;
        for (Column &col : model_->columns) {
            // An empty map is the right count for a list without rows, so widthsCounted may stay
            // as it is and the next rows are simply added to it.
            narrower = narrower || !col.widths.empty();
            col.widths.clear();
        }
        if (narrower)
            applyColumnWidths();
    }
    lastIndex_ = -1;
    afterModelChange();
}

QString ListBox::Cell(int row, int column) const
{
    return model_->valid(row, column) ? model_->rows[row].text[column] : QString();
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (!model_->valid(row, column))
        return;
    QString &cell = model_->rows[row].text[column];
    // An unchanged text costs neither a repaint nor a measurement, so a window may write a whole
    // list again freely.
    if (cell == text)
        return;
    // Measured before the assignment, as the old text is needed for it.
    const int before = countedWidth(row, column);
    cell = text;
    model_->changed(row, column);
    recount(row, column, before);
}

QVariant ListBox::CellTag(int row, int column) const
{
    const CellExtra *x = model_->extra(row, column);
    return x ? x->tag : QVariant();
}

// A tag is never painted, so the view is not told of the change. Outside the table nothing
// happens; the same goes for setRowTag.
void ListBox::setCellTag(int row, int column, const QVariant &tag)
{
    if (model_->valid(row, column))
        model_->extraForWrite(row, column).tag = tag;
}

QVariant ListBox::RowTag(int row) const
{
    return row >= 0 && row < ListCount() ? model_->rows[row].tag : QVariant();
}

void ListBox::setRowTag(int row, const QVariant &tag)
{
    if (row >= 0 && row < ListCount())
        model_->rows[row].tag = tag;
}

// Bold and indent change the room a text takes; the other attributes do not.
#define KIT_CELL_ATTR(Getter, Setter, Type, member, none, widens)                                                      \
    Type ListBox::Getter(int row, int column) const                                                                    \
    {                                                                                                                  \
        const CellExtra *x = model_->extra(row, column);                                                               \
        return x ? x->member : none;                                                                                   \
    }                                                                                                                  \
    void ListBox::Setter(int row, int column, Type v)                                                                  \
    {                                                                                                                  \
        if (!model_->valid(row, column))                                                                               \
            return;                                                                                                    \
        const bool recounted = (widens) && model_->extraForWrite(row, column).member != v;                             \
        const int before = recounted ? countedWidth(row, column) : 0;                                                  \
        model_->extraForWrite(row, column).member = v;                                                                 \
        model_->changed(row, column);                                                                                  \
        if (recounted)                                                                                                 \
            recount(row, column, before);                                                                              \
    }

// Each line makes a getter, which answers the value before "true" or "false" when the row has no
// attributes, and a setter, which ignores cells outside the table. The last argument tells whether
// the attribute changes the text's width. If so, the setter measures the cell before and after
// writing, because the column's count holds the cell under its old width.
KIT_CELL_ATTR(CellAlignment, setCellAlignment, ListBox::Align, align, Align::Default, false)
KIT_CELL_ATTR(CellBold, setCellBold, bool, bold, false, true)
KIT_CELL_ATTR(CellIndent, setCellIndent, int, indent, 0, true)
KIT_CELL_ATTR(CellBorderTop, setCellBorderTop, ListBox::Border, top, Border::Default, false)
KIT_CELL_ATTR(CellBorderBottom, setCellBorderBottom, ListBox::Border, bottom, Border::Default, false)
KIT_CELL_ATTR(CellBorderLeft, setCellBorderLeft, ListBox::Border, left, Border::Default, false)
KIT_CELL_ATTR(CellBorderRight, setCellBorderRight, ListBox::Border, right, Border::Default, false)
KIT_CELL_ATTR(CellCheck, setCellCheck, bool, checked, false, false)
#undef KIT_CELL_ATTR

ListBox::CellType ListBox::CellTypeAt(int row, int column) const
{
    // The cell's own type wins, then the column's; if neither is set the answer is Normal, so
    // callers never get Default.
    const CellExtra *x = model_->extra(row, column);
    if (x && x->type != CellType::Default)
        return x->type;
    const CellType col = ColumnType(column);
    return col == CellType::Default ? CellType::Normal : col;
}

void ListBox::setCellType(int row, int column, CellType t)
{
    if (!model_->valid(row, column))
        return;
    model_->extraForWrite(row, column).type = t;
    model_->changed(row, column);
}

bool ListBox::RowKeptLast(int row) const
{
    return row >= 0 && row < ListCount() && model_->rows[row].keptLast;
}

// Marks the row without moving it. The next sort puts it at the end, and from now on it cannot be
// dragged, nor can another row be dragged past it.
void ListBox::setRowKeptLast(int row, bool on)
{
    if (row >= 0 && row < ListCount())
        model_->rows[row].keptLast = on;
}

// ---- selection ----

void ListBox::setSelectionType(SelectionType t)
{
    selType_ = t;
    setSelectionMode(t == SelectionType::Single ? SingleSelection : ExtendedSelection);
}

QList<int> ListBox::selectedRowList() const
{
    // The ranges of a selection come in no fixed order. The set sorts the rows and drops repeats,
    // so two equal selections give equal lists, which the comparisons with lastSelection_ rely on.
    std::set<int> rows;
    for (const QItemSelectionRange &r : selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows.insert(i);
    return QList<int>(rows.begin(), rows.end());
}

int ListBox::ListIndex() const
{
    // The topmost selected row, not the one selected first, as the ranges may come in any order.
    int first = -1;
    for (const QItemSelectionRange &r : selectionModel()->selection())
        if (first < 0 || r.top() < first)
            first = r.top();
    return first;
}

int ListBox::SelCount() const
{
    return int(selectedRowList().size());
}

bool ListBox::Selected(int row) const
{
    if (row < 0 || row >= ListCount())
        return false;
    for (const QItemSelectionRange &r : selectionModel()->selection())
        if (row >= r.top() && row <= r.bottom())
            return true;
    return false;
}

// Runs op with the model's signal muted, then reports once. Outside a handler onChange runs even
// if the selection stayed the same; inside one it runs for a real change alone. So an onChange
// that sets row 3 while row 3 is selected ends there, while one that sets another row runs
// onChange once more, nested.
template <class F> void ListBox::setSelectionFromCode(F op)
{
    {
        QScopedValueRollback guard(selectingFromCode_, true);
        op();
    }
    const QList<int> now = selectedRowList();
    const bool differs = now != lastSelection_;
    lastSelection_ = now;
    if (differs || changeDepth_ == 0)
        runChange();
}

void ListBox::setListIndex(int row)
{
    setSelectionFromCode([&] {
        // A row outside the list clears the selection, so setListIndex(-1) means "none".
        if (row < 0 || row >= ListCount() || ColumnCount() == 0) {
            selectionModel()->clearSelection();
            return;
        }
        const QItemSelection sel(model_->index(row, 0), model_->index(row, ColumnCount() - 1));
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
        // Moves the current cell, from which the arrow keys go on, without touching the selection
        // just made.
        selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
    });
}

void ListBox::setSelected(int row, bool on)
{
    setSelectionFromCode([&] {
        // Unlike in setListIndex, a row outside the list leaves the selection as it is; onChange
        // still runs when called from outside a handler.
        if (row < 0 || row >= ListCount() || ColumnCount() == 0)
            return;
        const QItemSelection sel(model_->index(row, 0), model_->index(row, ColumnCount() - 1));
        if (!on)
            selectionModel()->select(sel, QItemSelectionModel::Deselect);
        else
            selectionModel()->select(sel, selType_ == SelectionType::Single ? QItemSelectionModel::ClearAndSelect
                                                                            : QItemSelectionModel::Select);
    });
}

void ListBox::SelectAllRows()
{
    setSelectionFromCode([&] {
        if (ListCount() == 0 || ColumnCount() == 0)
            return;
        // With single selection the first row stands for all of them, replacing whatever was
        // selected.
        if (selType_ == SelectionType::Single) {
            const QItemSelection sel(model_->index(0, 0), model_->index(0, ColumnCount() - 1));
            selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
            return;
        }
        const QItemSelection sel(model_->index(0, 0), model_->index(ListCount() - 1, ColumnCount() - 1));
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    });
}

// Reached when the user selects by mouse or keys, and for the few changes made without a guard,
// such as the clearing in handlePress. Changes from code and from row operations report for
// themselves once they are done.
void ListBox::selectionChangedByModel()
{
    if (selectingFromCode_ || modelOps_ > 0)
        return;
    afterModelChange();
}

// Runs onChange when the selected rows differ from those last reported.
void ListBox::afterModelChange()
{
    const QList<int> now = selectedRowList();
    if (now == lastSelection_)
        return;
    // Stored before the handler runs, so that a selection made inside it is compared with the
    // present one and not reported twice.
    lastSelection_ = now;
    runChange();
}

void ListBox::runChange()
{
    if (!onChange)
        return;
    ++changeDepth_;
    // onChange may delete the list; changeDepth_ must not be touched then. Otherwise the depth
    // goes back down, and the next selection from code is reported again even when unchanged.
    QPointer<ListBox> self(this);
    onChange();
    if (self)
        --changeDepth_;
}

// ---- sorting ----

int ListBox::ColumnSortDirectionAt(int column) const
{
    return model_->columns.value(column).direction;
}

void ListBox::setColumnSortDirectionAt(int column, int direction)
{
    // Anything but -1 counts as ascending, so the stored direction is always 1 or -1 and
    // headerPressed can turn it round by changing its sign.
    if (column >= 0 && column < ColumnCount())
        model_->columns[column].direction = direction == -1 ? -1 : 1;
}

void ListBox::setHeadingIndex(int column)
{
    // -1 stands for "no sorted column"; Sort then leaves the rows in their order.
    headingIndex_ = column >= 0 && column < ColumnCount() ? column : -1;
    Sort();
}

// Rows added or changed after a sort stay where they are until this is called; nothing else in the
// list keeps the order up.
void ListBox::Sort()
{
    if (headingIndex_ >= 0)
        sortRows(headingIndex_, ColumnSortDirectionAt(headingIndex_));
}

void ListBox::sortRows(int column, int direction)
{
    const int n = ListCount();
    if (n < 2)
        return;
    if (dragRow_ >= 0)
        endDrag();
    QList<SortKey> keys;
    keys.reserve(n);
    // One key per row is made before sorting, as building them inside the comparison would repeat
    // the work many times. onSortKey may supply another text than the one shown.
    for (int i = 0; i < n; ++i)
        keys.append(SortKey::of(onSortKey ? onSortKey(i, column) : model_->rows[i].text.value(column)));
    QList<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    // Row numbers are sorted here and the rows themselves are moved once by reorder. For the texts
    // 5, 3 and a total kept last, perm becomes {1, 0, 2} ascending.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        const bool la = model_->rows[a].keptLast, lb = model_->rows[b].keptLast;
        // If just one of the two is kept last, a goes first when b is that one, in either
        // direction.
        if (la != lb)
            return lb;
        // Two kept-last rows count as equal, so the stable sort leaves them in their present
        // order.
        if (la)
            return false;
        const int c = SortKey::compare(keys[a], keys[b]);
        // The comparison is turned round instead of the finished list; that way rows with equal
        // keys keep their order when descending too, and kept-last rows stay at the bottom.
        return direction < 0 ? c > 0 : c < 0;
    });
    ++modelOps_;
    model_->reorder(perm);
    --modelOps_;
    // The selection moved with its rows, so the row numbers may differ now, and onChange runs if
    // they do.
    afterModelChange();
}

void ListBox::headerPressed(int column)
{
    // Either handler may delete the list, so self is asked again after each before a member is
    // read.
    QPointer<ListBox> self(this);
    if (onHeaderPressed && onHeaderPressed(column))
        return;
    if (!self || (onSortColumn && onSortColumn(column)))
        return;
    if (!self || !headerSorts_)
        return;
    // Pressing the sorted column again turns its direction round. Another column is sorted in the
    // direction it had last, since each remembers its own.
    if (column == headingIndex_)
        setColumnSortDirectionAt(column, -ColumnSortDirectionAt(column));
    setHeadingIndex(column);
}

// ---- look ----

int ListBox::autoRowHeight() const
{
    return fontMetrics().height() + 4;
}

// Zero or less means automatic: the height then comes from the font and follows it in changeEvent,
// while a given height stays through a change of font.
void ListBox::setDefaultRowHeight(int h)
{
    rowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h > 0 ? h : autoRowHeight());
}

int ListBox::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

QRect ListBox::cellRect(int row, int column) const
{
    return visualRect(model_->index(row, column));
}

// Painting and the hit test of a press both use this, so that the box answers where it is drawn.
// It is centred in the height: a box of 14 in a cell of 20 starts 3 pixels down.
QRect ListBox::indicatorRect(const QRect &cell, int indent) const
{
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return QRect(cell.left() + 2 + indent, cell.top() + (cell.height() - h) / 2, w, h);
}

QRect ListBox::checkBoxRect(int row, int column) const
{
    if (CellTypeAt(row, column) != CellType::CheckBox)
        return QRect();
    return indicatorRect(cellRect(row, column), CellIndent(row, column));
}

void ListBox::scrollToRow(int row)
{
    if (row >= 0 && row < ListCount())
        scrollTo(model_->index(row, 0));
}

bool ListBox::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const QModelIndex idx = indexAt(help->pos());
        // Only a text that is cut off gets a hover text of its own; any other request goes on to
        // the table.
        if (idx.isValid() && idx.row() < ListCount()) {
            const QString text = CellElided(idx.row(), idx.column()) ? Cell(idx.row(), idx.column()) : QString();
            if (!text.isEmpty()) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(idx));
                return true;
            }
        }
    }
    return QTableView::viewportEvent(e);
}

bool ListBox::CellElided(int row, int column) const
{
    if (row < 0 || row >= ListCount())
        return false;
    // A plain cell whose text takes 60 pixels needs 64 with its margins: it is whole in a column
    // of 64 and elided in one of 63.
    return cellTextWidth(row, column) > columnWidth(column);
}

void ListBox::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange && rowHeight_ <= 0)
        verticalHeader()->setDefaultSectionSize(autoRowHeight());
    // Kept-whole columns follow the texts' new widths.
    if (e->type() == QEvent::FontChange) {
        // The old measures have to go first, or the layout below would still use the widths of the
        // former font.
        forgetTextWidths();
        applyColumnWidths();
    }
}

void ListBox::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // Called after the base class has handled the resize, since the layout reads the viewport's
    // width. Shares and percentages follow the new width.
    applyColumnWidths();
}

// Own background, the background hook, the selection highlight, then the
// content: check box, text (after the text hook) and borders.
void ListBox::paintCell(QPainter *p, const QRect &rect, int row, int column, bool selected)
{
    // paintEvent also calls this for the empty rows below the last, which have no entry in the
    // model.
    const bool real = row < ListCount();
    p->save();
    // From here on the cell's corner is 0, 0, for the hooks as well, and the clip keeps what they
    // draw inside the cell.
    p->translate(rect.topLeft());
    p->setClipRect(0, 0, rect.width(), rect.height());
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    p->fillRect(0, 0, rect.width(), rect.height(), palette().color(group, QPalette::Base));
    bool handled = false;
    if (onCellBackgroundPaint) {
        // The inner save and restore keep a pen, font or clip set by the hook from reaching the
        // text painted below.
        p->save();
        CellPaint cp{*p, row, column, rect.width(), rect.height(), 0, 0, selected, QColor()};
        handled = onCellBackgroundPaint(cp);
        p->restore();
    }
    if (!handled && selected)
        p->fillRect(0, 0, rect.width(), rect.height(), palette().color(group, QPalette::Highlight));
    // An empty row ends here, before anything looks into rows, where its number would lie beyond
    // the end.
    if (!real) {
        p->restore();
        return;
    }
    const CellExtra *x = model_->extra(row, column);
    const int indent = x ? x->indent : 0;
    int left = 2 + indent;
    if (CellTypeAt(row, column) == CellType::CheckBox) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = indicatorRect(QRect(0, 0, rect.width(), rect.height()), indent);
        opt.state = QStyle::State_Enabled | ((x && x->checked) ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, this);
        // The text of a check box cell starts to the right of the box instead of at the margin.
        left = opt.rect.right() + 4;
    }
    QFont f = font();
    if (x && x->bold)
        f.setBold(true);
    p->setFont(f);
    p->setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // The list's highlight stands behind this row: whatever colour the text
    // hook picks, the text takes the one made to read on it.
    const QColor selectedText = selected && !handled ? palette().color(group, QPalette::HighlightedText) : QColor();
    const QString text = model_->rows[row].text.value(column);
    Align a = x ? x->align : Align::Default;
    if (a == Align::Default)
        a = ColumnAlignment(column);
    const QRect textRect(left, 0, std::max(rect.width() - left - 2, 0), rect.height());
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(text);
    // tx and ty are worked out for the text hook, tx the left end of the text and ty its baseline;
    // the drawing below aligns within textRect instead. In a cell 100 wide the rectangle covers
    // pixels 2 to 97, so a right-aligned text of 40 starts at 98 - 40 = 58.
    int tx = textRect.left();
    if (a == Align::Right)
        tx = textRect.right() + 1 - tw;
    else if (a == Align::Center)
        tx = textRect.left() + (textRect.width() - tw) / 2;
    // Centres the text by its ascent and descent: in a height of 20, with 12 above and 4 below the
    // baseline, the baseline is at (20 + 8) / 2 = 14, leaving 2 pixels on either side.
    const int ty = (rect.height() + fm.ascent() - fm.descent()) / 2;
    bool drawn = false;
    if (onCellTextPaint) {
        CellPaint cp{*p, row, column, rect.width(), rect.height(), tx, ty, selected, selectedText};
        // True means the hook has drawn the text itself. After false the text is drawn below with
        // the pen the hook left, except on the list's own highlight.
        drawn = onCellTextPaint(cp);
        if (!drawn && selectedText.isValid())
            p->setPen(selectedText);
    }
    if (!drawn) {
        // A text wider than its cell is elided where it shows: a
        // right-aligned figure in the middle, so that its sign and its last
        // digits stay in sight; the hover text shows it whole.
        const QString shown =
            tw > textRect.width()
                ? fm.elidedText(text, a == Align::Right ? Qt::ElideMiddle : Qt::ElideRight, textRect.width())
                : text;
        p->drawText(textRect, int(toQt(a) | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }
    // Borders come last, so neither the background nor the text covers them.
    if (x) {
        const QColor lineColor = palette().color(group, QPalette::Mid);
        const int w = rect.width(), h = rect.height();
        drawBorder(p, x->top, lineColor, QLine(0, 0, w, 0));
        drawBorder(p, x->bottom, lineColor, QLine(0, h - 1, w, h - 1));
        drawBorder(p, x->left, lineColor, QLine(0, 0, 0, h));
        drawBorder(p, x->right, lineColor, QLine(w - 1, 0, w - 1, h));
    }
    p->restore();
}

// The rows below the last one get their background too, so stripes run on
// to the bottom of the list; a drag of a row shows where it would land.
void ListBox::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    const int n = ListCount();
    if (onCellBackgroundPaint) {
        const int rh = DefaultRowHeight();
        // Starts right under the last row, or at the top of an empty list. Row numbers go on from
        // n, so a hook that colours by odd and even rows continues the pattern.
        int y = n > 0 ? rowViewportPosition(n - 1) + rowHeight(n - 1) : 0;
        const int bottom = viewport()->height();
        if (y < bottom && rh > 0) {
            QPainter p(viewport());
            for (int r = n; y < bottom; ++r, y += rh) {
                bool any = false;
                for (int c = 0; c < ColumnCount(); ++c) {
                    if (isColumnHidden(c))
                        continue;
                    any = true;
                    paintCell(&p, QRect(columnViewportPosition(c), y, columnWidth(c), rh), r, c, false);
                }
                // With every column hidden the strip is painted once over the whole width, as
                // column 0.
                if (!any)
                    paintCell(&p, QRect(0, y, viewport()->width(), rh), r, 0, false);
            }
        }
    }
    if (dragging_ && dropRow_ >= 0 && dropRow_ < n && dropRow_ != dragRow_) {
        // Below the target row when moving down, above it when moving up.
        const int top = rowViewportPosition(dropRow_);
        // Dragging row 5 to row 2 draws the line along the top of row 2; dragging it to row 7
        // draws it along the bottom of row 7, since the rows between move up.
        const int y = dropRow_ > dragRow_ ? top + rowHeight(dropRow_) - 2 : top;
        QPainter p(viewport());
        p.fillRect(QRect(0, y, viewport()->width(), 2), palette().color(QPalette::Active, QPalette::Text));
    }
}

// ---- mouse, keys, focus ----

void ListBox::mousePressEvent(QMouseEvent *e)
{
    handlePress(e);
}

// The second press of a double click is a press like any other, then the
// double click follows.
void ListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QPointer<ListBox> self(this);
    // A press below the last row also counts as going through, so onDoubleClick may run with no
    // row selected, and ListIndex() is then -1.
    if (!handlePress(e) || !self)
        return;
    if (e->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

// Returns false when the press was taken by a handler (no double click then).
bool ListBox::handlePress(QMouseEvent *e)
{
    // Every handler called from here may delete the list, and so may onChange, which runs when the
    // table selects; self is checked before the list is used again.
    QPointer<ListBox> self(this);
    if (dragRow_ >= 0)
        endDrag();
    const QPoint vp = e->position().toPoint();
    // Two sets of coordinates are in use: the table finds its cells in viewport coordinates (vp),
    // while onMouseDown and the contextual menu get the position within the whole list, heading
    // included (cp).
    const QPoint cp = viewport()->mapTo(this, vp);
    const bool contextual = e->button() == Qt::RightButton;
    if (onMouseDown && onMouseDown(Press{cp.x(), cp.y(), contextual, e->modifiers()}))
        return false;
    if (!self)
        return false;
    // Looked up after onMouseDown, as that handler may have changed or scrolled the rows.
    const QModelIndex idx = indexAt(vp);
    // A press made anew from e, which may be the second press of a double click; the table then
    // treats both kinds as a plain press.
    QMouseEvent press(QEvent::MouseButtonPress, e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                      e->buttons(), e->modifiers());
    if (contextual) {
        // A right press on an unselected row selects it first, so the menu is about the row under
        // the pointer. On a selected row it leaves the selection alone, so a menu can act on
        // several rows.
        if (idx.isValid() && !Selected(idx.row()))
            QTableView::mousePressEvent(&press);
        if (self && onConstructContextualMenu) {
            QMenu menu(this);
            if (onConstructContextualMenu(menu, cp.x(), cp.y()) && self && !menu.isEmpty()) {
                QAction *chosen = execContextMenu(menu, e->globalPosition().toPoint());
                if (chosen && self && onContextualMenuAction)
                    onContextualMenuAction(chosen);
            }
        }
        return false;
    }
    if (e->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(&press);
        return false;
    }
    // The clearing is not guarded, so selectionChangedByModel hears it and onChange runs, provided
    // something was selected.
    if (!idx.isValid()) {
        // A plain press below the last row leaves no row selected.
        if (!selectionModel()->selection().isEmpty())
            selectionModel()->clearSelection();
        return true;
    }
    // Kept as plain numbers from before onCellClick, which may change the rows. onCellClick gets
    // the position measured from the cell's own corner.
    const int row = idx.row(), column = idx.column();
    const QRect cell = visualRect(idx);
    if (onCellClick && onCellClick(row, column, vp.x() - cell.x(), vp.y() - cell.y()))
        return true;
    if (!self)
        return false;
    if (CellTypeAt(row, column) == CellType::CheckBox &&
        indicatorRect(cell, CellIndent(row, column)).adjusted(-2, -2, 2, 2).contains(vp)) {
        setCellCheck(row, column, !CellCheck(row, column));
        if (onCellAction)
            onCellAction(row, column);
        return true;
    }
    QTableView::mousePressEvent(&press);
    // A plain press that selected its row may begin a drag of that row.
    if (self && dragReorder_ && !RowKeptLast(row) && row < ListCount()) {
        // This merely remembers the press; the drag begins in mouseMoveEvent. The row is checked
        // against the count first because onChange, run by the selection above, may have removed
        // rows.
        dragRow_ = row;
        dragOrigin_ = vp;
    }
    return true;
}

// ---- dragging rows ----

void ListBox::setDragReorderRows(bool on)
{
    dragReorder_ = on;
    if (!on && dragRow_ >= 0)
        endDrag();
}

// Puts the drag back to "none" (-1). Call it before anything that renumbers the rows, as dragRow_
// is a plain row number. A repaint is needed only if the landing line was on show.
void ListBox::endDrag()
{
    const bool shown = dragging_;
    dragRow_ = -1;
    dragging_ = false;
    dropRow_ = -1;
    if (shown)
        viewport()->update();
}

// The row the dragged row would become: the row under the pointer, the
// first row in sight above the list and the last row below the last row,
// stopped short of any row kept last on the way.
int ListBox::dropRow(const QPoint &vp) const
{
    // Without a row being dragged the answer is -1, which moveRow ignores.
    const int n = ListCount();
    if (dragRow_ < 0 || dragRow_ >= n)
        return -1;
    int to = rowAt(std::max(vp.y(), 0));
    if (to < 0)
        to = vp.y() < 0 ? 0 : n - 1;
    const int step = to > dragRow_ ? 1 : -1;
    // Walks from the dragged row towards the target and stops before the first kept-last row. With
    // rows 0 to 5 and row 5 kept last, dragging row 2 to the bottom tries 3, 4 and 5 and answers
    // 4. If the target is the dragged row itself the loop does not run.
    for (int r = dragRow_ + step; r != to + step; r += step)
        if (model_->rows[size_t(r)].keptLast)
            return r - step;
    return to;
}

void ListBox::moveRow(int from, int to)
{
    const int n = ListCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // to is the row's number after the move. Moving row 1 to 3 among five rows gives perm {0, 2,
    // 3, 1, 4}: rows 2 and 3 move up and the dragged row lands at 3.
    QList<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    perm.removeAt(from);
    perm.insert(to, from);
    ++modelOps_;
    model_->reorder(perm);
    --modelOps_;
    afterModelChange();
}

void ListBox::mouseMoveEvent(QMouseEvent *e)
{
    if (dragRow_ < 0) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    // While a row may be dragged the selection stays on it.
    e->accept();
    // The release may have gone elsewhere, so a move without the left button ends the drag with no
    // row moved.
    if (!(e->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    const QPoint vp = e->position().toPoint();
    if (!dragging_) {
        // Until the pointer has gone Qt's drag distance from the press it is still a click, so a
        // slight tremble moves no row.
        if ((vp - dragOrigin_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragging_ = true;
    }
    // Past the top or the bottom edge the list scrolls a row at each move.
    if (vp.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (vp.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // After the scrolling above, so that the target is the row now under the pointer.
    dropRow_ = dropRow(vp);
    viewport()->update();
}

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (!dragging_ || e->button() != Qt::LeftButton) {
        // The press ended without becoming a drag, so its remembered row is forgotten; otherwise
        // the next move would still belong to it.
        if (e->button() == Qt::LeftButton)
            endDrag();
        QTableView::mouseReleaseEvent(e);
        return;
    }
    // Both are read before endDrag, which sets dragRow_ to -1; dropRow needs it as well.
    const int from = dragRow_, to = dropRow(e->position().toPoint());
    endDrag();
    e->accept();
    moveRow(from, to);
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    // Escape during a drag gives up the drag alone and does not reach onKeyDown, where a window
    // may have its own use for the key.
    if (dragging_ && e->key() == Qt::Key_Escape) {
        endDrag();
        e->accept();
        return;
    }
    // The handler is asked first: true keeps the key from the table, false lets the table move or
    // select with it as usual.
    if (onKeyDown && onKeyDown(keyText(e))) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

// The table handles the event first and the handler runs last, with nothing of the list used after
// it. focusOutEvent keeps the same order.
void ListBox::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    if (onGotFocus)
        onGotFocus();
}

void ListBox::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
    if (onLostFocus)
        onLostFocus();
}

} // namespace Kit
