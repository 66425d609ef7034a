// The status line: one message in the bitmap font at (8, 550), shown for three
// seconds or until the next one replaces it; a message the designer must not
// miss stays until the next action instead. Every message is also written as
// one line to standard error, so a failure is never only on screen.
#pragma once

#include <cstdint>
#include <string>

enum class StatusLasts { ThreeSeconds, UntilAction };

void ShowStatus(const std::string& text, StatusLasts lasts = StatusLasts::ThreeSeconds);
// The text on show now; empty once its time has passed.
const std::string& CurrentStatus();
// Milliseconds until the status on show expires; -1 when none shows or it
// waits for an action, which no timer need wake for.
int StatusMsLeft();
// A press or a key: ends the message that waits for one.
void EndStatusAtAction();
// Draws the status text as the frame shows it, if any; part of every frame.
void DrawStatusLine(const std::string& text);

// The message last shown and when (SDL_GetTicks); empty text shows nothing.
struct StatusMessage {
    std::string text;
    std::uint32_t shownAt = 0;
    StatusLasts lasts = StatusLasts::ThreeSeconds;
};
extern StatusMessage statusMessage;
