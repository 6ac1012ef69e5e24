#pragma once

#include "app/clock.h"

// A clock that shows what the test sets, so that a rule about dates does not depend on
// the day the suite runs.
class FixedClock final : public app::Clock {
public:
    explicit FixedClock(QDateTime agora) : agora_(std::move(agora)) {}
    explicit FixedClock(QDate hoje) : agora_(hoje.startOfDay()) {}
    QDateTime now() override { return agora_; }
    void set(QDateTime agora) { agora_ = std::move(agora); }

private:
    QDateTime agora_;
};
