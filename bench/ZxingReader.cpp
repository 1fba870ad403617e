// zxing-cpp, used through its public reading call only.
#include "Readers.h"

#ifdef DORVANE_BENCH_HAVE_ZXING

#include <ZXing/ReadBarcode.h>

namespace dmbench {

namespace {

class ZxingReader : public Reader {
public:
    // Restricting the formats to Data Matrix keeps zxing-cpp from trying its other symbologies, so
    // only the comparable decoder is timed.
    ZxingReader() { Hints.setFormats(ZXing::BarcodeFormat::DataMatrix); }
    const char* Name() const override { return "zxing-cpp"; }

    ReadOutcome Read(const BenchImage& image) override
    {
        // The stride is passed along, so pictures whose rows carry padding bytes are read row by
        // row correctly.
        const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum,
                                    image.stride);
        const ZXing::Result result = ZXing::ReadBarcode(view, Hints);
        ReadOutcome out;
        out.decoded = result.isValid();
        if (out.decoded) {
            const ZXing::ByteArray& bytes = result.bytes();
            // Both readers return the result's raw bytes, not the library's text rendering, so
            // they compare with the other readers' message bytes.
            out.text.assign(bytes.begin(), bytes.end());
        }
        return out;
    }

private:
    ZXing::DecodeHints Hints;
};

}  // namespace

std::unique_ptr<Reader> MakeZxingReader()
{
    return std::make_unique<ZxingReader>();
}

}  // namespace dmbench

#else

namespace dmbench {
std::unique_ptr<Reader> MakeZxingReader()
{
    // Null makes main leave zxing-cpp out of the readers it registers.
    return nullptr;
}
}  // namespace dmbench

#endif
