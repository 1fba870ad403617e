// The time limit of one read: when it started and when it must end. Stages
// look at it between steps and stop once it has passed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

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

    // A budget of its own for one step of a read: `milliseconds` (at least
    // 0) of this thread's processor time from now, within `outer`. Processor
    // time, so that a budget measured against another step's processor time
    // spends the same work however loaded the machine is.
    static TimeLimit Within(const TimeLimit& outer, double milliseconds)
    {
        TimeLimit limit;
        limit.start = Now();
        limit.end = outer.end;
        limit.cpuEnd = ThreadCpuNow() + std::max<std::int64_t>(1, static_cast<std::int64_t>(std::max(0.0, milliseconds) * 1e6));
        return limit;
    }

    bool Expired() const { return (end != 0 && Now() > end) || (cpuEnd != 0 && ThreadCpuNow() > cpuEnd); }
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

    // Processor time this thread has used, in nanoseconds.
    static std::int64_t ThreadCpuNow()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<std::int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec;
    }

private:
    std::int64_t start = 0;
    std::int64_t end = 0;     // 0: no limit
    std::int64_t cpuEnd = 0;  // of ThreadCpuNow; 0: no budget
};

}  // namespace dm
