#include "ofGraphics.h"

#include <GL/glew.h>

#include "ofAppRunner.h"
#include "ofMainLoop.h"

namespace {
bool canDraw() {
    const ofAppBaseWindow* w = ofGetCurrentWindow();
    return w && w->hasGLContext();
}
}  // namespace

void ofBackground(int r, int g, int b, int a) {
    const ofFloatColor c{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    ofSetBackgroundColor(c);
    if (canDraw()) {
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void ofDrawBitmapString(const std::string&, float, float, float) {}
