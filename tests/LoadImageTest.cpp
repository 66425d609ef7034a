// The image loader: broken files are refused with a reason before SDL reads
// them, and good ones arrive in the screen's format, keyed when asked.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/StartupFailure.h"
#include "tests/TestScreen.h"
#include "video/LoadImage.h"

namespace {
// Writes small BMP files, damages or reshapes some of them through their header fields, loads them
// and compares the outcome with the expected pixels, format or refusal text. GoodBmp supplies the
// bytes that tests patch with PutLE32 and store again with WriteBytes, and LoadFailure turns a
// thrown StartupFailure into text to compare. The fixture's screen must exist before a load,
// because the expected format and colour key are taken from it. The fuzz seed folder feeds two
// further tests, one for converted loading and one for direct copying into a 24-bit surface.
const std::uint32_t Magenta = 0xFF00FF;

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place; the caller must make sure that at + 4 lies within the vector.
// The tests patch the BMP header size at offset 14, the width at 18 and the height at 22. memcpy
// is needed because 18 and 22 are not aligned for a 32-bit store.
void PutLE32(std::vector<char>& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);  // the test machine is little-endian
}

// A 24-bit 4 x 3 BMP written by SDL: red top-left pixel, magenta top-right, the rest blue.
std::vector<char> GoodBmp() {
    // A row is 4 x 3 = 12 bytes and needs no padding, so the pixels take 36 bytes and dropping the
    // file's last byte already leaves them short.
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(image, nullptr, 0x0000FF);
    PutPixel(image, 0, 0, 0xFF0000);
    PutPixel(image, 3, 0, Magenta);
    SDL_SaveBMP(image, "good.bmp");
    SDL_FreeSurface(image);
    return ReadBytes("good.bmp");
}

std::string LoadFailure(const char* path) {
    try {
        SDL_Surface* image = LoadImage(path, false);
        FreeImage(image);
    } catch (const StartupFailure& failure) {
        return failure.what();
    }
    return "loaded";
}

using LoadImageTest = ScreenTest;

TEST_F(LoadImageTest, BrokenFilesAreRefusedWithTheFileAndTheReason) {
    const std::vector<char> good = GoodBmp();
    std::filesystem::create_directory("images");
    std::filesystem::create_directory("images/folder.bmp");
    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* reason;
    };
    // The patches below address these rows by index, 3 to 7, 9 and 10, so a row inserted earlier
    // would shift them onto the wrong case. Cutting at 16 bytes splits the header size field,
    // which occupies bytes 14 to 17.
    std::vector<Case> cases = {
        {"empty", {}, "file is too short for a BMP header"},
        {"header-cut", std::vector<char>(good.begin(), good.begin() + 30),
         "file is too short for a BMP header"},
        {"size-field-cut", std::vector<char>(good.begin(), good.begin() + 16),
         "file is too short for a BMP header"},
        {"magic", good, "not a BMP file"},
        {"zero-width", good, "image size 0x3 is out of range"},
        {"huge-height", good, "image size 4x20000 is out of range"},
        {"huge-top-down", good, "image size 4x-16385 is out of range"},
        {"header-size", good, "unsupported BMP header size 20"},
        {"pixels-cut", std::vector<char>(good.begin(), good.end() - 1),
         "file is too short for its pixel data"},
        {"bits", good, "unsupported bits per pixel 7"},
        {"too-wide-for-a-pitch", good, "image size 8193x3 is out of range"},
    };
    cases[3].bytes[0] = 'P';
    PutLE32(cases[4].bytes, 18, 0);
    PutLE32(cases[5].bytes, 22, 20000);
    // A negative height marks rows stored top first; the refusal prints it with its sign.
    PutLE32(cases[6].bytes, 22, -16385);
    PutLE32(cases[7].bytes, 14, 20);
    cases[9].bytes[28] = 7;
    PutLE32(cases[10].bytes, 18, 8193);
    for (const Case& c : cases) {
        WriteBytes(std::string("images/") + c.name + ".bmp", c.bytes);
        // The file is written with a slash but requested with a backslash, so the loader must
        // convert the separator both to find it and to name it in the message.
        EXPECT_EQ(LoadFailure((std::string("images\\") + c.name + ".bmp").c_str()),
                  std::string("Could not load images/") + c.name + ".bmp: " + c.reason);
    }
    EXPECT_EQ(LoadFailure("images\\missing.bmp"),
              "Could not load images/missing.bmp: no such file");
    EXPECT_EQ(LoadFailure("images\\folder.bmp"),
              "Could not load images/folder.bmp: not a regular file");
}

