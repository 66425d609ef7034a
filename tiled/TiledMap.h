// What a Tiled map of ours holds, shared by the exporter and the importer: an
// orthogonal 64 x 64 map of 8 x 8 cells, one tileset of the tile sheet (8
// tiles to a row), the backdrop, the terrain and one object layer per kind.
// Tiled's tile id ("gid") of tile n of the sheet is n + 1; 0 is an empty cell.
#pragma once

#include <cstdint>
#include <string>

enum class TiledFormat { Tmx, Tmj };

// Tmx for a path ending in .tmx, Tmj for .tmj (any case); false otherwise.
bool TiledFormatOf(const std::string& path, TiledFormat& format);

constexpr int TiledTileSize = 8;
constexpr int TiledSheetColumns = 8;
constexpr std::int64_t TiledFirstGid = 1;
// Tiled keeps flips and rotations in a tile id's top four bits.
constexpr std::uint32_t TiledFlagBits = 0xF0000000u;
constexpr std::uint32_t TiledFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t TiledFlippedVertically = 0x40000000u;
constexpr std::uint32_t TiledFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t TiledRotatedHexagonal120 = 0x10000000u;
// Offset of the background image, so that its map area lies under the cells.
constexpr int TiledBackdropOffset = -8;

constexpr const char* TerrainLayerName = "terrain";
constexpr const char* BackdropLayerName = "backdrop";
constexpr const char* ObjectsALayerName = "objects A";
constexpr const char* ObjectsBLayerName = "objects B";
constexpr const char* TypePropertyName = "type";
constexpr const char* TransparentColour = "ff00ff";
