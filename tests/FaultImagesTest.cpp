// Hostile images: each of the six BMP files missing, empty, cut short (inside
// its headers too), with a corrupt header, a palette index beyond its palette,
// or dimensions that are huge, negative or too wide for SDL's 16-bit pitch.
// The five loaded at start-up end it with a failure naming the file; a font
// that cannot be loaded draws no text. Nothing crashes; the sanitizer build
// and valgrind see no invalid access.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "tests/FaultSupport.h"
#include "tests/TestEvents.h"
#include "video/BitmapFont.h"
#include "video/VideoManager.h"

namespace {
const char* const ImageFiles[] = {"tiles.bmp",      "bigtiles.bmp",   "editortiles.bmp",
                                  "background.bmp", "quitbutton.bmp", "Font2.bmp"};

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A whole, well-formed uncompressed BMP: colours palette entries (none above
// 8 bits per pixel) and every pixel byte set to fill.
std::string MakeBmp(std::int32_t width, std::int32_t height, int bits, int colours, char fill) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
    const std::uint32_t offset = 54 + 4 * colours;
    const std::uint32_t pixels =
        rowBytes * static_cast<std::uint32_t>(height < 0 ? -height : height);
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, offset + pixels);
    Put32(bytes, 10, offset);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<char>(bits);
    Put32(bytes, 46, static_cast<std::uint32_t>(colours));
    for (int i = 0; i < colours; ++i) bytes += std::string{'\x40', '\x80', '\xC0', '\0'};
    return bytes + std::string(pixels, fill);
}

struct ImageDefect {
    const char* name;
    // The file's new bytes from its shipped bytes; nullptr removes the file.
    std::string (*make)(const std::string& shipped);
};

std::string Set32(std::string b, std::size_t at, std::uint32_t v) {
    Put32(b, at, v);
    return b;
}

const ImageDefect imageDefects[] = {
    {"Missing", nullptr},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"CutInFileHeader", [](const std::string& b) { return b.substr(0, 9); }},
    {"CutInInfoHeader", [](const std::string& b) { return b.substr(0, 30); }},
    {"CutAfterHeaders", [](const std::string& b) { return b.substr(0, 54); }},
    {"CutInPixels", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"NotABmp", [](const std::string& b) { return "XY" + b.substr(2); }},
    {"HeaderSizeHuge", [](const std::string& b) { return Set32(b, 14, 0xFFFFFFF0u); }},
    {"PixelOffsetBeyondFile", [](const std::string& b) { return Set32(b, 10, 0x7FFFFFF0u); }},
    {"BitsPerPixelSeven",
     [](const std::string& b) { return std::string(b).replace(28, 2, "\x07\x00", 2); }},
    {"PaletteIndexOutOfRange", [](const std::string&) { return MakeBmp(16, 16, 8, 2, '\xC8'); }},
    {"HugeWidth", [](const std::string& b) { return Set32(b, 18, 0x7FFFFFFFu); }},
    {"HugeHeight", [](const std::string& b) { return Set32(b, 22, 0x7FFFFFFFu); }},
    {"NegativeWidth", [](const std::string& b) { return Set32(b, 18, 0xFFFFFFF0u); }},
    {"MostNegativeHeight", [](const std::string& b) { return Set32(b, 22, 0x80000000u); }},
    {"ZeroWidth", [](const std::string& b) { return Set32(b, 18, 0); }},
    // Whole and valid, but its 32-bit copy needs a pitch beyond SDL's 16 bits.
    {"TooWideForThePitch", [](const std::string&) { return MakeBmp(16384, 1, 24, 0, '\x10'); }},
};

using Case = std::tuple<const char*, ImageDefect>;

class HostileImageTest : public EditorTest, public ::testing::WithParamInterface<Case> {
protected:
    void spoil() {
        const auto& [file, defect] = GetParam();
        path = std::string("images/") + file;
        if (defect.make) {
            WriteBytes(path, defect.make(ReadBytes(path)));
        } else {
            std::filesystem::remove(path);
        }
    }
    std::string path;
};

TEST_P(HostileImageTest, StartUpFailsNamingTheFileOrTheFontDrawsNothing) {
    spoil();
    if (path != "images/Font2.bmp") {
        try {
            start();
            FAIL() << "the editor started with a broken " << path;
        } catch (const StartupFailure& failure) {
            std::printf("%s\n", failure.what());
            EXPECT_EQ(std::string(failure.what()).rfind("Could not load " + path + ": ", 0), 0u)
                << failure.what();
        }
        return;
    }
    ASSERT_NO_THROW(start());
    SDL_Surface* screen = videoManager->screen;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    DrawFontText("12, 34 -5 Saved maps/village", 8, 550);
    EXPECT_EQ(bitmapFont.fontSurface, nullptr);
    for (int y = 550; y < 566; ++y) {
        for (int x = 8; x < 400; ++x) ASSERT_EQ(PixelAt(screen, x, y), 0x010203u) << x << "," << y;
    }
    // The frames go on, status line and readout included, without the font.
    PushMotion(100, 100);
    frame();
    frame();
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImageTest,
                         ::testing::Combine(::testing::ValuesIn(ImageFiles),
                                            ::testing::ValuesIn(imageDefects)),
                         [](const auto& info) {
                             std::string file = std::get<0>(info.param);
                             return file.substr(0, file.find('.')) + "_" +
                                    std::get<1>(info.param).name;
                         });
}  // namespace
