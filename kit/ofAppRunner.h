#pragma once
// Program start and the run: one window, one application object.

#include "ofAppBaseWindow.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"

// One-time set-up: termination signals caught from here on, then the
// hidden application window with its GL context.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Takes ownership of `app`, runs it and deletes it. Returns 0, or the
// number of the signal that ended the run.
int ofRunApp(ofBaseApp* app);

// Ends the run on a failure: as Escape does, then the process exits with
// `status` once the application object is destroyed and the kit shut down.
void ofExit(int status);

// The kit's shut-down of its own services.
void ofExitCallback();

int ofGetWindowWidth();
int ofGetWindowHeight();

// The window the kit runs (nullptr before ofSetupOpenGL). Tests may put a
// window of their own in its place.
ofAppBaseWindow* ofGetCurrentWindow();
void ofSetCurrentWindow(ofAppBaseWindow* window);