TEST_F(LoadImageTest, GoodBmpArrivesInTheScreenFormatKeyedOnlyWhenAsked) {
    GoodBmp();
    for (bool keyed : {false, true}) {
        SDL_Surface* image = LoadImage("good.bmp", keyed);
        ASSERT_NE(image, nullptr);
        const SDL_PixelFormat* f = image->format;
        const SDL_PixelFormat* s = screen()->format;
        EXPECT_EQ(f->BitsPerPixel, s->BitsPerPixel);
        EXPECT_EQ((std::vector<Uint32>{f->Rmask, f->Gmask, f->Bmask}),
                  (std::vector<Uint32>{s->Rmask, s->Gmask, s->Bmask}));
        EXPECT_EQ(::PixelAt(image, 0, 0), 0xFF0000u);
        EXPECT_EQ(::PixelAt(image, 1, 2), 0x0000FFu);
        EXPECT_EQ((image->flags & SDL_SRCCOLORKEY) != 0, keyed);
        if (keyed) {
            EXPECT_EQ(f->colorkey, SDL_MapRGB(s, 255, 0, 255));
        }
        FreeImage(image);
    }
}

// An image already in the screen's format and many read buffers long: every
// pixel arrives where it was, the colour key set as asked.
TEST_F(LoadImageTest, LargeImageInTheScreenFormatArrivesPixelForPixel) {
    const SDL_PixelFormat* s = screen()->format;
    SDL_Surface* written =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 250, 32, s->Rmask, s->Gmask, s->Bmask, 0);
    for (int y = 0; y < written->h; ++y)
        for (int x = 0; x < written->w; ++x)
            PutPixel(written, x, y, (x * 7919u + y * 104729u) & 0xFFFFFF);
    ASSERT_EQ(SDL_SaveBMP(written, "large.bmp"), 0);
    SDL_Surface* image = LoadImage("large.bmp", true);
    ASSERT_EQ(image->w, written->w);
    ASSERT_EQ(image->h, written->h);
    int wrong = 0;
    for (int y = 0; y < written->h; ++y)
        for (int x = 0; x < written->w; ++x)
            wrong += ::PixelAt(image, x, y) != ::PixelAt(written, x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(image->format->colorkey, SDL_MapRGB(s, 255, 0, 255));
    SDL_FreeSurface(written);
    FreeImage(image);
}

// A 32-bit image with its pixels right after the header is read straight
// into the surface: whole words as SDL's reader gives them, in either row
// order, for more rows than one read call takes.
TEST_F(LoadImageTest, Plain32BitBmpArrivesAsSdlReadsIt) {
    SDL_Surface* written =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1500, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    for (int y = 0; y < written->h; ++y)
        for (int x = 0; x < written->w; ++x) PutPixel(written, x, y, 0x5A000000u | (y * 3u + x));
    ASSERT_EQ(SDL_SaveBMP(written, "tall.bmp"), 0);
    SDL_FreeSurface(written);
    std::vector<char> bytes = ReadBytes("tall.bmp");
    PutLE32(bytes, 22, -1500);
    WriteBytes("tall-top-down.bmp", bytes);
    for (const char* name : {"tall.bmp", "tall-top-down.bmp"}) {
        SCOPED_TRACE(name);
        SDL_Surface* sdl = SDL_LoadBMP(name);
        SDL_Surface* ours = nullptr;
        ASSERT_FALSE(LoadConvertedBmp(name, screen()->format, ours));
        ASSERT_EQ(ours->h, sdl->h);
        int wrong = 0;
        for (int y = 0; y < sdl->h; ++y)
            for (int x = 0; x < sdl->w; ++x) wrong += ::PixelAt(ours, x, y) != ::PixelAt(sdl, x, y);
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(sdl);
        FreeImage(ours);
    }
}

TEST_F(LoadImageTest, TopDownBmpIsAcceptedTheRightWayUp) {
    std::vector<char> bytes = GoodBmp();
    // Rows stored top first: the former bottom row (blue) becomes the top.
    PutLE32(bytes, 22, -3);
    WriteBytes("top-down.bmp", bytes);
    SDL_Surface* image = LoadImage("top-down.bmp", false);
    EXPECT_EQ(image->h, 3);
    EXPECT_EQ(::PixelAt(image, 0, 0), 0x0000FFu);
    EXPECT_EQ(::PixelAt(image, 0, 2), 0xFF0000u);
    FreeImage(image);
}

