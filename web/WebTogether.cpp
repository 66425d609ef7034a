// What the page's shared map (web/together.js) calls in the program: the map
// as a flat list of numbers for the page to compare with the room's, a
// room's map put in place, and this designer's pointer for the others. The numbers: the 64 x 64 tiles, x * 64 + y, then
// kind A's count and its records (type, x, y), then kind B's the same way.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "editor/ActionSet.h"
#include "engine/Application.h"
#include "editor/InputManager.h"
#include "engine/Registry.h"
#include "frame/ToolLayers.h"
#include "map/MapManager.h"
#include "video/StatusLine.h"
#include "video/WindowTitle.h"

namespace {
std::vector<std::int32_t> numbers;

void AppendObjects(const std::vector<MapObject>& objects) {
    numbers.push_back(static_cast<std::int32_t>(objects.size()));
    for (const MapObject& object : objects) numbers.insert(numbers.end(), {object.type, object.x, object.y});
}

const std::int32_t* NumbersOf(const MapContents& map) {
    numbers.clear();
    for (int x = 0; x < MapSize; ++x) numbers.insert(numbers.end(), map.tiles[x], map.tiles[x] + MapSize);
    AppendObjects(map.objectsA);
    AppendObjects(map.objectsB);
    return numbers.data();
}

// Reads one list from at; false when the numbers end before it does.
bool ReadObjects(const std::int32_t*& at, const std::int32_t* end, std::vector<MapObject>& objects) {
    if (at == end || *at < 0 || (end - at - 1) / 3 < *at) return false;
    objects.resize(static_cast<std::size_t>(*at++));
    for (MapObject& object : objects) {
        object = {at[0], at[1], at[2]};
        at += 3;
    }
    return true;
}
}  // namespace

// 1 with the designer's set of actions (extras), where a page may join a
// room; 0 leaves the page as it is.
extern "C" EMSCRIPTEN_KEEPALIVE int torq_together_allowed() {
    return actionSet && DesignerLayersShown() ? 1 : 0;
}

// The map on screen as numbers, valid until the next call of either function.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* torq_together_map() {
    static MapContents map;
    mapManager->copyMap(map);
    return NumbersOf(map);
}

// A room's first map as numbers: a map file's bytes read by the editor's own
// reader, or with a negative size, for a room without a file, the map as a new
// editor starts it. Null when the file is refused.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* torq_together_read(const char* bytes, int size) {
    static MapContents map;
    if (size < 0) {
        for (auto& column : map.tiles) std::fill(std::begin(column), std::end(column), InitialTile);
        map.objectsA.clear();
        map.objectsB.clear();
    } else if (ReadMapFile(std::string_view(bytes, static_cast<std::size_t>(size)), map)) {
        return nullptr;
    }
    return NumbersOf(map);
}

// Puts the room's map in place, as numbers; the frame then presents it whole.
// 0, changing nothing, when the numbers do not make a map.
extern "C" EMSCRIPTEN_KEEPALIVE int torq_together_put(const std::int32_t* given, int count) {
    static MapContents map;
    const std::int32_t* at = given + MapSize * MapSize;
    const std::int32_t* end = given + count;
    if (count < MapSize * MapSize || !ReadObjects(at, end, map.objectsA) ||
        !ReadObjects(at, end, map.objectsB) || at != end) {
        return 0;
    }
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) map.tiles[x][y] = given[x * MapSize + y];
    }
    mapManager->replaceMap(map);
    ShowWindowTitle(application->mapName(), mapManager->hasUnsavedChanges());
    return 1;
}

// This designer's pointer and brush outline for the other pages to draw: the
// pointer's x and y, then the outline's shown, x, y, w and h, in screen pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const int* torq_together_pointer() {
    static int pointer[7];
    const OutlineView outline = CurrentOutline();
    const int now[7] = {inputManager->mouseX, inputManager->mouseY, outline.shown ? 1 : 0,
                        outline.x, outline.y, outline.w, outline.h};
    std::copy(std::begin(now), std::end(now), pointer);
    return pointer;
}

// A message of the room's (who joined, who left) on the status line.
extern "C" EMSCRIPTEN_KEEPALIVE void torq_together_status(const char* text) { ShowStatus(text); }
