#pragma once
// Mouse input as the application sees it, from what GLFW reports: positions
// scaled by the pixel ratio, the kit's button numbers, the one button flag
// that tells drags from moves, and releases on a loss of focus. Plain code:
// tests drive it without a window.

#include <cstdint>
#include <optional>

class ofCoreEvents;

class ofMouseInput {
public:
    // Which window-system event a callback comes from: every callback GLFW
    // makes while handling one event has the same mark, a later event
    // another one.
    using EventMark = unsigned long;
    struct Point {
        int x, y;
    };

    void setEvents(ofCoreEvents* events) { events_ = events; }
    void setPixelRatio(int ratio) { ratio_ = ratio; }

    // GLFW's cursor position, in window points, from the event `mark`.
    void cursorMoved(double xPoints, double yPoints, EventMark mark = 0);
    // GLFW's button number and whether it went down.
    void buttonChanged(int glfwButton, bool pressed);
    void scrolled(double dx, double dy);
    // GLFW's enter and leave callback, from the event `mark`. On X11, GLFW
    // follows an enter with the cursor-position callback at the crossing's
    // place, from the same event, unless that equals the last position it
    // reported. With no button down, that report is where the pointer rests
    // (the window shown or uncovered under it) and is not delivered as a
    // motion, unless the crossing came with a pointer motion to the same
    // place (`motion`, in window points: the motion queued right behind the
    // crossing): then the pointer moved in, GLFW drops that motion as a
    // repeat of the crossing's report, and the report is delivered in its
    // stead. A position from any other event is always delivered.
    void entered(bool inside, EventMark mark = 0, std::optional<Point> motion = std::nullopt);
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
    // An enter with no button down came from the event `enterMark_`; GLFW's
    // report of its place comes next from that event, if at all.
    bool enterPositionDue_ = false;
    EventMark enterMark_ = 0;
    std::optional<Point> enterMotion_;
    // Bits per kit button: what the kit counts as down, what GLFW counts as
    // down (set by each press it reports, cleared by each release, as GLFW's
    // own state is), and GLFW's focus-loss releases still to come.
    uint8_t held_ = 0;
    uint8_t glfwDown_ = 0;
    uint8_t focusReleases_ = 0;
};
