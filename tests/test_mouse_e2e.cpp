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
#include "ofApp.h"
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
// The last columns, halfway down.
const Place kLastColumn{499, 180, "3F000000", "3F7F7CEE", "0.500000 0.998000"};
const Place kSecondLastColumn{498, 180, "3F000000", "3F7EF9DB", "0.500000 0.996000"};
const Place kThirdLastColumn{497, 180, "3F000000", "3F7E76C9", "0.500000 0.994000"};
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

// A plain move from outside: the place where the pointer comes in is the
// first motion inside, and sends like the move after it.
Step comeBackIn(const std::string& what) {
    return {what,
            [](const AppSession& a) {
                return a.moveTo(kLowerRight.x, kLowerRight.y) && a.moveTo(kLastPixel.x, kLastPixel.y);
            },
            {position(kLowerRight, 0), position(kLastPixel, 0)}};
}

// Each step starts where the one before left the pointer; the first where
// the pointer rested as the window showed, near its centre.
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
        comeBackIn("move back in"),
        {"drag out, back in and out again",
         [](const AppSession& a) {
             return a.moveTo(kUpperLeft.x, kUpperLeft.y) && a.down(1) && a.moveTo(-30, -30) &&
                    a.moveTo(kLastPixel.x, kLastPixel.y) && a.moveTo(700, 500) && a.up(1);
         },
         {position(kUpperLeft, 0), button(1), position(kLastPixel, 1), button(0)}},
        comeBackIn("move back in after the release outside"),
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

// The next datagrams are exactly `sends`, in order, then nothing for a while.
void expectSends(UdpReceiver& receiver, const std::string& what, const std::vector<Expected>& sends) {
    Datagram d;
    for (std::size_t i = 0; i < sends.size(); ++i) {
        ASSERT_TRUE(receiver.receive(d, 10000)) << what << ": datagram " << i << " missing";
        EXPECT_EQ(describe(d.bytes), describe(hexBytes(sends[i].hex))) << what << ": datagram " << i;
    }
    for (const auto& extra : receiver.drain(150)) ADD_FAILURE() << what << ": unexpected " << describe(extra.bytes);
}

class MouseEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { x.reset(); }

    // The pointer rests where the window will show: the window manager
    // centres it on the screen. Nothing may be sent for that.
    void SetUp() override { ASSERT_TRUE(AppSession::moveToScreen(*x, kScreenCentreX, kScreenCentreY)); }

    // Starts the program and waits, without input, until its window is
    // placed and active, with the pointer resting inside it.
    static AppSession start() {
        AppSession app(*x);
        EXPECT_TRUE(app.waitActive()) << "the window did not become active";
        EXPECT_TRUE(app.contains(kScreenCentreX, kScreenCentreY)) << "the window did not show under the pointer";
        return app;
    }

    static constexpr int kScreenCentreX = 512, kScreenCentreY = 384;  // of the 1024x768 screen
    // One X server for the suite; each test starts its own program.
    inline static std::unique_ptr<XSession> x;
};

