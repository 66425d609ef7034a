// The three-way merge of object lists and cells, and the grouping of cells
// into rectangles, on small maps built in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapfile/MapDiff.h"
#include "mapfile/MapMerge.h"

namespace {
// Objects written as letters: each letter is one object, equal letters equal objects.
std::vector<MapObject> Objects(const std::string& letters) {
    std::vector<MapObject> objects;
    // The second and third numbers are the same for every object, so two objects differ only by
    // type: 'P' becomes {15, 5, 7}. An empty string gives an empty list.
    for (char c : letters) objects.push_back({c - 'A', 5, 7});
    return objects;
}

// Undoes Objects by turning each type back into its letter, 15 into 'P'. It reads nothing but the
// type, so results can be compared as short strings.
std::string Letters(const std::vector<MapObject>& objects) {
    std::string letters;
    for (const MapObject& o : objects) letters += static_cast<char>('A' + o.type);
    return letters;
}

// Builds a map whose cells are all alike and whose only objects are of kind A. Maps made here
// therefore agree in their cells until a test changes one.
std::unique_ptr<MapContents> MapWith(const std::string& objectsA) {
    auto map = std::make_unique<MapContents>();
    for (auto& column : map->tiles) {
        // 16 is none of the tile numbers the tests write later (2 to 7), so a cell that still
        // holds it was not changed by either side.
        for (auto& tile : column) tile = 16;
    }
    map->objectsA = Objects(objectsA);
    return map;
}

// One merge of kind A lists, written as letters. Conflicts are joined without a separator, so a
// case with two of them would have to spell both out in one string.
struct ListCase {
    const char* what;
    const char* base;
    const char* ours;
    const char* theirs;
    const char* merged;
    // "position: base / ours / theirs" per conflict, or empty.
    const char* conflict;
};

// In the last case ours turns P into X and removes R, while theirs turns R into Y and adds Z. X
// and Z go in as clean changes. R is the conflict, at position 2 counted from 0, and ours' removal
// stands, which gives XQSTZ. In the other conflict cases, too, the merged list holds ours' side of
// the conflict.
const ListCase ListCases[] = {
    {"ours changed only", "PQR", "PR", "PQR", "PR", ""},
    {"theirs changed only", "PQR", "PQR", "PQRS", "PQRS", ""},
    {"changes far apart", "PQRST", "XQRST", "PQRSY", "XQRSY", ""},
    {"changes side by side", "PQ", "XQ", "PY", "XY", ""},
    {"the same change on both sides", "PQR", "PXR", "PXR", "PXR", ""},
    {"the same removal on both sides", "PQR", "PR", "PR", "PR", ""},
    {"overlapping removals", "PQRS", "PS", "PQS", "PS", ""},
    {"additions at one place, ours first", "PQ", "PXQ", "PYQ", "PXYQ", ""},
    {"equal additions at one place go in once", "PQ", "PXQ", "PXQ", "PXQ", ""},
    {"an addition both made goes in once", "P", "PX", "PXY", "PXY", ""},
    {"additions to an empty list", "", "XY", "YZ", "XYZ", ""},
    {"last removed on one side, one placed on the other", "PQR", "PQRX", "PQ", "PQX", ""},
    {"an addition inside a removal stays", "PQR", "PXQR", "R", "XR", ""},
    {"a moved object is a removal and an addition", "PQR", "RPQ", "PQRS", "RPQS", ""},
    {"a removal against a change", "PQR", "PR", "PXR", "PR", "1: Q /  / X"},
    {"a change against a removal", "PQR", "PXR", "PR", "PXR", "1: Q / X / "},
    {"two different changes", "PQR", "PXR", "PYR", "PXR", "1: Q / X / Y"},
    {"an addition inside a change", "PQR", "PXQR", "YR", "PXQR", "0: PQ / PXQ / Y"},
    {"clean changes around a conflict apply", "PQRST", "XQST", "PQYSTZ", "XQSTZ", "2: R /  / Y"},
};

TEST(ObjectMergeTest, EachCaseMergesAsDescribed) {
    for (const ListCase& c : ListCases) {
        SCOPED_TRACE(c.what);
        const auto base = MapWith(c.base), ours = MapWith(c.ours), theirs = MapWith(c.theirs);
        auto merged = std::make_unique<MapContents>();
        const MapConflicts conflicts = MergeMaps(*base, *ours, *theirs, *merged);
        EXPECT_EQ(Letters(merged->objectsA), c.merged);
        std::string found;
        for (const ObjectConflict& o : conflicts.objects) {
            EXPECT_EQ(o.kind, 'A');
            // An empty side leaves nothing between the slashes, which is why a removal reads "R /
            // / Y" in the table.
            found += std::to_string(o.basePosition) + ": " + Letters(o.base) + " / " +
                     Letters(o.ours) + " / " + Letters(o.theirs);
        }
        EXPECT_EQ(found, c.conflict);
        // The cells of the three maps are equal, so any() may be true only because of an object
        // conflict.
        EXPECT_EQ(conflicts.any(), !found.empty());
        EXPECT_TRUE(merged->objectsB.empty());
    }
}

// Ours removes both S and T, while theirs changes only T into X. The two changes overlap, so they
// form a single conflict that spans both base objects: one entry in the list, but an objectCount
// of 2.
TEST(ObjectMergeTest, KindsMergeApartAndCountTheBaseObjectsInConflict) {
    const auto base = MapWith("PQR"), ours = MapWith("PQR"), theirs = MapWith("PQR");
    base->objectsB = Objects("ST");
    ours->objectsB = Objects("");
    theirs->objectsB = Objects("SX");
    // A clean addition of kind A, which has to go in although kind B is in conflict.
    theirs->objectsA = Objects("PQRY");
    auto merged = std::make_unique<MapContents>();
    const MapConflicts conflicts = MergeMaps(*base, *ours, *theirs, *merged);
    EXPECT_EQ(Letters(merged->objectsA), "PQRY");
    EXPECT_EQ(Letters(merged->objectsB), "");
    // Asserted, not expected, because the next line indexes the first conflict.
    ASSERT_EQ(conflicts.objects.size(), 1u);
    EXPECT_EQ(conflicts.objects[0].kind, 'B');
    EXPECT_EQ(conflicts.objectCount(), 2u);
}

// The four changed cells cover the ways a cell can differ from the base value 16. Only [4][9],
// where both sides changed it and to different values, counts as a conflict, and there ours' 6 is
// kept.
TEST(CellMergeTest, OneSidedChangesApplyAndDifferentChangesKeepOurs) {
    const auto base = MapWith(""), ours = MapWith(""), theirs = MapWith("");
    ours->tiles[1][0] = 3;                           // ours only
    theirs->tiles[2][0] = 4;                         // theirs only
    ours->tiles[3][0] = theirs->tiles[3][0] = 5;     // the same on both sides
    ours->tiles[4][9] = 6, theirs->tiles[4][9] = 7;  // a conflict
    auto merged = std::make_unique<MapContents>();
    const MapConflicts conflicts = MergeMaps(*base, *ours, *theirs, *merged);
    EXPECT_EQ(merged->tiles[1][0], 3);
    EXPECT_EQ(merged->tiles[2][0], 4);
    EXPECT_EQ(merged->tiles[3][0], 5);
    EXPECT_EQ(merged->tiles[4][9], 6);
    EXPECT_EQ(merged->tiles[0][0], 16);
    EXPECT_EQ(CountCells(conflicts.cells), 1);
    EXPECT_TRUE(conflicts.cells[4][9]);
}

TEST(CellMergeTest, TheResultMayBeWrittenOverOurs) {
    const auto base = MapWith("PQ"), ours = MapWith("PQX"), theirs = MapWith("Q");
    theirs->tiles[0][0] = 2;
    // Ours is both an input and the result here, so the merge must not lose what it still needs
    // from ours while writing. Theirs removes P and ours adds X, which makes QX from PQ.
    MergeMaps(*base, *ours, *theirs, *ours);
    EXPECT_EQ(Letters(ours->objectsA), "QX");
    EXPECT_EQ(ours->tiles[0][0], 2);
}

// Cells are {x, y} pairs. Rectangles are left, top, right, bottom with both ends included, so a
// single cell has left equal to right and top equal to bottom.
struct GroupCase {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    std::vector<CellRect> rects;
};

TEST(GroupCellsTest, TouchingCellsShareARectangleAndOverlapsJoin) {
    // In the last case the long L has the box 0,0 to 2,4, and the pair {2, 0}, {3, 0} overlaps it
    // at 2,0. Joining them widens the box to 3,4, and only then does it cover the lone cell {3,
    // 2}. One pass over the original boxes would leave that cell apart, so joining has to go on
    // until nothing overlaps.
    const GroupCase cases[] = {
        {"none", {}, {}},
        {"one cell in a corner", {{63, 63}}, {{63, 63, 63, 63}}},
        {"a filled block", {{2, 3}, {3, 3}, {2, 4}, {3, 4}}, {{2, 3, 3, 4}}},
        {"cells touching at a corner", {{0, 0}, {1, 1}}, {{0, 0, 1, 1}}},
        {"cells one apart stay apart, by row then column",
         {{5, 9}, {0, 9}, {7, 2}},
         {{7, 2, 7, 2}, {0, 9, 0, 9}, {5, 9, 5, 9}}},
        {"an L and a cell inside its box join",
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 0}},
         {{0, 0, 2, 2}}},
        {"a join that reaches a third",
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {2, 0}, {3, 0}, {3, 2}},
         {{0, 0, 3, 4}}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        CellMask mask{};
        for (const auto& [x, y] : c.cells) mask[x][y] = true;
        const std::vector<CellRect> rects = GroupCells(mask);
        // Stops the case on a different count, since the loop indexes both lists with the same i.
        ASSERT_EQ(rects.size(), c.rects.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left, c.rects[i].left) << i;
            EXPECT_EQ(rects[i].top, c.rects[i].top) << i;
            EXPECT_EQ(rects[i].right, c.rects[i].right) << i;
            EXPECT_EQ(rects[i].bottom, c.rects[i].bottom) << i;
        }
        // Holds only while a case lists no cell twice, as a repeated cell is set once in the mask
        // but counted twice in the list.
        EXPECT_EQ(CountCells(mask), static_cast<int>(c.cells.size()));
    }
}

