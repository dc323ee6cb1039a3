#pragma once
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>

class QMenu;
class QAction;
class QPainter;

namespace Kit {

class ListBoxModel;

// A press of the mouse on a control. x and y are in the control's own
// coordinates; contextual is true for the right button.
struct Press {
    int x = 0;
    int y = 0;
    bool contextual = false;
    Qt::KeyboardModifiers modifiers;
};

// What a paint hook of a list box receives for one cell. The painter's
// origin is the cell's top-left corner and it is clipped to the cell. Rows at
// or past ListCount() are the empty rows below the last row (background only).
// The text hook may change the painter's pen and font: when it answers false
// the list draws the cell's text with them, except that a row the list draws
// selected always takes the palette's highlighted text colour, so that it
// reads on the highlight. A background hook that answers true draws the
// selection itself, and its text keeps the hook's pen.
struct CellPaint {
    QPainter &g;
    int row = 0;
    int column = 0;
    int width = 0;
    int height = 0;
    int x = 0; // where the list draws the text: left end of its baseline
    int y = 0;
    bool selected = false;
    // The colour a text hook that draws the text itself uses in place of its
    // own: valid exactly when the list draws this cell's row selected.
    QColor selectedText;
    void fill(const QColor &c) const;
};

// The list box of the controls layer. Rows and columns count from 0.
// Cells hold texts; zero-width columns are hidden but keep their data, so the
// usual way to carry IDs, kinds and sort keys is a hidden column. Everything
// works on a list that is never shown.
//
// Handlers are plain function members; a Boolean answer of true means
// "handled here", so the list skips its own handling.
class ListBox : public QTableView {
    Q_OBJECT
public:
    enum class Align { Default, Left, Center, Right };
    enum class Border { Default, None, ThinSolid, ThinDotted, ThickSolid };
    enum class CellType { Default, Normal, CheckBox };
    enum class SelectionType { Single, Multiple };

    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    // ---- columns ----
    int ColumnCount() const;
    void setColumnCount(int n);
    // Width text: one entry per column, separated by commas: points ("36"),
    // a share of the list's width ("50%"), or a share of what is left ("*",
    // "2*"). Missing entries count as "*"; "0" hides the column. Reading gives
    // the text back as it was set, or the actual widths after the user has
    // dragged a column edge.
    QString ColumnWidths() const;
    void setColumnWidths(const QString &widths);
    int ColumnWidthActual(int column) const;
    void setColumnsResizable(bool on);
    void setHasHeading(bool on);
    bool HasHeading() const;
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    void setHeadings(const QStringList &texts);
    Align ColumnAlignment(int column) const;
    void setColumnAlignment(int column, Align a);
    CellType ColumnType(int column) const;
    void setColumnType(int column, CellType t);
    // A column kept whole shows its texts whole (amounts): where one is
    // wider than the width text gives the column, the column takes the
    // points its widest text takes and the other columns given a share of
    // the width ("%" or "*") share the rest equally. Follows the texts, the
    // font and the list's width; the width text reads back as set.
    bool ColumnKeptWhole(int column) const;
    void setColumnKeptWhole(int column, bool on);
    // The least width of the column at which none of its texts is elided.
    // Known at once for a kept-whole column: it keeps the widths of its
    // texts up to date as they change.
    int ColumnTextWidth(int column) const;
    // While on, setColumnKeptWhole(column, true) keeps no column whole, in
    // every list: for measuring what kept-whole columns cost.
    static void setKeepingWholeOff(bool off);
    // How many times this list has taken the width of a cell's text (shaped
    // or found measured before), for tests of what a change costs.
    qint64 textMeasurements() const { return textMeasurements_; }

