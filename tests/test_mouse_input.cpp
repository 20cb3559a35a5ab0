// The kit's mouse input without a window: what each sequence of GLFW
// callbacks delivers to the application, in order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ofCoreEvents.h"
#include "ofMouseInput.h"

namespace {

// Records each mouse event as text: "press 0 @10,20", "release 2 @10,20",
// "move 10,20", "drag 10,20 b0".
class RecordingEvents : public ofCoreEvents {
public:
    void notifyKeyPressed(int) override {}
    void notifyKeyReleased(int) override {}
    void notifyMouseEvent(ofMouseEventArgs& m) override {
        const std::string at = std::to_string(int(m.x)) + "," + std::to_string(int(m.y));
        switch (m.type) {
            case ofMouseEventArgs::Pressed: log.push_back("press " + std::to_string(m.button) + " @" + at); break;
            case ofMouseEventArgs::Released: log.push_back("release " + std::to_string(m.button) + " @" + at); break;
            case ofMouseEventArgs::Moved: log.push_back("move " + at); break;
            case ofMouseEventArgs::Dragged: log.push_back("drag " + at + " b" + std::to_string(m.button)); break;
            case ofMouseEventArgs::Scrolled: log.push_back("scroll"); break;
            case ofMouseEventArgs::Entered: log.push_back("enter"); break;
            case ofMouseEventArgs::Exited: log.push_back("exit"); break;
        }
        xs.push_back(m.x);
    }
    void notifyWindowResized(int, int) override {}
    void notifyWindowClose() override {}
    void notifyDragEvent(ofDragInfo&) override {}

    std::vector<std::string> log;
    std::vector<float> xs;
};

using Log = std::vector<std::string>;

// GLFW's button numbers.
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

class MouseInputTest : public ::testing::Test {
protected:
    void SetUp() override { mouse.setEvents(&events); }

    void press(int glfwButton) { mouse.buttonChanged(glfwButton, true); }
    void release(int glfwButton) { mouse.buttonChanged(glfwButton, false); }
    // What GLFW does when the window loses the focus: the focus callback,
    // then a release of each button it counts as down.
    void loseFocus(std::initializer_list<int> glfwDown) {
        mouse.focusLost();
        for (int b : glfwDown) release(b);
    }

