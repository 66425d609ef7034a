// The seven managers' lifetimes: created, initialised, updated each frame and
// destroyed in the registry's fixed orders (engine/Registry.h holds the pointers).
#pragma once

#include <string>

// Creates all seven in registry order, storing each pointer as it is made;
// the video manager is given the frame's composition to present.
void CreateManagers();
// Calls init on each in registry order; all seven must have been created.
void InitManagers(const std::string& configFileName);
// Calls update in frame order: map, screen, input, video, idle A, B, C.
void UpdateManagers();
// Destroys in reverse creation order, skipping null pointers; safe to repeat.
void DestroyManagers();
