#pragma once
// The book's free-text memo "メモ", independent of dates. It is read from the
// book's setting "VededMemo" when the window opens and written back whenever
// the window is deactivated and when it closes.
#include <QMainWindow>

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
    void SaveMemo();
    // Whether the memo was read; a memo that could not be read is never
    // written back, so the stored text is not replaced by an empty one.
    bool memoLoaded() const { return loaded_; }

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
};
