#pragma once
// The controls layer in one include. What each piece gives a window:
//
// Kit::ListBox (ListBox.h) — a QTableView with its own rows.
//   Columns: setColumnCount(n); setColumnWidths("0,36,50%,*,0") (points, "%"
//   of the width, "*"/"2*" shares of the rest; "0" hides a column, which keeps
//   its data); ColumnWidths() reads the same text back (or the real widths
//   once the user dragged a column edge); setHeadings({...}), setHasHeading,
//   setColumnAlignment, setColumnType(c, CellType::CheckBox),
//   setColumnsResizable.
//   Rows: AddRow("col0") / AddRow({"a","b"}) then LastIndex(); InsertRow,
//   RemoveRow, DeleteAllRows, ListCount(); Cell(r,c) / setCell; List(r) is
//   Cell(r,0); CellTag / RowTag (QVariant); setCellAlignment, setCellBold,
//   setCellIndent (points), setCellBorderTop/Bottom/Left/Right(ThinDotted...),
//   setCellType + CellCheck / setCellCheck; setRowKeptLast(r) for a total row.
//   Selection: setSelectionType(Single|Multiple); ListIndex() (first selected,
//   -1 none) / setListIndex; Selected(r) / setSelected; SelCount();
//   DeselectAll(); SelectAllRows(). onChange runs for the user's changes and
//   for every selection set from code, even an unchanged one (clearing an
//   empty selection too), never recursively for an unchanged set.
//   Sorting: ColumnSortDirectionAt / setColumnSortDirectionAt (1, -1);
//   setHeadingIndex(c) sorts (numbers by value, empty first, kept-last rows
//   last, stable, selection follows); Sort() re-sorts.
//   Handlers (std::function members, true = handled): onMouseDown(Press) runs
//   before anything changes, then onCellClick(r,c,x,y), then the selection;
//   a double click is a press followed by onDoubleClick. onHeaderPressed(c),
//   then onSortColumn(c): when both answer false the list sorts by c itself
//   (setHeaderSorts(false) stops that). onCellBackgroundPaint /
//   onCellTextPaint(CellPaint&) — fill with p.fill(colour), set the text colour
//   with p.g.setPen(colour) and answer false; rows >= ListCount() are the empty
//   rows below the last (background only). A selected row's text takes the
//   highlighted text colour (p.selectedText) whatever the hook set, unless
//   the background hook answered true (it draws the selection itself). onCellAction(r,c) when the user
//   ticks a box; onKeyDown("\r", "\x1b", ...); onGotFocus / onLostFocus;
//   onConstructContextualMenu(QMenu&, x, y) + onContextualMenuAction(QAction*).
//   A list that is never shown works the same (a hidden data list).
//
// Kit::PopupMenu (PopupMenu.h) — a QComboBox: AddRow(text, tag), AddSeparator
//   (cannot be chosen), InsertRow, RemoveRow, DeleteAllRows, ListCount, List(i),
//   RowTag / FindTag, ListIndex / setListIndex, Text(). Setting ListIndex from
//   code always runs onChange. Texts show as given: do not double "&". A
//   hidden twin is another PopupMenu that stays hidden, filled row for row
//   with the IDs: twin->List(visible->ListIndex()).
//
// Kit::LabelButton (LabelButton.h) — a QLabel with onMouseDown(Press) (Press
//   has x, y, contextual, modifiers), onMouseUp, onMouseMove, onMouseEnter,
//   onMouseExit, onConstructContextualMenu / onContextualMenuAction (give the
//   actions data with setData; never read a choice back from its caption),
//   setTextColor.
//
// Kit::makeToggle(button) (ToggleButton.h) — a checkable button (tool button,
//   push button, a toolbar's button) whose pressed-in face stands out in the
//   light and the dark palettes; every toggle button is made through it.
//
// Kit::menus() (Menus.h) — the one menu model. Building: addMenu(name,
//   caption), addItem(parent, name, caption, "Cmd+Shift+E", autoEnable,
//   index), addSeparator, appendArrayItem(name, caption[, index]),
//   removeItem. Lookup by name ignoring letter case: item(name),
//   item(name, index), arrayItems(name); each MenuItem has text() (raw, "&"
//   literal), setText, setEnabled, setChecked, setVisible, setShortcut,
//   action(), menu(). A document window gets its bar with
//   menus().createMenuBar(this). Handlers: menus().bindApp(name, h) and
//   menus().setAppEnabler(f) for App; Kit::bindMenu(window, name, h) and
//   Kit::setMenuEnabler(window, f) for a window (dropped with the window);
//   h is bool(int index). Before a menu opens and before a command or
//   shortcut runs, states are refreshed: auto-enabled items are enabled when
//   a handler is in reach, then App's enabler, then the front window's. A
//   command goes to the front window first, to App when the window has no
//   handler or answers false; a throwing handler is stopped and reported.
//   menus().choose(name[, index]) acts as the user's choice (for tests).
//
// Kit::windows() (WindowRegistry.h) — the open windows front to back:
//   WindowCount(), Window(i), front(), findByTitle(t), bringToFront(w).
//   Windows join when shown and move forward when activated; declare a kind
//   with Kit::setWindowKind(w, WindowKind::MovableModal / Floating / ...)
//   before showing (otherwise it follows from the widget). Close a window
//   from inside its own handler with Kit::closeWindow(w): it leaves the
//   registry now and is deleted later.
//
// Kit::Scene (Scene.h) + Kit::SceneView (SceneView.h) — the graph window's
//   retained elements: create(design) makes a template (member 0), clone(name)
//   the next member from the template's design values with its handlers,
//   get(name, i) (nullptr when absent), upperBound(name), design(name) (what
//   clones start from). Rectangles, ovals,
//   labels ("\r" breaks lines), lines (hit within 3 px), canvases (onPaint),
//   bevel buttons (Value, onAction), a page panel (setPagePanel; element.page
//   0/1 shows with its page), hidden row tables. Stacking is creation order;
//   the view dispatches onMouseEnter/Exit/Move/Down to the topmost shown
//   element (mouseTransparent ones skipped). designColor(rgb, alpha) turns the
//   inverted design alpha into Qt's; isFrontWindow(w) is the frontmost test
//   (setFrontWindowOverride in tests).
//
// Modal questions (ModalAnswers.h) — every modal dialog runs through
//   Kit::execModal(dlg[, sheet]); contextual menus through
//   Kit::execContextMenu. Tests: Kit::Script::begin(); push(press("OK")),
//   push(typeAndPress("1234", "OK")), push(chooseRowAndPress(3, "OK")),
//   push(file("/path")), pushMenuChoice("一週間後"); ...; end() == 0 and
//   unexpected() empty. File dialogs come from platform/FileDialogs.h and
//   join the script.
//
// Platform services (src/platform): FileDialogs.h, Keyboard.h (isShiftDown,
//   isCommandDown = Ctrl, isOptionDown = Alt; HeldKeys in tests), Screens.h,
//   Beep.h (beepCount in tests), Clipboard.h, Browser.h (openedUrls in tests),
//   Trash.h (a test trash below the folder root in tests), WaitCursor.h,
//   Clock.h, Appearance.h, Folders.h.
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ToggleButton.h"
#include "ui/kit/WindowRegistry.h"
