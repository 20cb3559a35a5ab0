#pragma once
// Key input as the application sees it: one key press per keystroke (and per
// auto-repeat), carrying the character it types or the kit's code for a
// special key. GLFW reports the key and its character apart; this joins
// them. Plain code: tests drive it without a window.

class ofCoreEvents;

class ofKeyInput {
public:
    void setEvents(ofCoreEvents* events) { events_ = events; }

    // GLFW's key callback: key, scancode, action (0 release, 1 press, 2 repeat), mods.
    void key(int glfwKey, int scancode, int action, int mods);
    // GLFW's character callback: the Unicode code point typed.
    void character(unsigned int codepoint);
    // Delivers a keystroke still waiting for its character (end of a poll).
    void flush();

    // The kit's code for a key that types no character, -1 when it has none.
    static int specialKeyCode(int glfwKey);

private:
    ofCoreEvents* events_ = nullptr;
    bool pending_ = false;
    int pendingKey_ = -1;
};
