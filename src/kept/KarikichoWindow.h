#pragma once
// The small floating window that lists the accounts a transfer being typed
// touches, with their balances before and after it. Only the earlier
// separate-window preview of the transfer window fills it; it lays out its
// list, places itself under the transfer window and colours the cells.
#include <QColor>
#include <QWidget>

#include "ui/common/ImplicitInstance.h"

namespace Kit {
class ListBox;
struct CellPaint;
} // namespace Kit

class KarikichoWindow : public QWidget, public Common::ImplicitInstance<KarikichoWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<KarikichoWindow>;

public:
    // The open window, created and shown by the first reach.
    static KarikichoWindow &instance();
    ~KarikichoWindow() override;

    Kit::ListBox *LBJikkougo = nullptr;

    void Event_Open();
    bool LBJikkougo_CellBackgroundPaint(Kit::CellPaint &c);
    bool LBJikkougo_CellTextPaint(Kit::CellPaint &c);
    void closeWindow();

    // The colours the paint handlers choose: the background of a cell
    // (rowCount rows, key the row's column 0, empty below the last row), and
    // the text colour of a cell of an existing row.
    static QColor BackgroundColor(int row, int column, int rowCount, const QString &key);
    static QColor TextColor(int column, const QString &key, const QString &before, const QString &after);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    KarikichoWindow();
};