    RecordingEvents events;
    ofMouseInput mouse;
};

TEST_F(MouseInputTest, ClickAndDragCarryTheLastMotionsPosition) {
    press(kLeft);
    release(kLeft);
    mouse.cursorMoved(10, 20);
    mouse.cursorMoved(10, 20);
    press(kLeft);
    mouse.cursorMoved(30, 40);
    release(kLeft);
    mouse.cursorMoved(31, 41);
    EXPECT_EQ(events.log, (Log{"press 0 @0,0", "release 0 @0,0", "move 10,20", "move 10,20", "press 0 @10,20",
                               "drag 30,40 b0", "release 0 @30,40", "move 31,41"}));
}

TEST_F(MouseInputTest, OneFlagForAllButtons) {
    mouse.cursorMoved(5, 5);
    press(kLeft);
    press(kRight);
    mouse.cursorMoved(6, 6);
    release(kRight);
    mouse.cursorMoved(7, 7);  // left still down, yet a move
    press(kMiddle);
    mouse.cursorMoved(8, 8);
    release(kLeft);
    release(kMiddle);
    mouse.cursorMoved(9, 9);
    EXPECT_EQ(events.log, (Log{"move 5,5", "press 0 @5,5", "press 2 @5,5", "drag 6,6 b2", "release 2 @6,6",
                               "move 7,7", "press 1 @7,7", "drag 8,8 b1", "release 0 @8,8", "release 1 @8,8",
                               "move 9,9"}));
}

TEST_F(MouseInputTest, NoPairingAndNoFiltering) {
    release(kLeft);
    press(kLeft);
    press(kLeft);
    release(kLeft);
    release(kLeft);
    EXPECT_EQ(events.log,
              (Log{"release 0 @0,0", "press 0 @0,0", "press 0 @0,0", "release 0 @0,0", "release 0 @0,0"}));
}

TEST_F(MouseInputTest, ButtonNumbersAsTheKitNumbersThem) {
    mouse.cursorMoved(1, 1);
    const std::vector<std::pair<int, int>> glfwToKit = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
    for (auto [glfw, kit] : glfwToKit) {
        events.log.clear();
        press(glfw);
        mouse.cursorMoved(1, 1);
        release(glfw);
        const std::string k = std::to_string(kit);
        EXPECT_EQ(events.log, (Log{"press " + k + " @1,1", "drag 1,1 b" + k, "release " + k + " @1,1"}))
            << "GLFW button " << glfw;
    }
    events.log.clear();
    press(8);
    press(-1);
    release(8);
    mouse.cursorMoved(2, 2);
    EXPECT_EQ(events.log, (Log{"move 2,2"}));
}

TEST_F(MouseInputTest, FocusLossReleasesEachHeldButtonOnce) {
    mouse.cursorMoved(10, 10);
    press(kLeft);
    press(kRight);
    mouse.cursorMoved(20, 20);
    loseFocus({kLeft, kRight});
    mouse.cursorMoved(30, 30);
    release(kLeft);  // the physical release, reported later
    mouse.cursorMoved(40, 40);
    press(kLeft);
    mouse.cursorMoved(50, 50);
    EXPECT_EQ(events.log, (Log{"move 10,10", "press 0 @10,10", "press 2 @10,10", "drag 20,20 b2",
                               "release 0 @20,20", "release 2 @20,20", "move 30,30", "release 0 @30,30",
                               "move 40,40", "press 0 @40,40", "drag 50,50 b0"}));
}

TEST_F(MouseInputTest, FocusLossWithNothingHeldReleasesNothing) {
    press(kLeft);
    release(kLeft);
    loseFocus({});
    mouse.cursorMoved(1, 1);
    EXPECT_EQ(events.log, (Log{"press 0 @0,0", "release 0 @0,0", "move 1,1"}));
}

// The dialog reports the release itself; GLFW's own release for that button
// follows at the next poll, when the window sees the focus go.
TEST_F(MouseInputTest, DialogReleasesOnceThenAPhysicalReleaseStillCounts) {
    mouse.cursorMoved(10, 10);
    press(kLeft);
    mouse.releaseHeldButtons();
    mouse.releaseHeldButtons();  // nothing held any more
    mouse.cursorMoved(20, 20);
    loseFocus({kLeft});
    mouse.cursorMoved(30, 30);
    release(kLeft);
    EXPECT_EQ(events.log, (Log{"move 10,10", "press 0 @10,10", "release 0 @10,10", "move 20,20", "move 30,30",
                               "release 0 @30,30"}));
}

TEST_F(MouseInputTest, DialogThenPhysicalReleaseBeforeTheFocusLoss) {
    press(kRight);
    press(kLeft);
    mouse.releaseHeldButtons();
    release(kRight);  // released while the dialog opened
    loseFocus({kLeft});
    release(kLeft);
    EXPECT_EQ(events.log, (Log{"press 2 @0,0", "press 0 @0,0", "release 0 @0,0", "release 2 @0,0",
                               "release 2 @0,0", "release 0 @0,0"}));
}

TEST_F(MouseInputTest, DialogThenPressAgainBeforeTheFocusLoss) {
    press(kLeft);
    mouse.releaseHeldButtons();
    release(kLeft);
    press(kLeft);
    loseFocus({kLeft});
    mouse.cursorMoved(1, 1);
    EXPECT_EQ(events.log, (Log{"press 0 @0,0", "release 0 @0,0", "release 0 @0,0", "press 0 @0,0",
                               "release 0 @0,0", "move 1,1"}));
}

TEST_F(MouseInputTest, PositionsScaledByThePixelRatioAndTruncated) {
    mouse.setPixelRatio(2);
    mouse.cursorMoved(10.75, 3.25);
    mouse.cursorMoved(-0.4, -0.6);
    mouse.cursorMoved(-3.75, 1000.5);
    press(kLeft);
    EXPECT_EQ(events.log, (Log{"move 21,6", "move 0,-1", "move -7,2001", "press 0 @-7,2001"}));
    EXPECT_EQ(events.xs, (std::vector<float>{21, -0.f, -7, -7}));

    mouse.setPixelRatio(1);
    events.log.clear();
    mouse.cursorMoved(499.9, -0.9);
    EXPECT_EQ(events.log, (Log{"drag 499,0 b0"}));
}

TEST_F(MouseInputTest, ScrollAndCrossingAreTheirOwnEvents) {
    mouse.cursorMoved(3, 4);
    mouse.entered(false);
    mouse.scrolled(0, 1);
    mouse.entered(true);
    EXPECT_EQ(events.log, (Log{"move 3,4", "exit", "scroll", "enter"}));
}

// GLFW on X11 reports an enter as the enter callback, then the cursor
// position callback at the crossing's place, both from the same X event
// (the mark), unless that place equals the last position GLFW reported.
// With no button down, that report is the pointer's resting place (the
// window shown or uncovered under it) and sends nothing, yet presses carry
// it; a crossing that came with a motion to its place is the pointer moving
// in, and its report is that motion. A position from another event is a
// motion whatever came before it.
TEST_F(MouseInputTest, WhatAnEntersOwnPositionIs) {
    using P = ofMouseInput::Point;
    struct Case {
        const char* name;
        std::function<void(ofMouseInput&)> act;
        Log delivered;
    };
    const std::vector<Case> cases = {
        {"shown under the resting pointer",
         [](ofMouseInput& m) {
             m.entered(true, 1);
             m.cursorMoved(100, 50, 1);
             m.buttonChanged(kLeft, true);
             m.buttonChanged(kLeft, false);
             m.cursorMoved(101, 50, 2);
         },
         {"enter", "press 0 @100,50", "release 0 @100,50", "move 101,50"}},
        {"moved in",
         [](ofMouseInput& m) {
             m.entered(true, 1, P{100, 50});
             m.cursorMoved(100, 50, 1);
             m.cursorMoved(101, 50, 2);
         },
         {"enter", "move 100,50", "move 101,50"}},
        {"moved in at two pixels per point",
         [](ofMouseInput& m) {
             m.setPixelRatio(2);
             m.entered(true, 1, P{50, 25});
             m.cursorMoved(50, 25, 1);
         },
         {"enter", "move 100,50"}},
        // GLFW drops the report as a repeat, and the motion behind it too.
        {"moved back in where it left, then on",
         [](ofMouseInput& m) {
             m.cursorMoved(499, 180, 1);
             m.entered(false, 2);
             m.entered(true, 3, P{499, 180});
             m.cursorMoved(498, 180, 5);
             m.cursorMoved(497, 180, 6);
         },
         {"move 499,180", "exit", "enter", "move 498,180", "move 497,180"}},
        {"uncovered where it was last reported, then a move",
         [](ofMouseInput& m) {
             m.cursorMoved(20, 30, 1);
             m.entered(true, 7);
             m.cursorMoved(21, 30, 9);
         },
         {"move 20,30", "enter", "move 21,30"}},
        {"shown under the pointer as it moves on",
         [](ofMouseInput& m) {
             m.entered(true, 1, P{120, 60});
             m.cursorMoved(100, 50, 1);
             m.cursorMoved(120, 60, 2);
         },
         {"enter", "move 120,60"}},
        {"moved in, out, then uncovered under the resting pointer",
         [](ofMouseInput& m) {
             m.entered(true, 1, P{10, 10});
             m.cursorMoved(10, 10, 1);
             m.entered(false, 3);
             m.entered(true, 4);
             m.cursorMoved(10, 10, 4);
         },
         {"enter", "move 10,10", "exit", "enter"}},
    };
    for (const Case& c : cases) {
        RecordingEvents seen;
        ofMouseInput m;
        m.setEvents(&seen);
        c.act(m);
        EXPECT_EQ(seen.log, c.delivered) << c.name;
    }
}

// While a button is down X grabs the pointer for the window, and an enter
// is a drag coming back: its position is delivered like any other.
TEST_F(MouseInputTest, ADragThatComesBackKeepsItsPositions) {
    mouse.cursorMoved(125, 90);
    press(kLeft);
    mouse.entered(false);
    mouse.cursorMoved(-30, -30);
    mouse.entered(true);
    mouse.cursorMoved(499, 359);
    release(kLeft);
    // Left still down after the right's release: plain moves, still grabbed.
    press(kLeft);
    press(kRight);
    release(kRight);
    mouse.entered(false);
    mouse.entered(true);
    mouse.cursorMoved(250, 180);
    EXPECT_EQ(events.log, (Log{"move 125,90", "press 0 @125,90", "exit", "drag -30,-30 b0", "enter",
                               "drag 499,359 b0", "release 0 @499,359", "press 0 @499,359", "press 2 @499,359",
                               "release 2 @499,359", "exit", "enter", "move 250,180"}));
}

// The button the dialog released is up for GLFW too once the focus has
// gone, so the window coming back under the resting pointer sends nothing.
TEST_F(MouseInputTest, TheDialogClosingOverTheRestingPointerSendsNothing) {
    mouse.cursorMoved(160, 150);
    press(kLeft);
    mouse.releaseHeldButtons();
    loseFocus({kLeft});
    mouse.entered(false);
    mouse.entered(true);
    mouse.cursorMoved(161, 150);
    release(kLeft);
    EXPECT_EQ(events.log, (Log{"move 160,150", "press 0 @160,150", "release 0 @160,150", "exit", "enter",
                               "release 0 @161,150"}));
}

TEST_F(MouseInputTest, NothingDeliveredWithoutEvents) {
    mouse.setEvents(nullptr);
    press(kLeft);
    mouse.cursorMoved(1, 1);
    mouse.releaseHeldButtons();
    EXPECT_FALSE(mouse.buttonFlag());
}

}  // namespace
