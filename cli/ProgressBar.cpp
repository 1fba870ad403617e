/*
 * Draws a 40-column bar of done over total on the diagnostics stream, redrawing it in place after
 * a carriage return, and erases it on Clear or destruction.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <string>

#include "Diagnostics.h"

ProgressBar::ProgressBar(int total, bool wanted)
    : total_(total), active_(wanted && total > 1 && isatty(fileno(Diagnostics())))
{
}

void ProgressBar::Show(int done)
{
    if (!active_)
        return;
    constexpr int kWidth = 40;
    // With total 20 and done 5, filled is 10, so the bar is ten '#' then thirty '.'.
    const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(Diagnostics(), "\r[%s] %d/%d", bar.c_str(), done, total_);
    std::fflush(Diagnostics());
    drawn_ = true;
}

void ProgressBar::Clear()
{
    if (!drawn_)
        return;
    std::fprintf(Diagnostics(), "\r\033[K");
    std::fflush(Diagnostics());
    drawn_ = false;
}
