// The picture of one frame, painted back to front onto the screen: the still
// layers (StillLayers.h), then the task list's draw pass, the pointer's frame
// (ToolLayers.h), the cell readout and the status line. PresentFrame, the
// video manager's update, repaints and presents only what changed since the
// picture on screen (FrameCache.h).
#pragma once

struct Repaint;

// Paints every layer onto videoManager's screen from what they show now;
// false when the screen could not be locked and nothing was drawn. The
// picture that every frame's repaint must equal pixel for pixel.
bool ComposeFrame();
// Paints the still layers taken by TakeRepaint within each rectangle of
// repaint (all of them when whole), then the live layers; false when the
// screen could not be locked and nothing was drawn.
bool ComposeRepaint(const Repaint& repaint);
// Presents the frame, unless the picture presented last is still current:
// the changed rectangles, or the whole picture. The application gives it to
// the video manager as its presentFrame.
void PresentFrame();
