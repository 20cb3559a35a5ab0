#pragma once
// Drawing: the background colour and bitmap text.

#include <string>

// Stores the colour every frame is cleared to and clears once now.
void ofBackground(int r, int g, int b, int a = 255);

// Draws `text` in the built-in 8 by 13 bitmap font with the baseline's left
// end at (x, y), in the current drawing colour (white by default): one font
// pixel to one window pixel, only the glyphs' own pixels painted, opaque.
// Placement as ofLayoutBitmapString (ofBitmapFont.h). Needs a current GL
// context; without one it draws nothing. The text reaches the surface at
// the next flush, in the order it was drawn.
void ofDrawBitmapString(const std::string& text, float x, float y, float z = 0);

// The window's side: it flushes the text drawn so far before every clear
// and before the swap, and releases the text's GL objects while its
// context is still current, before the context goes.
void ofFlushBitmapStrings();
void ofReleaseBitmapStrings();
