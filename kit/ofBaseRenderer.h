#pragma once
// What the kit's drawing functions need of a renderer: the colour frames
// are cleared to, an immediate clear, and bitmap text. The GL renderer
// implements it; tests put a recording one in its place.

#include <string>

struct ofFloatColor {
    float r = 0, g = 0, b = 0, a = 1;
};

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    virtual void setBackgroundColor(const ofFloatColor& color) = 0;
    virtual ofFloatColor getBackgroundColor() const = 0;
    // Clears colour and depth to the background colour now.
    virtual void clear() = 0;
    virtual void drawBitmapString(const std::string& text, float x, float y, float z) = 0;
};
