/*
 * Take waits under the mutex until a clamped request fits beside inUse_, then returns a Share
 * pointing back here; releasing the Share, on destruction or when another is moved over it, calls
 * Give, which wakes every waiter.
 */
#include "PixelBudget.h"

#include <algorithm>

namespace dorvane {

PixelBudget::Share& PixelBudget::Share::operator=(Share&& other) noexcept
{
    if (this != &other) {
        Release();
        budget_ = other.budget_;
        pixels_ = other.pixels_;
        // Emptying the source stops its destructor from giving the same pixels back twice.
        other.budget_ = nullptr;
        other.pixels_ = 0;
    }
    return *this;
}

void PixelBudget::Share::Release()
{
    if (budget_)
        budget_->Give(pixels_);
    budget_ = nullptr;
    pixels_ = 0;
}

PixelBudget::Share PixelBudget::Take(long long pixels)
{
    pixels = std::clamp(pixels, 0LL, total_);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return inUse_ + pixels <= total_; });
    inUse_ += pixels;
    Share share;
    share.budget_ = this;
    share.pixels_ = pixels;
    return share;
}

void PixelBudget::Give(long long pixels)
{
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= pixels;
    }
    freed_.notify_all();
}

}  // namespace dorvane
