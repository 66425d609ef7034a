/*
 * Runs the listed tasks in the order they were added, one pass per call.
 */
#include "engine/Task.h"

std::list<Task*> taskList;

void AddTask(Task* task) { taskList.push_back(task); }

void RunTaskUpdatePass() {
    // A task added during this pass lands at the end and is still updated in it.
    for (Task* task : taskList) task->update();
}

void RunTaskRemovalPass() {
    for (auto it = taskList.begin(); it != taskList.end();) {
        it = (*it)->isFinished() ? taskList.erase(it) : std::next(it);
    }
}

void RunTaskDrawPass() {
    for (Task* task : taskList) task->draw();
}
