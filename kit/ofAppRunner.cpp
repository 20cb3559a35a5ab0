#include "ofAppRunner.h"

#include <cstdlib>
#include <memory>

#include "ofMainLoop.h"
#include "ofSignals.h"

namespace {

// What ofSetupOpenGL makes for the run, in the order it is made, and
// ofExitCallback destroys in the reverse order: GLFW outlives the window.
struct ofKitSession {
    ofGLFWLibrary glfw;
    ofAppGLFWWindow window;
    bool ready = false;  // the window, its context and its renderer are there
};

// Owned from ofSetupOpenGL to ofExitCallback, which deletes it; the
// pointer itself owns nothing, so nothing of X or GL is left for the
// process's static destructors.
ofKitSession* session = nullptr;
ofAppBaseWindow* currentWindow = nullptr;

}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    ofCatchTerminationSignals();
    ofExitCallback();  // one session at a time
    session = new ofKitSession;
    if (session->glfw.started()) session->ready = session->window.setup(width, height, mode);
    currentWindow = &session->window;
}

int ofRunApp(ofBaseApp* app) {
    std::shared_ptr<ofBaseApp> owned(app);  // deleted through ofBaseApp's virtual destructor
    int status = 0, exitStatus = 1;         // a run that cannot start fails
    if (currentWindow && (!session || session->ready)) {
        ofMainLoop loop;
        status = loop.run(std::move(owned), *currentWindow);
        exitStatus = loop.exitStatus();
    }
    owned.reset();  // the application first: its socket closes
    ofExitCallback();
    if (exitStatus != 0) std::exit(exitStatus);
    return status;
}

void ofExitCallback() {
    if (session && currentWindow == &session->window) currentWindow = nullptr;
    delete session;
    session = nullptr;
}

int ofGetWindowWidth() { return currentWindow ? currentWindow->getWidth() : 0; }
int ofGetWindowHeight() { return currentWindow ? currentWindow->getHeight() : 0; }

ofAppBaseWindow* ofGetCurrentWindow() { return currentWindow; }
void ofSetCurrentWindow(ofAppBaseWindow* window) { currentWindow = window; }
