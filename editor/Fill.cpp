/*
 * Works out the cells of a straight line and fills rectangles or connected regions of the shared
 * grid. Both fills write through one helper, which notes a cell in the history before changing it.
 * The noted cells stay open until the caller ends the fill, which makes them one undo step.
 */
#include "editor/Fill.h"

#include <algorithm>
#include <cstdlib>

#include "editor/History.h"
#include "engine/Registry.h"
#include "map/MapManager.h"

namespace {
// The nearest integer to numerator / denominator (denominator > 0), halves
// away from zero.
int RoundedQuotient(int numerator, int denominator) {
    // Works on the absolute value because integer division cuts towards zero. For -3 / 2 this is
    // (6 + 2) / 4 = 2, returned as -2.
    const int q = (std::abs(numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -q : q;
}

void Write(int x, int y, int tile) {
    history.notePaint(x, y);
    mapManager->grid[x][y].tile = tile;
}
}  // namespace

std::vector<Cell> LineCells(Cell a, Cell b) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // The number of steps is the divisor below, so a line of one cell must leave here.
    if (steps == 0) return {a};
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(steps) + 1);
    // From (0, 0) to (4, 2), x runs 0 to 4 while y takes 0, 1, 1, 2, 2.
    for (int i = 0; i <= steps; ++i)
        cells.push_back(
            {a.x + RoundedQuotient(i * dx, steps), a.y + RoundedQuotient(i * dy, steps)});
    return cells;
}

void FillRectangle(Cell a, Cell b, int tile) {
    for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) Write(x, y, tile);
}

int BucketFill(Cell start, int tile) {
    const int region = mapManager->grid[start.x][start.y].tile;
    // Without this, a written cell would still match the region and be queued again without end.
    if (region == tile) return 0;
    // Each cell is written as it is queued, so none is queued twice.
    std::vector<Cell> pending = {start};
    Write(start.x, start.y, tile);
    int written = 1;
    while (!pending.empty()) {
        const Cell c = pending.back();
        pending.pop_back();
        for (Cell n :
             {Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}, Cell{c.x, c.y - 1}, Cell{c.x, c.y + 1}}) {
            if (!OnMap(n)) continue;
            if (mapManager->grid[n.x][n.y].tile != region) continue;
            Write(n.x, n.y, tile);
            ++written;
            pending.push_back(n);
        }
    }
    return written;
}
