// What the frame keeps from one frame to the next: the backdrop, a surface of
// the screen's size and format holding the still layers (StillLayers.h),
// redrawn only where what they show has changed; and what the picture
// presented last showed, so that a frame which would paint exactly that
// picture again is neither composed nor presented.
#pragma once

struct SDL_Surface;

// The backdrop, brought up to date first; null when it cannot be made.
SDL_Surface* CurrentBackdrop();
// True when the presented picture is still current: no event handled this
// frame, no task listed then or now, and the same still layers, readout and status.
bool PresentedPictureIsCurrent();
// Notes what the picture just presented shows.
void RememberPresentedPicture();
