/*
 * Keeps one process-wide stream for dmread's messages. SilenceLibraryMessages copies descriptor 2
 * into a new stream, then points descriptor 2 at /dev/null. After that, Diagnostics returns the
 * copy instead of stderr.
 */
#include "Diagnostics.h"

#include <fcntl.h>
#include <cerrno>
#include <unistd.h>

namespace {

std::FILE* g_diagnostics = nullptr;   // set once at start-up, before any thread starts

bool SanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

std::FILE* Diagnostics()
{
    return g_diagnostics ? g_diagnostics : stderr;
}

void SilenceLibraryMessages()
{
    // A second call, or any call in a sanitizer build, changes nothing.
    if (g_diagnostics || SanitizerBuild())
        return;
    // Flushing first sends text still buffered for standard error to the real destination, before
    // descriptor 2 is redirected.
    std::fflush(stderr);
    const int copy = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // On any failure every descriptor opened here is closed again, and standard error stays as it
    // was.
    if (copy < 0 || null < 0) {
        if (copy >= 0)
            close(copy);
        if (null >= 0)
            close(null);
        return;
    }
    std::FILE* stream = fdopen(copy, "w");
    if (!stream || dup2(null, STDERR_FILENO) < 0) {
        if (stream)
            std::fclose(stream);
        else
            close(copy);
        close(null);
        return;
    }
    close(null);
    g_diagnostics = stream;
}

bool KeepStandardDescriptors()
{
    bool outputOpen = true;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF means the descriptor is closed; a descriptor that is open is left alone.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            outputOpen = false;
        // Standard input is reopened read-only, and the two output descriptors write-only.
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {     // the lowest free number is fd itself; anything else is moved there
            dup2(null, fd);
            close(null);
        }
    }
    return outputOpen;
}
