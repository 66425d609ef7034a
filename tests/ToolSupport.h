// Test support for the command-line tools: running a program with its
// outputs captured, and PNG images read back (files as bytes: FaultSupport.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
    int status;  // the exit status, -1 when the program did not exit
    std::string out;
    std::string err;
};

// Runs program with args in the working directory; environment, when given,
// is a list of NAME=value words put before it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& environment = "");
std::string ShellQuoted(const std::string& arg);

// An image as 0xAARRGGBB values, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t{1} * y * width + x]; }
};
RgbaImage ReadPngRgba(const std::string& path);
