// Terrain is noise over a base colour plus a few marks; marks wrap around the
// tile's edges so that painted areas show no seams.
#include "tools/images/Images.h"

namespace {

// A view of one 8 by 8 cell of the sheet, with coordinates of its own and its own random sequence.
// It holds the sheet by reference, so the sheet must outlive it.
class Tile {
public:
    Tile(Canvas& sheet, int x, int y, int seed) : sheet(sheet), ox(x), oy(y), random(seed) {}

    // The mask keeps the low three bits, so 8 becomes 0 and -1 becomes 7. Marks come back in on
    // the opposite edge and cannot touch the neighbouring cells.
    void set(int x, int y, Colour c) { sheet.set(ox + (x & 7), oy + (y & 7), c); }
    Colour at(int x, int y) const { return sheet.at(ox + (x & 7), oy + (y & 7)); }
    void fill(Colour c) { sheet.fillRect(ox, oy, 8, 8, c); }
    // Varies every pixel by up to spread in brightness.
    void noise(int spread) {
        // Shades what is already there, so it has to follow the fill; marks drawn after it keep
        // their exact colours. A spread of 9 gives below(19) - 9, from -9 to 9, the same on all
        // three channels of a pixel.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                set(x, y, Shade(at(x, y), random.below(2 * spread + 1) - spread));
    }
    // Puts count pixels of colour c at random places.
    void speckle(Colour c, int count) {
        // Places may repeat, so fewer than count pixels can show.
        for (int i = 0; i < count; ++i) set(random.below(8), random.below(8), c);
    }
    void hLine(int x, int y, int length, Colour c) {
        for (int i = 0; i < length; ++i) set(x + i, y, c);
    }
    void vLine(int x, int y, int length, Colour c) {
        for (int i = 0; i < length; ++i) set(x, y + i, c);
    }
    // A round canopy or bush seen from above, lit from the top left.
    void blob(int cx, int cy, Colour body, Colour light, Colour shadow) {
        // The body comes first, because the light pixel replaces one of its corners. The whole
        // blob spans five pixels each way, from two before the centre to two after it.
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) set(cx + i, cy + j, body);
        set(cx, cy - 2, body);
        set(cx - 2, cy, body);
        set(cx - 1, cy - 1, light);
        set(cx, cy + 2, shadow);
        set(cx + 1, cy + 2, shadow);
        set(cx + 2, cy + 1, shadow);
    }
    // Shares the generator with noise and speckle, so an added draw changes every random value
    // that follows it in the tile.
    Random& rng() { return random; }

private:
    Canvas& sheet;
    int ox;
    int oy;
    Random random;
};

void Grass(Tile& t, Colour base, Colour blade, Colour root) {
    t.fill(base);
    t.noise(9);
    const int spots[][2] = {{1, 2}, {5, 1}, {3, 5}, {7, 6}, {0, 7}};
    // Each blade gets its root one row below; for the blade at (0, 7) that wraps to row 0.
    for (auto& s : spots) {
        t.set(s[0], s[1], blade);
        t.set(s[0], s[1] + 1, root);
    }
}

void Water(Tile& t, Colour base, Colour crest, Colour trough, int waves) {
    t.fill(base);
    t.noise(4);
    const int rows[][2] = {{1, 1}, {5, 4}, {2, 6}};
    // waves must not exceed 3, the number of rows in the table. Each crest is three pixels long,
    // with a two-pixel trough below it, set one pixel to the right.
    for (int i = 0; i < waves; ++i) {
        t.hLine(rows[i][0], rows[i][1], 3, crest);
        t.hLine(rows[i][0] + 1, rows[i][1] + 1, 2, trough);
    }
}

