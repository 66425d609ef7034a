// Per-frame processes that are not managers. The task list does not own its
// tasks: whoever adds a task keeps ownership, must keep it alive while it is
// listed, and destroys it after it has left the list.
#pragma once

#include <list>
#include <string>

class Task {
public:
    virtual ~Task() = default;
    virtual void init(std::string configFileName) = 0;
    virtual void shutdown() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;
    virtual bool isFinished() { return finished; }

    bool finished = false;
};

extern std::list<Task*> taskList;

// Appends a task at the end of the list; the caller stays its owner.
void AddTask(Task* task);

void RunTaskUpdatePass();
// Drops every task whose isFinished is true; neither shuts it down nor destroys it.
void RunTaskRemovalPass();
void RunTaskDrawPass();
