// The frame loop's order and its four ends, on a scripted window.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>

#include "fake_window.h"
#include "ofMainLoop.h"
#include "ofSignals.h"

namespace {

// Records every callback, in order, into the window's log so both read as
// one sequence.
class RecordingApp : public ofBaseApp {
public:
    explicit RecordingApp(FakeWindow& w, int* destroyed = nullptr) : window(w), destroyedCount(destroyed) {}
    ~RecordingApp() override {
        window.log.push_back("destructor");
        if (destroyedCount) ++*destroyedCount;
    }
    void setup() override { window.log.push_back(window.visible ? "setup(visible)" : "setup"); }
    void update() override { window.log.push_back("update"); }
    void draw() override { window.log.push_back(window.visible ? "draw" : "draw(hidden)"); }
    void exit() override { window.log.push_back("exit"); }
    void keyPressed(int key) override { window.log.push_back("key " + std::to_string(key)); }
    void mouseMoved(int x, int y) override {
        window.log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void mouseReleased(int, int, int) override { window.log.push_back("release"); }

    FakeWindow& window;
    int* destroyedCount;
};

void move(FakeWindow& w, float x, float y) {
    ofMouseEventArgs m;
    m.type = ofMouseEventArgs::Moved;
    m.x = x;
    m.y = y;
    w.events->notifyMouseEvent(m);
}

std::vector<std::string> after(const std::vector<std::string>& log, const std::string& mark) {
    auto it = std::find(log.begin(), log.end(), mark);
    return it == log.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, log.end());
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofClearTerminationSignal();
        ofCatchTerminationSignals();
    }
    void TearDown() override {
        ofClearTerminationSignal();
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM}) sigaction(s, &dfl, nullptr);
    }
    int run() { return loop.run(std::make_shared<RecordingApp>(window, &destroyed), window); }

    FakeWindow window;
    ofMainLoop loop;
    int destroyed = 0;
};

TEST_F(MainLoopTest, SetupComesFirstAndTheWindowShowsAfterTheFirstUpdate) {
    window.script = {nullptr, [](FakeWindow& w) { w.events->notifyKeyPressed(27); }};
    EXPECT_EQ(run(), 0);
    const std::vector<std::string> expected = {
        "connect", "setup", "update", "show", "clear", "draw", "swap", "poll",  // first pass
        "update", "clear", "draw", "swap", "poll", "key 27", "exit",           // second pass, Escape
        "disconnect", "destructor"};
    EXPECT_EQ(window.log, expected);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(MainLoopTest, EscapeLetsTheRestOfThePollThroughAndLeavesTheWindowUp) {
    window.script = {[](FakeWindow& w) {
        w.events->notifyKeyPressed(27);
        move(w, 10.9f, 20.2f);  // queued behind Escape in the same poll
    }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(after(window.log, "poll"),
              (std::vector<std::string>{"key 27", "exit", "move 10,20", "disconnect", "destructor"}));
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(window.destroyed);
}

TEST_F(MainLoopTest, CloseButtonHidesThenDestroysThenCutsEventsOff) {
    window.script = {[](FakeWindow& w) { w.events->notifyWindowClose(); },
                     // what the window reports while it is being hidden
                     [](FakeWindow& w) {
                         ofMouseEventArgs m;
                         m.type = ofMouseEventArgs::Released;
                         w.events->notifyMouseEvent(m);
                     }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(after(window.log, "poll"),
              (std::vector<std::string>{"exit", "hide", "poll", "release", "destroy", "disconnect", "disconnect",
                                        "destructor"}));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(MainLoopTest, ExitIsCalledOncePerEnd) {
    window.script = {[](FakeWindow& w) {
        w.events->notifyWindowClose();
        w.events->notifyWindowClose();
        w.events->notifyKeyPressed(27);
        ::raise(SIGTERM);
    }};
    EXPECT_EQ(run(), 0);  // the close button came first
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "exit"), 1);
}

TEST_F(MainLoopTest, SignalFinishesThePassUnderWayAndReturnsItsNumber) {
    window.script = {nullptr, [](FakeWindow& w) {
                         ::raise(SIGINT);
                         move(w, 5, 5);  // the rest of the pass still runs
                     }};
    EXPECT_EQ(run(), SIGINT);
    EXPECT_EQ(after(window.log, "key 27"), std::vector<std::string>{});
    const auto tail = after(after(window.log, "poll"), "poll");
    EXPECT_EQ(tail, (std::vector<std::string>{"move 5,5", "exit", "disconnect", "destructor"}));
    EXPECT_TRUE(window.visible) << "a signal does not hide the window";
    // The handler put the default action back: a second signal would end the process.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(MainLoopTest, SignalDuringSetupMeansNoPassAndNoWindowShown) {
    struct SlowSetup : RecordingApp {
        using RecordingApp::RecordingApp;
        void setup() override {
            ::raise(SIGHUP);  // as if it came during a slow look-up
            RecordingApp::setup();
        }
    };
    EXPECT_EQ(loop.run(std::make_shared<SlowSetup>(window, &destroyed), window), SIGHUP);
    EXPECT_EQ(window.log, (std::vector<std::string>{"connect", "setup", "exit", "disconnect", "destructor"}));
    EXPECT_FALSE(window.visible);
}

TEST_F(MainLoopTest, NoWindowMeansTheRunEndsAtOnce) {
    window.destroyed = true;  // the window could not be made
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"connect", "setup", "disconnect", "destructor"}));
}

