/*
 * Runs the built editor as a child process and checks how a failed start looks from outside: exit
 * status, standard error and the run log. RunEditor must return before RunLogTexts is called,
 * because the child writes the log. Each test makes start-up fail at a different point, first at
 * the video and then at the images.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestScreen.h"

namespace {
struct RunResult {
    int status;  // -1 when the editor did not exit by itself
    std::string errorOutput;
};

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& name) {
    std::ostringstream bytes;
    bytes << std::ifstream(name, std::ios::binary).rdbuf();
    return bytes.str();
}

// A final line end adds no empty line: "a\n" gives just "a", while "a\n\nb" gives three. lineEnd
// must not be empty, or the loop would never advance.
std::vector<std::string> SplitLines(const std::string& text, const std::string& lineEnd) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(lineEnd, start)) != std::string::npos;
         start = end + lineEnd.size()) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Runs the built editor in dir without a display, with the given SDL video
// driver, and collects its standard error and exit status.
RunResult RunEditor(const std::string& dir, const char* videoDriver) {
    const std::string errorFile = dir + "/captured-stderr";
    const pid_t child = fork();
    if (child == 0) {
        // An editor that reaches its frame loop is killed instead of hanging the test.
        alarm(30);
        // Opened before chdir, so a relative dir still leads to the file the parent reads.
        const int errorOut = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nowhere = open("/dev/null", O_RDWR);
        // Status 127 marks a child that never became the editor. _exit skips the exit handlers
        // copied from the test process.
        if (errorOut < 0 || nowhere < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(nowhere, 0);
        dup2(nowhere, 1);
        dup2(errorOut, 2);
        // With no display named, the x11 driver has nothing to connect to.
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        execl(TORQ_EDITOR_PATH, TORQ_EDITOR_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return {-1, ""};
    // A child killed by a signal, the alarm's included, counts as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errorFile)};
}

// The run log's lines with their time stamps checked and cut off.
std::vector<std::string> RunLogTexts(const std::string& dir) {
    const std::string log = ReadFile(dir + "/runlog.txt");
    // The size check keeps substr in range, so a short log fails the comparison instead of
    // throwing.
    EXPECT_EQ(log.substr(log.size() < 2 ? 0 : log.size() - 2), "\r\n");
    const std::regex stamp(R"(\[[0-2]\d:[0-5]\d:[0-5]\d\]  )");
    std::vector<std::string> texts;
    for (const std::string& line : SplitLines(log, "\r\n")) {
        EXPECT_TRUE(line.size() >= 12 && std::regex_match(line.substr(0, 12), stamp)) << line;
        // The stamp takes 12 characters, two spaces included: "[12:34:56]  bpp = 32" leaves "bpp =
        // 32".
        texts.push_back(line.substr(std::min<std::size_t>(12, line.size())));
    }
    return texts;
}

using EntryTest = TempDirTest;

TEST_F(EntryTest, VideoThatCannotStartEndsWithStatusOneAndOneMessage) {
    const RunResult run = RunEditor(dir, "x11");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = SplitLines(run.errorOutput, "\n");
    // No engine.cfg here: the reader names it first, then the start-up failure follows.
    ASSERT_EQ(lines.size(), 2u) << run.errorOutput;
    EXPECT_EQ(lines[0], "Could not read configuration engine.cfg: No such file or directory");
    EXPECT_EQ(lines[1].rfind("Torq: ", 0), 0u) << lines[1];
    // "Torq: " is six characters, so some reason must follow it.
    EXPECT_GT(lines[1].size(), 6u);
    EXPECT_EQ(RunLogTexts(dir), std::vector<std::string>{"Size of map: 0"});
}

TEST_F(EntryTest, MissingImagesEndWithStatusOneAfterLoggingTheConfiguration) {
    std::ofstream(dir + "/engine.cfg", std::ios::binary)
        << "v_res = 600\r\nh_res = 800\r\nbpp = 32\r\nfull_screen = 0\r\nuse_opengl = 0\r\n"
           "mapname = village\r\n";
    const RunResult run = RunEditor(dir, "dummy");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = SplitLines(run.errorOutput, "\n");
    ASSERT_EQ(lines.size(), 1u) << run.errorOutput;
    EXPECT_EQ(lines[0].rfind("Torq: Could not load images/", 0), 0u) << lines[0];
    // Entries are logged by name, not in file order: v_res is written first and logged last.
    EXPECT_EQ(
        RunLogTexts(dir),
        (std::vector<std::string>{"bpp = 32", "full_screen = 0", "h_res = 800", "mapname = village",
                                  "use_opengl = 0", "v_res = 600", "Size of map: 6"}));
}
}  // namespace
