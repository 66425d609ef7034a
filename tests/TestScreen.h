// Test support: a real SDL screen on the dummy video driver, and the working
// directory set to a fresh temporary folder holding the shipped images.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Makes a new empty temporary directory and returns its path.
std::string MakeTempDir();
// Copies the shipped images/ into dir/images.
void CopyShippedImages(const std::string& dir);
// Runs the tests of a fixture inside a new temporary working directory, and
// puts every program-wide object back after each (tests/ProgramState.h).
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dir;
    std::string previousDir;
};

// Starts SDL's dummy video at the given depth and creates videoManager with
// that screen; the application, with an empty config, exists too.
class ScreenTest : public TempDirTest {
protected:
    void SetUp() override { StartScreen(32); }
    void StartScreen(int depth, int width = 800, int height = 600);
    // Chooses the set of actions by the application's config, and creates and
    // initialises the input, screen and map managers, as the application
    // does, over images already in images/.
    void StartEditorManagers();

    // The pixel at (x, y) of the screen as 0xRRGGBB.
    std::uint32_t PixelAt(int x, int y) const;
    // The whole 800 x 600 screen, row by row, as 0xRRGGBB.
    std::vector<std::uint32_t> ReadScreen() const;
    // A frame after a change, repainted as the editor repaints it; the test
    // fails where it differs from the whole composition, which is returned.
    std::vector<std::uint32_t> RepaintedFrame();
    SDL_Surface* screen() const;
};

std::uint32_t PixelAt(SDL_Surface* surface, int x, int y);
// A software surface of the screen's format filled with one colour 0xRRGGBB.
SDL_Surface* MakeSurface(int w, int h, std::uint32_t rgb);
// Writes rgb at (x, y) of a surface.
void PutPixel(SDL_Surface* surface, int x, int y, std::uint32_t rgb);
