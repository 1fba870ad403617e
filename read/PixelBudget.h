// The pixels that may be decoded at once, shared by the reading threads. A
// thread takes a picture's share before its pixels are decoded and gives it
// back when the picture has been read; a thread whose picture does not fit
// what is left waits for others to finish. Each picture is at most the whole
// budget, so every wait ends, and the memory of a run stays bounded whatever
// the number of threads. (The enlarged copies of --zoom and --try-harder are
// a fixed multiple of the picture they are made from.)
#pragma once

#include <condition_variable>
#include <mutex>

namespace dorvane {

class PixelBudget {
public:
    explicit PixelBudget(long long total) : total_(total) {}
    PixelBudget(const PixelBudget&) = delete;
    PixelBudget& operator=(const PixelBudget&) = delete;

    long long Total() const { return total_; }

    // A share of the budget, given back when it is destroyed or reset.
    class Share {
    public:
        Share() = default;
        Share(Share&& other) noexcept { *this = std::move(other); }
        Share& operator=(Share&& other) noexcept;
        ~Share() { Release(); }
        void Release();
        long long Pixels() const { return pixels_; }

    private:
        friend class PixelBudget;
        PixelBudget* budget_ = nullptr;
        long long pixels_ = 0;
    };

    // Waits until the pixels fit beside those in use and takes them; a count
    // above the whole budget is taken as the whole budget.
    Share Take(long long pixels);

private:
    void Give(long long pixels);

    const long long total_;
    long long inUse_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace dorvane
