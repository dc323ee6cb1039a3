#pragma once
#include <QComboBox>
#include <QVariant>
#include <functional>

namespace Kit {

// The popup menu of the controls layer. Rows count from 0, separators
// included; every row may carry a tag. Texts are shown as given ("&" stays
// "&"; do not double it). A hidden twin is simply a second PopupMenu that is
// never shown: fill it row for row with the IDs and read it at the visible
// popup's ListIndex().
//
// onChange runs when the user picks another row, when a change of rows moves
// the chosen row (removing it gives -1), and every time code sets ListIndex,
// also to the row already chosen (except from inside onChange itself, where
// only a real change runs it again). Adding rows to a popup with no row
// chosen leaves it at -1.
class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    void AddRow(const QString &text, const QVariant &tag = QVariant());
    void AddRows(const QStringList &texts);
    void AddSeparator();
    void InsertRow(int row, const QString &text, const QVariant &tag = QVariant());
    void RemoveRow(int row);
    void DeleteAllRows();

    int ListCount() const { return count(); }
    // The row's text; empty for a separator or a row out of range.
    QString List(int row) const;
    bool IsSeparator(int row) const;
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant &tag);
    // The first row carrying this tag, -1 when none.
    int FindTag(const QVariant &tag) const;

    // -1 when no row is chosen.
    int ListIndex() const { return currentIndex(); }
    // -1 (or a row out of range) clears the choice; a separator cannot be
    // chosen and leaves the choice as it was.
    void setListIndex(int row);
    // The chosen row's text, empty when none.
    QString Text() const;

    std::function<void()> onChange;

private:
    template <class F> void rowOperation(F op);
    void runChange();
    void indexChangedByQt(int index);

    bool internal_ = false;
    int reported_ = -1;
    int changeDepth_ = 0;
};

} // namespace Kit
