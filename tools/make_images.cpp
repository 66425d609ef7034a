// make-images: draws the six images the editor reads and writes them as BMP
// files into the folder given (images/ of the working directory by default).
#include <cstdio>
#include <string>

#include "tools/images/Images.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "images";
    const Canvas tiles = MakeTileSheet();
    const struct {
        const char* file;
        Canvas image;
    } outputs[] = {
        {"tiles.bmp", tiles},
        {"bigtiles.bmp", MakeBigTileSheet(tiles)},
        {"editortiles.bmp", MakeEditorTiles()},
        {"background.bmp", MakeBackground()},
        {"quitbutton.bmp", MakeQuitButton()},
        {"Font2.bmp", MakeFontImage()},
    };
    for (const auto& output : outputs) {
        std::string error;
        if (!WriteBmp(output.image, folder + "/" + output.file, error)) {
            std::fprintf(stderr, "make-images: cannot write %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
