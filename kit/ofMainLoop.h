#pragma once
// The frame loop: one pass is close check, update, first-pass show, clear,
// draw, swap, poll, and where the swap did not wait for the display's
// refresh, a wait for input until the refresh period is over. Input
// dispatched during the poll and the wait reaches the application here,
// with the kit's own handling of Escape and of the close button after it.

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofCoreEvents.h"

class ofMainLoop : public ofCoreEvents {
public:
    // Runs `app` on `window` until the run ends. Returns 0, or the number of
    // the signal that ended it. The loop's reference to `app` is dropped
    // before it returns.
    int run(std::shared_ptr<ofBaseApp> app, ofAppBaseWindow& window);
    // What the process should exit with: 0, or 1 when the window was lost.
    int exitStatus() const { return exitStatus_; }

    void notifyKeyPressed(int key) override;
    void notifyKeyReleased(int key) override;
    void notifyMouseEvent(ofMouseEventArgs& args) override;
    void notifyWindowResized(int width, int height) override;
    void notifyWindowClose() override;
    void notifyDragEvent(ofDragInfo& info) override;

private:
    // Ends the run on a failure as Escape does (the rest of the poll is
    // still dispatched, no new pass begins), with `status` for the process.
    void exitWith(int status);
    bool shouldStop();
    void endRun(int status);
    void waitForRefresh(double passStart, double swapped);

    std::shared_ptr<ofBaseApp> app_;
    ofAppBaseWindow* window_ = nullptr;
    bool ending_ = false;  // `exit` has been called
    bool stop_ = false;    // no new pass begins
    int status_ = 0;
    int exitStatus_ = 0;
};