// The length of a longest common subsequence, the plain quadratic way.
std::size_t CommonLength(const std::string& a, const std::string& b) {
    // length[i][j] is the answer for the rest of a from i and the rest of b from j. The extra last
    // row and column stay 0, standing for an empty rest, so i + 1 and j + 1 are always valid
    // indexes.
    std::vector<std::vector<std::size_t>> length(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1));
    // Runs from the end because each entry needs those at i + 1 and j + 1. Testing before the
    // decrement lets the unsigned index reach 0 without wrapping round, and skips the loop for an
    // empty string.
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            length[i][j] = a[i] == b[j] ? length[i + 1][j + 1] + 1
                                        : std::max(length[i + 1][j], length[i][j + 1]);
        }
    }
    return length[0][0];
}

TEST(DiffObjectsTest, MatchesAreALongestCommonSubsequence) {
    // Long lists with changes scattered over them, which the linear-space
    // search splits in the middle again and again.
    std::string from, to;
    for (int i = 0; i < 400; ++i) {
        // Squares modulo 5 are only 0, 1 or 4, so the lists repeat A, B and E and offer many rival
        // matches. Z occurs in the second list alone and can never match.
        const char c = static_cast<char>('A' + (i * i) % 5);
        if (i % 37 != 3) from += c;
        if (i % 23 != 8) to += c;
        if (i % 41 == 0) to += 'Z';
    }
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {from, to}, {to, from}, {"", to}, {from, ""}, {"ABCABBA", "CBABAC"}, {from, from}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a.substr(0, 12) + " -> " + b.substr(0, 12));
        const ObjectMatches matches = MatchObjects(Objects(a), Objects(b));
        for (std::size_t k = 0; k < matches.size(); ++k) {
            const auto [i, j] = matches[k];
            ASSERT_LT(i, a.size());
            ASSERT_LT(j, b.size());
            EXPECT_EQ(a[i], b[j]);
            if (k > 0) {
                // Pairs that rise strictly on both sides and join equal objects form a common
                // subsequence. The length check after the loop then shows that none is longer.
                EXPECT_TRUE(i > matches[k - 1].first && j > matches[k - 1].second);
            }
        }
        EXPECT_EQ(matches.size(), CommonLength(a, b));
        // The script removes what is not matched and adds the rest, in order.
        std::string removed, added;
        for (const ObjectEdit& e : DiffObjects(Objects(a), Objects(b))) {
            (e.added ? added : removed) += Letters({e.object});
        }
        // For ABCABBA and CBABAC, 4 matches leave 7 - 4 = 3 removals and 6 - 4 = 2 additions.
        EXPECT_EQ(removed.size(), a.size() - matches.size());
        EXPECT_EQ(added.size(), b.size() - matches.size());
    }
}

