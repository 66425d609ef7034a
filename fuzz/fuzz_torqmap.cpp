// The map library's C interface on arbitrary bytes. A refusal says why;
// whatever it accepts, written and read again, is the same map, and writing
// that again gives the same bytes. The check never fails to finish, on either.
#include <torqmap.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}

void NoteSeen(void* context, const char* text) {
    Check(text[0] != '\0');
    ++*static_cast<int*>(context);
}

bool SameMap(const torqmap* a, const torqmap* b) {
    for (int x = 0; x < TORQMAP_SIZE; ++x)
        for (int y = 0; y < TORQMAP_SIZE; ++y)
            if (torqmap_tile(a, x, y) != torqmap_tile(b, x, y)) return false;
    for (char kind : {'A', 'B'}) {
        std::size_t countA = 0, countB = 0;
        const torqmap_object* first = torqmap_objects(a, kind, &countA);
        const torqmap_object* second = torqmap_objects(b, kind, &countB);
        if (countA != countB) return false;
        if (countA && std::memcmp(first, second, countA * sizeof *first) != 0) return false;
    }
    return true;
}

void CheckValues(const torqmap* map) {
    torqmap_error fault;
    int notes = 0;
    if (!torqmap_check(map, &fault, NoteSeen, &notes)) Check(fault.message[0] != '\0');
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    torqmap_error error;
    torqmap* first = torqmap_parse(reinterpret_cast<const char*>(data), size, &error);
    if (!first) {
        Check(error.message[0] != '\0' && error.line >= 0);
        return 0;
    }
    CheckValues(first);
    std::size_t written = 0;
    char* text = torqmap_write(first, &written);
    Check(text != nullptr);
    torqmap* second = torqmap_parse(text, written, &error);
    Check(second != nullptr && SameMap(first, second));
    CheckValues(second);
    std::size_t again = 0;
    char* textAgain = torqmap_write(second, &again);
    Check(again == written && std::memcmp(text, textAgain, written) == 0);
    std::free(textAgain);
    std::free(text);
    torqmap_free(second);
    torqmap_free(first);
    return 0;
}
