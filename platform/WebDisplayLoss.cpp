// A page has no X display to lose, and Emscripten's dlopen would end it.
#include "platform/DisplayLoss.h"

void CallBeforeDisplayLoss(void (*)()) {}
