#pragma once
// Program start and the run: one window, one application object.

#include "ofAppBaseWindow.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"

// One-time set-up: termination signals caught from here on, then GLFW and
// the hidden application window with its GL context and renderer.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Takes ownership of `app`, runs it and deletes it, then shuts the kit
// down. Returns 0, or the number of the signal that ended the run. A run
// that could not start (no window, no GL) or that ended on a failure (the
// window lost) ends the process here with a failing status.
int ofRunApp(ofBaseApp* app);

// The kit's shut-down of its own services: the window (its renderer
// first), then GLFW. ofRunApp calls it; so may tests that set up alone.
void ofExitCallback();

int ofGetWindowWidth();
int ofGetWindowHeight();

// The window the kit runs (nullptr before ofSetupOpenGL). Tests may put a
// window of their own in its place.
ofAppBaseWindow* ofGetCurrentWindow();
void ofSetCurrentWindow(ofAppBaseWindow* window);
