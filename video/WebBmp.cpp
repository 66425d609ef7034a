/*
 * Turns the header of a BMP file into a checked layout, then copies pixels by that layout alone.
 * ReadWebBmpLayout stops at the first rule a file breaks and fills the layout only after all have
 * passed, so CopyWebBmpPixels indexes the bytes with no checks of its own. The copy must therefore
 * get the same bytes that the layout was read from.
 */
#include "video/WebBmp.h"

namespace {
const std::size_t FileHeaderSize = 14;
const std::uint32_t InfoHeaderSize = 40;  // the Windows header; the 12-byte OS/2 one is not read
const std::uint32_t Uncompressed = 0;

// Works from the last byte down, so the first ends up lowest whatever the machine's own byte
// order: 36 00 00 00 gives 0x36, which is 54.
std::uint32_t ReadLE(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}
}  // namespace

bool ReadWebBmpLayout(const std::vector<unsigned char>& bytes, WebBmpLayout& layout,
                      std::string& reason) {
    // The header fields read below end before byte 34, so this one check covers them all.
    if (bytes.size() < FileHeaderSize + InfoHeaderSize) {
        reason = "file is too short for a BMP header";
        return false;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        reason = "not a BMP file";
        return false;
    }
    const std::uint32_t offset = ReadLE(&bytes[10], 4);
    const std::uint32_t headerSize = ReadLE(&bytes[14], 4);
    const std::int32_t width = static_cast<std::int32_t>(ReadLE(&bytes[18], 4));
    const std::int32_t height = static_cast<std::int32_t>(ReadLE(&bytes[22], 4));
    const std::uint32_t depth = ReadLE(&bytes[28], 2);
    const std::uint32_t compression = ReadLE(&bytes[30], 4);
    if (headerSize < InfoHeaderSize) {
        reason =
            "a browser page reads only BMP images with a Windows header of 40 bytes or "
            "more; this one's header has " +
            std::to_string(headerSize) + " bytes";
        return false;
    }
    if (compression != Uncompressed || (depth != 24 && depth != 32)) {
        reason =
            "a browser page reads only uncompressed BMP images of 24 or 32 bits per pixel; "
            "this one has " +
            std::to_string(depth) + " bits per pixel, compression " + std::to_string(compression);
        return false;
    }
    // SDL 1.2 takes what lies between a 32-bit image's header and its pixels
    // for channel masks; the page reads only what SDL reads as B, G, R.
    const std::uint64_t afterHeader = FileHeaderSize + std::uint64_t{headerSize};
    if (depth == 32 && offset != afterHeader) {
        reason =
            "a browser page reads a BMP image of 32 bits per pixel only with its pixels "
            "right after its header, at byte " +
            std::to_string(afterHeader) + "; this one's start at byte " + std::to_string(offset);
        return false;
    }
    // Worked out in 64 bits: a header's sizes can be anything, and size_t has 32 in a page.
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Only the height's sign has a meaning, so a negative width is refused. The limits also bound
    // the product below: 16384 rows of at most 65536 bytes.
    if (width <= 0 || width > MaxWebBmpSide || rows == 0 || rows > MaxWebBmpSide) {
        reason = "BMP image size " + size + " is out of range";
        return false;
    }
    // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes, of which 9 hold pixels.
    const std::int64_t rowBytes = (std::int64_t{width} * depth + 31) / 32 * 4;
    if (offset + rowBytes * rows > static_cast<std::int64_t>(bytes.size())) {
        reason = "BMP image size " + size + " does not fit its file";
        return false;
    }
    layout.width = width;
    layout.height = static_cast<int>(rows);
    layout.topDown = height < 0;
    layout.bytesPerPixel = depth / 8;
    layout.offset = offset;
    layout.rowBytes = static_cast<std::size_t>(rowBytes);
    return true;
}

void CopyWebBmpPixels(const std::vector<unsigned char>& bytes, const WebBmpLayout& layout,
                      std::uint32_t* pixels, int pitch) {
    for (int y = 0; y < layout.height; ++y) {
        // Rows are stored bottom-up unless the height is negative.
        const std::size_t stored =
            static_cast<std::size_t>(layout.topDown ? y : layout.height - 1 - y);
        // Starting afresh for each row skips the padding. In a bottom-up image of 3 rows, y = 0
        // takes stored row 2.
        const unsigned char* from = &bytes[layout.offset + layout.rowBytes * stored];
        auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                    std::ptrdiff_t{y} * pitch);
        for (int x = 0; x < layout.width; ++x, from += layout.bytesPerPixel)
            to[x] = std::uint32_t{from[2]} << 16 | std::uint32_t{from[1]} << 8 | from[0];
    }
}