void Cobbles(Tile& t) {
    t.fill({88, 88, 96});
    const int stones[][2] = {{0, 0}, {4, 0}, {2, 4}, {6, 4}};
    // The stones are 3 by 3 on a pitch of 4, so one pixel of the fill remains as the joint. The
    // lower row is shifted by 2, and its stone at column 6 covers columns 6, 7 and 0.
    for (auto& s : stones) {
        const Colour face = Shade({146, 146, 154}, t.rng().below(17) - 8);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) t.set(s[0] + i, s[1] + j, face);
        t.set(s[0], s[1], Shade(face, 26));
        t.set(s[0] + 2, s[1] + 2, Shade(face, -22));
    }
}

// Two boulders seen from above: 3 lit edge, 2 face, 1 shade, 0 crack.
void Rock(Tile& t) {
    const char* shades[8] = {"33322103", "32222102", "22221101", "11111030",
                             "00003322", "33210222", "22210221", "22110111"};
    const Colour levels[4] = {{62, 56, 52}, {98, 90, 84}, {124, 116, 108}, {156, 148, 138}};
    // Each digit picks one of the four levels, so the patterns may hold nothing but 0 to 3, in
    // eight rows of eight.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t.set(x, y, levels[shades[y][x] - '0']);
    // Here the noise comes last, to roughen the faces and cracks alike.
    t.noise(6);
}

void Bricks(Tile& t) {
    const Colour mortar = {186, 176, 158};
    t.fill(mortar);
    for (int course = 0; course < 2; ++course) {
        // The second course starts at row 4 and is shifted by half a brick; its bricks begin at
        // columns 2 and 6, and the latter wraps to column 0.
        const int top = course * 4, shift = course ? 2 : 0;
        for (int brick = 0; brick < 2; ++brick) {
            const Colour face = Shade({158, 62, 44}, t.rng().below(21) - 10);
            const int left = shift + brick * 4;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    t.set(left + i, top + j, j == 0 ? Shade(face, 18) : face);
            t.set(left + 2, top + 2, Shade(face, -24));
        }
    }
}

void Planks(Tile& t) {
    const Colour gap = {70, 44, 22};
    t.fill(gap);
    for (int plank = 0; plank < 2; ++plank) {
        const int top = plank * 4;
        const Colour wood = Shade({164, 110, 62}, plank ? -12 : 0);
        // Three rows of wood leave the fourth as the gap; the top row is lighter.
        for (int j = 0; j < 3; ++j) t.hLine(0, top + j, 8, j == 0 ? Shade(wood, 18) : wood);
        // Grain, end and nail sit at other columns on the second plank, so the two do not look
        // alike.
        t.hLine(plank ? 1 : 4, top + 1, 3, Shade(wood, -26));  // grain
        t.set(plank ? 6 : 1, top + 2, gap);                    // plank end
        t.set(plank ? 7 : 2, top, {196, 190, 176});            // nail
    }
}

// One large slab per cell: grout on the right and bottom, a lit top-left edge.
void FloorSlab(Tile& t) {
    const Colour grout = {118, 108, 96}, face = {196, 184, 160};
    t.fill(face);
    t.noise(4);
    t.hLine(0, 0, 7, Shade(face, 16));
    t.vLine(0, 0, 7, Shade(face, 16));
    t.hLine(1, 6, 6, Shade(face, -14));
    t.vLine(6, 1, 6, Shade(face, -14));
    // The grout is drawn last so that it covers the noise along the right and bottom edges.
    t.hLine(0, 7, 8, grout);
    t.vLine(7, 0, 8, grout);
}

// A pool of dark water and two reeds in muddy green.
void Swamp(Tile& t) {
    t.fill({80, 92, 46});
    t.noise(7);
    const Colour pool = {44, 62, 54};
    t.hLine(3, 2, 3, pool);
    t.hLine(2, 3, 5, pool);
    t.hLine(3, 4, 3, pool);
    // A lighter pixel in the middle of the pool, drawn after it so that it stays visible.
    t.set(3, 3, {74, 100, 88});
    const Colour reed = {130, 134, 64}, reedTip = {98, 70, 36};
    t.vLine(6, 5, 3, reed);
    // Replaces the top pixel of the stem, so it must follow the line.
    t.set(6, 5, reedTip);
    t.vLine(0, 6, 3, reed);  // wraps to the top row
    t.set(0, 6, reedTip);
}

