// The object tiles as 8 by 8 pixel maps over one shared colour legend; '.'
// leaves the pixel alone, which on the tile sheet is the magenta key.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/images/Images.h"

namespace {

// One row of the tile sheet: eight sprites side by side, one blank apart.
struct SpriteRow {
    // Each string is one pixel row running through all eight sprites: 8 times 8 characters plus 7
    // blanks, 71 in total. PatternRow relies on that width, so an edit must replace characters one
    // for one.
    const char* rows[8];
};

// Objects of kind A fill sheet rows 3 and 4, objects of kind B rows 5 to 7.
const SpriteRow kSheetRows[5] = {
    // tree, pine, bush, rock, house, tower, well, fence
    {{"..GGGG.. ...GG... ........ ........ ...RR... .W.WW.W. .RRRRRR. ........",
     ".GgglgG. ..GglG.. ........ ...AAA.. ..RrrR.. .WWWWWW. RRRRRRRR .n..n..n",
     "GgglllgG ..GggG.. ..GGGG.. ..AWWaA. .RrrrrR. .WaaaaA. .b....b. bbbbbbbb",
     "GggllggG .GgglgG. .GglggG. .AWWaaaA RRRRRRRR .WakkaA. .b..B.b. .n..n..n",
     "GgggggGG .GggggG. GglgrgGG .AWaaaAA .nnnnnn. .WaaaaA. .b..a.b. .n..n..n",
     ".GGgGGG. GgglgggG GggggrgG AaaaaaAA .nuunBn. .WaaaaA. WaWaWaWa bbbbbbbb",
     "...bB... GGGGGGGG GgrgggGG AaaaAAAA .nuunBn. .WaBBaA. aAaAaAaA .n..n..n",
     "..bbBB.. ...bB... .GGGGGG. .AAAAAA. .nnnnBn. .WaBBaA. .aAaAaA. .B..B..B"}},
    // sign, chest, barrel, lamp, tent, statue, flag, grave
    {{"........ ........ ..BBBB.. ..kkkk.. ...kk... ...WW... .Wrrrrr. ..aaaa..",
     "bbbbbbbb .BBBBBB. .bbnbbb. ..kyok.. ...nn... ...Wa... .Wrrwrr. .aWWWWA.",
     "bnnnnnnb BbbbbbbB .AAAAAA. ..kyyk.. ..nnbn.. ..WWaa.. .Wrrrrr. .aWAWWA.",
     "bnBBBnnb BnnnnnnB bbbnbbbb ...kk... ..nnbn.. .W.Wa.a. .Wrrrr.. .aAAAWA.",
     "bnnnnnnb ByyyyyyB bbbnbbbb ...aa... .nnbkbn. ...Wa... .W...... .aWAWWA.",
     "bbbbbbbb BbbyybbB .AAAAAA. ...aa... .nnkkkn. ..W..a.. .W...... .aWAWWA.",
     "...bB... BbbbbbbB .bbnbbb. ...aa... nnbkkkbn .WWWWaa. .W...... .aWWWWA.",
     "...bB... .BBBBBB. ..BBBB.. ..AAAA.. nbkkkkbn .aaaaAA. AAA..... BBBBBBBB"}},
    // villager, guard, merchant, knight, wizard, child, dog, cat
    {{"..hhhh.. ..aaaa.W ..BBBB.. ...rr... ...P...c ........ ........ ........",
     "..hsss.. ..asss.W .BBBBBB. ..WWWW.. ..PPP..b ........ ......B. .o..o...",
     "..ssss.. ..ssss.b ..ssss.. ..WkkW.. .PPPPP.b ..hhhh.. .....bkB .oooo...",
     ".bbbbbb. .rrrrrrb .gggggg. W.WWWW.. ..ssss.b ..hsss.. B....bbb .yooy...",
     ".sbbbbs. .srrrrsb .sggggsy WaWuuWa. ..wsws.b ..ssss.. .bbbbbb. .oooo...",
     "..bbbb.. ..rrrr.b ..gggg.y W.auua.. .PPwwPPs .smmmms. .bbbbbb. ..oo..o.",
     "..uuuu.. ..UUUU.b ..gggg.. ..aaaa.. .PPPPPPb ..mmmm.. .b..b.b. .oooo.o.",
     "..U..U.. ..k..k.b ..B..B.. ..A..A.. .PPPPPPb ..s..s.. .B..B.B. .ooooo.."}},
    // chicken, cow, horse, sheep, slime, bat, rat, wolf
    {{"........ ........ ........ ........ ........ ........ ........ ......A.",
     "....r... ......W. ......bB ........ ........ ..P..P.. ........ A....AAA",
     "...wwr.. k....kkw .....Bbb .wWwWw.. ...gg... P.PrrP.P ........ .A..AAyA",
     "...wkwy. .wwkkwkw .....Bbk wwwwwwAA ..glgg.. PPPPPPPP ......a. .AAAAAAW",
     "w..www.. .wkkwwmm B.bbbBb. WwwwwwAk .glkgkg. PP.PP.PP ...aaaaa .AAAAAA.",
     "wwwwww.. .wwwwkk. Bbbbbbb. .wwwwwA. .gggggg. P..PP..P ..aaaaka .AWWWWA.",
     ".wwwww.. .w..w.w. .bbbbb.. .A.A.A.. ggggggGG ...PP... maaaaaam .A.A..A.",
     "..y.y... .k..k.k. .b.b.b.b ........ .GGGGGG. ........ .ma..a.. .k.k..k."}},
    // skeleton, ghost, goblin, orc, spider, snake, dragon, boss
    {{"..wwww.. ..wwww.. ........ ..GGGG.. A......A ........ .R.R.... W......W",
     ".wkwwkw. .wwwwww. g.gggg.g .GrGGrG. .A.pp.A. .....gg. .RRRR.rr .WPPPPW.",
     "..wwww.. .wkwwkw. ggrggrgg .GwGGwG. ..pppP.. ....gkgr ..RRRrkr .PrPPrP.",
     "..w.ww.. wwkwwkww ..gggg.. .aGGGGa. AApyyPAA ....gg.. ...rrrry .PPwwPP.",
     ".wwwwww. wwwwwwww .bbbbbb. GaaaaaaG ..ppPP.. ..ggg... .rrrrrr. RRPPPPRR",
     "w.w..w.w wwwwwwcw .gbbbbg. G.aAAa.G .A.PP.A. .gg..... rrRrrRr. RPPyyPPR",
     "..wwww.. wwwwwwww ..bbbb.. ..aaaa.. A......A .gggggg. r..r..r. RPPPPPPR",
     "..w..w.. w.ww.ww. ..g..g.. ..B..B.. ........ ..ggggG. ........ RP.PP.PR"}},
};

// Where a letter exists in both cases, the capital is the darker shade. The tile number serves
// only the error message. The caller has to skip '.' first, since it has no entry here and would
// end the program.
Colour Legend(char key, int tile) {
    switch (key) {
        case 'k': return {24, 20, 24};
        case 'g': return {60, 160, 56};
        case 'G': return {30, 100, 36};
        case 'l': return {120, 205, 90};
        case 'b': return {140, 88, 44};
        case 'B': return {86, 54, 28};
        case 'n': return {200, 160, 100};
        case 'r': return {210, 44, 44};
        case 'R': return {130, 24, 24};
        case 'y': return {244, 212, 64};
        case 'o': return {232, 132, 40};
        case 'w': return {244, 244, 240};
        case 'W': return {190, 192, 198};
        case 'a': return {134, 136, 142};
        case 'A': return {82, 84, 90};
        case 's': return {244, 192, 150};
        case 'S': return {196, 140, 104};
        case 'u': return {64, 96, 210};
        case 'U': return {34, 50, 130};
        case 'c': return {130, 210, 236};
        case 'p': return {150, 76, 190};
        case 'P': return {84, 42, 118};
        case 'h': return {110, 64, 30};
        case 'm': return {244, 156, 176};
        default:
            // A mistyped letter stops the run with an error status instead of leaving a wrong
            // pixel in the images. A blank ends up here too, so a sprite shifted into its
            // neighbour's gap is noticed.
            std::fprintf(stderr, "make-images: tile %d: no colour for '%c'\n", tile, key);
            std::exit(1);
    }
}

// Row r of the pattern of an object tile, checked to be 8 pixels wide.
std::string PatternRow(int tile, int r) {
    // Ground tiles have no pattern here, and a smaller number would give a negative index below.
    // The table holds 5 rows of 8 sprites, so the range from kFirstObjectA to kTileCount may span
    // at most 40 tiles.
    if (tile < kFirstObjectA || tile >= kTileCount) {
        std::fprintf(stderr, "make-images: tile %d is not an object\n", tile);
        std::exit(1);
    }
    // The index counts objects from the first one of kind A. Index 10, for example, gives table
    // row 10 / 8 = 1 and column 10 % 8 = 2, which is the barrel.
    const int index = tile - kFirstObjectA;
    const std::string row = kSheetRows[index / 8].rows[r];
    // A sprite takes 9 characters with its blank, so column 2 starts at character 18 and the last
    // column at 63.
    const size_t start = static_cast<size_t>(index % 8) * 9;
    // The length is tested first, which keeps row[start - 1] within the string, and the first
    // column has no blank before it to test. Only the gap on the left is looked at here; the one
    // on the right is tested when the next sprite is drawn.
    if (row.size() != 71 || (start > 0 && row[start - 1] != ' ')) {
        std::fprintf(stderr, "make-images: sprite sheet row %d is misaligned\n", index / 8);
        std::exit(1);
    }
    // The last column ends at 63 + 8 = 71, exactly the length tested above, so the result is 8
    // characters for every column.
    return row.substr(start, 8);
}

}  // namespace

// The point (x, y) is the top-left corner, and each pattern character becomes a square of scale by
// scale pixels. With scale 2 at (6, 4), the character in column 3 of row 5 fills the 2 by 2 square
// at (12, 14). Skipped characters draw nothing, so a button face shows through round the object.
void DrawObjectTile(Canvas& canvas, int tile, int x, int y, int scale) {
    for (int r = 0; r < 8; ++r) {
        // The row is fetched and checked once for its eight pixels. Rows are drawn as they are
        // read, so an error further down ends the program with the canvas partly drawn.
        const std::string pattern = PatternRow(tile, r);
        for (int c = 0; c < 8; ++c)
            if (pattern[c] != '.')
                canvas.fillRect(x + c * scale, y + r * scale, scale, scale,
                                Legend(pattern[c], tile));
    }
}
