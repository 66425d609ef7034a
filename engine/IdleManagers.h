// Three managers without behaviour of their own; they keep their places in
// every registry sequence.
#pragma once

#include "engine/Manager.h"

class IdleManager : public Manager {
public:
    ~IdleManager() override { IdleManager::shutdown(); }
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {}
};

class IdleManagerA : public IdleManager {};
class IdleManagerB : public IdleManager {};
class IdleManagerC : public IdleManager {};
