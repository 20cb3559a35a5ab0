// The real program under a private X server, driven with xdotool: what
// reaches the arm's port for moves, drags, clicks and focus changes, byte
// for byte, and as an independent OSC parser (liblo's oscdump) reads it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_session.h"
#include "udp_receiver.h"

namespace {

using xtest::AppSession;
using xtest::XSession;

// A position message's floats by pointer place in the 500x360 window, as
// the bits the arm expects and as oscdump prints them.
struct Place {
    int x, y;
    const char* vertical;
    const char* horizontal;
    const char* printed;  // "vertical horizontal"
};
const Place kCentre{250, 180, "3F000000", "3F000000", "0.500000 0.500000"};
const Place kUpperLeft{125, 90, "3F400000", "3E800000", "0.750000 0.250000"};
const Place kLowerRight{375, 270, "3E800000", "3F400000", "0.250000 0.750000"};
const Place kLastPixel{499, 359, "3B360B00", "3F7F7CEE", "0.002778 0.998000"};
// In the window resized to 800x600.
const Place kResizedUpperLeft{200, 150, "3F400000", "3E800000", "0.750000 0.250000"};
const Place kResizedLowerRight{600, 450, "3E800000", "3F400000", "0.250000 0.750000"};

// One expected datagram: its bytes and oscdump's line for it.
struct Expected {
    std::string hex;
    std::string line;
};

Expected position(const Place& p, int drag) {
    return {"2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000" + std::string(p.vertical) + p.horizontal +
                (drag ? "00000001" : "00000000"),
            "/mouse/position ffi " + std::string(p.printed) + " " + std::to_string(drag)};
}
Expected button(int state) {
    return {"2F6D6F75 73652F62 7574746F 6E000000 2C690000 0000000" + std::to_string(state),
            "/mouse/button i " + std::to_string(state)};
}

// Where each step leaves the pointer, and what it must send.
struct Step {
    std::string what;
    std::function<bool(const AppSession&)> act;
    std::vector<Expected> sends;
};

std::vector<Step> traffic() {
    auto move = [](const Place& p) { return [p](const AppSession& a) { return a.moveTo(p.x, p.y); }; };
    return {
        {"move", move(kUpperLeft), {position(kUpperLeft, 0)}},
        {"move again", move(kLowerRight), {position(kLowerRight, 0)}},
        {"move to column 0", [](const AppSession& a) { return a.moveTo(0, 100); }, {}},
        {"move to the last pixel", move(kLastPixel), {position(kLastPixel, 0)}},
        {"move to row 0", [](const AppSession& a) { return a.moveTo(100, 0); }, {}},
        {"drag",
         [](const AppSession& a) {
             return a.moveTo(kCentre.x, kCentre.y) && a.down(1) && a.moveTo(kUpperLeft.x, kUpperLeft.y) &&
                    a.moveTo(kLowerRight.x, kLowerRight.y) && a.up(1);
         },
         {position(kCentre, 0), button(1), position(kUpperLeft, 1), position(kLowerRight, 1), button(0)}},
        {"click", [](const AppSession& a) { return a.click(1); }, {button(1), button(0)}},
        {"double-click", [](const AppSession& a) { return a.click(1, 2); }, {button(1), button(0), button(1), button(0)}},
        {"right drag",
         [](const AppSession& a) { return a.down(3) && a.moveTo(kCentre.x, kCentre.y) && a.up(3); },
         {button(1), position(kCentre, 1), button(0)}},
        {"middle click", [](const AppSession& a) { return a.click(2); }, {button(1), button(0)}},
        {"further buttons", [](const AppSession& a) { return a.click(8) && a.click(9); },
         {button(1), button(0), button(1), button(0)}},
        {"scroll wheel", [](const AppSession& a) { return a.click(4) && a.click(5) && a.click(6); }, {}},
        {"move outside", [](const AppSession& a) { return a.moveTo(650, 180) && a.moveTo(250, 450); }, {}},
        {"drag from outside in and out again",
         [](const AppSession& a) {
             return a.moveTo(kUpperLeft.x, kUpperLeft.y) && a.down(1) && a.moveTo(-30, -30) &&
                    a.moveTo(kLastPixel.x, kLastPixel.y) && a.moveTo(700, 500) && a.up(1);
         },
         {position(kUpperLeft, 0), button(1), position(kLastPixel, 1), button(0)}},
        {"two buttons, one released",
         [](const AppSession& a) {
             return a.moveTo(kCentre.x, kCentre.y) && a.down(1) && a.down(3) && a.up(3) &&
                    a.moveTo(kUpperLeft.x, kUpperLeft.y) && a.up(1);
         },
         {position(kCentre, 0), button(1), button(1), button(0), position(kUpperLeft, 0), button(0)}},
        {"resize, then move and drag beyond the old size",
         [](const AppSession& a) {
             return a.xdo("windowsize --sync " + a.window() + " 800 600") &&
                    a.moveTo(kResizedLowerRight.x, kResizedLowerRight.y) && a.down(1) &&
                    a.moveTo(kResizedUpperLeft.x, kResizedUpperLeft.y) && a.up(1);
         },
         {position(kResizedLowerRight, 0), button(1), position(kResizedUpperLeft, 1), button(0)}},
    };
}

std::string describe(const std::vector<uint8_t>& bytes) {
    std::ostringstream out;
    for (uint8_t b : bytes) out << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
    return out.str();
}

class MouseEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { x.reset(); }

