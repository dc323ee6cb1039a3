#pragma once
#include <QList>
#include <QRect>
#include <memory>

namespace Platform {

// One screen: its whole area and the part windows may use (without menu bar
// and dock or panels), in points.
struct ScreenInfo {
    QRect geometry;
    QRect available;
};

class ScreenService {
public:
    virtual ~ScreenService() = default;
    // The main screen first.
    virtual QList<ScreenInfo> screens() const = 0;
};

// QGuiApplication's screens.
class SystemScreens : public ScreenService {
public:
    QList<ScreenInfo> screens() const override;
};

class FixedScreens : public ScreenService {
public:
    explicit FixedScreens(QList<ScreenInfo> s) : s_(std::move(s)) {}
    QList<ScreenInfo> screens() const override { return s_; }

private:
    QList<ScreenInfo> s_;
};

int screenCount();
// Out of range (or with no screen at all) gives an empty rectangle.
QRect screenGeometry(int screen = 0);
QRect availableGeometry(int screen = 0);
// Takes ownership; nullptr restores the default: the system screens, or in
// test mode one fixed 1600 x 1000 screen.
void setScreenService(std::unique_ptr<ScreenService> s);

} // namespace Platform