// Pixels read straight from the file are memory of the loader's own, which
// FreeImage gives back with the image: a later look at it finds nothing there.
TEST_F(LoadImageTest, FreeImageGivesBackPixelsReadStraightFromTheFile) {
    const std::string seed =
        std::string(TORQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_image/bits32_bottom_up.bmp";
    SDL_Surface* image = LoadImage(seed.c_str(), false);
    ASSERT_TRUE(image->flags & SDL_PREALLOC) << "not read straight into memory of its own";
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* first =
        reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(image->pixels) / page * page);
    unsigned char resident = 0;
    ASSERT_EQ(mincore(first, 1, &resident), 0);
    FreeImage(image);
    EXPECT_EQ(mincore(first, 1, &resident), -1);
    EXPECT_EQ(errno, ENOMEM);
}

// The image fuzzer starts from these, so each must load as the same picture:
// bright at the top-left, dark at the bottom-right, whatever its depth and row order.
TEST_F(LoadImageTest, EveryFuzzSeedLoadsTheRightWayUp) {
    const std::string seedFolder = std::string(TORQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_image";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seedFolder)) {
        SCOPED_TRACE(entry.path().filename().string());
        SDL_Surface* image = nullptr;
        const Refused refused = LoadConvertedBmp(entry.path().string(), image);
        ASSERT_FALSE(refused) << refused->reason;
        EXPECT_EQ(image->w, 7);
        EXPECT_EQ(image->h, 5);
        EXPECT_GE(::PixelAt(image, 0, 0) & 0xFF, 0xF0u);
        EXPECT_EQ(::PixelAt(image, 6, 4), 0u);
        FreeImage(image);
        ++seeds;
    }
    EXPECT_GE(seeds, 12) << "every depth, both row orders";
}

class LoadImage16Test : public ScreenTest {
protected:
    // Does not call the base SetUp, so the screen is started here with 16 bits.
    void SetUp() override { StartScreen(16); }
};

TEST_F(LoadImage16Test, ConvertsToA16BitScreenAndKeysItsMagenta) {
    GoodBmp();
    SDL_Surface* image = LoadImage("good.bmp", true);
    EXPECT_EQ(image->format->BitsPerPixel, 16);
    EXPECT_EQ(image->format->colorkey, SDL_MapRGB(screen()->format, 255, 0, 255));
    SDL_FillRect(screen(), nullptr, 0);
    SDL_BlitSurface(image, nullptr, screen(), nullptr);
    EXPECT_EQ(PixelAt(0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(3, 0), 0x000000u);  // magenta not drawn
    FreeImage(image);
}
}  // namespace

// Copying straight from the file gives LoadImage's pixels, clipped to the
// target; a form it does not read itself is left to SDL, with nothing drawn.
TEST_F(LoadImageTest, CopiedRectsAreLoadedPixelsForTheFormsReadDirectly) {
    const std::string seedFolder = std::string(TORQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_image";
    const std::uint32_t sentinel = 0x123456;
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seedFolder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        SDL_Surface* target =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 4, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0x12, 0x34, 0x56));
        const bool direct = (name.rfind("bits24", 0) == 0 || name.rfind("bits32_", 0) == 0 ||
                             name == "core_header_bits24.bmp") &&
                            name.find("fields") == std::string::npos;
        ASSERT_EQ(CopyBmpRects(entry.path().string(), {{-2, 1, 30, 30}}, target), direct);
        SDL_Surface* loaded = nullptr;
        const Refused refused = LoadConvertedBmp(entry.path().string(), loaded);
        ASSERT_FALSE(refused) << refused->reason;
        for (int y = 0; y < target->h; ++y) {
            for (int x = 0; x < target->w; ++x) {
                const bool inRect = direct && y >= 1;
                EXPECT_EQ(::PixelAt(target, x, y), inRect ? ::PixelAt(loaded, x, y) : sentinel)
                    << "at " << x << ", " << y;
            }
        }
        FreeImage(loaded);
        SDL_FreeSurface(target);
        copied += direct;
    }
    EXPECT_EQ(copied, 5) << "24 and 32 bits, both row orders, and the OS/2 header";

    // A header longer than it says, ending where the pixels start: SDL 1.2
    // takes a 32-bit image's masks from the pixels, so that form is left to it.
    std::vector<char> masked = ReadBytes(seedFolder + "/bits32_bottom_up.bmp");
    PutLE32(masked, 14, 44);
    WriteBytes("masked.bmp", masked);
    SDL_Surface* target =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 4, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    EXPECT_FALSE(CopyBmpRects("masked.bmp", {{0, 0, 6, 4}}, target));
    SDL_FreeSurface(target);

    SDL_Surface* wrongOrder =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 4, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    EXPECT_FALSE(CopyBmpRects(seedFolder + "/bits24_bottom_up.bmp", {{0, 0, 6, 4}}, wrongOrder));
    SDL_FreeSurface(wrongOrder);
}
