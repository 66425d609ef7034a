// Three managers without behaviour of their own; they keep their places in
// every registry sequence.
#pragma once

#include "engine/Manager.h"

class IdleManagerA : public Manager {
public:
    ~IdleManagerA() override { IdleManagerA::shutdown(); }
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {}
};

class IdleManagerB : public Manager {
public:
    ~IdleManagerB() override { IdleManagerB::shutdown(); }
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {}
};

class IdleManagerC : public Manager {
public:
    ~IdleManagerC() override { IdleManagerC::shutdown(); }
    void init(std::string) override {}
    void shutdown() override {}
    void update() override {}
    void draw() override {}
};
