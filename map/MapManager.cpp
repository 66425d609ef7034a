/*
 * Moves the map between the editor's memory and its file, and keeps two records of that file: its
 * contents, to tell whether the map has changed since, and its bytes, to tell whether the file on
 * disk is still the one this editor knew. A load or save renews both only once it has fully
 * succeeded, so a failure leaves them as they were. init must run before hasUnsavedChanges, which
 * needs the first record. The object lists are program-wide, so a load replaces them for all their
 * users.
 */
#include "map/MapManager.h"

#include <cassert>
#include <filesystem>
#include <memory>
#include <sstream>

#include "map/MapPath.h"
#include "map/ObjectLists.h"
#include "map/ReplacedFile.h"
#include "mapfile/MapFile.h"
#include "platform/SaveFile.h"
#include "platform/Storage.h"
#include "video/StatusLine.h"

namespace {
// Indexes into tileDefs, so each must stay below 16; init gives the other entries a true flag.
const int UnflaggedTiles[] = {1, 2, 3, 4, 7, 9, 10};

// The path of name in the configured directory; a refused name is reported.
bool MapPathFor(const char* name, std::string& path) {
    std::string why;
    // A null name goes on as an empty one, which BuildMapPath refuses.
    if (BuildMapPath(ConfiguredMapsDirectory(), name ? name : "", path, why)) return true;
    ShowStatus("Map name refused: " + why);
    return false;
}
}  // namespace

MapManager::~MapManager() { MapManager::shutdown(); }

void MapManager::init(std::string) {
    for (int i = 0; i < 16; ++i) tileDefs[i] = {i, true};
    for (int i : UnflaggedTiles) tileDefs[i].flag = false;
    for (auto& column : grid) {
        for (MapCell& cell : column) cell = {InitialTile, 0};
    }
    selectedTile = 0;
    // The object lists are not cleared here, so whatever they hold becomes part of the state that
    // hasUnsavedChanges compares with.
    rememberAsFile();
}

void MapManager::shutdown() {}

void MapManager::update() {}

void MapManager::draw() {}

bool MapManager::saveMap(const char* name) {
    std::string path;
    if (!MapPathFor(name, path)) return false;
    auto contents = std::make_unique<MapContents>();
    copyMap(*contents);
    std::ostringstream text;
    WriteMapFile(text, *contents);
    std::string kept;
    std::string reason;
    // Bytes seen at another path say nothing about this file, which then counts as unseen.
    const std::optional<std::string> seen = path == seenPath ? seenFile : std::nullopt;
    // The order matters: the old file is kept before it is replaced, and a failed copy ends the
    // save before the file is written.
    if ((keepsUnseenFiles && !KeepUnseenFile(path, seen, kept, reason)) ||
        !SaveFileAtomically(path, text.str(), reason) || !KeepWrittenFiles(reason)) {
        ShowStatus("Could not save " + path + ": " + reason);
        return false;
    }
    lastFile = std::move(contents);
    rememberSeen(path, text.str());
    ++saves;
    // A kept copy is named once only: the message waits for the designer.
    if (kept.empty()) {
        ShowStatus("Saved " + path);
    } else {
        ShowStatus("Saved " + path + " (the file it replaced is kept as " + kept + ")",
                   StatusLasts::UntilAction);
    }
    return true;
}

bool MapManager::loadMap(const char* name, const std::string& note) {
    std::string path;
    if (!MapPathFor(name, path)) return false;
    // Read into a map of its own, so that a bad file leaves this one as it was.
    auto contents = std::make_unique<MapContents>();
    std::string bytes;
    if (const Refused refused = LoadMapFile(path, *contents, &bytes)) {
        ShowStatus("Could not load " + path + ": " + refused->describe());
        return false;
    }
    // This copies from contents, so it must come before the move that empties the pointer.
    replaceMap(*contents);
    lastFile = std::move(contents);
    rememberSeen(path, std::move(bytes));
    ShowStatus("Loaded " + path + note);
    return true;
}

void MapManager::openMap(const char* name) {
    std::string path;
    if (!MapPathFor(name, path)) return;
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    // Only a file known to be absent is passed over; after other errors loadMap tries the path and
    // reports the outcome.
    if (type != std::filesystem::file_type::not_found) loadMap(name);
}

void MapManager::replaceMap(const MapContents& contents) {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) grid[x][y].tile = contents.tiles[x][y];
    }
    objectListA = contents.objectsA;
    objectListB = contents.objectsB;
    ++replacements;
}

void MapManager::copyMap(MapContents& contents) const {
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) contents.tiles[x][y] = grid[x][y].tile;
    }
    contents.objectsA = objectListA;
    contents.objectsB = objectListB;
}

// Compares values instead of tracking edits, so a tile painted over and then restored counts as
// unchanged. The lists compare in order: the same objects in another order are a change.
bool MapManager::hasUnsavedChanges() const {
    assert(lastFile && "the map manager must be initialised");
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (grid[x][y].tile != lastFile->tiles[x][y]) return true;
        }
    }
    return objectListA != lastFile->objectsA || objectListB != lastFile->objectsB;
}

void MapManager::rememberSeen(const std::string& path, std::string bytes) {
    seenPath = path;
    seenFile = std::move(bytes);
}

void MapManager::rememberAsFile() {
    if (!lastFile) lastFile = std::make_unique<MapContents>();
    copyMap(*lastFile);
}
