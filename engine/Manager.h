// The interface every engine subsystem implements. Constructors only build
// members; all set-up happens in init. Each destructor calls its own class's
// shutdown directly, the only way shutdown is ever reached.
#pragma once

#include <string>

class Manager {
public:
    virtual ~Manager() = default;
    // Receives the configuration file's name; managers read their settings
    // from the application's config instead.
    virtual void init(std::string configFileName) = 0;
    virtual void shutdown() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;
};
