#pragma once
// Mouse input as the application sees it, from what GLFW reports: positions
// scaled by the pixel ratio, the kit's button numbers, the one button flag
// that tells drags from moves, and releases on a loss of focus. Plain code:
// tests drive it without a window.

#include <cstdint>

class ofCoreEvents;

class ofMouseInput {
public:
    void setEvents(ofCoreEvents* events) { events_ = events; }
    void setPixelRatio(int ratio) { ratio_ = ratio; }

    // GLFW's cursor position, in window points.
    void cursorMoved(double xPoints, double yPoints);
    // GLFW's button number and whether it went down.
    void buttonChanged(int glfwButton, bool pressed);
    void scrolled(double dx, double dy);
    // GLFW's enter and leave callback. On X11, GLFW follows each enter with
    // the cursor-position callback at the enter's own position (unless that
    // equals the last one it reported): with no button down, that position
    // is the pointer's place, not a motion, and is not delivered as one.
    void entered(bool inside);
    // GLFW's poll has dispatched all it had. An enter whose position GLFW
    // dropped as a repeat leaves nothing to hold back after it.
    void pollEnded() { enterPositionDue_ = false; }
    // GLFW's focus callback with focus lost. GLFW then reports every button
    // it counts as down released; those releases are the kit's.
    void focusLost();
    // A modal dialog is taking the focus: every button still held is
    // reported released now, once.
    void releaseHeldButtons();

    bool buttonFlag() const { return buttonFlag_; }

    // GLFW numbers right 1 and middle 2; the kit numbers middle 1 and right 2.
    static int kitButton(int glfwButton);

private:
    void report(int type, int button);

    ofCoreEvents* events_ = nullptr;
    int ratio_ = 1;
    float x_ = 0, y_ = 0;
    bool buttonFlag_ = false;
    int lastButton_ = 0;
    // An enter with no button down came, and GLFW's report of its position
    // is the next callback if it comes at all.
    bool enterPositionDue_ = false;
    // Bits per kit button: what the kit counts as down, what GLFW counts as
    // down (set by each press it reports, cleared by each release, as GLFW's
    // own state is), and GLFW's focus-loss releases still to come.
    uint8_t held_ = 0;
    uint8_t glfwDown_ = 0;
    uint8_t focusReleases_ = 0;
};
