// The picture of one frame, painted back to front onto the screen: the still
// layers (StillLayers.h), then the task list's draw pass, the cell readout
// and the status line. VideoManager::update, defined here, composes and
// presents it unless the picture on screen is still current (FrameCache.h).
#pragma once

// Paints every layer onto videoManager's screen, the still ones copied from
// the backdrop; false when the screen could not be locked and nothing was drawn.
bool ComposeFrame();
// The same picture the straightforward way, every cell and object drawn with
// DrawTile: the reference that ComposeFrame must match pixel for pixel.
bool ComposeFrameTileByTile();