// Each frame's clear to the stored background is checked on the real window,
// pixel by pixel, by the text display tests.

}  // namespace

namespace {

std::size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return std::size_t(std::count(log.begin(), log.end(), entry));
}

// Where the swap returns at once, the rest of the refresh period is spent
// waiting for input; each pass then takes one period.
TEST_F(MainLoopTest, ASwapThatReturnsAtOnceIsFollowedByAWaitForTheRestOfThePeriod) {
    window.swapSeconds = 0;
    window.script = {nullptr, nullptr, [](FakeWindow& w) { w.events->notifyKeyPressed(27); }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(after(window.log, "show"),
              (std::vector<std::string>{"clear", "draw", "swap", "poll", "wait",            // first pass
                                        "update", "clear", "draw", "swap", "poll", "wait",  // second
                                        "update", "clear", "draw", "swap", "poll", "key 27", "exit", "disconnect",
                                        "destructor"}));
    EXPECT_DOUBLE_EQ(window.clock, 2 * window.period);
}

TEST_F(MainLoopTest, ASwapThatWaitsForTheRefreshIsFollowedByNoWait) {
    window.script = {nullptr, nullptr, [](FakeWindow& w) { w.events->notifyKeyPressed(27); }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count(window.log, "wait"), 0u);
    EXPECT_EQ(count(window.log, "draw"), 3u);
}

// Input that comes during the wait is dispatched at once; the wait then
// goes on to the end of the period, and Escape ends it there.
TEST_F(MainLoopTest, InputDuringTheWaitIsDispatchedAsItArrives) {
    window.swapSeconds = 0;
    int waits = 0;
    window.onWait = [&](FakeWindow& w) {
        switch (waits++) {
            case 0: move(w, 10, 10); return true;
            case 2: w.events->notifyKeyPressed(27); return true;
            default: return false;  // nothing comes: the time passes
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(after(window.log, "show"),
              (std::vector<std::string>{"clear", "draw", "swap", "poll", "wait", "move 10,10", "wait",  // first pass
                                        "update", "clear", "draw", "swap", "poll", "wait", "key 27", "exit",
                                        "disconnect", "destructor"}));
}

// A window the window system took away ends the run, with status 1 for the
// run and for the process.
TEST_F(MainLoopTest, ALostWindowEndsTheRunOnAFailure) {
    window.script = {[](FakeWindow& w) { w.gone = true; }};
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(loop.exitStatus(), 1);
    EXPECT_EQ(count(window.log, "exit"), 1u);
    EXPECT_EQ(count(window.log, "draw"), 1u);
}

}  // namespace
