// A one-line progress bar on standard error, drawn only when standard error is
// a terminal, so that logs and pipes never receive it.
#pragma once

#include <cstdio>

class ProgressBar {
public:
    ProgressBar(int total, bool wanted);
    ~ProgressBar() { Clear(); }

    void Show(int done);
    // Removes the bar so that a message can be printed on a clean line; the
    // next Show draws it again.
    void Clear();

private:
    int total_;
    bool active_;
    bool drawn_ = false;
};
