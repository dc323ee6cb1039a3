#pragma once
#include <QDateTime>
#include <memory>

namespace Platform {

// "Now" for the whole program; tests install a fixed clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime &t) { t_ = t; }

private:
    QDateTime t_;
};

Clock &clock();
// Takes ownership; nullptr restores the system clock.
void setClock(std::unique_ptr<Clock> c);

} // namespace Platform