    // ---- rows and cells ----
    int ListCount() const;
    // Index of the row added or inserted last, -1 before any.
    int LastIndex() const { return lastIndex_; }
    void AddRow(const QString &column0 = QString());
    void AddRow(const QStringList &cells);
    void InsertRow(int row, const QString &column0 = QString());
    void RemoveRow(int row);
    void DeleteAllRows();
    // Out-of-range reads give empty values; out-of-range writes are ignored.
    QString Cell(int row, int column) const;
    // Whether the cell's text is wider than the cell, so that it shows elided
    // ("…") and whole only as the hover text. Check-box cells are not counted.
    bool CellElided(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QString List(int row) const { return Cell(row, 0); }
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant &tag);
    Align CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, Align a);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool bold);
    // Moves the cell's content (check box and text) right by this many points.
    int CellIndent(int row, int column) const;
    void setCellIndent(int row, int column, int points);
    Border CellBorderTop(int row, int column) const;
    void setCellBorderTop(int row, int column, Border b);
    Border CellBorderBottom(int row, int column) const;
    void setCellBorderBottom(int row, int column, Border b);
    Border CellBorderLeft(int row, int column) const;
    void setCellBorderLeft(int row, int column, Border b);
    Border CellBorderRight(int row, int column) const;
    void setCellBorderRight(int row, int column, Border b);
    // The type in effect: the cell's own, else the column's, else Normal.
    CellType CellTypeAt(int row, int column) const;
    void setCellType(int row, int column, CellType t);
    bool CellCheck(int row, int column) const;
    // Setting from code does not run onCellAction.
    void setCellCheck(int row, int column, bool checked);
    // A row kept last stays below every other row whatever the sort (a
    // total row).
    bool RowKeptLast(int row) const;
    void setRowKeptLast(int row, bool on);

    // ---- selection ----
    // Every change made from code below runs onChange, also when the
    // selection stays as it was (clearing an empty selection included); only
    // a call made from inside this list's own onChange that changes nothing
    // stays silent. Changes by the user, and by removing selected rows, run
    // onChange when the selection really changed.
    void setSelectionType(SelectionType t);
    SelectionType selectionType() const { return selType_; }
    // The first selected row, -1 when none.
    int ListIndex() const;
    // Selects only this row; -1 or a row out of range clears the selection.
    void setListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void setSelected(int row, bool on);
    void DeselectAll() { setListIndex(-1); }
    void SelectAllRows();
    QList<int> selectedRowList() const;

    // ---- sorting ----
    // 1 ascending, -1 descending; a column starts ascending.
    int ColumnSortDirectionAt(int column) const;
    void setColumnSortDirectionAt(int column, int direction);
    // The sort column, -1 for none. Setting it sorts the rows by that
    // column in its direction: keys that are numbers compare as numbers, the
    // empty text comes first and other texts after numbers; equal keys keep
    // their order; rows kept last stay last. The selection follows its rows.
    // The key of a row is its cell's text, or what onSortKey answers.
    int HeadingIndex() const { return headingIndex_; }
    void setHeadingIndex(int column);
    // Sorts again by the sort column.
    void Sort();
    // Whether a header press that no handler answered sorts by the pressed
    // column (flipping its direction when it already is the sort column).
    void setHeaderSorts(bool on) { headerSorts_ = on; }

    // ---- dragging rows ----
    // Off unless asked for. While on, the user may press on a row, move the
    // pointer and release it over another row: the pressed row then takes
    // that row's place (below it when moved down, above it when moved up;
    // released below the last row, it goes last). The whole row moves, its
    // hidden cells, tags and attributes included, and stays selected. A row
    // never passes a row kept last, and a row kept last is not dragged. A
    // press that a handler takes starts no drag; Escape ends a drag without
    // moving anything.
    void setDragReorderRows(bool on);
    bool DragReorderRows() const { return dragReorder_; }

    // ---- look ----
    // Row height in points; 0 or less derives it from the font.
    void setDefaultRowHeight(int h);
    int DefaultRowHeight() const;
    // Where things are, in viewport coordinates (for tests and menus).
    QRect cellRect(int row, int column) const;
    QRect checkBoxRect(int row, int column) const;
    void scrollToRow(int row);

    // ---- handlers ----
    std::function<bool(CellPaint &)> onCellBackgroundPaint;
    std::function<bool(CellPaint &)> onCellTextPaint;
    // Every press, before the list changes anything (selection included).
    std::function<bool(const Press &)> onMouseDown;
    // A plain press on a cell, after onMouseDown; x, y are within the cell.
    // Answering true keeps the selection and check box as they are.
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    // The user ticked or cleared a check-box cell.
    std::function<void(int row, int column)> onCellAction;
    // After the second press of a double click has been handled as a press.
    std::function<void()> onDoubleClick;
    std::function<void()> onChange;
    // A header press: onHeaderPressed first, then onSortColumn; true from
    // either keeps the list from sorting.
    std::function<bool(int column)> onHeaderPressed;
    std::function<bool(int column)> onSortColumn;
    // The key a row sorts by in a column, in place of the cell's text: for
    // key cells whose text encodes a value that plain number order gets
    // wrong.
    std::function<QString(int row, int column)> onSortKey;
    // The key as text: Return "\r", Esc "\x1b", Tab "\t", Backspace "\b",
    // Delete "\x7f", arrows left/right/up/down "\x1c" "\x1d" "\x1e" "\x1f".
    std::function<bool(const QString &key)> onKeyDown;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // A contextual press not taken by onMouseDown: fill the menu and answer
    // true to show it; the chosen item goes to onContextualMenuAction.
    std::function<bool(QMenu &menu, int x, int y)> onConstructContextualMenu;
    std::function<bool(QAction *item)> onContextualMenuAction;

    // Used by the cell painter.
    void paintCell(QPainter *p, const QRect &rect, int row, int column, bool selected);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    bool handlePress(QMouseEvent *e);
    void headerPressed(int column);
    void applyColumnWidths();
    QList<int> widthsFor(const QStringList &entries, int avail) const;
    int cellTextWidth(int row, int column) const;
    // The width a kept-whole column counts for the cell, 0 where the column
    // is not kept whole or its widths are to be counted afresh.
    int countedWidth(int row, int column) const;
    // The cell's width went from `before` to what it is now: counts it and
    // lays out again when the column's widest text changed.
    void recount(int row, int column, int before);
    void forgetTextWidths();
    void userResizedColumn(int column, int oldSize, int newSize);
    void selectionChangedByModel();
    void afterModelChange();
    template <class F> void setSelectionFromCode(F op);
    void runChange();
    void sortRows(int column, int direction);
    QRect indicatorRect(const QRect &cell, int indent) const;
    int autoRowHeight() const;
    int dropRow(const QPoint &viewportPos) const;
    void endDrag();
    // Moves row `from` so that it becomes row `to`.
    void moveRow(int from, int to);

    ListBoxModel *model_ = nullptr;
    QStringList widthEntries_;
    QString widthText_;
    bool userResized_ = false;
    bool applyingWidths_ = false;
    int rowHeight_ = 0;
    int lastIndex_ = -1;
    int headingIndex_ = -1;
    bool headerSorts_ = true;
    SelectionType selType_ = SelectionType::Single;
    QList<int> lastSelection_;
    bool selectingFromCode_ = false;
    int modelOps_ = 0;
    int changeDepth_ = 0;
    bool dragReorder_ = false;
    int dragRow_ = -1;  // the row pressed while dragging is allowed, else -1
    QPoint dragOrigin_; // where it was pressed, in viewport coordinates
    bool dragging_ = false;
    int dropRow_ = -1; // where the dragged row would land
    // How the texts are measured in the list's font and in its bold: built
    // on first use after each font change.
    struct TextMeasure;
    TextMeasure &textMeasure(bool bold) const;
    mutable std::unique_ptr<TextMeasure> plainMeasure_, boldMeasure_;
    mutable qint64 textMeasurements_ = 0;
};

} // namespace Kit
