#pragma once
// Drawing: the background colour and bitmap text, on the current window's
// renderer. Without a window, or on a window without GL, nothing is drawn.

#include <string>

#include "ofBaseRenderer.h"

// Stores the colour every frame is cleared to and clears once now.
void ofBackground(int r, int g, int b, int a = 255);
// The colour frames are cleared to.
ofFloatColor ofGetBackgroundColor();

// Draws `text` in the built-in 8 by 13 bitmap font with the baseline's left
// end at (x, y), in the current drawing colour (white by default): one font
// pixel to one window pixel, only the glyphs' own pixels painted, opaque.
// Placement as ofLayoutBitmapString (ofBitmapFont.h). The text reaches the
// surface before the next clear or swap, in the order it was drawn.
void ofDrawBitmapString(const std::string& text, float x, float y, float z = 0);
