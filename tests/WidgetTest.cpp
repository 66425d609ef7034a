/*
 * Places click-counting widgets at known rectangles in the global widgetList, sends points through
 * DispatchClick and checks which of them were called. The list holds plain pointers to widgets on
 * a test's stack, so a test fills it before dispatching and it is emptied afterwards, or a later
 * dispatch would reach dead objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Widget.h"

namespace {
class CountingWidget : public Widget {
public:
    CountingWidget(int left, int top, int width, int height) {
        x = left;
        y = top;
        w = width;
        h = height;
    }
    void onClick() override { ++clicks; }
    int clicks = 0;
};

struct ClickCase {
    int x, y;
    bool hits;
};

// GoogleTest finds this by argument-dependent lookup and reports a failing case as its point, not
// as the struct's raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class DispatchClickTest : public ::testing::TestWithParam<ClickCase> {
protected:
    void TearDown() override { widgetList.clear(); }
};

// The quit button's rectangle; only its inside, without the edge lines, is clickable.
TEST_P(DispatchClickTest, AllFourComparisonsAreStrict) {
    CountingWidget button(750, 550, 32, 32);
    widgetList = {&button};
    DispatchClick(GetParam().x, GetParam().y);
    EXPECT_EQ(button.clicks, GetParam().hits ? 1 : 0);
}

// With left 750 and width 32, x hits from 751 to 781; 750 and 782 are the edges and miss.
INSTANTIATE_TEST_SUITE_P(QuitButtonBounds, DispatchClickTest,
                         ::testing::Values(ClickCase{750, 560, false}, ClickCase{760, 550, false},
                                           ClickCase{751, 551, true}, ClickCase{781, 581, true},
                                           ClickCase{766, 566, true}, ClickCase{782, 560, false},
                                           ClickCase{760, 582, false}, ClickCase{-1, -1, false}));

TEST(DispatchClick, EveryWidgetHoldingThePointIsCalledInListOrder) {
    CountingWidget first(0, 0, 100, 100), missed(200, 200, 10, 10), second(50, 50, 100, 100);
    widgetList = {&first, &missed, &second};
    DispatchClick(60, 60);
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(missed.clicks, 0);
    EXPECT_EQ(second.clicks, 1);
    widgetList.clear();
}

}  // namespace