    // Parks the pointer away from where the window will show, so nothing
    // is sent before the first scripted move.
    void SetUp() override { ASSERT_TRUE(AppSession::moveToScreen(*x, 1020, 760)); }

    // Moves the pointer inside the window until `arrived` says a message
    // came: the window is placed and the program handles input.
    static bool waitForInput(const AppSession& app, const std::function<bool()>& arrived) {
        for (int i = 0; i < 150; ++i) {
            app.moveTo(kCentre.x + i % 2, kCentre.y);
            if (xtest::waitUntil(arrived, 200)) return true;
        }
        return false;
    }

    // One X server for the suite; each test starts its own program.
    inline static std::unique_ptr<XSession> x;
};

TEST_F(MouseEndToEnd, EachStepSendsExactlyItsDatagramsInOrder) {
    UdpReceiver receiver{"127.0.0.1", 12345};
    AppSession app(*x);
    Datagram d;
    ASSERT_TRUE(waitForInput(app, [&] { return receiver.receive(d, 0); }));
    receiver.drain(500);
    ASSERT_TRUE(app.moveTo(kCentre.x, kCentre.y));
    receiver.drain(500);

    for (const Step& step : traffic()) {
        ASSERT_TRUE(step.act(app)) << step.what << ": xdotool failed";
        for (std::size_t i = 0; i < step.sends.size(); ++i) {
            ASSERT_TRUE(receiver.receive(d, 10000)) << step.what << ": datagram " << i << " missing";
            EXPECT_EQ(describe(d.bytes), describe(hexBytes(step.sends[i].hex))) << step.what << ": datagram " << i;
        }
        const auto extra = receiver.drain(150);
        for (const auto& e : extra) ADD_FAILURE() << step.what << ": unexpected " << describe(e.bytes);
    }
}

// oscdump's lines, without the time tag it puts in front of each.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos) out.push_back(line.substr(path));
    }
    return out;
}

TEST_F(MouseEndToEnd, AnIndependentOscParserReadsTheSameMessages) {
    const std::string dump = ::testing::TempDir() + "oscdump-mouse-" + std::to_string(::getpid()) + ".txt";
    xtest::Process oscdump({"oscdump", "-L", "12345"}, {}, dump);
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeDump{dump};
    AppSession app(*x);
    ASSERT_TRUE(waitForInput(app, [&] { return !lines(dump).empty(); }));
    ASSERT_TRUE(app.moveTo(kCentre.x, kCentre.y));
    // Whatever the moves so far sent is in the dump once it stays quiet.
    std::size_t before = lines(dump).size();
    for (int quiet = 0; quiet < 300; quiet += 50) {
        xtest::sleepMs(50);
        const std::size_t now = lines(dump).size();
        if (now != before) quiet = 0;
        before = now;
    }

    std::vector<std::string> expected;
    for (const Step& step : traffic()) {
        ASSERT_TRUE(step.act(app)) << step.what << ": xdotool failed";
        for (const auto& e : step.sends) expected.push_back(e.line);
    }
    xtest::waitUntil([&] { return lines(dump).size() >= before + expected.size(); }, 30000);
    xtest::sleepMs(200);
    const auto all = lines(dump);
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), expected);
}

// Another window takes the focus while the left button is held: one 0 at
// that moment, moves after it, and the real release still sends its 0.
TEST_F(MouseEndToEnd, FocusLossReleasesTheHeldButtonOnce) {
    UdpReceiver receiver{"127.0.0.1", 12345};
    xtest::Process other = x->start({"xlogo", "-geometry", "100x100+900+640"});
    const std::string otherWindow = xtest::waitForWindowOfClass(*x, "xlogo");
    ASSERT_FALSE(otherWindow.empty());
    AppSession app(*x);
    Datagram d;
    ASSERT_TRUE(waitForInput(app, [&] { return receiver.receive(d, 0); }));
    ASSERT_TRUE(app.activate());
    ASSERT_TRUE(app.moveTo(kCentre.x, kCentre.y));
    receiver.drain(200);

    ASSERT_TRUE(app.down(1) && app.moveTo(kUpperLeft.x, kUpperLeft.y));
    ASSERT_TRUE(app.xdo("windowactivate --sync " + otherWindow));
    ASSERT_TRUE(app.moveTo(kLowerRight.x, kLowerRight.y) && app.up(1) && app.moveTo(kCentre.x, kCentre.y));

    std::vector<std::string> expected;
    for (const auto& e : {button(1), position(kUpperLeft, 1), button(0), position(kLowerRight, 0), button(0),
                          position(kCentre, 0)})
        expected.push_back(describe(hexBytes(e.hex)));
    std::vector<std::string> got;
    for (Datagram g; got.size() < expected.size() && receiver.receive(g, 10000);) got.push_back(describe(g.bytes));
    for (const auto& g : receiver.drain(300)) got.push_back(describe(g.bytes));
    EXPECT_EQ(got, expected);
}

}  // namespace
