// The X server going away (a logout, the server ending) ends the process from
// inside Xlib, past every frame and every quit request; this gives the
// program one last call first, to keep what must not be lost.
#pragma once

// Calls last() when the X display is lost, then ends the process with status
// 1 at once, as Xlib does, but without the exit handlers; null stops it. Does nothing where there
// is no X library loaded (another video driver, the browser).
void CallBeforeDisplayLoss(void (*last)());
