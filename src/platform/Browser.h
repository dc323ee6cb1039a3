#pragma once
#include <QList>
#include <QUrl>
#include <memory>

namespace Platform {

// Opens web pages in the user's browser.
class BrowserService {
public:
    virtual ~BrowserService() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

// QDesktopServices::openUrl.
class SystemBrowser : public BrowserService {
public:
    bool openUrl(const QUrl &url) override;
};

// Opens nothing; every address lands in openedUrls() (the default under
// test).
class RecordingBrowser : public BrowserService {
public:
    bool openUrl(const QUrl &url) override;
};

// Only http and https addresses are opened; anything else is refused.
bool openUrl(const QUrl &url);
// Opens a local folder in the file manager, as a file address through the
// same service (never through a command line).
bool openFolder(const QString &path);
QList<QUrl> &openedUrls();
// Takes ownership; nullptr restores the default.
void setBrowserService(std::unique_ptr<BrowserService> s);

} // namespace Platform
