// Frames that would show nothing new. When the picture on screen is exactly
// what composing would paint again, the frame neither composes nor presents;
// the frame loop, its sleep and every manager update go on as before.
#pragma once

// On by default; off, every frame composes and presents (tests compare both).
extern bool skipUnchangedFrames;

// True when the presented picture is still current: no event handled this
// frame, no task listed then or now, and the same backdrop, readout and status.
bool PresentedPictureIsCurrent();
// Notes what the picture just presented shows.
void RememberPresentedPicture();
// The next frame repaints whatever it finds.
void ForgetPresentedPicture();
