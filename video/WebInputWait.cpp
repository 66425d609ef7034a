// The browser build's wait for input: the page resumes the program on its
// canvas's and document's input events, or when the time has passed
// (web/library.js); until then the browser runs nothing of the program.
#include "video/InputWait.h"

extern "C" void torq_wait_for_input(int msLeft);

void WaitForInput(int msLeft) { torq_wait_for_input(msLeft); }
