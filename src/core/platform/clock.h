#pragma once

#include <QDate>

// Today's local date. Core code never reads the system clock directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate today() const override;
};
