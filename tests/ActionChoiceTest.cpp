// The choice of the set of actions by engine.cfg's extras, as start-up makes it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/ActionChoice.h"
#include "config/Config.h"
#include "editor/ActionSet.h"
#include "tests/ProgramState.h"

namespace {
struct ChoiceCase {
    const char* name;
    std::optional<ConfigValue> extras;  // absent when empty
    bool designer;
};

// Printed by name: gtest would otherwise print the bytes, padding and all.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ActionChoiceTest : public ProgramStateTest,
                         public ::testing::WithParamInterface<ChoiceCase> {};

// The absent case leaves the config empty, so a missing key is covered along with the values.
TEST_P(ActionChoiceTest, AnyNumberButZeroChoosesTheDesignersSetAndTheConfigStaysAsRead) {
    const ChoiceCase& c = GetParam();
    Config config;
    if (c.extras) config["extras"] = *c.extras;
    // Copied before the choice, so that an entry added while looking up an absent key, as
    // operator[] does on a standard map, shows as a changed size.
    const Config read = config;
    EXPECT_EQ(ChooseActionSet(config), c.designer);
    // The program's own state must agree with the returned choice.
    EXPECT_EQ(DesignerLayersShown(), c.designer);
    EXPECT_EQ(config.size(), read.size());
}

// Two rules out a comparison with 1, and 0.5 a conversion to int, which would make it 0. The text
// "yes" carries the number 0, and must not count as switched on.
INSTANTIATE_TEST_SUITE_P(
    Extras, ActionChoiceTest,
    ::testing::Values(ChoiceCase{"Absent", std::nullopt, false},
                      ChoiceCase{"Zero", ConfigValue{ConfigKind::Number, 0.0f, ""}, false},
                      ChoiceCase{"One", ConfigValue{ConfigKind::Number, 1.0f, ""}, true},
                      ChoiceCase{"Two", ConfigValue{ConfigKind::Number, 2.0f, ""}, true},
                      ChoiceCase{"AFraction", ConfigValue{ConfigKind::Number, 0.5f, ""}, true},
                      ChoiceCase{"Text", ConfigValue{ConfigKind::Text, 0.0f, "yes"}, false}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
