// The registry: one global pointer per manager, through which any part of the
// program reaches any manager. Null until created and after destruction.
#pragma once

#include <string>

class IdleManagerA;
class IdleManagerB;
class VideoManager;
class InputManager;
class IdleManagerC;
class ScreenManager;
class MapManager;

extern IdleManagerA* idleManagerA;
extern IdleManagerB* idleManagerB;
extern VideoManager* videoManager;
extern InputManager* inputManager;
extern IdleManagerC* idleManagerC;
extern ScreenManager* screenManager;
extern MapManager* mapManager;

// Creates all seven in registry order, storing each pointer as it is made.
void CreateManagers();
// Calls init on each in registry order.
void InitManagers(const std::string& configFileName);
// Calls update in frame order: map, screen, input, video, idle A, B, C.
void UpdateManagers();
// Destroys in reverse creation order, skipping null pointers; safe to repeat.
void DestroyManagers();
