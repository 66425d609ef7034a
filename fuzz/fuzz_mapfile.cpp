// The map reader on arbitrary bytes. Whatever it accepts must survive a round
// trip: written and read again it gives the same grid and lists, and writing
// that again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "mapfile/MapFile.h"

namespace {
std::string Written(const MapContents& map) {
    std::ostringstream out;
    WriteMapFile(out, map);
    return out.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    auto first = std::make_unique<MapContents>();
    if (const Refused refused = ReadMapFile(in, *first)) {
        // A refusal must say why.
        if (refused->reason.empty()) std::abort();
        return 0;
    }
    const std::string text = Written(*first);
    auto second = std::make_unique<MapContents>();
    if (ReadMapFile(text, *second)) std::abort();
    if (*first != *second) std::abort();
    if (Written(*second) != text) std::abort();
    return 0;
}
