/*
 * Checks the draw, update and removal passes over the program-wide task list by letting recording
 * tasks write each call to a shared log, which the tests compare whole and in order. The list
 * holds raw pointers to tasks that live on the test's stack, so it has to be emptied between
 * tests, as the fixture does before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Task.h"

namespace {
// Shared by all tasks, so it shows the order of calls between tasks as well as within one.
std::vector<std::string> calls;

class RecordingTask : public Task {
public:
    RecordingTask(std::string name, bool done) : name(std::move(name)) { finished = done; }
    // Logged so that a pass that deletes a task is caught: the entry would appear in the log
    // before the test's own comparison.
    ~RecordingTask() override { calls.push_back(name + ".destroy"); }
    void init(std::string) override {}
    void shutdown() override { calls.push_back(name + ".shutdown"); }
    void update() override { calls.push_back(name + ".update"); }
    void draw() override { calls.push_back(name + ".draw"); }
    // Records the question, then leaves the answer to the base class, so the real rule for being
    // finished is what the removal pass sees.
    bool isFinished() override {
        calls.push_back(name + ".asked");
        return Task::isFinished();
    }
    std::string name;
};

class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override {
        taskList.clear();
        calls.clear();
    }
    void TearDown() override { taskList.clear(); }
};

TEST_F(TaskListTest, EmptyListPassesDoNothing) {
    RunTaskDrawPass();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    EXPECT_TRUE(taskList.empty());
    EXPECT_TRUE(calls.empty());
}

// b and c are neighbours, the case in which a loop that erases while walking could skip one. Each
// task must be asked exactly once.
TEST_F(TaskListTest, AdjacentFinishedTasksLeaveInOnePassWithoutShutdownOrDestruction) {
    RecordingTask a("a", false), b("b", true), c("c", true), d("d", false);
    for (Task* task : {static_cast<Task*>(&a), static_cast<Task*>(&b), static_cast<Task*>(&c),
                       static_cast<Task*>(&d)}) {
        AddTask(task);
    }
    RunTaskRemovalPass();
    EXPECT_EQ(taskList, (std::list<Task*>{&a, &d}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.asked", "b.asked", "c.asked", "d.asked"}));
    calls.clear();
    taskList.clear();
}

TEST_F(TaskListTest, FinishedTaskIsDrawnAndUpdatedOnceThenRemoved) {
    RecordingTask done("t", true);
    AddTask(&done);
    RunTaskDrawPass();
    RunTaskUpdatePass();
    RunTaskRemovalPass();
    EXPECT_TRUE(taskList.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"t.draw", "t.update", "t.asked"}));
    calls.clear();
}

TEST_F(TaskListTest, PassesWalkInListOrder) {
    RecordingTask first("first", false), second("second", false);
    AddTask(&first);
    AddTask(&second);
    RunTaskDrawPass();
    RunTaskUpdatePass();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.draw", "second.draw", "first.update",
                                               "second.update"}));
    calls.clear();
    taskList.clear();
}
}  // namespace
