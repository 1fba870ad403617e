// Times the photo detector alone (locating and sampling, no decoding) on the
// pictures of dmbench and on busy textures from 0.3 to 12 megapixels, next to
// the full Data Matrix read of the zxing-cpp this program was built with
// (3.x when its folder was found, else Debian's 1.4: the two cannot share one
// program, so bench/detector_compare.sh runs both builds one after the other).
// Benchmark names are "<picture>/<reader>".

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

#include "BenchImage.h"
#include "detector/Detector.h"
#include "interface/CDib.h"

#ifdef DORVANE_BENCH_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif
#endif

namespace {

using dmbench::BenchImage;
namespace det = dorvane::detector;

// The detector on the picture's own buffer, read in place as zxing-cpp reads
// it, or through a CDib view (converted into the detector's own copy, as the
// engine's driver hands pictures over).
template <bool ThroughView>
void TimeDetector(benchmark::State& state, const BenchImage* image)
{
    CDib dib;
    dib.Attach(const_cast<std::uint8_t*>(image->pixels.data()), image->width, image->height, image->stride, 8);
    const det::GreyView grey{image->pixels.data(), image->width, image->height, image->stride};
    det::DetectorWork work;
    det::DetectorOptions options;
    options.roi = {0, 0, image->width, image->height};
    options.timeLimitMs = 0;
    auto detect = [&] {
        return ThroughView ? det::DetectSymbols(dib, options, work) : det::DetectSymbols(grey, options, work);
    };
    state.counters["located"] = detect().found;
    for (auto _ : state) {
        const det::DetectorOutcome outcome = detect();
        benchmark::DoNotOptimize(outcome.found);
    }
    state.counters["s_per_MP"] = benchmark::Counter(
        image->Megapixels(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#ifdef DORVANE_BENCH_HAVE_ZXING
#if ZXING_VERSION_MAJOR >= 2
using ZxOptions = ZXing::ReaderOptions;
#else
using ZxOptions = ZXing::DecodeHints;
#endif

bool ZxRead(const BenchImage& image, const ZxOptions& options)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum, image.stride);
    return ZXing::ReadBarcode(view, options).isValid();
}

void TimeZxing(benchmark::State& state, const BenchImage* image)
{
    ZxOptions options;
    options.setFormats(ZXing::BarcodeFormat::DataMatrix);
    state.counters["decoded"] = ZxRead(*image, options) ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ZxRead(*image, options));
    state.counters["s_per_MP"] = benchmark::Counter(
        image->Megapixels(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string ZxName()
{
    return "zxing-cpp-" + std::to_string(ZXING_VERSION_MAJOR) + "." + std::to_string(ZXING_VERSION_MINOR);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The pictures dmbench times, then textures up to 12 megapixels.
    static const std::vector<BenchImage> pictures = [] {
        std::vector<BenchImage> list = dmbench::TimedPictures();
        list.push_back(dmbench::MakeBusyTexture("texture_2560x1920", 2560, 1920));
        list.push_back(dmbench::MakeBusyTexture("texture_4000x3000", 4000, 3000));
        return list;
    }();
    for (const BenchImage& picture : pictures) {
        benchmark::RegisterBenchmark((picture.name + "/detector").c_str(), TimeDetector<false>, &picture)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((picture.name + "/detector_cdib").c_str(), TimeDetector<true>, &picture)
            ->Unit(benchmark::kMillisecond);
#ifdef DORVANE_BENCH_HAVE_ZXING
        benchmark::RegisterBenchmark((picture.name + "/" + ZxName()).c_str(), TimeZxing, &picture)
            ->Unit(benchmark::kMillisecond);
#endif
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
