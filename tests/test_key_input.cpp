// The key values the application sees, from what GLFW reports: one key
// press per keystroke and per auto-repeat, joined with its character.

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ofCoreEvents.h"
#include "ofKeyInput.h"

namespace {

// Presses and releases are logged as text, so a whole sequence compares against one vector.
// onPress lets a test act inside the dispatch of a press. Mouse, resize, close and drag
// notifications are ignored.
class Recorder : public ofCoreEvents {
public:
    void notifyKeyPressed(int key) override {
        log.push_back("press " + std::to_string(key));
        if (onPress) onPress(key);
    }
    void notifyKeyReleased(int key) override { log.push_back("release " + std::to_string(key)); }
    void notifyMouseEvent(ofMouseEventArgs&) override {}
    void notifyWindowResized(int, int) override {}
    void notifyWindowClose() override {}
    void notifyDragEvent(ofDragInfo&) override {}

    std::vector<std::string> log;
    std::function<void(int)> onPress;
};

// One step of what the window layer reports.
struct Step {
    // Flush stands for the end of one poll, and ReleaseHeld for a dialog opening, as the helpers
    // below build them.
    enum Kind { Key, Char, Flush, ReleaseHeld } kind;
    int glfwKey = 0, scancode = 0, action = 0;
    unsigned int codepoint = 0;
};

Step press(int key, int scancode) { return {Step::Key, key, scancode, GLFW_PRESS}; }
Step repeat(int key, int scancode) { return {Step::Key, key, scancode, GLFW_REPEAT}; }
Step release(int key, int scancode) { return {Step::Key, key, scancode, GLFW_RELEASE}; }
// A character step carries only its code point; key, scancode and action stay 0.
Step typed(unsigned int codepoint) { return {Step::Char, 0, 0, 0, codepoint}; }
Step endOfPoll() { return {Step::Flush}; }
Step dialogOpens() { return {Step::ReleaseHeld}; }

// The steps are fed to ofKeyInput one by one, in the order given, through the same four entry
// points the window layer calls.
void play(ofKeyInput& keys, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Key: keys.key(s.glfwKey, s.scancode, s.action); break;
            case Step::Char: keys.character(s.codepoint); break;
            case Step::Flush: keys.flush(); break;
            case Step::ReleaseHeld: keys.releaseHeldKeys(); break;
        }
    }
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// X11 keycodes as scancodes: A 38, 1 10, Shift 50, Return 36, Escape 9.
const int kA = 38, kOne = 10, kShift = 50, kReturn = 36, kEscape = 9, kUnknown = 200;

// An ordinary key's press is held until its character arrives, and the character becomes the
// value: 97 for 'a', 65 for 'A'. Special keys go out at once with their own code, for example
// Shift 1024 and Return 13. A held press with no character goes out as -1 at the end of the poll,
// when the next key comes, or when it is released, and its release carries the same value. 0x1F600
// gives 0xD800 + ((0x1F600 − 0x10000) >> 10) = 0xD83D = 55357.
TEST(KeyInput, JoinsKeysAndCharactersIntoOneValuePerKeystroke) {
    const std::vector<Case> cases = {
        {"a", {press(GLFW_KEY_A, kA), typed('a'), release(GLFW_KEY_A, kA), endOfPoll()},
         {"press 97", "release 97"}},
        {"Shift+A",
         {press(GLFW_KEY_LEFT_SHIFT, kShift), press(GLFW_KEY_A, kA), typed('A'), release(GLFW_KEY_A, kA),
          release(GLFW_KEY_LEFT_SHIFT, kShift)},
         {"press 1024", "press 65", "release 65", "release 1024"}},
        {"a digit", {press(GLFW_KEY_1, kOne), typed('1')}, {"press 49"}},
        {"Return types no character", {press(GLFW_KEY_ENTER, kReturn), endOfPoll()}, {"press 13"}},
        {"a keystroke without a character (Ctrl+A) gives -1 at the end of the poll",
         {press(GLFW_KEY_A, kA), endOfPoll(), endOfPoll()}, {"press -1"}},
        {"... or as the next key arrives, keeping the order",
         {press(GLFW_KEY_A, kA), press(GLFW_KEY_1, kOne), typed('1')}, {"press -1", "press 49"}},
        {"... or as it is released", {press(GLFW_KEY_A, kA), release(GLFW_KEY_A, kA)}, {"press -1", "release -1"}},
        {"each auto-repeat is one more press",
         {press(GLFW_KEY_A, kA), typed('a'), repeat(GLFW_KEY_A, kA), typed('a'), repeat(GLFW_KEY_A, kA), typed('a'),
          release(GLFW_KEY_A, kA)},
         {"press 97", "press 97", "press 97", "release 97"}},
        {"only the first of several characters counts", {press(kUnknown, kUnknown), typed(0xE9), typed('x')},
         {"press 233"}},
        {"a character outside the BMP gives its high surrogate", {press(kUnknown, kUnknown), typed(0x1F600)},
         {"press 55357"}},
        {"a character with no keystroke is dropped", {typed('a'), endOfPoll()}, {}},
        {"a character after a special key is dropped", {press(GLFW_KEY_ESCAPE, kEscape), typed(27)}, {"press 27"}},
        {"a release of a key not held is dropped", {release(GLFW_KEY_A, kA)}, {}},
        {"a dialog opening releases what is held, once",
         {press(GLFW_KEY_LEFT_SHIFT, kShift), press(GLFW_KEY_A, kA), typed('A'), dialogOpens(),
          release(GLFW_KEY_A, kA), release(GLFW_KEY_LEFT_SHIFT, kShift), dialogOpens()},
         {"press 1024", "press 65", "release 65", "release 1024"}},
    };
    // Each case gets a fresh Recorder and ofKeyInput, so no held key carries over from one case to
    // the next.
    for (const Case& c : cases) {
        Recorder rec;
        ofKeyInput keys;
        keys.setEvents(&rec);
        play(keys, c.steps);
        EXPECT_EQ(rec.log, c.expected) << c.name;
    }
}

