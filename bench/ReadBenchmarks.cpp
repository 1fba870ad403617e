// Times the Dorvane engine's Read, and where they were found at build time the
// Data Matrix readers of zxing-cpp and libdmtx, on the same fixed 8-bit grey
// pictures in the same run. Benchmark names are "<picture>/<reader>" so that
// the readers of one picture sit next to each other in the report.
//
// Extra options besides Google Benchmark's own: --corpus=FOLDER (default: the
// shared sample corpus the build was configured with) and --timeout=MS, the
// time limit of the engine and of libdmtx (default 1000, the engine's own
// default; 0 = none, for profiling under valgrind, where every read would
// otherwise run into the limit), and --outcomes, which times nothing but
// prints every result field of the engine's read of each picture (the timed
// ones, more rotations, sizes and textures, the corpus at two minimum module
// sizes; all of it once more with effort 1, then with effort 2, and last the
// pictures of several megapixels with effort 2): two builds that print the
// same lines read alike, which is how a speed change is checked for changed
// results. --per-picture adds every corpus picture on its own (effort 2 and
// the peers), to show where the batch's time goes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchImage.h"
#include "CorpusImages.h"
#include "Readers.h"

namespace {

using dmbench::BenchImage;
using dmbench::Reader;
using dmbench::ReadOutcome;

// Untimed first read: what the reader made of the picture, as counters and a
// label, so that a fast but wrong reader is seen at once.
void ReportOutcome(benchmark::State& state, const BenchImage& image, const ReadOutcome& outcome)
{
    state.counters["decoded"] = outcome.decoded ? 1 : 0;
    if (!image.expected.empty()) {
        const bool correct = outcome.decoded && outcome.text == image.expected;
        state.counters["correct"] = correct ? 1 : 0;
        state.SetLabel(correct ? "read: \"" + outcome.text + "\"" : outcome.decoded ? "WRONG TEXT" : "NOT READ");
    } else {
        state.SetLabel(outcome.decoded ? "READ A SYMBOL FROM NO SYMBOL" : "nothing read (right)");
    }
    if (outcome.status != 0 || outcome.progress != 0) {
        state.counters["status"] = outcome.status;
        state.counters["progress"] = outcome.progress;
    }
}

void TimeOneImage(benchmark::State& state, Reader* reader, const BenchImage* image)
{
    ReportOutcome(state, *image, reader->Read(*image));
    for (auto _ : state) {
        const ReadOutcome outcome = reader->Read(*image);
        benchmark::DoNotOptimize(outcome.decoded);
    }
    // Seconds per megapixel: how the cost grows with the picture's area.
    state.counters["s_per_MP"] =
        benchmark::Counter(image->Megapixels(), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

void TimeBatch(benchmark::State& state, Reader* reader, const std::vector<BenchImage>* images)
{
    int correct = 0;
    for (const BenchImage& image : *images) {
        const ReadOutcome outcome = reader->Read(image);
        if (outcome.decoded && outcome.text == image.expected)
            ++correct;
    }
    state.counters["images"] = static_cast<double>(images->size());
    state.counters["correct"] = correct;
    for (auto _ : state) {
        for (const BenchImage& image : *images) {
            const ReadOutcome outcome = reader->Read(image);
            benchmark::DoNotOptimize(outcome.decoded);
        }
    }
}

struct Options {
    std::string corpusFolder = DORVANE_SHARED_DIR "/corpus";
    int timeoutMs = 1000;
    bool outcomes = false;
    bool perPicture = false;
};

// Takes our own options out of argv, leaving the rest for Google Benchmark.
Options TakeOptions(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--corpus=", 9) == 0)
            options.corpusFolder = argv[i] + 9;
        else if (std::strncmp(argv[i], "--timeout=", 10) == 0)
            options.timeoutMs = std::atoi(argv[i] + 10);
        else if (std::strcmp(argv[i], "--outcomes") == 0)
            options.outcomes = true;
        else if (std::strcmp(argv[i], "--per-picture") == 0)
            options.perPicture = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

// The pictures of --outcomes beyond the timed ones.
std::vector<BenchImage> MorePictures()
{
    std::vector<BenchImage> more;
    for (int degrees = 0; degrees < 360; degrees += 15)
        more.push_back(dmbench::MakeSymbolImage("symbol24_rot" + std::to_string(degrees), 24, 6.0, degrees, 320, 320,
                                                "Turned " + std::to_string(degrees)));
    const int sizes[] = {10, 16, 32, 44, 88};
    for (int size : sizes)
        for (double degrees : {10.0, 55.0, 200.0})
            more.push_back(dmbench::MakeSymbolImage(
                "symbol" + std::to_string(size) + "_rot" + std::to_string(static_cast<int>(degrees)), size, 7.0,
                degrees, size * 10 + 100, size * 10 + 60, "S" + std::to_string(size)));
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
        more.push_back(dmbench::MakeBusyTexture("texture_seed" + std::to_string(seed), 400, 300, seed));
    return more;
}

int PrintOutcomes(const std::vector<BenchImage>& pictures, const std::vector<BenchImage>& scale,
                  const std::vector<BenchImage>& corpus, int timeoutMs)
{
    auto print = [](Reader& reader, const std::string& label, const std::vector<BenchImage>& list) {
        reader.KeepDetail(true);
        for (const BenchImage& image : list)
            std::cout << label << image.name << ": " << reader.Read(image).detail << "\n";
    };
    const std::vector<BenchImage> more = MorePictures();
    // Effort 0 first, with the labels of older dumps, then the same pictures
    // read with effort 1, whose fallback runs on every located candidate.
    for (int effort : {0, 1}) {
        const std::string prefix = effort == 0 ? "" : "effort1 ";
        auto defaults = dmbench::MakeDorvaneReader(6, timeoutMs, effort);
        auto smallModules = dmbench::MakeDorvaneReader(2, timeoutMs, effort);
        print(*defaults, prefix, pictures);
        print(*defaults, prefix, more);
        print(*defaults, prefix + "corpus ", corpus);
        print(*smallModules, prefix + "corpus min2 ", corpus);
    }
    // Effort 2 last, so that the lines above stay comparable with older dumps.
    auto photo = dmbench::MakeDorvaneReader(6, timeoutMs, 2);
    print(*photo, "effort2 ", pictures);
    print(*photo, "effort2 ", more);
    print(*photo, "effort2 corpus ", corpus);
    // The pictures of several megapixels, with effort 2 only: the classic
    // chain would spend its whole time limit on the larger textures.
    print(*photo, "effort2 ", scale);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Options options = TakeOptions(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Every picture is made or decoded here, before any timing starts.
    static const std::vector<BenchImage> pictures = dmbench::TimedPictures();
    static const std::vector<BenchImage> scale = dmbench::ScalePictures();
    static const std::vector<BenchImage> corpus = dmbench::LoadCorpus(options.corpusFolder);
    if (options.outcomes)
        return PrintOutcomes(pictures, scale, corpus, options.timeoutMs);

    std::vector<std::unique_ptr<Reader>> readers;
    readers.push_back(dmbench::MakeDorvaneReader(6, options.timeoutMs));
    readers.push_back(dmbench::MakeDorvaneReader(6, options.timeoutMs, 2));
    if (auto zxing = dmbench::MakeZxingReader())
        readers.push_back(std::move(zxing));
    if (auto dmtx = dmbench::MakeDmtxReader(options.timeoutMs))
        readers.push_back(std::move(dmtx));

    for (const BenchImage& picture : pictures)
        for (const auto& reader : readers)
            benchmark::RegisterBenchmark((picture.name + "/" + reader->Name()).c_str(), TimeOneImage, reader.get(),
                                         &picture)
                ->Unit(benchmark::kMillisecond);

    // Cost against area: effort 2 and the other readers. The classic chain
    // (effort 0) is left out here: on the larger textures it runs into its
    // time limit, which says nothing about how it scales.
    const Reader* classic = readers.front().get();
    for (const BenchImage& picture : scale)
        for (const auto& reader : readers)
            if (reader.get() != classic)
                benchmark::RegisterBenchmark((picture.name + "/" + reader->Name()).c_str(), TimeOneImage,
                                             reader.get(), &picture)
                    ->Unit(benchmark::kMillisecond);

    // The corpus with the defaults, and the engine once more with the smallest
    // module size it accepts for most of these small symbols.
    auto smallModules = dmbench::MakeDorvaneReader(2, options.timeoutMs);
    if (!corpus.empty()) {
        for (const auto& reader : readers)
            benchmark::RegisterBenchmark((std::string("corpus/") + reader->Name()).c_str(), TimeBatch, reader.get(),
                                         &corpus)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("corpus_min2/Dorvane", TimeBatch, smallModules.get(), &corpus)
            ->Unit(benchmark::kMillisecond);
        // Where the batch's time goes: each picture on its own.
        if (options.perPicture)
            for (const BenchImage& picture : corpus)
                for (const auto& reader : readers)
                    if (reader.get() != classic)
                        benchmark::RegisterBenchmark(("corpus_each/" + picture.name + "/" + reader->Name()).c_str(),
                                                     TimeOneImage, reader.get(), &picture)
                            ->Unit(benchmark::kMillisecond);
    } else {
        std::cerr << "no corpus pictures under " << options.corpusFolder << ": the batch is skipped\n";
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
