/*
 * Turns GLFW's separate key and character callbacks into single key presses. key() first flushes
 * any keystroke still waiting, then does one of three things: it reports a release from held_,
 * delivers a special key at once, or leaves an ordinary key waiting until character() supplies its
 * code unit or flush() supplies -1. held_ makes each release carry the value its press delivered
 * and drops releases already reported.
 */
#include "ofKeyInput.h"

#include <GLFW/glfw3.h>

#include "ofCoreEvents.h"

int ofKeyInput::specialKeyCode(int glfwKey) {
    // GLFW's F1 to F25 codes are consecutive, so F3 maps to 257 + 2 = 259.
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F25) return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
        case GLFW_KEY_TAB: return OF_KEY_TAB;
        case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
        case GLFW_KEY_DELETE: return OF_KEY_DEL;
        case GLFW_KEY_LEFT: return OF_KEY_LEFT;
        case GLFW_KEY_UP: return OF_KEY_UP;
        case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
        case GLFW_KEY_DOWN: return OF_KEY_DOWN;
        case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
        case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
        case GLFW_KEY_HOME: return OF_KEY_HOME;
        case GLFW_KEY_END: return OF_KEY_END;
        case GLFW_KEY_INSERT: return OF_KEY_INSERT;
        case GLFW_KEY_LEFT_SHIFT: return OF_KEY_LEFT_SHIFT;
        case GLFW_KEY_RIGHT_SHIFT: return OF_KEY_RIGHT_SHIFT;
        case GLFW_KEY_LEFT_CONTROL: return OF_KEY_LEFT_CONTROL;
        case GLFW_KEY_RIGHT_CONTROL: return OF_KEY_RIGHT_CONTROL;
        case GLFW_KEY_LEFT_ALT: return OF_KEY_LEFT_ALT;
        case GLFW_KEY_RIGHT_ALT: return OF_KEY_RIGHT_ALT;
        case GLFW_KEY_LEFT_SUPER: return OF_KEY_LEFT_SUPER;
        case GLFW_KEY_RIGHT_SUPER: return OF_KEY_RIGHT_SUPER;
        case GLFW_KEY_CAPS_LOCK: return OF_KEY_CAPS_LOCK;
        case GLFW_KEY_NUM_LOCK: return OF_KEY_NUM_LOCK;
        case GLFW_KEY_SCROLL_LOCK: return OF_KEY_SCROLL_LOCK;
        case GLFW_KEY_MENU: return OF_KEY_MENU;
        case GLFW_KEY_PRINT_SCREEN: return OF_KEY_PRINT_SCREEN;
        case GLFW_KEY_PAUSE: return OF_KEY_PAUSE;
        // 0 marks an ordinary key, and key() tests the result for nonzero.
        default: return 0;
    }
}

int ofKeyInput::firstUtf16Unit(unsigned int codepoint) {
    if (codepoint < 0x10000) return int(codepoint);
    if (codepoint > 0x10FFFF) return 0xFFFD;  // no character: the replacement one
    // For U+1F600: 0x1F600 - 0x10000 = 0xF600, shifted right by 10 gives 0x3D, so the result is
    // 0xD83D.
    return int(0xD800 + ((codepoint - 0x10000) >> 10));  // the high surrogate
}

void ofKeyInput::press(int scancode, int value) {
    held_[scancode] = value;  // before the callback: a dialog it opens releases this key too
    if (events_) events_->notifyKeyPressed(value);
}

void ofKeyInput::key(int glfwKey, int scancode, int action) {
    // A keystroke whose character never came is delivered with -1 before this event is handled.
    flush();
    if (action == GLFW_RELEASE) {
        const auto it = held_.find(scancode);
        if (it == held_.end()) return;  // already reported released
        const int value = it->second;
        held_.erase(it);
        if (events_) events_->notifyKeyReleased(value);
        return;
    }
    if (const int special = specialKeyCode(glfwKey)) {
        press(scancode, special);
        return;
    }
    // Press and repeat both reach here, so each auto-repeat becomes another press.
    waiting_ = true;
    waitingScancode_ = scancode;
}

void ofKeyInput::character(unsigned int codepoint) {
    if (!waiting_) return;  // a further character of the same keystroke
    waiting_ = false;
    press(waitingScancode_, firstUtf16Unit(codepoint));
}

void ofKeyInput::flush() {
    if (!waiting_) return;
    waiting_ = false;
    press(waitingScancode_, -1);
}

void ofKeyInput::releaseHeldKeys() {
    std::map<int, int> held;
    // held_ is emptied before any callback runs, so GLFW's later releases find nothing and are
    // dropped, and keys pressed from a callback go into a fresh map.
    held.swap(held_);
    for (const auto& [scancode, value] : held)
        if (events_) events_->notifyKeyReleased(value);
}
