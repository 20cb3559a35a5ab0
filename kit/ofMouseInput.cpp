/*
 * Turns GLFW's mouse callbacks into the kit's mouse events. Each position is scaled and stored, so
 * later button, scroll and crossing events carry the last one. Buttons are tracked in three
 * bitmasks, and an enter's own position report is dropped by matching its event mark. Nothing is
 * reported until setEvents gives a target.
 */
#include "ofMouseInput.h"

#include <cmath>

#include "ofCoreEvents.h"

int ofMouseInput::kitButton(int glfwButton) {
    // GLFW 1 (right) becomes 2 and GLFW 2 (middle) becomes 1; 0 and 3 to 7 pass through unchanged.
    if (glfwButton == 1) return 2;
    if (glfwButton == 2) return 1;
    return glfwButton;
}

void ofMouseInput::report(int type, int button) {
    if (!events_) return;
    ofMouseEventArgs m;
    m.type = static_cast<ofMouseEventArgs::Type>(type);
    m.x = x_;
    m.y = y_;
    m.button = button;
    events_->notifyMouseEvent(m);
}

void ofMouseInput::cursorMoved(double xPoints, double yPoints, EventMark mark) {
    // Whole pixels, truncated toward zero, not clipped to the window.
    x_ = static_cast<float>(std::trunc(xPoints * ratio_));
    y_ = static_cast<float>(std::trunc(yPoints * ratio_));
    const bool entersOwn = enterPositionDue_ && mark == enterMark_;
    enterPositionDue_ = false;
    // The report from the enter's own event is dropped unless its queued motion is at exactly that
    // point: an enter at (10,20) with a motion at (10,20) is delivered, and with no motion it is
    // not; the position is stored either way.
    if (entersOwn && !(enterMotion_ && enterMotion_->x == xPoints && enterMotion_->y == yPoints)) return;
    report(buttonFlag_ ? ofMouseEventArgs::Dragged : ofMouseEventArgs::Moved, lastButton_);
}

void ofMouseInput::buttonChanged(int glfwButton, bool pressed) {
    enterPositionDue_ = false;
    // Only 0 to 7 fit a bit of the uint8_t masks.
    if (glfwButton < 0 || glfwButton > 7) return;
    const int button = kitButton(glfwButton);
    const uint8_t bit = uint8_t(1u << button);
    // A focus-loss release owed for this button is used up here, whether or not it is then
    // dropped.
    const bool focusRelease = focusReleases_ & bit;
    focusReleases_ &= uint8_t(~bit);
    lastButton_ = button;
    if (pressed) {
        held_ |= bit;
        glfwDown_ |= bit;
        buttonFlag_ = true;
        report(ofMouseEventArgs::Pressed, button);
        return;
    }
    glfwDown_ &= uint8_t(~bit);
    // GLFW's focus-loss release of a button the dialog already reported released.
    if (focusRelease && !(held_ & bit)) return;
    held_ &= uint8_t(~bit);
    // Any release clears the flag even while another button stays held, so the next motion reports
    // Moved.
    buttonFlag_ = false;
    report(ofMouseEventArgs::Released, button);
}

void ofMouseInput::scrolled(double dx, double dy) {
    enterPositionDue_ = false;
    if (!events_) return;
    ofMouseEventArgs m;
    m.type = ofMouseEventArgs::Scrolled;
    m.x = x_;
    m.y = y_;
    m.scrollX = static_cast<float>(dx);
    m.scrollY = static_cast<float>(dy);
    events_->notifyMouseEvent(m);
}

void ofMouseInput::entered(bool inside, EventMark mark, std::optional<Point> motion) {
    // While a button is down the pointer is grabbed: an enter then comes
    // from a drag coming back, and its position is the drag's.
    enterPositionDue_ = inside && !glfwDown_;
    enterMark_ = mark;
    enterMotion_ = motion;
    report(inside ? ofMouseEventArgs::Entered : ofMouseEventArgs::Exited, lastButton_);
}

void ofMouseInput::focusLost() {
    enterPositionDue_ = false;
    // Each button GLFW counts down gets one release from GLFW, which releaseHeldButtons may
    // already have reported.
    focusReleases_ = glfwDown_;
}

void ofMouseInput::releaseHeldButtons() {
    for (int b = 0; b < 8; ++b) {
        const uint8_t bit = uint8_t(1u << b);
        if (!(held_ & bit)) continue;
        held_ &= uint8_t(~bit);
        lastButton_ = b;
        buttonFlag_ = false;
        report(ofMouseEventArgs::Released, b);
    }
}
