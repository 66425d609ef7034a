/*
 * Defines the registry's pointers, which are null before any code runs, even constructors of other
 * globals.
 */
#include "engine/Registry.h"

#include "engine/Application.h"

Application* application = nullptr;

IdleManagerA* idleManagerA = nullptr;
IdleManagerB* idleManagerB = nullptr;
VideoManager* videoManager = nullptr;
InputManager* inputManager = nullptr;
IdleManagerC* idleManagerC = nullptr;
ScreenManager* screenManager = nullptr;
MapManager* mapManager = nullptr;
