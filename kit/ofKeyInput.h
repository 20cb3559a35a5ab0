#pragma once
// Key input as the application sees it: one key press per keystroke and per
// auto-repeat, carrying the first UTF-16 code unit of the character typed,
// -1 when the keystroke types none, or the kit's code for a special key.
// GLFW reports a keystroke's key and its character in two callbacks, the
// character (if any) right after the key; this joins them. Plain code:
// tests drive it without a window.

#include <map>

class ofCoreEvents;

// The kit's codes for keys that type no character. None of them is a
// printable character; 256 and above never clash with a UTF-16 unit below
// U+0100 that a plain keystroke types.
enum ofKey {
    OF_KEY_DEL = 8,  // the Delete key (forward delete)
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,  // Return and keypad Enter
    OF_KEY_ESC = 27,
    OF_KEY_BACKSPACE = 127,

    OF_KEY_F1 = 257,  // F1 to F25: 257 to 281
    OF_KEY_F25 = 281,

    OF_KEY_LEFT = 356,
    OF_KEY_UP = 357,
    OF_KEY_RIGHT = 358,
    OF_KEY_DOWN = 359,
    OF_KEY_PAGE_UP = 360,
    OF_KEY_PAGE_DOWN = 361,
    OF_KEY_HOME = 362,
    OF_KEY_END = 363,
    OF_KEY_INSERT = 364,

    OF_KEY_LEFT_SHIFT = 1024,
    OF_KEY_RIGHT_SHIFT = 1025,
    OF_KEY_LEFT_CONTROL = 1026,
    OF_KEY_RIGHT_CONTROL = 1027,
    OF_KEY_LEFT_ALT = 1028,
    OF_KEY_RIGHT_ALT = 1029,
    OF_KEY_LEFT_SUPER = 1030,
    OF_KEY_RIGHT_SUPER = 1031,
    OF_KEY_CAPS_LOCK = 1032,
    OF_KEY_NUM_LOCK = 1033,
    OF_KEY_SCROLL_LOCK = 1034,
    OF_KEY_MENU = 1035,
    OF_KEY_PRINT_SCREEN = 1036,
    OF_KEY_PAUSE = 1037,
};

class ofKeyInput {
public:
    void setEvents(ofCoreEvents* events) { events_ = events; }

    // GLFW's key callback: action 0 release, 1 press, 2 repeat.
    void key(int glfwKey, int scancode, int action);
    // GLFW's character callback: the Unicode code point typed.
    void character(unsigned int codepoint);
    // Any other event, or the end of a poll: a keystroke still waiting for
    // its character typed none and is delivered now, with -1.
    void flush();
    // A modal dialog is taking the focus: every key still held is reported
    // released once; GLFW's own later release of it is then dropped.
    void releaseHeldKeys();

    // The kit's code for a key that types no character, 0 for an ordinary key.
    static int specialKeyCode(int glfwKey);
    // The first UTF-16 code unit of a code point.
    static int firstUtf16Unit(unsigned int codepoint);

private:
    void press(int scancode, int value);

    ofCoreEvents* events_ = nullptr;
    bool waiting_ = false;  // a keystroke waits for its character
    int waitingScancode_ = 0;
    std::map<int, int> held_;  // scancode -> the value its press delivered
};
