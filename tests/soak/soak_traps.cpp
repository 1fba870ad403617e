// Wrong texts on trap pictures (TrapScenes.h), read in-process as dmread reads
// them (its settings, strict reads, ReadAll) with effort 2 and with effort 1.
// Built with the tests, run by hand; a small run is the trap_scene_tests test.
//
//   soak_traps [COUNT [FIRST_SEED [THREADS]]] [--write DIR] [--only SEED] [--effort N]
//
// Default: 20000 pictures from seed 1 on 2 threads, each read with effort 2
// and with effort 1; --effort N reads with that effort only (half the time,
// for a change that leaves the other effort as it was). --write DIR saves every
// picture that gave a wrong text as DIR/trap-SEED.pgm; --only SEED reads that
// one picture (and writes it with --write), to reproduce a case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CcDMRead.h"
#include "TrapScenes.h"
#include "support/DmreadReads.h"
#include "support/RandomScenes.h"

using namespace dmtest;

namespace {

constexpr int kEfforts[] = {2, 1};

struct RunTally {
    TrapTally byKind[2][kTrapKindCount];
    double readSeconds[2][kTrapKindCount] = {};
};

// Which of kEfforts a run reads with: both, or the one named by --effort.
struct EffortChoice {
    int only = -1;   // an effort of kEfforts, or -1 for both
    bool Reads(int e) const { return only < 0 || kEfforts[e] == only; }
};

void ReadScene(const TrapScene& scene, CcDMRead& reader, RunTally& tally, const std::string& writeDir,
               EffortChoice efforts)
{
    PixelBuffer bytes = GreyBytes(scene.image);
    bool wrong = false;
    for (int e = 0; e < 2; ++e) {
        if (!efforts.Reads(e))
            continue;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> texts = ReadAsDmread(reader, bytes, kEfforts[e]);
        tally.readSeconds[e][static_cast<int>(scene.kind)] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        TrapTally& t = tally.byKind[e][static_cast<int>(scene.kind)];
        const long before = t.wrong;
        t.Add(scene, texts);
        if (t.wrong != before) {
            wrong = true;
            t.wrongCases.back() = "effort " + std::to_string(kEfforts[e]) + ", seed " + t.wrongCases.back();
        }
    }
    if (wrong && !writeDir.empty())
        WritePgm(scene.image, writeDir + "/trap-" + std::to_string(scene.seed) + ".pgm");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> numbers;
    std::string writeDir;
    long only = -1;
    EffortChoice efforts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--write") && i + 1 < argc)
            writeDir = argv[++i];
        else if (!std::strcmp(argv[i], "--effort") && i + 1 < argc &&
                 std::find(std::begin(kEfforts), std::end(kEfforts), std::atoi(argv[i + 1])) != std::end(kEfforts))
            efforts.only = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = std::atol(argv[++i]);
        else if (argv[i][0] != '-')
            numbers.push_back(std::atol(argv[i]));
        else {
            std::fprintf(stderr, "usage: soak_traps [COUNT [FIRST_SEED [THREADS]]] [--write DIR] [--only SEED] [--effort 1|2]\n");
            return 2;
        }
    }
    const long count = only >= 0 ? 1 : numbers.size() > 0 ? numbers[0] : 20000;
    const auto first = static_cast<std::uint32_t>(only >= 0 ? only : numbers.size() > 1 ? numbers[1] : 1);
    const int threads = only >= 0 ? 1 : numbers.size() > 2 ? static_cast<int>(numbers[2]) : 2;

    if (only >= 0) {
        const TrapScene scene = MakeTrapScene(first);
        std::printf("seed %u: %s, %s (%d x %d)\n", first, TrapKindName(scene.kind), scene.description.c_str(),
                    scene.image.width, scene.image.height);
        if (!writeDir.empty())
            WritePgm(scene.image, writeDir + "/trap-" + std::to_string(first) + ".pgm");
    }

    const auto start = std::chrono::steady_clock::now();
    std::vector<RunTally> tallies(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    std::atomic<long> done{0};
    std::mutex printing;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            CcDMRead reader;
            for (long i = w; i < count; i += threads) {
                ReadScene(MakeTrapScene(first + static_cast<std::uint32_t>(i)), reader, tallies[static_cast<size_t>(w)],
                          writeDir, efforts);
                // A line now and then, so that a long run shows it is moving.
                if (const long n = ++done; n % 1000 == 0) {
                    const std::lock_guard lock(printing);
                    std::fprintf(stderr, "%ld pictures read, %.0f s\n", n,
                                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                }
            }
        });
    for (std::thread& t : workers)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    long wrong = 0;
    for (int e = 0; e < 2; ++e) {
        if (!efforts.Reads(e))
            continue;
        std::printf("\neffort %d, strict (dmread's settings), seeds %u to %ld:\n", kEfforts[e], first,
                    first + count - 1);
        std::printf("  %-16s %9s %7s %7s %15s %12s\n", "kind", "pictures", "read", "wrong", "despite damage",
                    "ms per read");
        TrapTally all;
        double allSeconds = 0;
        for (int k = 0; k < kTrapKindCount; ++k) {
            TrapTally kind;
            double seconds = 0;
            for (const RunTally& r : tallies) {
                kind.Merge(r.byKind[e][k]);
                seconds += r.readSeconds[e][k];
            }
            std::printf("  %-16s %9ld %7ld %7ld %15ld %12.1f\n", TrapKindName(static_cast<TrapKind>(k)), kind.pictures,
                        kind.read, kind.wrong, kind.readDespiteDamage,
                        1000.0 * seconds / static_cast<double>(std::max(1L, kind.pictures)));
            all.Merge(kind);
            allSeconds += seconds;
        }
        std::printf("  %-16s %9ld %7ld %7ld %15ld %12.1f\n", "all", all.pictures, all.read, all.wrong,
                    all.readDespiteDamage, 1000.0 * allSeconds / static_cast<double>(std::max(1L, all.pictures)));
        for (const std::string& c : all.wrongCases)
            std::printf("    WRONG %s\n", c.c_str());
        wrong += all.wrong;
    }
    std::printf("\n%ld pictures on %d threads in %.1f s\n", count, threads, seconds);
    return wrong == 0 ? 0 : 1;
}
