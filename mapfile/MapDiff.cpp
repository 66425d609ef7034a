/*
 * Works out what differs between two maps. Terrain becomes a mask of changed cells, which is then
 * grouped into rectangles that do not overlap. Objects are compared as ordered lists: Matcher
 * pairs equal records in rising order, and DiffObjects walks those pairs and reports everything
 * between them as removed or added. The search for pairs has a fixed budget; when it runs out the
 * edits still turn one list into the other, but may be more than needed.
 */
#include "mapfile/MapDiff.h"

#include <algorithm>
#include <cstdint>

namespace {
// The edges are inclusive, so sharing one cell is an overlap, while columns 0 to 3 beside columns
// 4 to 6 are not (4 <= 3 fails).
bool Overlap(const CellRect& a, const CellRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

CellRect Joined(const CellRect& a, const CellRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The bounding rectangle of the cells that touch (x, y), which are taken out
// of the set.
CellRect TakeTouching(CellMask& cells, int x, int y) {
    CellRect box{x, y, x, y};
    std::vector<std::pair<int, int>> open{{x, y}};
    // A cell is cleared when it is pushed, not when it is popped, so none enters the stack twice.
    cells[x][y] = false;
    while (!open.empty()) {
        const auto [cx, cy] = open.back();
        open.pop_back();
        box = Joined(box, {cx, cy, cx, cy});
        // Diagonal neighbours count as touching. The bounds keep the scan on the map: at cx = 0 it
        // covers columns 0 and 1.
        for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, MapSize - 1); ++nx) {
            for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, MapSize - 1); ++ny) {
                if (!cells[nx][ny]) continue;
                cells[nx][ny] = false;
                open.push_back({nx, ny});
            }
        }
    }
    return box;
}

// Joins overlapping rectangles until none overlap; a joined one may reach others.
void JoinOverlapping(std::vector<CellRect>& boxes) {
    // Another pass is needed after a join because the grown rectangle may now reach one before i.
    // Each join removes a rectangle, so the passes end.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!Overlap(boxes[i], boxes[j])) continue;
                boxes[i] = Joined(boxes[i], boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                // The loop's ++j turns this into i + 1, so the grown rectangle is tested again
                // against all the later ones.
                j = i;
            }
        }
    }
}

// The steps of search one matching may take: lists of many thousands of
// objects in another order would otherwise take minutes or hours.
const std::int64_t SearchSteps = std::int64_t{1} << 24;

// Myers' O((N + M) D) difference in linear space: the middle of a shortest
// edit path splits the problem in two, each solved the same way. Once the
// search steps are spent, what is left unsplit counts as different.
class Matcher {
public:
    Matcher(const std::vector<MapObject>& a, const std::vector<MapObject>& b,
            ObjectMatches& matches)
        : a(a), b(b), matches(matches) {}

