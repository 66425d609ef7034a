// The status line: one message in the bitmap font at (8, 550), shown for three
// seconds or until the next one replaces it. Every message is also written as
// one line to standard error, so a failure is never only on screen.
#pragma once

#include <string>

void ShowStatus(const std::string& text);
// The text on show now; empty once its three seconds have passed.
const std::string& CurrentStatus();
// Draws the current status, if any; part of every frame.
void DrawStatusLine();