TEST_F(MouseEndToEnd, EachStepSendsExactlyItsDatagramsInOrder) {
    UdpReceiver receiver{kDefaultTargetAddress, 12345};
    const AppSession app = start();
    for (const Step& step : traffic()) {
        ASSERT_TRUE(step.act(app)) << step.what << ": xdotool failed";
        expectSends(receiver, step.what, step.sends);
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

// Whether some socket of this network namespace is bound to UDP `port`.
bool udpPortBound(uint16_t port) {
    std::ifstream table("/proc/net/udp");
    char local[16];
    std::snprintf(local, sizeof local, ":%04X ", port);
    for (std::string line; std::getline(table, line);)
        if (line.find(local) != std::string::npos) return true;
    return false;
}

TEST_F(MouseEndToEnd, AnIndependentOscParserReadsTheSameMessages) {
    const std::string dump = ::testing::TempDir() + "oscdump-mouse-" + std::to_string(::getpid()) + ".txt";
    xtest::Process oscdump({"oscdump", "-L", "12345"}, {}, dump);
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeDump{dump};
    ASSERT_TRUE(xtest::waitUntil([] { return udpPortBound(12345); })) << "oscdump did not bind the port";
    const AppSession app = start();

    std::vector<std::string> expected;
    for (const Step& step : traffic()) {
        ASSERT_TRUE(step.act(app)) << step.what << ": xdotool failed";
        for (const auto& e : step.sends) expected.push_back(e.line);
    }
    xtest::waitUntil([&] { return lines(dump).size() >= expected.size(); }, 30000);
    xtest::sleepMs(200);
    EXPECT_EQ(lines(dump), expected);
}

// The window showing under the resting pointer, and a window above it
// going away, send nothing: a click made afterwards is the first thing to
// arrive, and the next real move sends as usual.
TEST_F(MouseEndToEnd, NothingIsSentForWhereThePointerRests) {
    UdpReceiver receiver{kDefaultTargetAddress, 12345};
    const AppSession app = start();

    expectSends(receiver, "the window showed under the pointer", {});
    ASSERT_TRUE(app.click(1));
    expectSends(receiver, "a click after the window showed", {button(1), button(0)});
    ASSERT_TRUE(app.moveTo(kUpperLeft.x, kUpperLeft.y));
    expectSends(receiver, "the first move", {position(kUpperLeft, 0)});

    // Another window over ours; the pointer moves on it to a place above
    // our centre and rests there while that window goes.
    const auto [left, top] = app.origin();
    xtest::Process other = x->start({"xlogo", "-geometry", "300x240+" + std::to_string(left + 100) + "+" +
                                                               std::to_string(top + 60)});
    const std::string otherWindow = xtest::waitForWindowOfClass(*x, "xlogo");
    ASSERT_FALSE(otherWindow.empty());
    ASSERT_TRUE(app.moveTo(kCentre.x, kCentre.y));
    ASSERT_TRUE(xtest::windowContains(*x, otherWindow, left + kCentre.x, top + kCentre.y))
        << "the other window is not under the pointer";
    other.kill();
    ASSERT_TRUE(xtest::waitUntil([&] { return x->x("xwininfo -id " + otherWindow + " >/dev/null 2>&1").code != 0; }));
    expectSends(receiver, "the window above went away", {});
    ASSERT_TRUE(app.click(1));
    expectSends(receiver, "a click after the window above went away", {button(1), button(0)});
    ASSERT_TRUE(app.moveTo(kLowerRight.x, kLowerRight.y));
    expectSends(receiver, "the move after", {position(kLowerRight, 0)});
}

// Out past the right edge and back in at the pixel where the pointer left,
// then on in the same burst: GLFW reports nothing for the way back in (the
// same place as its last report), and each motion after it is sent. The
// moves come in one xdotool call, so they mostly reach one event dispatch.
TEST_F(MouseEndToEnd, EveryMotionAfterComingBackInIsSent) {
    UdpReceiver receiver{kDefaultTargetAddress, 12345};
    const AppSession app = start();
    const auto [left, top] = app.origin();
    auto at = [&, left = left, top = top](int x, int y) {
        return " mousemove " + std::to_string(left + x) + " " + std::to_string(top + y);
    };
    for (int round = 0; round < 20; ++round) {
        const std::string what = "round " + std::to_string(round);
        ASSERT_TRUE(app.moveTo(kLastColumn.x, kLastColumn.y));
        expectSends(receiver, what + ", to the last column", {position(kLastColumn, 0)});
        ASSERT_TRUE(app.xdo(at(501, 180) + at(499, 180) + at(498, 180) + at(497, 180)));
        expectSends(receiver, what + ", out, back in and on",
                    {position(kSecondLastColumn, 0), position(kThirdLastColumn, 0)});
    }
}

// Another window takes the focus while the left button is held: one 0 at
// that moment, moves after it, and the real release still sends its 0.
TEST_F(MouseEndToEnd, FocusLossReleasesTheHeldButtonOnce) {
    UdpReceiver receiver{kDefaultTargetAddress, 12345};
    xtest::Process other = x->start({"xlogo", "-geometry", "100x100+900+640"});
    const std::string otherWindow = xtest::waitForWindowOfClass(*x, "xlogo");
    ASSERT_FALSE(otherWindow.empty());
    const AppSession app = start();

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
