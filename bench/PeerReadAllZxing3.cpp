// zxing-cpp 3.x behind PeerReadAll.h (built into photoclasses-zxing3).
#include <ZXing/ReadBarcode.h>

#include "PeerReadAll.h"

namespace dmbench {

const char* PeerLabel()
{
    return "zxing-cpp 3.1.1";
}

// Reads every Data Matrix symbol in an 8-bit grey picture whose rows lie stride bytes apart, and
// returns each one's bytes as a string; the vector is empty when none is read.
std::vector<std::string> PeerReadAll(const std::uint8_t* pixels, int width, int height, int stride)
{
    ZXing::ReaderOptions options;
    options.setFormats(ZXing::BarcodeFormat::DataMatrix);
    const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    std::vector<std::string> texts;
    // Results that fail isValid() are skipped; each kept result adds one string.
    for (const ZXing::Barcode& barcode : ZXing::ReadBarcodes(view, options))
        if (barcode.isValid())
            texts.emplace_back(barcode.bytes().begin(), barcode.bytes().end());
    return texts;
}

}  // namespace dmbench
