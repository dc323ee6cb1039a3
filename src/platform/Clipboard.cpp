/*
 * Routes plain-text reads and writes to one replaceable service, which starts as the system
 * clipboard even under test.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Platform {
namespace {
std::unique_ptr<ClipboardService> &slot()
{
    static std::unique_ptr<ClipboardService> s = std::make_unique<SystemClipboard>();
    return s;
}
} // namespace

QString SystemClipboard::text() const
{
    // A null clipboard reads as empty text, and setText() then drops the write.
    const QClipboard *c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

void SystemClipboard::setText(const QString &text)
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(text);
}

QString clipboardText()
{
    return slot()->text();
}
bool clipboardHasText()
{
    // Empty text and no text look the same here.
    return !slot()->text().isEmpty();
}
void setClipboardText(const QString &text)
{
    slot()->setText(text);
}
void setClipboardService(std::unique_ptr<ClipboardService> s)
{
    slot() = s ? std::move(s) : std::make_unique<SystemClipboard>();
}

} // namespace Platform