TEST(KeyInput, TheKeyThatOpensADialogIsReleasedAsItOpens) {
    Recorder rec;
    ofKeyInput keys;
    keys.setEvents(&rec);
    // releaseHeldKeys runs inside the dispatch of press 97, so "release 97" is logged at once and
    // the later real release finds nothing held. The second press of A then takes its value from
    // the character 'b', which is 98.
    rec.onPress = [&](int key) {
        if (key == 97) keys.releaseHeldKeys();  // what the dialog does as it opens
    };
    play(keys, {press(GLFW_KEY_A, kA), typed('a'), release(GLFW_KEY_A, kA), press(GLFW_KEY_A, kA), typed('b')});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"press 97", "release 97", "press 98"}));
}

// A code of 0 marks a key whose value comes from its typed character. The function keys run on
// from 257: F12 is 268 and F25 is 281.
TEST(KeyInput, SpecialKeyCodes) {
    const std::vector<std::pair<int, int>> table = {
        {GLFW_KEY_ESCAPE, 27},      {GLFW_KEY_ENTER, 13},     {GLFW_KEY_KP_ENTER, 13},  {GLFW_KEY_TAB, 9},
        {GLFW_KEY_BACKSPACE, 127},  {GLFW_KEY_DELETE, 8},     {GLFW_KEY_F1, 257},       {GLFW_KEY_F12, 268},
        {GLFW_KEY_F25, 281},        {GLFW_KEY_LEFT, 356},     {GLFW_KEY_UP, 357},       {GLFW_KEY_RIGHT, 358},
        {GLFW_KEY_DOWN, 359},       {GLFW_KEY_PAGE_UP, 360},  {GLFW_KEY_PAGE_DOWN, 361}, {GLFW_KEY_HOME, 362},
        {GLFW_KEY_END, 363},        {GLFW_KEY_INSERT, 364},   {GLFW_KEY_LEFT_SHIFT, 1024},
        {GLFW_KEY_RIGHT_SUPER, 1031}, {GLFW_KEY_CAPS_LOCK, 1032}, {GLFW_KEY_PAUSE, 1037},
        // Keys that type characters are ordinary: their value is the character.
        {GLFW_KEY_A, 0},            {GLFW_KEY_SPACE, 0},      {GLFW_KEY_1, 0},          {GLFW_KEY_KP_1, 0},
        {GLFW_KEY_MINUS, 0},        {GLFW_KEY_UNKNOWN, 0},
    };
    for (const auto& [glfwKey, code] : table) EXPECT_EQ(ofKeyInput::specialKeyCode(glfwKey), code) << glfwKey;

    // Over every key: a special code is one of the five control codes or 256
    // and above, never 97, and no two keys share one but Return and Enter.
    const std::set<int> control = {8, 9, 13, 27, 127};
    std::set<int> seen;
    // Every GLFW key code from space up to the last one is scanned, and keys with code 0 are
    // skipped.
    for (int k = GLFW_KEY_SPACE; k <= GLFW_KEY_LAST; ++k) {
        const int code = ofKeyInput::specialKeyCode(k);
        if (code == 0) continue;
        EXPECT_TRUE(control.count(code) || code >= 256) << k;
        EXPECT_NE(code, 97);
        // insert reports false for a code already seen. Only 13 may repeat, because Enter and
        // keypad Enter share it.
        EXPECT_TRUE(seen.insert(code).second || code == 13) << "shared code " << code;
    }
}

}  // namespace
