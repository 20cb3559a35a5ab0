#include "ofKeyInput.h"

#include <GLFW/glfw3.h>

#include "ofCoreEvents.h"

int ofKeyInput::specialKeyCode(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: return 27;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return 13;
        case GLFW_KEY_TAB: return 9;
        case GLFW_KEY_BACKSPACE: return 127;
        case GLFW_KEY_DELETE: return 8;
        default: return -1;
    }
}

void ofKeyInput::flush() {
    if (!pending_) return;
    pending_ = false;
    if (events_) events_->notifyKeyPressed(pendingKey_);
}

void ofKeyInput::key(int glfwKey, int, int action, int) {
    flush();
    if (action == GLFW_RELEASE) {
        if (events_) events_->notifyKeyReleased(specialKeyCode(glfwKey));
        return;
    }
    const int special = specialKeyCode(glfwKey);
    if (special >= 0) {
        if (events_) events_->notifyKeyPressed(special);
        return;
    }
    pending_ = true;
    pendingKey_ = -1;
}

void ofKeyInput::character(unsigned int codepoint) {
    const int value = codepoint >= 0x10000 ? int(0xD800 + ((codepoint - 0x10000) >> 10)) : int(codepoint);
    pending_ = false;
    if (events_) events_->notifyKeyPressed(value);
}
