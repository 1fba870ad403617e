// Soak of the reader: loads and reads every image of the sample corpus and of
// examples/ ROUNDS times (default 1000) in one process, on two threads that
// each keep one read driver and one record for the whole run, and watches the
// resident memory. Meant for the sanitizer build (build-asan), where
// LeakSanitizer checks at exit that nothing was lost:
//
//   build-asan/tests/soak/soak_read [ROUNDS] [FOLDER...]
//
// Fails when an image cannot be loaded, reads differently in a later round than in its first
// (anything but a time-out), or when the resident memory at the end exceeds
// the level after the first tenth of the work by more than 10% + 16 MB.
#include <QDirIterator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "ImageFormats.h"
#include "ImageLoader.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_WITH_ASAN 1
#endif
#endif

#ifdef SOAK_WITH_ASAN
// A small quarantine, so that freed memory held back for use-after-free
// checks does not look like growth.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:detect_leaks=1"; }
#endif

namespace {

long ResidentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

struct Outcome {
    int flags = -1;
    int error = 0;
    std::string text;
    bool operator==(const Outcome&) const = default;
};

Outcome ReadOnce(const QString& path, CcDMRead& driver, CcDMCode& code)
{
    dorvane::DibImage image;
    if (dorvane::LoadImageFile(path, image) != dorvane::kLoadOk)
        return {};
    CDib view;
    image.AttachTo(view);
    code.Initialise(1);
    code.SetAutoSize();
    Outcome o;
    o.flags = driver.Read(&view, &code);
    o.error = code.GetError();
    o.text.assign(code.GetText(), static_cast<size_t>(std::max(code.GetTextLen(), 0)));
    return o;
}

QStringList FindImages(const QStringList& folders)
{
    QStringList images;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (dorvane::HasImageSuffix(path))
                images << path;
        }
    }
    images.sort();
    return images;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    QStringList folders;
    for (int i = 2; i < argc; ++i)
        folders << QString::fromLocal8Bit(argv[i]);
    if (folders.isEmpty())
        folders << QStringLiteral(DORVANE_SHARED_DIR "/corpus") << QStringLiteral(DORVANE_SOURCE_DIR "/examples");
    const QStringList images = FindImages(folders);
    if (rounds < 1 || images.isEmpty()) {
        std::fprintf(stderr, "usage: soak_read [ROUNDS] [FOLDER...]: no images or no rounds\n");
        return 2;
    }

    const long total = static_cast<long>(rounds) * images.size();
    std::vector<Outcome> first(static_cast<size_t>(images.size()));
    std::atomic<long> next{0}, done{0}, mismatches{0}, timeouts{0}, decoded{0}, unreadable{0};
    std::mutex firstLock;
    const long startMb = ResidentMegabytes();
    const auto started = std::chrono::steady_clock::now();

    auto work = [&] {
        CcDMRead driver;
        CcDMCode code;
        for (long item = next++; item < total; item = next++) {
            const auto index = static_cast<size_t>(item % images.size());
            const Outcome o = ReadOnce(images[static_cast<int>(index)], driver, code);
            if (o.error == 138) {
                ++timeouts;
            } else {
                std::lock_guard<std::mutex> lock(firstLock);
                if (first[index].flags < 0) {
                    first[index] = o;
                } else if (!(first[index] == o)) {
                    if (mismatches++ < 10)
                        std::fprintf(stderr, "different result for %s: flags %d/%d, status %d/%d\n",
                                     qPrintable(images[static_cast<int>(index)]), first[index].flags, o.flags,
                                     first[index].error, o.error);
                }
            }
            decoded += o.flags > 0 && (o.flags & 1) != 0;
            unreadable += o.flags < 0;
            ++done;
        }
    };
    std::thread a(work), b(work);

    long tenthMb = -1, peakMb = startMb;
    while (done < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = ResidentMegabytes();
        peakMb = std::max(peakMb, now);
        if (tenthMb < 0 && done * 10 >= total)
            tenthMb = now;
    }
    a.join();
    b.join();
    const long endMb = ResidentMegabytes();
    if (tenthMb < 0)
        tenthMb = endMb;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("images %lld, rounds %d, reads %ld in %.0f s, decoded %ld, timed out %ld, not loaded %ld, "
                "differing %ld\n",
                static_cast<long long>(images.size()), rounds, total, seconds, decoded.load(), timeouts.load(),
                unreadable.load(), mismatches.load());
    std::printf("resident memory: start %ld MB, after a tenth %ld MB, end %ld MB, peak %ld MB\n", startMb, tenthMb,
                endMb, peakMb);
    const bool grew = endMb > tenthMb + tenthMb / 10 + 16;
    if (grew)
        std::printf("memory grew\n");
    return mismatches == 0 && unreadable == 0 && !grew ? 0 : 1;
}
