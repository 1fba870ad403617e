// zxing-cpp 3.x, used through its public reading call only. Built into
// dmbench-zxing3 in place of ZxingReader.cpp: the 3.x library and Debian's
// 1.4 share their symbol names, so one program links only one of them.
#include <ZXing/ReadBarcode.h>

#include "Readers.h"

namespace dmbench {

namespace {

class Zxing3Reader : public Reader {
public:
    Zxing3Reader() { Options.setFormats(ZXing::BarcodeFormat::DataMatrix); }
    const char* Name() const override { return "zxing-cpp-3"; }

    ReadOutcome Read(const BenchImage& image) override
    {
        const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum,
                                    image.stride);
        const ZXing::Barcode result = ZXing::ReadBarcode(view, Options);
        ReadOutcome out;
        out.decoded = result.isValid();
        if (out.decoded) {
            const std::vector<uint8_t>& bytes = result.bytes();
            out.text.assign(bytes.begin(), bytes.end());
        }
        return out;
    }

private:
    ZXing::ReaderOptions Options;
};

}  // namespace

std::unique_ptr<Reader> MakeZxingReader()
{
    return std::make_unique<Zxing3Reader>();
}

}  // namespace dmbench
