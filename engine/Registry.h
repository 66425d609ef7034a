// The registry: one global pointer per manager, through which any part of the
// program reaches any manager. Null until created and after destruction; the
// application creates and destroys them (app/Managers.h).
#pragma once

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
