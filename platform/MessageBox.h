// The failure message box of start-up failures. On Windows a real MessageBoxA
// captioned "Torq" showing the platform's own text; elsewhere one line
// "Torq: <text>" on standard error, where text names the failed step first.
#pragma once

void ShowFailureBox(const char* text, const char* platformText);
