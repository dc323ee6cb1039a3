#pragma once
// The book's free-text memo "メモ", independent of dates. It is read from the
// book's setting "VededMemo" when the window opens and written back whenever
// the window is deactivated and when it closes. A memo that cannot be stored
// at the close keeps the window open, unless the user gives the text up.
#include <QMainWindow>
#include <optional>

class QPlainTextEdit;

class MemoWindow : public QMainWindow {
    Q_OBJECT

public:
    ~MemoWindow() override;

    // The one memo window, created when it is not open.
    static MemoWindow &instance();
    // The open memo window, or nullptr.
    static MemoWindow *current();

    QPlainTextEdit *memoEditField;

    // Shows the window (creating it when it is not open) and ticks it in the
    // Window menu. An open window keeps the text on screen.
    static void Open();

    void SetMainFont();
    void LoadMemo();
    // Stores the memo, saying once for the text typed should it fail.
    void SaveMemo();
    // Stores the memo without a box: true when it was stored or there was
    // nothing to store (a memo not read, given up, or the text the book
    // holds); else *reason says why.
    bool storeMemo(QString *reason);
    // Gives up the memo typed: the window stores nothing more while the
    // field holds it, its close included. The user chose to discard it; a
    // text typed after it (the step went back) is stored again.
    void discardMemo();
    // Takes back a text given up for a step that did not happen, as typed
    // and not stored: stored at the next deactivation or close (quietly
    // where it fails again, the user was asked about it), or asked about
    // again at the close.
    // base is the memo this copy read before the text was typed, where it
    // read one: the store compares with it.
    void keepTyped(const QString &text, const std::optional<QString> &base = std::nullopt);
    // The memo the book held as this window read or stored it last; none
    // where it could not read it.
    const std::optional<QString> &readText() const { return bookText_; }
    // Whether the memo was read; a memo that could not be read is never
    // written back, so the stored text is not replaced by an empty one.
    bool memoLoaded() const { return loaded_; }
    // The text typed that the memo's store would write (storeMemo), or none.
    std::optional<QString> memoToStore() const;
    // The window's frame among the book's settings, noted as its close does.
    void noteSettings();

    // The Edit menu while the window is in front.
    bool canSelectAll() const;
    bool canCopy() const;
    bool _EditSpecialCopy_Action();
    void DoSelAll();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    MemoWindow();
    static MemoWindow *&slot();
    void detach();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_Close();
    void Event_EnableMenuItems();
    bool loaded_ = false;
    bool closed_ = false;
    // The text the book holds: read at the open, or stored since; none
    // where the open could not read it.
    std::optional<QString> bookText_;
    // The text given up.
    std::optional<QString> discarded_;
    // While the close asks about a memo that could not be stored, the
    // window's deactivation stores nothing.
    bool asking_ = false;
    // The text whose failed store has been said.
    std::optional<QString> failureSaidFor_;
};
