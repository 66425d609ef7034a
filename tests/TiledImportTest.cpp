// The Tiled importer on maps as Tiled saves them that the exporter never
// writes: a larger tileset, moved layers and tilesets, views, a tileset whose
// image Tiled did not find, flipped tiles, and files of an older Tiled. Each
// file in tests/data/tiled is refused with its message, or taken whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapFile.h"
#include "tiled/TiledImport.h"

namespace {
struct TiledCase {
    const char* file;
    const char* refusal;  // null when the map is taken
};

TEST(TiledImportTest, MapsAsTiledSavesThemAreRefusedNamingThePlaceOrTakenWhole) {
    const TiledCase cases[] = {
        {"sheet-of-72.tmx",
         "layer \"terrain\", cell 3, 0: tile 65 is beyond the 64 tiles of the editor's tile sheet"},
        {"sheet-of-72.tmj",
         "layer \"objects B\", object 2: tile 64 is beyond the 64 tiles of the editor's tile "
         "sheet"},
        {"layer-offset.tmx",
         "layer \"objects A\": offset 4, 0 pixels; Tiled shows it off the map's cells"},
        {"group-offset.tmj",
         "layer \"terrain\": offset 0, 8 pixels with its groups'; Tiled shows it off the map's "
         "cells"},
        {"offsets-cancelled.tmx", nullptr},
        {"parallax.tmx",
         "layer \"terrain\": parallax factor 0.5, 1; Tiled moves it off the map's cells as the "
         "view scrolls"},
        {"tile-offset.tmj",
         "tileset \"tiles\": tile offset 0, 4 pixels; Tiled draws its tiles off their cells"},
        {"views.tmx", nullptr},
        {"image-not-found.tmx",
         "tileset \"tiles\": no tiles, as Tiled did not find its image \"../art/tiles.png\"; put "
         "the image there, open the map in Tiled and save it again"},
        {"flipped.tmj", "layer \"terrain\", cell 0, 0: tile 25, flipped horizontally"},
        {"flipped-object.tmx", "layer \"objects A\", object 1: tile 28, flipped vertically"},
        {"rotated.tmx", "layer \"terrain\", cell 2, 5: tile 16, rotated 90 degrees clockwise"},
        {"no-columns.tmx",
         "tileset \"tiles\": no columns attribute, as an older Tiled wrote the file; open it in "
         "Tiled and save it again"},
        {"no-type.tmj",
         "not a Tiled map: no \"type\": \"map\" at the top, as an older Tiled wrote the file; "
         "open it in Tiled and save it again"},
    };
    for (const TiledCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = c.file;
        TiledFormat format = TiledFormat::Tmx;
        ASSERT_TRUE(TiledFormatOf(name, format));
        auto map = std::make_unique<MapContents>();
        const std::string path = TORQ_SOURCE_DIR "/tests/data/tiled/" + name;
        const Refused refused = ImportTiledFile(path, format, *map);
        if (!c.refusal) {
            ASSERT_FALSE(refused) << refused->describe();
            EXPECT_EQ(map->tiles[0][0], 0);
            EXPECT_EQ(map->objectsA, (std::vector<MapObject>{{3, 10, 20}}));
            EXPECT_EQ(map->objectsB, (std::vector<MapObject>{{0, 5, 5}}));
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->describe(), c.refusal);
        EXPECT_EQ(refused->file, path);
    }
}
}  // namespace
