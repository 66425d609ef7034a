// How a frame ends. As designed, in a fixed 17 ms sleep; with the designer's
// set of actions (app/ActionChoice.h), in a wait that input cuts short, so
// that a click, a key or a drag shows in the next frame at once, and at rest
// in a sleep until input or the next thing that changes without it.
#pragma once

// The designed frame's sleep, and the task passes' period when frames come
// faster.
constexpr int FrameSleepMs = 17;

// Whether the frame's sleep ends when input arrives: the one place this is
// decided. The task passes are then paced by time (engine/TaskPacer.h).
bool FrameWaitsForInput();
// The frame's sleep. A frame that presented nothing sleeps on, until input
// or the status line's expiry or the autosave falls due; not when a quit is
// requested, since the loop ends after this frame.
void EndFrame(bool quitRequested);
