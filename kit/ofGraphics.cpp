/*
 * Forwards each call to the current window's renderer, looked up anew every time, and does nothing
 * when there is none.
 */
#include "ofGraphics.h"

#include "ofAppRunner.h"

namespace {
ofBaseRenderer* renderer() {
    ofAppBaseWindow* w = ofGetCurrentWindow();
    return w ? w->renderer() : nullptr;
}
}  // namespace

void ofBackground(int r, int g, int b, int a) {
    ofBaseRenderer* gl = renderer();
    if (!gl) return;
    // Each channel is divided by 255, so 255 gives 1.0 and 128 about 0.502, with no clamping.
    gl->setBackgroundColor({r / 255.f, g / 255.f, b / 255.f, a / 255.f});
    gl->clear();
}

ofFloatColor ofGetBackgroundColor() {
    const ofBaseRenderer* gl = renderer();
    return gl ? gl->getBackgroundColor() : ofFloatColor{};
}

void ofDrawBitmapString(const std::string& text, float x, float y, float z) {
    if (ofBaseRenderer* gl = renderer()) gl->drawBitmapString(text, x, y, z);
}
