/*
 * Sends web addresses and local folders to one replaceable service, chosen by isTestMode() at
 * first use or on reset. Only the web path is filtered by scheme.
 */
#include "platform/Browser.h"

#include "platform/TestMode.h"

#include <QDesktopServices>

namespace Platform {
namespace {
std::unique_ptr<BrowserService> makeDefault()
{
    if (isTestMode())
        return std::make_unique<RecordingBrowser>();
    return std::make_unique<SystemBrowser>();
}

std::unique_ptr<BrowserService> &slot()
{
    static std::unique_ptr<BrowserService> s = makeDefault();
    return s;
}
} // namespace

bool SystemBrowser::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingBrowser::openUrl(const QUrl &url)
{
    // The list lives apart from the service, so entries stay after setBrowserService() replaces
    // it.
    openedUrls().append(url);
    return true;
}

QList<QUrl> &openedUrls()
{
    static QList<QUrl> list;
    return list;
}

bool openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https"))
        return false;
    return slot()->openUrl(url);
}

void setBrowserService(std::unique_ptr<BrowserService> s)
{
    slot() = s ? std::move(s) : makeDefault();
}

bool openFolder(const QString &path)
{
    // Goes to the service directly, because openUrl() above refuses the file scheme.
    return !path.isEmpty() && slot()->openUrl(QUrl::fromLocalFile(path));
}

} // namespace Platform
