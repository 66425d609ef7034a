/*
 * Draws into a vector of colours stored row by row and saves it as a BMP file. The shapes all end
 * in Canvas::set, which drops pixels outside the picture, so none of them clips for itself.
 * WriteBmp builds the whole file in memory before it opens the path. Random yields the same
 * sequence for the same seed.
 */
#include "tools/images/Canvas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool Colour::operator==(const Colour& other) const {
    return r == other.r && g == other.g && b == other.b;
}

// Takes an int so that a sum is limited before it is narrowed: 250 + 10 becomes 255, where a plain
// cast would wrap to 4.
static std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

Colour Shade(Colour c, int amount) {
    return {Clamp(c.r + amount), Clamp(c.g + amount), Clamp(c.b + amount)};
}

Colour Mix(Colour a, Colour b, int percent) {
    auto channel = [percent](int from, int to) {
        // Integer division drops the fraction: from 10 to 20 at 25 percent gives 10 + 250 / 100 =
        // 12.
        return Clamp(from + (to - from) * percent / 100);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels(static_cast<size_t>(width) * height, fill) {}

Colour Canvas::at(int x, int y) const {
    // Outside the picture a read gives the default colour, black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels[static_cast<size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::fillRect(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::frameRect(int x, int y, int w, int h, Colour c) {
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Colour c) {
    // Bresenham, all octants.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    // dy is kept negative, so one error term serves both axes. From (0, 0) to (2, 1) err starts at
    // 1 and the pixels are (0, 0), (1, 1) and (2, 1).
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        // Tested after drawing, so both ends are painted and a line of no length still gives one
        // pixel.
        if (x0 == x1 && y0 == y1) return;
        // Taken once per round: both tests must see the error from before either step, or diagonal
        // steps would go wrong.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillCircle(int cx, int cy, int radius, Colour c) {
    // Adding radius to the limit rounds the shape: at radius 2 the limit is 6, which takes in (1,
    // 2) with 5 and leaves out the corner (2, 2) with 8.
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= radius * radius + radius) set(cx + i, cy + j, c);
}

void Canvas::copyFrom(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy, int scale,
                      const Colour* key) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const Colour c = source.at(sx + i, sy + j);
            // A skipped pixel leaves the target as it was, so the drawing below shows through.
            if (key && c == *key) continue;
            fillRect(dx + i * scale, dy + j * scale, scale, scale, c);
        }
}

static void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool WriteBmp(const Canvas& canvas, const std::string& path, std::string& error) {
    // 32 bits per pixel, the screen's own layout: loading is then a plain copy.
    const int rowBytes = canvas.width() * 4;
    // Four bytes per pixel already make each row a multiple of four, as BMP requires, so no
    // padding is written.
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes) * canvas.height();
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian(out, 54 + imageBytes, 4);  // file size
    PutLittleEndian(out, 0, 4);                // reserved
    PutLittleEndian(out, 54, 4);               // offset of the pixels
    PutLittleEndian(out, 40, 4);               // BITMAPINFOHEADER
    PutLittleEndian(out, canvas.width(), 4);
    PutLittleEndian(out, canvas.height(), 4);  // positive: bottom-up rows
    PutLittleEndian(out, 1, 2);                // planes
    PutLittleEndian(out, 32, 2);               // bits per pixel
    PutLittleEndian(out, 0, 4);                // BI_RGB, uncompressed
    PutLittleEndian(out, imageBytes, 4);
    PutLittleEndian(out, 2835, 4);  // 72 dpi, both axes
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 4);  // no palette
    PutLittleEndian(out, 0, 4);
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Colour c = canvas.at(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0);
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Saved before fclose, which may overwrite errno.
    const int savedErrno = errno;
    // fclose stands first so that the file is closed after a short write too. Its own failure
    // counts, as buffered bytes may not reach the disk until then.
    if (std::fclose(file) != 0 || !written) {
        error = path + ": " + std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

std::uint32_t Random::next() {
    // A state of 0 would stay 0 for good, which is why the constructor replaces a seed of 0.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
