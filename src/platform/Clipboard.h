#pragma once
#include <QString>
#include <memory>

namespace Platform {

// The clipboard as plain text.
class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// QGuiApplication::clipboard(). Under the offscreen platform of the tests
// this clipboard lives inside the process, so it is the default there too.
class SystemClipboard : public ClipboardService {
public:
    QString text() const override;
    void setText(const QString &text) override;
};

// A clipboard of its own, for tests that want one apart from Qt's.
class MemoryClipboard : public ClipboardService {
public:
    QString text() const override { return text_; }
    void setText(const QString &text) override { text_ = text; }

private:
    QString text_;
};

QString clipboardText();
bool clipboardHasText();
void setClipboardText(const QString &text);
// Takes ownership; nullptr restores the system clipboard.
void setClipboardService(std::unique_ptr<ClipboardService> s);

} // namespace Platform