TEST(DiffObjectsTest, LongListsInAnotherOrderStillGiveAScriptAndMerge) {
    // 20,000 objects reversed: a shortest script would take hours to find.
    const auto base = MapWith(""), ours = MapWith(""), theirs = MapWith("");
    // The second and third numbers together differ for every i, so no two objects in the base are
    // equal.
    for (std::int32_t i = 0; i < 20000; ++i) base->objectsA.push_back({i % 16, i % 64, i / 64});
    ours->objectsA.assign(base->objectsA.rbegin(), base->objectsA.rend());
    // A list of distinct objects and its reverse share at most one object in order. With the
    // base's first object also in front, both lists start alike and a longest match has two pairs.
    ours->objectsA.insert(ours->objectsA.begin(), base->objectsA[0]);
    theirs->objectsA = base->objectsA;
    // The matches need only be valid and not empty here. Their number is not compared with the
    // longest possible.
    const ObjectMatches matches = MatchObjects(base->objectsA, ours->objectsA);
    ASSERT_FALSE(matches.empty());
    for (std::size_t k = 0; k < matches.size(); ++k) {
        const auto [i, j] = matches[k];
        ASSERT_TRUE(base->objectsA[i] == ours->objectsA[j]);
        if (k > 0) {
            ASSERT_TRUE(i > matches[k - 1].first && j > matches[k - 1].second);
        }
    }
    auto merged = std::make_unique<MapContents>();
    // Theirs equals the base, so whichever matches were chosen, the merge must give ours without a
    // conflict.
    EXPECT_FALSE(MergeMaps(*base, *ours, *theirs, *merged).any());
    EXPECT_TRUE(merged->objectsA == ours->objectsA);
}

TEST(DiffObjectsTest, AtOnePlaceRemovalsComeFirst) {
    std::string script;
    for (const ObjectEdit& e : DiffObjects(Objects("PQRS"), Objects("PXYS"))) {
        // P and S match, so Q and R are replaced by X and Y at one place. Both removals must come
        // before the first addition, not in turn with them.
        script += (e.added ? "+" : "-") + Letters({e.object});
    }
    EXPECT_EQ(script, "-Q-R+X+Y");
}
}  // namespace
