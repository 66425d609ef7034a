// make-image-seeds: writes the seed BMPs of the image fuzzer into the folder
// given (fuzz/corpus/fuzz_image): one small picture at every depth the loader
// takes (1, 4, 8, 16, 24, 32 bits per pixel), bottom-up and top-down, with
// bit-field masks at 16 and 32 bits, and in the old 12-byte header. The
// picture is bright at its top-left corner and dark at its bottom-right one.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
const int Width = 7;  // odd, so that rows of every depth need padding
const int Height = 5;
// These are the values of the compression field in the 40-byte header; the 12-byte header has no
// such field.
const std::uint32_t Uncompressed = 0;
const std::uint32_t BitFields = 3;

// Each mask marks the bits of a pixel that hold one colour. InField needs it to be a single
// unbroken run of 1 to 8 bits that stays below bit 31.
struct Masks {
    std::uint32_t r, g, b;
};

struct Seed {
    const char* name;
    int bits;
    // Stored as a negative height, which is how a BMP says that its first row is the top one.
    bool topDown;
    bool coreHeader;  // the 12-byte header with 16-bit sides
    // Null means that no masks are written and the depth's usual layout applies. PixelValue reads
    // the masks only at 16 and 32 bits.
    const Masks* fields;
};

const Masks Rgb565 = {0xF800, 0x07E0, 0x001F};
// Red sits in the lowest byte here. As the picture is grey, the pixel bytes equal those of the
// plain 32-bit seed; only the compression field, the masks and the offsets and sizes that follow
// from them differ.
const Masks Abgr = {0x000000FF, 0x0000FF00, 0x00FF0000};

const Seed Seeds[] = {
    {"bits1_bottom_up.bmp", 1, false, false, nullptr},
    {"bits1_top_down.bmp", 1, true, false, nullptr},
    {"bits4_bottom_up.bmp", 4, false, false, nullptr},
    {"bits4_top_down.bmp", 4, true, false, nullptr},
    {"bits8_bottom_up.bmp", 8, false, false, nullptr},
    {"bits8_top_down.bmp", 8, true, false, nullptr},
    {"bits16_bottom_up.bmp", 16, false, false, nullptr},
    {"bits16_top_down.bmp", 16, true, false, nullptr},
    {"bits24_bottom_up.bmp", 24, false, false, nullptr},
    {"bits24_top_down.bmp", 24, true, false, nullptr},
    {"bits32_bottom_up.bmp", 32, false, false, nullptr},
    {"bits32_top_down.bmp", 32, true, false, nullptr},
    {"bits16_565_bottom_up.bmp", 16, false, false, &Rgb565},
    {"bits16_565_top_down.bmp", 16, true, false, &Rgb565},
    {"bits32_fields_bottom_up.bmp", 32, false, false, &Abgr},
    {"bits32_fields_top_down.bmp", 32, true, false, &Abgr},
    {"core_header_bits24.bmp", 24, false, true, nullptr},
    {"core_header_bits8.bmp", 8, false, true, nullptr},
};

// Appends the low bytes of value, lowest first, as BMP files store numbers. Higher bytes are
// dropped, so callers choose the field width here.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The grey of the picture at (x, y): 255 at the top-left, 0 at the bottom-right.
int Grey(int x, int y) {
    // The grey falls by 40 per step right or down: (2, 1) gives 135, and from x + y = 7 on the
    // result would be negative and is held at 0.
    const int v = 255 - 40 * (x + y);
    return v < 0 ? 0 : v;
}

// Places value's top bits in the mask's field.
std::uint32_t InField(int value, std::uint32_t mask) {
    // The shift is the mask's lowest set bit and the width the length of its run. For 135 and mask
    // 0x07E0 they are 5 and 6, so 135 >> 2 = 33 goes into bits 5 to 10.
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    int width = 0;
    while (mask >> (shift + width) & 1) ++width;
    return static_cast<std::uint32_t>(value >> (8 - width)) << shift;
}

std::uint32_t PixelValue(const Seed& seed, int grey) {
    if (seed.bits <= 8) {
        const int colours = 1 << seed.bits;
        // Adding 127 rounds to the nearest palette index. At 4 bits, grey 135 gives (2025 + 127) /
        // 255 = 8, and Bmp writes entry 8 as grey 136.
        return static_cast<std::uint32_t>((grey * (colours - 1) + 127) / 255);
    }
    if (seed.bits == 16) {
        // Without masks a 16-bit BMP has five bits per colour and leaves the top bit unused.
        const Masks m = seed.fields ? *seed.fields : Masks{0x7C00, 0x03E0, 0x001F};
        return InField(grey, m.r) | InField(grey, m.g) | InField(grey, m.b);
    }
    if (seed.fields) {
        return InField(grey, seed.fields->r) | InField(grey, seed.fields->g) |
               InField(grey, seed.fields->b);
    }
    const std::uint32_t g = static_cast<std::uint32_t>(grey);
    return g << 16 | g << 8 | g;
}