    // Pairs the equal start at once, counts the equal end, and splits what remains at the point
    // middle finds. With [P, Q, S] against [P, R, S] the start gives (0, 0), the end gives (2, 2),
    // and Q and R stay unpaired.
    void match(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        while (a0 < a1 && b0 < b1 && a[a0] == b[b0]) matches.push_back({a0++, b0++});
        std::size_t common = 0;
        while (a0 < a1 - common && b0 < b1 - common && a[a1 - common - 1] == b[b1 - common - 1]) {
            ++common;
        }
        std::size_t x = 0, y = 0;
        if (a0 < a1 - common && b0 < b1 - common &&
            middle(a0, a1 - common, b0, b1 - common, x, y)) {
            match(a0, a0 + x, b0, b0 + y);
            match(a0 + x, a1 - common, b0 + y, b1 - common);
        }
        // The equal end is added after the recursion, and from its first record on, so that
        // matches rise in both indexes; DiffObjects depends on that order.
        for (std::size_t i = common; i > 0; --i) matches.push_back({a1 - i, b1 - i});
    }

private:
    // A point (x, y) on a shortest path through a[a0..a1) and b[b0..b1) where
    // the paths from both ends meet. Both ranges are non-empty and differ at
    // both ends, so the point splits them into two smaller problems. False
    // when the search steps run out first.
    bool middle(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, std::size_t& x,
                std::size_t& y) {
        const auto n = static_cast<std::int64_t>(a1 - a0);
        const auto m = static_cast<std::int64_t>(b1 - b0);
        const std::int64_t maxD = (n + m + 1) / 2;
        const std::int64_t offset = maxD;
        // Diagonal k = x - y is stored at offset + k. Depths stay below maxD, so k - 1 and k + 1
        // fall within 0 to 2 * maxD.
        const std::int64_t length = 2 * maxD + 2;
        forward.assign(static_cast<std::size_t>(length), -1);
        backward.assign(static_cast<std::size_t>(length), -1);
        // -1 marks a diagonal not reached yet. This 0 is the seed that depth 0 reads as its
        // right-hand neighbour, so the path starts at x = 0.
        forward[static_cast<std::size_t>(offset + 1)] = 0;
        backward[static_cast<std::size_t>(offset + 1)] = 0;
        // The backward search counts from the ends, so its diagonal k2 is the forward diagonal
        // delta - k2. The number of edits is odd exactly when delta is, which decides whether the
        // forward or the backward pass tests for a meeting.
        const std::int64_t delta = n - m;
        const bool odd = delta % 2 != 0;
        const auto at = [](std::vector<std::int64_t>& v, std::int64_t k) -> std::int64_t& {
            return v[static_cast<std::size_t>(k)];
        };
        const auto same = [&](std::int64_t i, std::int64_t j) {
            return a[a0 + static_cast<std::size_t>(i)] == b[b0 + static_cast<std::size_t>(j)];
        };
        std::int64_t k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        // Two ranges with no equal records need n + m edits, whose halves would meet only at depth
        // maxD. Ending below it therefore returns false with nothing left to pair: for [Q] against
        // [R], maxD is 1 and only depth 0 is tried.
        for (std::int64_t d = 0; d < maxD; ++d) {
            for (std::int64_t k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const std::int64_t k1o = offset + k1;
                // Takes the neighbour that got further: from k1 + 1 a record of b is added (x
                // stays), from k1 - 1 one of a is removed (x + 1). At the outermost diagonals only
                // one neighbour exists.
                std::int64_t x1 =
                    (k1 == -d || (k1 != d && at(forward, k1o - 1) < at(forward, k1o + 1)))
                        ? at(forward, k1o + 1)
                        : at(forward, k1o - 1) + 1;
                std::int64_t y1 = x1 - k1;
                while (x1 < n && y1 < m && same(x1, y1)) ++x1, ++y1, --steps;
                if (--steps < 0) return false;
                at(forward, k1o) = x1;
                if (x1 > n) {
                    // This diagonal has left the grid, so later depths skip it and those beyond
                    // it.
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (odd) {
                    const std::int64_t k2o = offset + delta - k1;
                    if (k2o >= 0 && k2o < length && at(backward, k2o) != -1 &&
                        x1 >= n - at(backward, k2o)) {
                        // Both results count from a0 and b0, which is why match adds those back.
                        x = static_cast<std::size_t>(x1);
                        y = static_cast<std::size_t>(y1);
                        return true;
                    }
                }
            }
            for (std::int64_t k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const std::int64_t k2o = offset + k2;
                std::int64_t x2 =
                    (k2 == -d || (k2 != d && at(backward, k2o - 1) < at(backward, k2o + 1)))
                        ? at(backward, k2o + 1)
                        : at(backward, k2o - 1) + 1;
                std::int64_t y2 = x2 - k2;
                while (x2 < n && y2 < m && same(n - x2 - 1, m - y2 - 1)) ++x2, ++y2, --steps;
                if (--steps < 0) return false;
                at(backward, k2o) = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!odd) {
                    const std::int64_t k1o = offset + delta - k2;
                    if (k1o >= 0 && k1o < length && at(forward, k1o) != -1) {
                        const std::int64_t x1 = at(forward, k1o);
                        const std::int64_t y1 = offset + x1 - k1o;
                        if (x1 >= n - x2) {
                            x = static_cast<std::size_t>(x1);
                            y = static_cast<std::size_t>(y1);
                            return true;
                        }
                    }
                }
            }
        }
        return false;  // unreachable: the paths meet by d = maxD
    }

    const std::vector<MapObject>& a;
    const std::vector<MapObject>& b;
    ObjectMatches& matches;
    // Shared by all the recursive calls: middle has finished with them before match goes deeper.
    std::vector<std::int64_t> forward, backward;
    // One budget for the whole matching. Once it is below zero, each later middle gives up at its
    // first diagonal, while equal starts and ends are still paired.
    std::int64_t steps = SearchSteps;
};
}  // namespace

CellMask ChangedCells(const MapContents& from, const MapContents& to) {
    CellMask changed{};
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) changed[x][y] = from.tiles[x][y] != to.tiles[x][y];
    }
    return changed;
}

int CountCells(const CellMask& cells) {
    int count = 0;
    for (const auto& column : cells)
        count += static_cast<int>(std::count(column.begin(), column.end(), true));
    return count;
}

// Cells (1, 1) and (2, 2) touch and give one rectangle; (5, 5) gives its own. After joining, no
// two rectangles share a top-left cell, so the sort has no ties.
std::vector<CellRect> GroupCells(const CellMask& cells) {
    CellMask left = cells;
    std::vector<CellRect> boxes;
    for (int x = 0; x < MapSize; ++x) {
        for (int y = 0; y < MapSize; ++y) {
            if (left[x][y]) boxes.push_back(TakeTouching(left, x, y));
        }
    }
    JoinOverlapping(boxes);
    std::sort(boxes.begin(), boxes.end(), [](const CellRect& p, const CellRect& q) {
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    });
    return boxes;
}

ObjectMatches MatchObjects(const std::vector<MapObject>& from, const std::vector<MapObject>& to) {
    ObjectMatches matches;
    Matcher(from, to, matches).match(0, from.size(), 0, to.size());
    return matches;
}

std::vector<ObjectEdit> DiffObjects(const std::vector<MapObject>& from,
                                    const std::vector<MapObject>& to) {
    std::vector<ObjectEdit> edits;
    std::size_t i = 0, j = 0;
    // Reports the unpaired records before the next pair, removals (false) first, then additions
    // (true).
    const auto upTo = [&](std::size_t nextI, std::size_t nextJ) {
        for (; i < nextI; ++i) edits.push_back({false, from[i]});
        for (; j < nextJ; ++j) edits.push_back({true, to[j]});
    };
    for (const auto& [mi, mj] : MatchObjects(from, to)) {
        upTo(mi, mj);
        ++i, ++j;
    }
    // Records after the last pair, or all of them when nothing matched.
    upTo(from.size(), to.size());
    return edits;
}
