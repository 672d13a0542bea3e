// Frames shown from a thread of their own. The render thread draws each frame into one of
// three buffers of its own in turn and hands it over with a fence; the presenter's thread waits
// for the rasteriser to finish it, reads it through a context sharing the render thread's and
// puts it into the window, while the render thread draws the next frames into the others. A GL
// swap would instead hold the render thread until the frame is on the screen. Called from the
// render thread only.
#pragma once

#include <GL/gl.h>

#include "platform/windowpixels.h"

namespace glq {

constexpr int kShownBuffers = 3;

// Starts showing frames of the pixels' size in the window; false (and nothing started) where
// the driver gives no second context.
bool startPresenter(void* sdlWindow, platform::WindowPixels* pixels);
void stopPresenter();

struct SShownFrame {
    GLuint colour = 0;  // a renderbuffer of the frame, row 0 its top
    int buffer = 0;     // which of the three buffers
};

// Hands over the frame, drawn by the work before (a fence is set after it).
void showFrame(const SShownFrame& frame);
// Returns once the frame last handed over in that buffer has been read (-1: every buffer, and
// shown), so the buffer may be drawn on again.
void waitShown(int buffer);
// Whether the presenter has begun to read every frame handed over (always, where none runs).
// A read waits for all the rasteriser was given before it, so the next frame's drawing is
// held back from the rasteriser until the read has begun.
bool presenterCaughtUp();

}  // namespace glq
