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
    void entered(bool inside);
    // The window lost the keyboard focus.
    void focusLost();
    // A modal dialog is taking the focus.
    void releaseHeldButtons();

    bool buttonFlag() const { return buttonFlag_; }

    // GLFW numbers right 1 and middle 2; the kit numbers middle 1 and right 2.
    static int kitButton(int glfwButton);

private:
    void send(int type, int button);

    ofCoreEvents* events_ = nullptr;
    int ratio_ = 1;
    float x_ = 0, y_ = 0;
    bool buttonFlag_ = false;
    int lastButton_ = 0;
    uint8_t held_ = 0;  // bit per kit button
};
