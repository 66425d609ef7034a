// The map in memory: a 64 x 64 grid of terrain cells addressed [x][y], the
// terrain tile definitions and the tile that painting writes. Saves and
// loads it with the two object lists (MapObject.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Manager.h"
#include "mapfile/MapFile.h"

constexpr int InitialTile = 16;

struct TileDef {
    std::int32_t id;
    bool flag;
};

struct MapCell {
    std::int32_t tile;
    std::int32_t reserved;  // set to 0 by init; nothing else reads or writes it
};

class MapManager : public Manager {
public:
    ~MapManager() override;
    void init(std::string configFileName) override;
    void shutdown() override;
    void update() override;
    // Does nothing: the frame draws the map from its own copy of it, taken
    // with copyMap (frame/StillLayers.h, map/DrawMap.h).
    void draw() override;

    // Writes the map to <maps directory>/<name>, atomically; reports the
    // outcome on the status line. With keepsUnseenFiles, a file that is not
    // what this editor last loaded or saved there is kept first
    // (map/ReplacedFile.h) and the message names the copy. True when saved.
    bool saveMap(const char* name);
    // Replaces the grid and both lists with the file's, only when the whole
    // file is good; reports the outcome on the status line, note added after
    // "Loaded <path>". True when loaded.
    bool loadMap(const char* name, const std::string& note = std::string());
    // loadMap when the file exists; a missing file is no error and leaves the
    // map as it is, for the first save to create.
    void openMap(const char* name);
    // Puts a map that was read in place: the grid's tiles and both lists.
    // Each cell's second member and selectedTile stay as they are.
    void replaceMap(const MapContents& contents);
    // The grid's tiles and both lists, as a file would hold them.
    void copyMap(MapContents& contents) const;
    // True while the map differs from what was last saved or loaded, or,
    // before either, from the map as init left it.
    bool hasUnsavedChanges() const;

    TileDef tileDefs[16];
    MapCell grid[MapSize][MapSize];
    std::int32_t selectedTile;
    // How many maps replaceMap has put in place; a frame after one presents whole.
    unsigned long replacements = 0;
    // How many saves have succeeded.
    unsigned long saves = 0;
    // Set by the editor with extras: saves keep the files they replace unseen.
    bool keepsUnseenFiles = false;
    // The map file's bytes as this editor last read or wrote them; none before either.
    const std::optional<std::string>& seenFileBytes() const { return seenFile; }
    // The file then counts as unseen, so that the next save keeps it first.
    void forgetSeenFile() { seenFile.reset(); }

private:
    // What the map was when last saved or loaded.
    std::unique_ptr<MapContents> lastFile;
    // The map file last loaded or saved, and its bytes then; none before either.
    std::string seenPath;
    std::optional<std::string> seenFile;
    void rememberSeen(const std::string& path, std::string bytes);
    void rememberAsFile();
};
