#pragma once
// The real program (its path in RAKE_REMOTE) running in a private X
// session: starting it, finding its window, and driving the pointer with
// xdotool at coordinates relative to the window's content.

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "x_session.h"

namespace xtest {

// The program under test, as the build passes it in.
inline std::string programPath() {
    const char* path = std::getenv("RAKE_REMOTE");
    if (!path || !*path) throw std::runtime_error("RAKE_REMOTE is not set");
    return path;
}

// Polls `done` every 10 ms until it holds; false after timeoutMs.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        sleepMs(10);
    }
    return done();
}

// The id of a visible window of class `windowClass` (for programs that do
// not name their process on their window), or "" after timeoutMs.
inline std::string waitForWindowOfClass(const XSession& x, const std::string& windowClass, int timeoutMs = 10000) {
    std::string id;
    waitUntil(
        [&] {
            id = trim(x.x("xdotool search --onlyvisible --class " + windowClass + " 2>/dev/null | head -1").out);
            return !id.empty();
        },
        timeoutMs);
    return id;
}

// A number from xwininfo's report, after `name`.
inline int xwininfoField(const std::string& info, const std::string& name) {
    const auto at = info.find(name);
    if (at == std::string::npos) throw std::runtime_error("xwininfo: no " + name);
    return std::stoi(info.substr(at + name.size()));
}

// Whether a screen position lies strictly inside the window `id`.
inline bool windowContains(const XSession& x, const std::string& id, int screenX, int screenY) {
    const std::string info = x.x("xwininfo -id " + id).out;
    const int left = xwininfoField(info, "Absolute upper-left X:"), top = xwininfoField(info, "Absolute upper-left Y:");
    return screenX > left && screenY > top && screenX < left + xwininfoField(info, "Width:") &&
           screenY < top + xwininfoField(info, "Height:");
}

class AppSession {
public:
    // Starts the program in `x` (with `arguments` on its command line) and
    // waits for its window; throws when none shows up. Its output goes to
    // the given files ("" for none).
    explicit AppSession(const XSession& x, const std::string& stdoutPath = "", const std::string& stderrPath = "",
                        const std::vector<std::string>& arguments = {})
        : x_(x), process_(x.start(commandLine(arguments), stdoutPath, stderrPath)) {
        window_ = x.waitForWindow(process_.pid());
        if (window_.empty()) throw std::runtime_error("the program's window did not show");
    }

    Process& process() { return process_; }
    const std::string& window() const { return window_; }

    // Runs xdotool with `args` in the session; true when it succeeded.
    bool xdo(const std::string& args) const { return x_.x("xdotool " + args + " >/dev/null 2>&1").code == 0; }

    // The screen position of the content's top-left corner, read afresh.
    std::pair<int, int> origin() const {
        const std::string info = x_.x("xwininfo -id " + window_).out;
        return {xwininfoField(info, "Absolute upper-left X:"), xwininfoField(info, "Absolute upper-left Y:")};
    }

    // Moves the pointer to (x, y) relative to the content (negative or
    // beyond the size for places outside it). The X server has made the
    // move when this returns, so later input comes after it. (No --sync:
    // xdotool then waits long for a move to where the pointer already is.)
    bool moveTo(int x, int y) const {
        const auto [left, top] = origin();
        return moveToScreen(x_, left + x, top + y);
    }
    static bool moveToScreen(const XSession& x, int screenX, int screenY) {
        return x.x("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY)).code == 0;
    }

    // X button numbers: 1 left, 2 middle, 3 right.
    bool down(int xButton) const { return xdo("mousedown " + std::to_string(xButton)); }
    bool up(int xButton) const { return xdo("mouseup " + std::to_string(xButton)); }
    bool click(int xButton, int repeat = 1) const {
        return xdo("click --repeat " + std::to_string(repeat) + " --delay 60 " + std::to_string(xButton));
    }

    // Makes the window the active one again (after another took the focus).
    bool activate() const { return xdo("windowactivate --sync " + window_); }

    // Waits until the window manager has placed the window and made it the
    // active one, without any input to the program.
    bool waitActive(int timeoutMs = 30000) const {
        return waitUntil([&] { return trim(x_.x("xdotool getactivewindow 2>/dev/null").out) == window_; }, timeoutMs);
    }

    // Whether the screen position lies strictly inside the content.
    bool contains(int screenX, int screenY) const { return windowContains(x_, window_, screenX, screenY); }

private:
    static std::vector<std::string> commandLine(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{programPath()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }

    const XSession& x_;
    Process process_;
    std::string window_;
};

}  // namespace xtest
