// The failure message box of start-up failures. On Windows it is a real
// MessageBoxA captioned "Torq"; elsewhere one line "Torq: <text>" on standard error.
#pragma once

void ShowFailureBox(const char* text);
