/*
 * Gives tests a program's exit status and both its outputs, and a PNG file as packed pixels.
 * RunProgram builds one shell line from quoted words, sends the outputs to two fixed files in the
 * working directory, reads them back and removes them, so two runs must not share a directory at
 * the same time. ReadPngRgba reports a failed read to the running test and returns an empty image.
 */
#include "tests/ToolSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/FaultSupport.h"

// A quote inside is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& environment) {
    // Left unquoted so that the shell splits it into words.
    std::string command = environment.empty() ? "" : "env " + environment + " ";
    command += ShellQuoted(program);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " >program-stdout.txt 2>program-stderr.txt";
    const int raw = std::system(command.c_str());
    ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes("program-stdout.txt"),
                   ReadBytes("program-stderr.txt")};
    std::filesystem::remove("program-stdout.txt");
    std::filesystem::remove("program-stderr.txt");
    return run;
}

RgbaImage ReadPngRgba(const std::string& path) {
    RgbaImage picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Bytes 11 22 33 FF become 0xFF112233.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        picture.pixels.push_back(std::uint32_t(rgba[i + 3]) << 24 | std::uint32_t(rgba[i]) << 16 |
                                 std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    }
    return picture;
}
