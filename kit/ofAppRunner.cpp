#include "ofAppRunner.h"

#include <cstdlib>
#include <memory>

#include "ofMainLoop.h"
#include "ofSignals.h"

namespace {

std::unique_ptr<ofAppGLFWWindow> mainWindow;
ofAppBaseWindow* currentWindow = nullptr;
int failureStatus = 0;

}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    ofCatchTerminationSignals();
    mainWindow = std::make_unique<ofAppGLFWWindow>();
    mainWindow->setup(width, height, mode);
    currentWindow = mainWindow.get();
}

int ofRunApp(ofBaseApp* app) {
    std::shared_ptr<ofBaseApp> owned(app);  // deleted through ofBaseApp's virtual destructor
    int status = 0;
    if (currentWindow) {
        ofMainLoop loop;
        status = loop.run(std::move(owned), *currentWindow);
    }
    owned.reset();
    ofExitCallback();
    if (failureStatus != 0) std::exit(failureStatus);
    return status;
}

void ofExit(int status) {
    failureStatus = status;
    if (ofMainLoop* loop = ofMainLoop::running()) loop->exitWith(status);
}

void ofExitCallback() {
    currentWindow = nullptr;
    mainWindow.reset();
    ofTerminateGLFW();
}

int ofGetWindowWidth() { return currentWindow ? currentWindow->getWidth() : 0; }
int ofGetWindowHeight() { return currentWindow ? currentWindow->getHeight() : 0; }

ofAppBaseWindow* ofGetCurrentWindow() { return currentWindow; }
void ofSetCurrentWindow(ofAppBaseWindow* window) { currentWindow = window; }
