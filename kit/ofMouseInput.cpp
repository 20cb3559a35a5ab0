#include "ofMouseInput.h"

#include "ofCoreEvents.h"

int ofMouseInput::kitButton(int glfwButton) {
    if (glfwButton == 1) return 2;
    if (glfwButton == 2) return 1;
    return glfwButton;
}

void ofMouseInput::send(int type, int button) {
    if (!events_) return;
    ofMouseEventArgs m;
    m.type = static_cast<ofMouseEventArgs::Type>(type);
    m.x = x_;
    m.y = y_;
    m.button = button;
    events_->notifyMouseEvent(m);
}

void ofMouseInput::cursorMoved(double xPoints, double yPoints) {
    x_ = static_cast<float>(xPoints * ratio_);
    y_ = static_cast<float>(yPoints * ratio_);
    send(buttonFlag_ ? ofMouseEventArgs::Dragged : ofMouseEventArgs::Moved, lastButton_);
}

void ofMouseInput::buttonChanged(int glfwButton, bool pressed) {
    if (glfwButton < 0 || glfwButton > 7) return;
    const int button = kitButton(glfwButton);
    lastButton_ = button;
    buttonFlag_ = pressed;
    if (pressed)
        held_ |= uint8_t(1u << button);
    else
        held_ &= uint8_t(~(1u << button));
    send(pressed ? ofMouseEventArgs::Pressed : ofMouseEventArgs::Released, button);
}

void ofMouseInput::scrolled(double dx, double dy) {
    if (!events_) return;
    ofMouseEventArgs m;
    m.type = ofMouseEventArgs::Scrolled;
    m.x = x_;
    m.y = y_;
    m.scrollX = static_cast<float>(dx);
    m.scrollY = static_cast<float>(dy);
    events_->notifyMouseEvent(m);
}

void ofMouseInput::entered(bool inside) {
    send(inside ? ofMouseEventArgs::Entered : ofMouseEventArgs::Exited, lastButton_);
}

void ofMouseInput::focusLost() { releaseHeldButtons(); }

void ofMouseInput::releaseHeldButtons() {
    for (int b = 0; b < 8; ++b)
        if (held_ & (1u << b)) {
            held_ &= uint8_t(~(1u << b));
            lastButton_ = b;
            buttonFlag_ = false;
            send(ofMouseEventArgs::Released, b);
        }
}
