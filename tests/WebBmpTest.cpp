// The browser build's BMP reader on files built byte by byte: hostile headers
// are refused with a reason before a pixel is read, and good files give their
// pixels top row first. Each file's bytes are exactly its length, so that the
// sanitizer build catches any read beyond them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "video/WebBmp.h"

namespace {
using Bytes = std::vector<unsigned char>;

void PutLE(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

struct Header {
    std::uint32_t headerSize = 40;
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint32_t depth = 24;
    std::uint32_t gap = 0;  // bytes between the header and the pixels
};

// A whole file: rows stored as given (bottom-up for a positive height), each
// pixel 0x00RRGGBB written as B, G, R (, 0), rows padded to 4 bytes.
Bytes Bmp(const Header& h, const std::vector<std::vector<std::uint32_t>>& storedRows) {
    const std::size_t offset = 14 + h.headerSize + h.gap;
    const std::size_t step = h.depth / 8;
    const std::size_t rowBytes = (std::size_t(h.width) * h.depth + 31) / 32 * 4;
    Bytes bytes(offset + rowBytes * storedRows.size());
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLE(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLE(bytes, 10, static_cast<std::uint32_t>(offset), 4);
    PutLE(bytes, 14, h.headerSize, 4);
    PutLE(bytes, 18, static_cast<std::uint32_t>(h.width), 4);
    PutLE(bytes, 22, static_cast<std::uint32_t>(h.height), 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, h.depth, 2);
    for (std::size_t row = 0; row < storedRows.size(); ++row) {
        for (std::size_t x = 0; x < storedRows[row].size(); ++x)
            PutLE(bytes, offset + row * rowBytes + x * step, storedRows[row][x], 3);
    }
    return bytes;
}

// 3 x 2, 24 bits: 9 bytes of pixels and 3 of padding to a row.
Bytes Good() { return Bmp({}, {{0x0000FF, 0x00FF00, 0xFF0000}, {0x112233, 0x445566, 0x778899}}); }

Bytes With(Bytes bytes, std::size_t at, std::uint32_t value, int size = 4) {
    PutLE(bytes, at, value, size);
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

struct Hostile {
    const char* what;
    Bytes bytes;
    const char* reason;
};

TEST(WebBmpTest, HostileFilesAreRefusedWithAReason) {
    const Bytes good = Good();
    const std::uint32_t big = 16384;
    const Hostile cases[] = {
        {"empty", {}, "file is too short for a BMP header"},
        {"the header cut short", Cut(good, 53), "file is too short for a BMP header"},
        {"not BM", With(good, 0, 'P', 1), "not a BMP file"},
        {"the OS/2 header", With(good, 14, 12),
         "a browser page reads only BMP images with a Windows header of 40 bytes or more; this "
         "one's header has 12 bytes"},
        {"8 bits per pixel", With(good, 28, 8, 2),
         "a browser page reads only uncompressed BMP images of 24 or 32 bits per pixel; this one "
         "has 8 bits per pixel, compression 0"},
        {"0 bits per pixel", With(good, 28, 0, 2),
         "a browser page reads only uncompressed BMP images of 24 or 32 bits per pixel; this one "
         "has 0 bits per pixel, compression 0"},
        {"bit fields", With(With(good, 28, 32, 2), 30, 3),
         "a browser page reads only uncompressed BMP images of 24 or 32 bits per pixel; this one "
         "has 32 bits per pixel, compression 3"},
        // SDL 1.2 would take the gap's bytes for channel masks.
        {"32 bits after a gap", With(With(good, 28, 32, 2), 10, 58),
         "a browser page reads a BMP image of 32 bits per pixel only with its pixels right after "
         "its header, at byte 54; this one's start at byte 58"},
        {"32 bits within the header", With(With(good, 28, 32, 2), 10, 50),
         "a browser page reads a BMP image of 32 bits per pixel only with its pixels right after "
         "its header, at byte 54; this one's start at byte 50"},
        {"no width", With(good, 18, 0), "BMP image size 0x2 is out of range"},
        {"a negative width", With(good, 18, 0xFFFFFFFF), "BMP image size -1x2 is out of range"},
        {"no height", With(good, 22, 0), "BMP image size 3x0 is out of range"},
        {"too wide", With(good, 18, big + 1), "BMP image size 16385x2 is out of range"},
        {"the most negative height", With(good, 22, 0x80000000),
         "BMP image size 3x-2147483648 is out of range"},
        {"the largest size, in a small file", With(With(good, 18, big), 22, big),
         "BMP image size 16384x16384 does not fit its file"},
        {"a negative height beyond the file", With(good, 22, 0xFFFFFFFD),
         "BMP image size 3x-3 does not fit its file"},
        {"the last row's padding cut", Cut(good, good.size() - 1),
         "BMP image size 3x2 does not fit its file"},
        {"pixels beyond the file", With(good, 10, static_cast<std::uint32_t>(good.size())),
         "BMP image size 3x2 does not fit its file"},
        // In 32 bits, as a page's size_t has, the offset and the pixels' bytes
        // add up to 23 and would pass.
        {"an offset that overflows with the pixels' size", With(good, 10, 0xFFFFFFFF),
         "BMP image size 3x2 does not fit its file"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        WebBmpLayout layout;
        std::string reason;
        EXPECT_FALSE(ReadWebBmpLayout(c.bytes, layout, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

struct GoodCase {
    const char* what;
    Bytes bytes;
    std::vector<std::uint32_t> pixels;  // top row first
};

TEST(WebBmpTest, GoodFilesGiveTheirPixelsTopRowFirst) {
    const std::uint32_t a = 0x0000FF, b = 0x00FF00, c = 0xFF0000, d = 0x123456;
    Header topDown32;
    topDown32.width = 2;
    topDown32.height = -2;
    topDown32.depth = 32;
    Header largerHeader32 = topDown32;
    largerHeader32.headerSize = 124;
    Header gap24;
    gap24.width = 2;
    gap24.gap = 7;
    const GoodCase cases[] = {
        {"24 bits, bottom-up, padded",
         Good(),
         {0x112233, 0x445566, 0x778899, 0x0000FF, 0x00FF00, 0xFF0000}},
        {"32 bits, top-down", Bmp(topDown32, {{a, b}, {c, d}}), {a, b, c, d}},
        {"32 bits after a larger header", Bmp(largerHeader32, {{a, b}, {c, d}}), {a, b, c, d}},
        {"24 bits after a gap", Bmp(gap24, {{a, b}, {c, d}}), {c, d, a, b}},
    };
    for (const GoodCase& g : cases) {
        SCOPED_TRACE(g.what);
        WebBmpLayout layout;
        std::string reason;
        ASSERT_TRUE(ReadWebBmpLayout(g.bytes, layout, reason)) << reason;
        // One spare word a row, so that a copy must keep to its pitch.
        const int pitch = (layout.width + 1) * 4;
        std::vector<std::uint32_t> copied(std::size_t(layout.width + 1) * layout.height, 0xDEAD);
        CopyWebBmpPixels(g.bytes, layout, copied.data(), pitch);
        std::vector<std::uint32_t> shown, spare;
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x)
                shown.push_back(copied[y * (layout.width + 1) + x]);
            spare.push_back(copied[y * (layout.width + 1) + layout.width]);
        }
        EXPECT_EQ(shown, g.pixels);
        EXPECT_EQ(spare, std::vector<std::uint32_t>(layout.height, 0xDEAD));
    }
}
}  // namespace
