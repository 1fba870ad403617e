// libdmtx, used through its public C interface only.
#include "Readers.h"

#ifdef DORVANE_BENCH_HAVE_DMTX

#include <dmtx.h>

namespace dmbench {

namespace {

class DmtxReader : public Reader {
public:
    explicit DmtxReader(int timeoutMs) : TimeoutMs(timeoutMs) {}
    const char* Name() const override { return "libdmtx"; }

    ReadOutcome Read(const BenchImage& image) override
    {
        ReadOutcome out;
        DmtxImage* dmtxImage = dmtxImageCreate(const_cast<unsigned char*>(image.pixels.data()), image.width,
                                               image.height, DmtxPack8bppK);
        if (!dmtxImage)
            return out;
        dmtxImageSetProp(dmtxImage, DmtxPropRowPadBytes, image.stride - image.width);
        // The library counts rows from the bottom by default; the buffer's first
        // row is the top one, so tell it, or every symbol would look mirrored.
        dmtxImageSetProp(dmtxImage, DmtxPropImageFlip, DmtxFlipNone);
        DmtxDecode* decode = dmtxDecodeCreate(dmtxImage, 1);
        if (decode) {
            DmtxTime deadline = dmtxTimeAdd(dmtxTimeNow(), TimeoutMs);
            DmtxTime* limit = TimeoutMs > 0 ? &deadline : nullptr;
            while (DmtxRegion* region = dmtxRegionFindNext(decode, limit)) {
                DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
                if (message) {
                    out.decoded = true;
                    out.text.assign(reinterpret_cast<const char*>(message->output), message->outputIdx);
                    dmtxMessageDestroy(&message);
                }
                dmtxRegionDestroy(&region);
                if (out.decoded)
                    break;
            }
            dmtxDecodeDestroy(&decode);
        }
        dmtxImageDestroy(&dmtxImage);
        return out;
    }

private:
    int TimeoutMs;
};

}  // namespace

std::unique_ptr<Reader> MakeDmtxReader(int timeoutMs)
{
    return std::make_unique<DmtxReader>(timeoutMs);
}

}  // namespace dmbench

#else

namespace dmbench {
std::unique_ptr<Reader> MakeDmtxReader(int)
{
    return nullptr;
}
}  // namespace dmbench

#endif
