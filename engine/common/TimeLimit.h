// The time limit of one read: when it started and when it must end. Stages
// look at it between steps and stop once it has passed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace dm {

class TimeLimit {
public:
    // No limit: never expires.
    TimeLimit() = default;

    // Starts now; `milliseconds` of 0 means no limit, and a negative value a
    // limit that has already passed.
    static TimeLimit StartingNow(int milliseconds)
    {
        TimeLimit limit;
        limit.start = Now();
        if (milliseconds != 0)
            limit.end = limit.start + static_cast<std::int64_t>(milliseconds) * kTicksPerSecond / 1000;
        return limit;
    }

    // A limit that ends at `end` ticks of the steady clock (0: none); for tests.
    static TimeLimit EndingAt(std::int64_t end)
    {
        TimeLimit limit;
        limit.end = end;
        return limit;
    }

    // A limit of its own for one step of a read: starts now and ends after
    // `milliseconds` (at least 0), or with `outer`, whichever comes first.
    static TimeLimit Within(const TimeLimit& outer, double milliseconds)
    {
        TimeLimit limit;
        limit.start = Now();
        limit.end = limit.start + static_cast<std::int64_t>(std::max(0.0, milliseconds) * 1e6);
        if (outer.end != 0 && outer.end < limit.end)
            limit.end = outer.end;
        return limit;
    }

    bool Expired() const { return end != 0 && Now() > end; }
    std::int64_t StartTicks() const { return start; }
    // Seconds since the start.
    double ElapsedSeconds() const
    {
        return static_cast<double>(Now() - start) / static_cast<double>(kTicksPerSecond);
    }

    static constexpr std::int64_t kTicksPerSecond = 1000000000;  // nanoseconds

    static std::int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    std::int64_t start = 0;
    std::int64_t end = 0;  // 0: no limit
};

}  // namespace dm
