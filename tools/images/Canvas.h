// An RGB picture in memory with the few drawing operations the shipped images
// are made of, and the writer that stores it as a 32-bit uncompressed BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour& other) const;
    bool operator!=(const Colour& other) const { return !(*this == other); }
};

// The colour key of the tile sheets: pixels of this colour are not drawn.
constexpr Colour kMagenta = {255, 0, 255};

// The colour moved towards white (amount > 0) or black (amount < 0) by amount
// on every channel, clamped to 0..255.
Colour Shade(Colour c, int amount);
// The colour a + (b - a) * percent / 100.
Colour Mix(Colour a, Colour b, int percent);

// Every operation clips to the picture, so callers may draw past its edges.
class Canvas {
public:
    Canvas(int width, int height, Colour fill);
    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const;
    void set(int x, int y, Colour c);
    void fillRect(int x, int y, int w, int h, Colour c);
    void frameRect(int x, int y, int w, int h, Colour c);
    void line(int x0, int y0, int x1, int y1, Colour c);
    void fillCircle(int cx, int cy, int radius, Colour c);
    // Copies the w by h block at (sx, sy) of source to (dx, dy), each source
    // pixel becoming a scale by scale square; skips key pixels when asked.
    void copyFrom(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy, int scale = 1,
                  const Colour* key = nullptr);

private:
    int width_;
    int height_;
    std::vector<Colour> pixels;
};

// Writes the picture as a bottom-up 32-bit BMP; on failure returns false and
// puts the path and the reason into error.
bool WriteBmp(const Canvas& canvas, const std::string& path, std::string& error);

// A small fixed-seed generator (xorshift32), so every run draws the same noise.
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next();
    // A value from 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state;
};
