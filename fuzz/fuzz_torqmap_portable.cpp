// The map library's reader built for this machine against its portable build,
// on arbitrary bytes: the same map, or the same refusal on the same line.
#include <torqmap.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" {
torqmap* portable_torqmap_parse(const char* bytes, std::size_t size, torqmap_error* error);
void portable_torqmap_free(torqmap* map);
char* portable_torqmap_write(const torqmap* map, std::size_t* size);
}

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    torqmap_error error, portableError;
    torqmap* map = torqmap_parse(bytes, size, &error);
    torqmap* portable = portable_torqmap_parse(bytes, size, &portableError);
    Check(!map == !portable);
    if (!map) {
        Check(error.line == portableError.line &&
              std::strcmp(error.message, portableError.message) == 0);
        return 0;
    }
    // The writers are one code: the same bytes mean the same tiles and records.
    std::size_t written = 0, portableWritten = 0;
    char* text = torqmap_write(map, &written);
    char* portableText = portable_torqmap_write(portable, &portableWritten);
    Check(text && portableText && written == portableWritten &&
          std::memcmp(text, portableText, written) == 0);
    std::free(portableText);
    std::free(text);
    portable_torqmap_free(portable);
    torqmap_free(map);
    return 0;
}
