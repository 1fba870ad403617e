/*
 * Turns Python buffers into pictures the reader can use. ViewOfBuffer checks a uint8 buffer's type
 * and shape. It then points straight into the buffer's memory or, when a row's bytes are not side
 * by side, packs the pixels into the returned copy. DecodedPicture instead copies already decoded
 * rows into a new DibImage, fills the colour table for indexed depths and passes the image to
 * PaletteToGrey. Both refuse pictures smaller than kSmallestSide on a side and report problems as
 * Python exceptions naming the shape or sizes.
 */
#include "Pictures.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "PaletteGrey.h"

namespace py = pybind11;

namespace dorvane::python {

namespace {

bool FitsInt(py::ssize_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Writes the shape as Python does, for messages: (480, 640, 3), and (5,) for one dimension.
std::string Shape(const py::buffer_info& info)
{
    std::string s = "(";
    for (size_t i = 0; i < info.shape.size(); ++i)
        s += (i ? ", " : "") + std::to_string(info.shape[i]);
    return s + (info.shape.size() == 1 ? ",)" : ")");
}

bool IsUint8(const py::buffer_info& info)
{
    // numpy's uint8 is "B"; ctypes' unsigned char buffers may say "<B" or "=B".
    const std::string& f = info.format;
    // One-byte unsigned items pass with any byte-order marker, since byte order cannot change a
    // single byte.
    return info.itemsize == 1 && (f == "B" || f == "<B" || f == ">B" || f == "=B" || f == "@B");
}

}  // namespace

void CheckPictureSize(int width, int height)
{
    if (width < kSmallestSide || height < kSmallestSide)
        throw py::value_error("the picture is " + std::to_string(width) + " x " + std::to_string(height)
                              + " pixels; a picture to read needs at least " + std::to_string(kSmallestSide)
                              + " x " + std::to_string(kSmallestSide));
}

BufferPicture ViewOfBuffer(const py::buffer_info& info)
{
    if (!IsUint8(info))
        throw py::type_error("pixels must be uint8 (one byte per channel), not the buffer format '" + info.format
                             + "'; scale the pixels to 8 bits first");
    const py::ssize_t dims = info.ndim;
    if (dims != 2 && dims != 3)
        throw py::value_error("a picture is a 2-D array (height, width) or a 3-D array (height, width, 3 or 4), "
                              "not an array of shape " + Shape(info));
    // A 2-D array is one grey channel.
    const py::ssize_t channels = dims == 3 ? info.shape[2] : 1;
    if (channels != 1 && channels != 3 && channels != 4)
        throw py::value_error("a colour picture has 3 (RGB) or 4 (RGBA) channels, not the " + std::to_string(channels)
                              + " of shape " + Shape(info) + "; pass one channel as a 2-D array, e.g. array[:, :, 0]");
    const py::ssize_t h = info.shape[0];
    const py::ssize_t w = info.shape[1];
    if (h == 0 || w == 0)
        throw py::value_error("the picture is empty: shape " + Shape(info));
    // There are four channels at most, so w * 4 bounds a packed row's bytes; the height alone must
    // also fit an int.
    if (!FitsInt(w * 4) || !FitsInt(h))
        throw py::value_error("the picture is too large: shape " + Shape(info));
    // Runs after the int checks, so these casts cannot truncate.
    CheckPictureSize(static_cast<int>(w), static_cast<int>(h));

    BufferPicture picture;
    ImageView& view = picture.view;
    view.width = static_cast<int>(w);
    view.height = static_cast<int>(h);
    // Shape (480, 640, 4) gives 32 bits per pixel.
    view.bitsPerPixel = channels == 1 ? 8 : static_cast<int>(channels) * 8;
    const py::ssize_t rowStep = info.strides[0];
    const py::ssize_t pixelStep = info.strides[1];
    // A 2-D array has no channel axis; channelStep 1 only makes the layout test below treat its
    // pixels as single bytes.
    const py::ssize_t channelStep = dims == 3 ? info.strides[2] : 1;
    const auto* base = static_cast<const std::uint8_t*>(info.ptr);

    // In place when the bytes of a row lie side by side; rows may have any
    // step (a crop, every other row, the picture turned upside down).
    if (pixelStep == channels && channelStep == 1 && FitsInt(rowStep)) {
        view.top = base;
        // info.ptr is element [0, 0], the top row, whatever the steps' signs, so a negative row
        // step (array[::-1]) is kept as the pitch.
        view.pitch = rowStep;
        return picture;
    }
    // The copy packs rows without padding, so its pitch is w * channels.
    const size_t rowBytes = static_cast<size_t>(w * channels);
    picture.copy.resize(rowBytes * static_cast<size_t>(h));
    for (py::ssize_t y = 0; y < h; ++y) {
        std::uint8_t* dst = picture.copy.data() + static_cast<size_t>(y) * rowBytes;
        for (py::ssize_t x = 0; x < w; ++x)
            for (py::ssize_t c = 0; c < channels; ++c)
                *dst++ = base[y * rowStep + x * pixelStep + c * channelStep];
    }
    view.top = picture.copy.data();
    view.pitch = static_cast<std::ptrdiff_t>(rowBytes);
    return picture;
}

DibImage DecodedPicture(int width, int height, int bitsPerPixel, bool hasAlpha,
                        const std::vector<std::array<int, 3>>& palette, const py::buffer_info& rows,
                        long long rowBytes)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw py::value_error("a decoded picture has 1, 4, 8, 24 or 32 bits per pixel, not "
                              + std::to_string(bitsPerPixel));
    CheckPictureSize(width, height);
    // packed is a row's bytes without padding, rounded up: 10 pixels need 5 bytes at 4 bits and 2
    // bytes at 1 bit.
    const long long packed = (static_cast<long long>(width) * bitsPerPixel + 7) / 8;
    const long long bytes = static_cast<long long>(rows.size) * rows.itemsize;
    // The rows' bytes side by side, as the package hands them over (a C-contiguous array).
    const bool contiguous = rows.ndim == 1 ? rows.strides[0] == 1
                                     : rows.ndim == 2 && rows.strides[1] == 1 && rows.strides[0] == rows.shape[1];
    // The last row needs only its packed bytes, not a full rowBytes: 3 rows of 5 packed bytes, 8
    // apart, fit in 21 bytes.
    if (!IsUint8(rows) || !contiguous || rowBytes < packed || rowBytes * (height - 1) + packed > bytes)
        throw py::value_error("the decoded pixels do not fill a " + std::to_string(width) + " x "
                              + std::to_string(height) + " picture of " + std::to_string(bitsPerPixel) + " bits");
    DibImage image;
    // A failed Create is reported as lack of memory.
    if (!image.Create(width, height, bitsPerPixel))
        throw std::bad_alloc();
    // hasAlpha is honoured only at 32 bits.
    image.hasAlpha = bitsPerPixel == 32 && hasAlpha;
    if (bitsPerPixel <= 8) {
        // Without a palette the entries form a grey ramp: at 4 bits entry i gets i * 17, and at 1
        // bit the two entries get 0 and 255.
        const size_t entries = size_t{1} << bitsPerPixel;
        for (size_t i = 0; i < entries; ++i) {
            const auto g = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            image.colourTable[i] = {g, g, g, 0};
            // With a palette, entries beyond its end become black rather than ramp grey.
            if (!palette.empty())
                image.colourTable[i] = {0, 0, 0, 0};
            // Palette entries arrive red, green, blue, while the table stores blue first.
            if (i < palette.size())
                image.colourTable[i] = {static_cast<std::uint8_t>(palette[i][2]),
                                        static_cast<std::uint8_t>(palette[i][1]),
                                        static_cast<std::uint8_t>(palette[i][0]), 0};
        }
    }
    const auto* source = static_cast<const std::uint8_t*>(rows.ptr);
    // Each row copies only its packed bytes; rowBytes is just the step between source rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.Row(y), source + static_cast<size_t>(rowBytes) * static_cast<size_t>(y),
                    static_cast<size_t>(packed));
    // A failure of PaletteToGrey is reported as lack of memory.
    if (!PaletteToGrey(image))
        throw std::bad_alloc();
    return image;
}

}  // namespace dorvane::python