// One row's bytes, padded to a multiple of four.
std::vector<std::uint8_t> Row(const Seed& seed, int y) {
    std::vector<std::uint8_t> row;
    std::uint32_t bitsHeld = 0;
    int bitCount = 0;
    for (int x = 0; x < Width; ++x) {
        const std::uint32_t value = PixelValue(seed, Grey(x, y));
        if (seed.bits < 8) {
            // The leftmost pixel ends up in the highest bits. Depths 1 and 4 both divide 8, so the
            // count meets 8 exactly.
            bitsHeld = bitsHeld << seed.bits | value;
            bitCount += seed.bits;
            if (bitCount == 8) {
                row.push_back(static_cast<std::uint8_t>(bitsHeld));
                bitsHeld = 0;
                bitCount = 0;
            }
        } else {
            Put(row, value, seed.bits / 8);
        }
    }
    // A part-filled last byte is moved up to the high bits. In row 0 at 1 bit the seven pixels
    // 1111000 become 0xF0, and three zero bytes follow.
    if (bitCount > 0) row.push_back(static_cast<std::uint8_t>(bitsHeld << (8 - bitCount)));
    while (row.size() % 4 != 0) row.push_back(0);
    return row;
}

std::vector<std::uint8_t> Bmp(const Seed& seed) {
    // The pixels are built first because the headers state their size, though they come last in
    // the file.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < Height; ++i) {
        const std::vector<std::uint8_t> row = Row(seed, seed.topDown ? i : Height - 1 - i);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    const int colours = seed.bits <= 8 ? 1 << seed.bits : 0;
    const int entryBytes = seed.coreHeader ? 3 : 4;
    const std::uint32_t headerBytes = seed.coreHeader ? 12 : 40;
    // The pixels follow the 14-byte file header, the picture header, any masks and the palette.
    // The 565 seeds get 14 + 40 + 12 = 66, the 8-bit one with the short header 14 + 12 + 768 =
    // 794. Whatever is written before the pixels must add up to this.
    const std::uint32_t offset = 14 + headerBytes + (seed.fields ? 12 : 0) +
                                 static_cast<std::uint32_t>(colours * entryBytes);
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put(out, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, headerBytes, 4);
    const std::uint32_t height = static_cast<std::uint32_t>(seed.topDown ? -Height : Height);
    if (seed.coreHeader) {
        Put(out, Width, 2);
        Put(out, height, 2);
        Put(out, 1, 2);
        Put(out, static_cast<std::uint32_t>(seed.bits), 2);
    } else {
        Put(out, Width, 4);
        Put(out, height, 4);
        Put(out, 1, 2);
        Put(out, static_cast<std::uint32_t>(seed.bits), 2);
        Put(out, seed.fields ? BitFields : Uncompressed, 4);
        Put(out, static_cast<std::uint32_t>(pixels.size()), 4);
        Put(out, 2835, 4);  // 72 dpi, both axes
        Put(out, 2835, 4);
        Put(out, static_cast<std::uint32_t>(colours), 4);
        Put(out, 0, 4);
    }
    if (seed.fields) {
        Put(out, seed.fields->r, 4);
        Put(out, seed.fields->g, 4);
        Put(out, seed.fields->b, 4);
    }
    for (int i = 0; i < colours; ++i) {
        // The palette is an even ramp from black to white. With two or more colours the divisor is
        // at least 1, and above 8 bits the loop does not run. Three-byte entries just lose the
        // zero top byte.
        const std::uint32_t g = static_cast<std::uint32_t>(i * 255 / (colours - 1));
        Put(out, g << 16 | g << 8 | g, entryBytes);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    // The folder must already exist, since opening a file does not create it.
    const std::string folder = argc > 1 ? argv[1] : "fuzz/corpus/fuzz_image";
    for (const Seed& seed : Seeds) {
        const std::string path = folder + "/" + seed.name;
        const std::vector<std::uint8_t> bytes = Bmp(seed);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The file is closed even after a short write, and a failed close counts as an error
        // because buffered bytes may reach the disk only then. The first failure ends the run;
        // seeds written earlier stay.
        if (!file || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "make-image-seeds: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