void Snow(Tile& t) {
    t.fill({234, 238, 248});
    t.noise(3);
    t.speckle({204, 214, 234}, 6);
    // Set after the speckles, which could otherwise cover these two bright pixels.
    t.set(2, 3, {255, 255, 255});
    t.set(6, 6, {255, 255, 255});
}

void Flowers(Tile& t) {
    // The same three colours as the plain grass of tile 0, so the two tiles blend where they meet.
    Grass(t, {72, 150, 56}, {112, 186, 80}, {50, 114, 40});
    const Colour petals[] = {{226, 54, 64}, {246, 216, 64}, {246, 246, 240}, {226, 54, 64}};
    const int spots[][2] = {{1, 1}, {5, 3}, {2, 5}, {6, 7}};
    for (int i = 0; i < 4; ++i) {
        t.set(spots[i][0], spots[i][1], petals[i]);
        // The second pixel of each flower is the petal darkened by 40.
        t.set(spots[i][0] + 1, spots[i][1], Shade(petals[i], -40));
    }
}

void Forest(Tile& t) {
    t.fill({24, 62, 28});
    t.noise(5);
    t.blob(2, 2, {42, 110, 44}, {74, 148, 62}, {16, 44, 20});
    // This blob reaches column 8, so a pixel of its shadow wraps to column 0.
    t.blob(6, 5, {38, 102, 42}, {68, 140, 58}, {16, 44, 20});
}

void Ground(Tile& t, Colour base, int spread, Colour dark, Colour light, int specks) {
    t.fill(base);
    t.noise(spread);
    t.speckle(dark, specks);
    // Half as many light specks as dark ones, 3 for 6; coming later, they may cover some of the
    // dark.
    t.speckle(light, specks / 2);
}

void Empty(Tile& t) {
    t.fill({44, 44, 48});
    t.set(0, 0, {70, 70, 76});
}

// Slots no click can choose: plain panel with a faint edge.
void FreeSlot(Tile& t) {
    t.fill(theme::kPanel);
    // Darkening just the bottom and right edges gives a single line between neighbouring slots.
    t.hLine(0, 7, 8, Shade(theme::kPanel, -8));
    t.vLine(7, 0, 8, Shade(theme::kPanel, -8));
}

}  // namespace

void DrawGroundTile(Canvas& sheet, int tile, int x, int y) {
    // The seed depends on the tile number alone, so a tile looks the same in every run and
    // whatever the order of drawing.
    Tile t(sheet, x, y, 1000 + tile);
    switch (tile) {
        case 0: Grass(t, {72, 150, 56}, {112, 186, 80}, {50, 114, 40}); break;
        case 1: Water(t, {50, 108, 204}, {120, 172, 238}, {36, 86, 172}, 3); break;
        case 2: Ground(t, {222, 200, 132}, 7, {194, 170, 106}, {242, 226, 172}, 6); break;
        case 3: Cobbles(t); break;
        case 4: Ground(t, {150, 138, 114}, 8, {118, 108, 90}, {182, 172, 148}, 8); break;
        case 5: Forest(t); break;
        case 6: Grass(t, {42, 102, 44}, {70, 134, 60}, {28, 76, 32}); break;
        case 7: Water(t, {22, 44, 128}, {46, 76, 164}, {14, 30, 96}, 2); break;
        case 8: Flowers(t); break;
        case 9: Rock(t); break;
        case 10: Bricks(t); break;
        case 11: Ground(t, {116, 78, 46}, 8, {88, 56, 32}, {142, 102, 66}, 8); break;
        case 12: Snow(t); break;
        case 13: Swamp(t); break;
        case 14: Planks(t); break;
        case 15: FloorSlab(t); break;
        case kEmptyTile: Empty(t); break;
        // Takes every number without a case of its own.
        default: FreeSlot(t); break;
    }
}
