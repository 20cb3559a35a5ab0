/*
 * Turns the output of `xwd` into an Image of RGB pixels. captureWindow runs xwd for a window in
 * the session and passes its output to parseXwd. parseXwd reads the big-endian header and checks
 * for format 2 with 24 or 32 bits per pixel and every row present. It then assembles each pixel by
 * the dump's byte order and scales each colour mask's field to 0–255. Any other input gives a 0x0
 * Image with no pixels.
 */
#pragma once
// A window's picture read back from the X server with `xwd`, as RGB pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "x_session.h"

namespace xtest {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row by row from the top
    // Row-major index, so x must be below width and y below height; no bounds are checked.
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

namespace detail {

inline uint32_t bigEndian32(const std::string& d, std::size_t at) {
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint32_t(uint8_t(d[at + 3]));
}

inline uint8_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace detail

// Parses an xwd dump of a TrueColor window (Xvfb's 24-bit screens); an
// empty image if it is not one.
inline Image parseXwd(const std::string& d) {
    using detail::bigEndian32;
    Image img;
    // 100 bytes hold header words 0 to 24, which covers every field read below.
    if (d.size() < 100) return img;
    auto field = [&](int i) { return bigEndian32(d, 4 * static_cast<std::size_t>(i)); };
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    // Pixel data starts after the header and 12 bytes per colour entry.
    const std::size_t data = headerSize + 12u * colours;
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || d.size() < data + std::size_t(bytesPerLine) * height)
        return img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.pixels.resize(std::size_t(width) * height);
    const std::size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows can be padded, so each row starts at a multiple of bytesPerLine rather than
            // width * bytes.
            const std::size_t at = data + std::size_t(y) * bytesPerLine + x * bytes;
            uint32_t pixel = 0;
            for (std::size_t i = 0; i < bytes; ++i) {
                const uint32_t b = uint8_t(d[at + i]);
                // With byte order 0, bytes 56 34 12 00 build 0x00123456.
                pixel |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bytes - 1 - i));
            }
            img.at(x, y) = {detail::channel(pixel, redMask), detail::channel(pixel, greenMask),
                            detail::channel(pixel, blueMask)};
        }
    return img;
}

// The current picture of window `id` (an xdotool window number).
inline Image captureWindow(const XSession& x, const std::string& id) {
    return parseXwd(x.x("xwd -silent -id " + id + " 2>/dev/null").out);
}

}  // namespace xtest
