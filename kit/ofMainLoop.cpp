#include "ofMainLoop.h"

#include "ofSignals.h"

int ofMainLoop::run(std::shared_ptr<ofBaseApp> app, ofAppBaseWindow& window) {
    app_ = std::move(app);
    window_ = &window;
    ending_ = stop_ = false;
    status_ = exitStatus_ = 0;

    window.setEvents(this);
    window.makeContextCurrent();
    ofEventArgs args;
    app_->setup(args);

    bool firstPass = true;
    while (!shouldStop() && window.exists()) {
        if (window.closeRequested()) {
            // Hide first and let the window report what hiding causes (a
            // release on the loss of focus, say) before it goes.
            window.hide();
            window.pollEvents();
            window.destroy();
            window.setEvents(nullptr);
            break;
        }
        const double passStart = window.getTime();
        window.makeContextCurrent();
        app_->update(args);
        if (firstPass) {
            window.show();
            firstPass = false;
        }
        window.beginFrame();
        app_->draw(args);
        window.swapBuffers();
        const double swapped = window.getTime();
        window.pollEvents();
        waitForRefresh(passStart, swapped);
    }
    shouldStop();  // a signal during the last pass still calls `exit`

    window.setEvents(nullptr);
    window_ = nullptr;
    app_.reset();
    return status_;
}

// Where the swap waits for the display's refresh, it has taken the period
// already. Where it returns at once (a software GL driver, a virtual
// machine), the rest of the period is spent waiting for input, each event
// dispatched as it arrives, so the loop does not spin.
void ofMainLoop::waitForRefresh(double passStart, double swapped) {
    const double end = passStart + window_->getRefreshPeriod();
    if (swapped >= end) return;
    for (double now = window_->getTime(); now < end && !shouldStop() && !window_->closeRequested();
         now = window_->getTime())
        window_->waitEvents(end - now);
}

bool ofMainLoop::shouldStop() {
    if (int signo = ofPendingTerminationSignal()) {
        if (!ending_) endRun(signo);
        stop_ = true;
    }
    if (window_ && window_->lost() && !stop_) exitWith(1);
    return stop_;
}

void ofMainLoop::endRun(int status) {
    if (ending_) return;
    ending_ = true;
    status_ = status;
    if (window_) window_->setCloseRequested(true);
    ofEventArgs args;
    app_->exit(args);
}

void ofMainLoop::exitWith(int status) {
    endRun(status);
    exitStatus_ = status;
    stop_ = true;
}

void ofMainLoop::notifyKeyPressed(int key) {
    ofKeyEventArgs k;
    k.type = ofKeyEventArgs::Pressed;
    k.key = key;
    app_->keyPressed(k);
    if (key == 27) {  // Escape, after the application has seen it
        endRun(0);
        stop_ = true;
    }
}

void ofMainLoop::notifyKeyReleased(int key) {
    ofKeyEventArgs k;
    k.type = ofKeyEventArgs::Released;
    k.key = key;
    app_->keyReleased(k);
}

void ofMainLoop::notifyMouseEvent(ofMouseEventArgs& m) {
    switch (m.type) {
        case ofMouseEventArgs::Pressed: app_->mousePressed(m); break;
        case ofMouseEventArgs::Released: app_->mouseReleased(m); break;
        case ofMouseEventArgs::Moved: app_->mouseMoved(m); break;
        case ofMouseEventArgs::Dragged: app_->mouseDragged(m); break;
        case ofMouseEventArgs::Scrolled: app_->mouseScrolled(m); break;
        case ofMouseEventArgs::Entered: app_->mouseEntered(m); break;
        case ofMouseEventArgs::Exited: app_->mouseExited(m); break;
    }
}

void ofMainLoop::notifyWindowResized(int width, int height) {
    ofResizeEventArgs r;
    r.width = width;
    r.height = height;
    app_->windowResized(r);
}

void ofMainLoop::notifyWindowClose() {
    // The close button: the next pass hides and destroys the window.
    endRun(0);
}

void ofMainLoop::notifyDragEvent(ofDragInfo& info) { app_->dragged(info); }
