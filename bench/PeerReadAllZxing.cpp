// Debian's zxing-cpp 1.4 behind PeerReadAll.h.
#include "PeerReadAll.h"

#ifdef DORVANE_BENCH_HAVE_ZXING

#include <ZXing/ReadBarcode.h>

namespace dmbench {

const char* PeerLabel()
{
    return "zxing-cpp 1.4";
}

// Only Data Matrix is searched for. Each valid result's raw bytes are copied, so binary messages
// keep every byte, including zeros.
std::vector<std::string> PeerReadAll(const std::uint8_t* pixels, int width, int height, int stride)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    std::vector<std::string> texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            texts.emplace_back(result.bytes().begin(), result.bytes().end());
    return texts;
}

}  // namespace dmbench

#else

namespace dmbench {

// A null label tells callers that no peer reader is available.
const char* PeerLabel()
{
    return nullptr;
}

// Without zxing-cpp, every picture reads as no symbols.
std::vector<std::string> PeerReadAll(const std::uint8_t*, int, int, int)
{
    return {};
}

}  // namespace dmbench

#endif
