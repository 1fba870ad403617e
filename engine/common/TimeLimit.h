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
        const std::int64_t budget = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::max(0.0, milliseconds) * 1e6));
        limit.cpuEnd = ThreadCpuNow() + budget;
        limit.cpuCheckAt = limit.start + budget;
        return limit;
    }

    // A thread's processor time, a system call, costs about fifty reads of
    // the steady clock, and the finder looks at the limit between steps of a
    // few microseconds. The thread spends no more processor time than
    // passes on the steady clock: until the clock has moved on by the budget
    // left at the last look, the budget cannot have run out, and the answer
    // is the one a look would give. Only a budget, tied to its thread, keeps
    // that note.
    bool Expired() const
    {
        if (end == 0 && cpuEnd == 0)
            return false;
        const std::int64_t now = Now();
        if (end != 0 && now > end)
            return true;
        if (cpuEnd == 0 || now < cpuCheckAt)
            return false;
        const std::int64_t cpu = ThreadCpuNow();
        if (cpu > cpuEnd)
            return true;
        cpuCheckAt = now + (cpuEnd - cpu);
        return false;
    }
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
    // Of the steady clock: the budget cannot run out before it (Expired).
    mutable std::int64_t cpuCheckAt = 0;
};

}  // namespace dm
