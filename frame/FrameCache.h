// What the frame keeps from one frame to the next: what the picture on the
// screen was composed from - the state of the still layers (StillLayers.h),
// the pointer's frame, the stamp's preview, the cell readout, the status line, and whether a task
// drew - so that a
// frame repaints and presents only the rectangles where the picture changed,
// and a frame in which nothing can have changed does no work at all. The
// screen itself holds the picture between frames.
#pragma once

struct SDL_Rect;
struct StillState;

// True when no picture can differ from the one on screen: no event was
// handled this frame, no task is listed nor was at the last composing, no map
// was put in place since, and the status line shows the same. Nothing else is
// looked at: whatever the picture shows changes only through events, tasks,
// a map put in place and the clock.
bool PictureOnScreenIsCurrent();

// What a frame must repaint and present: the whole picture, or count
// rectangles within the screen (none when nothing shows differently).
struct Repaint {
    bool whole = false;
    SDL_Rect* rects = nullptr;
    int count = 0;
};

// Takes what the layers show now and compares it with what the screen was
// composed from. The whole picture after an expose, a changed screen or
// image, a map put in place (a load), changed objects or widgets, a task, or
// rectangles that together cover much of the screen (a wide brush stroke);
// otherwise the changed cells and the old and the new place of a changed
// text or pointer's frame. The rectangles stay valid until the next call.
Repaint TakeRepaint();
// The state of the still layers that TakeRepaint took, to draw from.
const StillState& StillStateTaken();
// The pointer's frame and the stamp's preview that TakeRepaint took.
struct OutlineView;
struct PreviewView;
const OutlineView& OutlineTaken();
const PreviewView& PreviewTaken();
// Notes that the screen now shows what TakeRepaint took.
void RememberScreen();
// Forgets what the screen shows, so that the next frame repaints it whole.
void ForgetScreen();

// On by default; off, every frame composes and presents the whole picture
// (tests and benchmarks compare both).
extern bool skipUnchangedFrames;
