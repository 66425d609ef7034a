// The configuration reader on arbitrary bytes: read, look up every key the
// editor reads, dump. Besides what the sanitizers catch, the run log must
// hold exactly one line per entry plus the count line. fuzz.cfg and the run
// log are written in the target's own temporary folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "config/Config.h"
#include "config/RunLog.h"
#include "fuzz/ScratchFolder.h"

namespace {
const char* const NumberKeys[] = {"h_res", "v_res", "bpp",    "full_screen",     "use_opengl",
                                  "posx",  "posy",  "extras", "autosave_seconds"};
const char* const TextKeys[] = {"mapname", "maps_dir", "bitmap"};

std::size_t LinesInRunLog() {
    std::ifstream log("runlog.txt", std::ios::binary);
    std::size_t lines = 0;
    for (std::istreambuf_iterator<char> c(log), end; c != end; ++c) lines += *c == '\n';
    return lines;
}

void LookUp(Config& config, const char* key) {
    const bool present = config.count(key) != 0;
    const std::size_t before = config.size();
    const ConfigValue& v = config[key];
    if (config.size() != before + (present ? 0 : 1)) std::abort();
    if (!present && (v.kind != ConfigKind::Text || v.number != 0.0f || !v.text.empty()))
        std::abort();
    // The numeric keys are read this way; any float must convert without overflow.
    TruncatedNumber(v);
}

void CheckOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file("fuzz.cfg", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Each input starts a fresh log, so the file cannot grow for the whole run.
    runLogStream = RunLogStream();
    Config config;
    ReadConfig(config, "fuzz.cfg");
    const std::size_t entries = config.size();
    if (LinesInRunLog() != entries + 1) std::abort();

    // A number has no text; a text has no number.
    for (const auto& [key, v] : config) {
        if (v.kind == ConfigKind::Number ? !v.text.empty() : v.number != 0.0f) std::abort();
    }
    // Looking up an absent key adds it as the default value; a present one is left alone.
    for (const char* key : NumberKeys) LookUp(config, key);
    for (const char* key : TextKeys) LookUp(config, key);
    runLogStream = RunLogStream();
    DumpConfig(config);
    if (LinesInRunLog() != config.size() + 1) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The run log is written in the working directory, so each input is read
    // inside the target's folder; going back keeps libFuzzer's relative paths.
    static const int startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startFolder < 0 || chdir(ScratchFolder().c_str()) != 0) std::abort();
    CheckOneInput(data, size);
    if (fchdir(startFolder) != 0) std::abort();
    return 0;
}
