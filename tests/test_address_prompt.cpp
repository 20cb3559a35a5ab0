// The address prompt end to end: the real program in a private X session
// (and, through netns-run.sh, a private network namespace), driven with
// xdotool; what it sends is caught on loopback receivers.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_session.h"
#include "instruction_picture.h"
#include "loopback_address.h"
#include "ofApp.h"
#include "udp_receiver.h"

namespace {

using xtest::sleepMs;
using xtest::trim;

const char* kQuestion = "Robot Arm IP Address";

std::string messageAddress(const Datagram& d) { return std::string(reinterpret_cast<const char*>(d.bytes.data())); }
bool isPosition(const Datagram& d) { return d.bytes.size() == 36 && messageAddress(d) == "/mouse/position"; }
bool isButton(const Datagram& d) { return d.bytes.size() == 24 && messageAddress(d) == "/mouse/button"; }
// The last int32 argument: the drag flag or the button state.
uint32_t word(const Datagram& d, std::size_t at) {
    const auto* b = d.bytes.data() + at;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
int lastInt(const Datagram& d) { return d.bytes.size() < 4 ? -1 : int(word(d, d.bytes.size() - 4)); }
// The position message for the pointer at (x, y) of the 500x360 window:
// its floats 1 - y / height and x / width in single precision, as sent.
std::vector<uint8_t> positionBytes(int x, int y, int drag) {
    std::vector<uint8_t> b = hexBytes("2F6D6F7573652F706F736974696F6E00 2C666669 00000000");
    const auto put = [&](uint32_t w) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(w >> shift));
    };
    const auto bits = [](float f) {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        return w;
    };
    put(bits(1.0f - float(y) / 360.0f));
    put(bits(float(x) / 500.0f));
    put(uint32_t(drag));
    return b;
}
bool isPositionAt(const Datagram& d, int x, int y, int drag = 0) { return d.bytes == positionBytes(x, y, drag); }
std::string hex(const Datagram& d) {
    std::string out;
    for (uint8_t b : d.bytes) out += std::string(1, "0123456789ABCDEF"[b >> 4]) + "0123456789ABCDEF"[b & 15];
    return out;
}

class AddressPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("RAKE_REMOTE");
        ASSERT_NE(program, nullptr) << "RAKE_REMOTE names the program under test";
        errPath_ = "/tmp/rake-remote-prompt-" + std::to_string(::getpid()) + ".err";
        // xdotool types a character missing from the keymap by binding it to
        // a spare key for the moment of the keystroke only, and the program
        // may read the map after it is undone. Bound here once, before the
        // program starts, the key is always there.
        ASSERT_EQ(x_.x("xmodmap -e 'keycode any = udiaeresis Udiaeresis'").code, 0);
        app_ = x_.start({program}, "", errPath_);
        window_ = x_.waitForWindow(app_.pid());
        ASSERT_FALSE(window_.empty()) << "the program's window did not appear";
        ASSERT_TRUE(waitActive(window_)) << "the program's window did not take the focus";
        port_ = probe(defaultTarget_).fromPort;
    }
    void TearDown() override {
        if (HasFailure()) {
            std::ifstream err(errPath_);
            std::stringstream text;
            text << err.rdbuf();
            std::cerr << "program's standard error:\n" << text.str();
        }
        app_.kill();
        std::remove(errPath_.c_str());
    }

    std::string activeWindow() { return trim(x_.x("xdotool getactivewindow 2>/dev/null").out); }
    bool waitActive(const std::string& id, int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs; waited += 20, sleepMs(20))
            if (activeWindow() == id) return true;
        return false;
    }
    std::string dialogWindow() {
        return trim(x_.x(std::string("xdotool search --onlyvisible --name '^") + kQuestion + "$' 2>/dev/null | head -1").out);
    }
    // Types "a" in the program's window; the dialog's id once it has the focus.
    std::string openDialog() {
        x_.x("xdotool key a");
        return waitForDialog();
    }
    std::string waitForDialog() {
        for (int waited = 0; waited < 10000; waited += 20, sleepMs(20)) {
            const std::string id = dialogWindow();
            if (!id.empty() && activeWindow() == id) return id;
        }
        ADD_FAILURE() << "the address dialog did not open and take the focus";
        return "";
    }
    // Waits for the dialog to go and the program's window to be focused again.
    void expectDialogClosed() {
        for (int waited = 0; waited < 10000 && !dialogWindow().empty(); waited += 20) sleepMs(20);
        EXPECT_EQ(dialogWindow(), "") << "the dialog is still open";
        EXPECT_TRUE(waitActive(window_)) << "the program's window was not focused again";
    }
    std::string clipboard() { return x_.x("timeout 5 xclip -o -selection clipboard 2>/dev/null").out; }
    // The field's text, copied out through the clipboard. The clipboard holds
    // a marker first, so the copy is known to have happened when it changes.
    std::string fieldText() {
        const std::string marker = "(no copy yet " + std::to_string(++copies_) + ")";
        xtest::run("printf %s '" + marker + "' | " + x_.env() + "xclip -i -selection clipboard >/dev/null 2>&1");
        std::string text;
        for (int waited = 0; waited < 10000 && (text = clipboard()) != marker; waited += 50) sleepMs(50);
        EXPECT_EQ(text, marker) << "the clipboard did not take the marker";
        x_.x("xdotool key ctrl+a ctrl+c");
        for (int waited = 0; waited < 10000 && (text = clipboard()) == marker; waited += 50) sleepMs(50);
        EXPECT_NE(text, marker) << "the field's text was not copied";
        return text;
    }
    // Replaces the field's text and chooses OK with Return.
    void answer(const std::string& text) {
        x_.x("xdotool key ctrl+a");
        x_.x("xdotool type '" + text + "'");
        x_.x("xdotool key Return");
    }
    // Moves the pointer to a fresh place in the program's window; the
    // position message for it must be the next datagram that `receiver`
    // gets. A pointer outside the window moves in first: the place where
    // it enters is where it rests for the program, and sends nothing.
    Datagram probe(UdpReceiver& receiver) {
        moves_ = (moves_ + 1) % 50;
        const int x = 100 + 4 * moves_, y = 250;
        const auto moveTo = [&](int toY) {
            x_.x("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(toY));
        };
        if (!pointerInWindow()) moveTo(y + 20);
        moveTo(y);
        Datagram d;
        if (!receiver.receive(d, 10000)) {
            ADD_FAILURE() << "no position message for (" << x << ", " << y << ") arrived";
            return d;
        }
        EXPECT_TRUE(isPositionAt(d, x, y)) << "not the position message for (" << x << ", " << y << "): " << hex(d);
        return d;
    }
    bool pointerInWindow() {
        const std::string where = x_.x("xdotool getmouselocation --shell").out;
        int px = -1, py = -1;
        std::sscanf(where.c_str(), "X=%d\nY=%d", &px, &py);
        return xtest::windowContains(x_, window_, px, py);
    }
    // The sender now sends to `receiver`, from a socket other than the last one.
    void expectNewSocket(UdpReceiver& receiver) {
        const Datagram d = probe(receiver);
        EXPECT_NE(d.fromPort, port_) << "the sender was not set up again";
        port_ = d.fromPort;
    }
    void expectSilent(UdpReceiver& receiver, const char* what) {
        for (const Datagram& d : receiver.drain(300)) ADD_FAILURE() << "unexpected datagram " << what << ": " << hex(d);
    }

    // Whether the window comes to show the four lines with `target` (so no
    // dialog covers it any more).
    ::testing::AssertionResult showsTarget(const std::string& target) {
        const xtest::Image want = xtest::expectedPicture(500, 360, xtest::instructionLines(target));
        xtest::Image got;
        for (int waited = 0; waited < 10000; waited += 50, sleepMs(50))
            if (xtest::samePicture(got = xtest::captureWindow(x_, window_), want)) break;
        return xtest::samePicture(got, want) << " (expected \"Sending to " << target << "\")";
    }
    // The local port of the program's socket to the arm's port, 0 for none:
    // the only connected one in this namespace.
    static uint16_t senderPort() {
        std::ifstream udp("/proc/net/udp");
        std::string line;
        std::getline(udp, line);
        while (std::getline(udp, line)) {
            unsigned slot, local, localPort, remote, remotePort;
            if (std::sscanf(line.c_str(), " %u: %x:%x %x:%x", &slot, &local, &localPort, &remote, &remotePort) == 5 &&
                remotePort == kArmPort)
                return uint16_t(localPort);
        }
        return 0;
    }
    // Waits until the sender has been set up again (after a dialog whose
    // coming and going the test need not see).
    bool waitForNewSocket() {
        const uint16_t old = port_;
        if (!xtest::waitUntil([&] { return senderPort() != 0 && senderPort() != old; })) return false;
        port_ = senderPort();
        return true;
    }
    // Places in the program's window that the dialog, with its frame, leaves
    // uncovered, spread over the window, in the window's coordinates.
    std::vector<std::pair<int, int>> uncoveredPlaces(const std::string& dialog, std::size_t count) {
        const std::string ours = x_.x("xwininfo -id " + window_).out, its = x_.x("xwininfo -id " + dialog).out;
        const auto field = [](const std::string& info, const char* name) { return xtest::xwininfoField(info, name); };
        int left = 0, right = 0, top = 0, bottom = 0;  // the frame's extents, none without a window manager
        const std::string extents = x_.x("xprop -id " + dialog + " _NET_FRAME_EXTENTS").out;
        if (const auto at = extents.find('='); at != std::string::npos)
            std::sscanf(extents.c_str() + at + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
        const int originX = field(ours, "Absolute upper-left X:"), originY = field(ours, "Absolute upper-left Y:");
        const int x0 = field(its, "Absolute upper-left X:") - left - originX;
        const int y0 = field(its, "Absolute upper-left Y:") - top - originY;
        const int x1 = x0 + field(its, "Width:") + left + right, y1 = y0 + field(its, "Height:") + top + bottom;
        std::vector<std::pair<int, int>> all;
        for (int y = 10; y < 360; y += 20)
            for (int x = 10; x < 500; x += 20)
                if (x < x0 - 2 || x > x1 + 2 || y < y0 - 2 || y > y1 + 2) all.emplace_back(x, y);
        std::vector<std::pair<int, int>> some;
        for (std::size_t i = 0; i < count && !all.empty(); ++i) some.push_back(all[i * all.size() / count]);
        EXPECT_EQ(some.size(), count) << "the dialog covers the whole window";
        return some;
    }
    // The program's own log lines (a sanitizer build adds its statistics),
    // without the lines for messages it had no socket for unless asked for them.
    std::string loggedLines(bool withSendsBeforeSetup = true) {
        const std::string filter = withSendsBeforeSetup ? "" : " | grep -v 'trying to send before setup'";
        return xtest::run("grep '^\\[' " + errPath_ + filter).out;
    }
    // xdotool's arguments that move the pointer over these places, in order.
    std::string movesOver(const std::vector<std::pair<int, int>>& places) {
        std::string moves;
        for (const auto& [x, y] : places)
            moves += " mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
        return moves;
    }

    xtest::XSession x_;
    UdpReceiver defaultTarget_{kDefaultTargetAddress, kArmPort};
    UdpReceiver otherTarget_{"127.0.0.2", 12345};
    xtest::Process app_;
    std::string window_, errPath_;
    uint16_t port_ = 0;  // the sender's local port as last seen
    int moves_ = 0;
    int copies_ = 0;
};

TEST_F(AddressPrompt, TheAnswerBecomesTheTargetAndEveryAnswerOpensANewSocket) {
    // The dialog shows the current target; typing a new one and Return chooses OK.
    openDialog();
    EXPECT_EQ(fieldText(), kDefaultTargetAddress);
    answer("127.0.0.2");
    expectDialogClosed();
    EXPECT_TRUE(showsTarget("127.0.0.2"));
    expectNewSocket(otherTarget_);
    expectSilent(defaultTarget_, "to the old target");

    // OK on the unchanged text: same target, new socket.
    openDialog();
    EXPECT_EQ(fieldText(), "127.0.0.2");
    x_.x("xdotool key Return");
    expectDialogClosed();
    expectNewSocket(otherTarget_);

    // Cancel, clicked, after an edit: the text is kept, the socket is new.
    // GTK's order: "Cancel" on the left, "OK" on the right.
    const std::string dialog = openDialog();
    x_.x("xdotool type 9");
    const auto geometry = x_.x("xdotool getwindowgeometry --shell " + dialog).out;
    int width = 0, height = 0;
    std::sscanf(std::strstr(geometry.c_str(), "WIDTH="), "WIDTH=%d", &width);
    std::sscanf(std::strstr(geometry.c_str(), "HEIGHT="), "HEIGHT=%d", &height);
    x_.x("xdotool mousemove --window " + dialog + " " + std::to_string(width / 4) + " " +
         std::to_string(height - 12) + " click 1");
    expectDialogClosed();
    expectNewSocket(otherTarget_);

    // Escape in the dialog cancels it and leaves the program running.
    openDialog();
    x_.x("xdotool type 9");
    x_.x("xdotool key Escape");
    expectDialogClosed();
    expectNewSocket(otherTarget_);
    EXPECT_TRUE(app_.running());
    expectSilent(defaultTarget_, "to the old target");
}

TEST_F(AddressPrompt, TheEmptyAnswerDoesNotResolveAndSendsNothingAnywhere) {
    openDialog();
    answer("127.0.0.2");
    expectDialogClosed();
    probe(otherTarget_);

    openDialog();
    x_.x("xdotool key ctrl+a BackSpace Return");
    expectDialogClosed();
    // Not to the previous target, and not to 0.0.0.0, which is 127.0.0.1.
    x_.x("xdotool" + movesOver({{150, 200}, {160, 200}}));
    expectSilent(otherTarget_, "to the previous target");
    expectSilent(defaultTarget_, "to 0.0.0.0");
    EXPECT_TRUE(app_.running());
    EXPECT_EQ(loggedLines(false),
              "[ error ] ofxOscSender: unable to resolve \"\" to an IPv4 address\n");
}

TEST_F(AddressPrompt, TheAnswerIsKeptAsTypedAndATextThatNamesNoAddressSendsNothing) {
    const std::string typed = "  127.0.0.2 \xC3\xBC ";  // blanks around, and a "u" with diaeresis
    openDialog();
    answer(typed);
    expectDialogClosed();
    openDialog();
    EXPECT_EQ(fieldText(), typed);
    x_.x("xdotool key Escape");
    expectDialogClosed();
    // No such host: each set-up fails, and nothing goes to 127.0.0.2 or to
    // 0.0.0.0 (which is 127.0.0.1).
    x_.x("xdotool" + movesOver({{150, 200}, {160, 200}}));
    expectSilent(otherTarget_, "to an address with blanks around it");
    expectSilent(defaultTarget_, "to 0.0.0.0");
    const std::string line = "[ error ] ofxOscSender: unable to resolve \"" + typed + "\" to an IPv4 address\n";
    EXPECT_EQ(loggedLines(false), line + line);
}

TEST_F(AddressPrompt, OnlyALowerCaseAOpensTheDialog) {
    x_.x("xdotool key shift+a Return 1 Caps_Lock a Caps_Lock");
    // Each dialog would have set the sender up anew: the port tells.
    const Datagram d = probe(defaultTarget_);
    EXPECT_EQ(d.fromPort, port_) << "the sender was set up again";
    EXPECT_EQ(dialogWindow(), "");
    EXPECT_TRUE(app_.running());
}

TEST_F(AddressPrompt, AButtonHeldAsTheDialogOpensIsReleasedOnceToTheOldTarget) {
    probe(defaultTarget_);
    x_.x("xdotool mousedown 1 mousemove --window " + window_ + " 160 150");
    Datagram d;
    ASSERT_TRUE(defaultTarget_.receive(d, 10000));
    EXPECT_TRUE(isButton(d) && lastInt(d) == 1) << "no press";
    do {
        ASSERT_TRUE(defaultTarget_.receive(d, 10000)) << "no drag to (160, 150)";
        EXPECT_TRUE(isPosition(d) && lastInt(d) == 1) << "not a drag: " << hex(d);
    } while (!isPositionAt(d, 160, 150, 1));

    openDialog();
    // Held: exactly one release reaches the old target, and nothing else.
    ASSERT_TRUE(defaultTarget_.receive(d, 10000)) << "no release as the dialog opened";
    EXPECT_TRUE(isButton(d) && lastInt(d) == 0);
    expectSilent(defaultTarget_, "while the dialog is open");
    answer("127.0.0.2");
    expectDialogClosed();

    // No button counts as held any more: motion is plain, no second release.
    d = probe(otherTarget_);
    EXPECT_EQ(lastInt(d), 0) << "motion after the dialog still carries the drag flag";
    for (const Datagram& late : otherTarget_.drain(300)) {
        EXPECT_FALSE(isButton(late)) << "a second release was sent";
        if (isPosition(late)) {
            EXPECT_EQ(lastInt(late), 0);
        }
    }
    // A release reported later sends one more 0.
    x_.x("xdotool mouseup 1");
    ASSERT_TRUE(otherTarget_.receive(d, 10000)) << "no release for the later mouse-up";
    EXPECT_TRUE(isButton(d) && lastInt(d) == 0);
    expectSilent(defaultTarget_, "to the old target");
}

// The server's grab from the press keeps the window's input of that moment:
// a button held into the dialog, moved and released there, sends nothing
// more, whether the dialog is cancelled or answered.
TEST_F(AddressPrompt, AButtonHeldIntoTheDialogReplaysNothing) {
    struct End {
        const char* name;
        std::string answer;  // "" for Escape
        UdpReceiver& next;
    };
    for (const End& end : {End{"Escape", "", defaultTarget_}, End{"OK", "127.0.0.2", otherTarget_}}) {
        SCOPED_TRACE(end.name);
        probe(defaultTarget_);
        x_.x("xdotool mousedown 1");
        Datagram d;
        ASSERT_TRUE(defaultTarget_.receive(d, 10000)) << "no press";
        EXPECT_TRUE(isButton(d) && lastInt(d) == 1) << hex(d);
        const std::string dialog = openDialog();
        ASSERT_TRUE(defaultTarget_.receive(d, 10000)) << "no release as the dialog opened";
        EXPECT_TRUE(isButton(d) && lastInt(d) == 0) << hex(d);

        x_.x("xdotool" + movesOver(uncoveredPlaces(dialog, 5)) + " mouseup 1");
        if (end.answer.empty())
            x_.x("xdotool key Escape");
        else
            answer(end.answer);
        expectDialogClosed();
        expectSilent(defaultTarget_, "after the release at the opening");
        expectSilent(otherTarget_, "for what was done during the dialog");
        probe(end.next);
    }
}

// What is typed right after "a", before the dialog is up (GTK loads with
// the first one), goes to the dialog in order: the shown text replaced,
// Return answering. For the first dialog and a later one.
TEST_F(AddressPrompt, KeysTypedAheadOfTheDialogGoToIt) {
    UdpReceiver typedTarget{"127.0.0.22", kArmPort};
    struct Round {
        std::string address;
        UdpReceiver& target;
    };
    for (const Round& round : {Round{"127.0.0.22", typedTarget}, Round{"127.0.0.2", otherTarget_}}) {
        SCOPED_TRACE(round.address);
        // One burst (xdotool types a line feed as Linefeed, not Return).
        x_.x("xdotool type --delay 40 'a" + round.address + "' && " + x_.env() + "xdotool key Return");
        ASSERT_TRUE(showsTarget(round.address));
        EXPECT_TRUE(waitForNewSocket()) << "the sender was not set up again";
        EXPECT_EQ(dialogWindow(), "") << "the dialog is still open";
        probe(round.target);
    }
    expectSilent(defaultTarget_, "to the first target");
    EXPECT_TRUE(app_.running());
}

// Behind "a", before the first dialog is up: an Escape cancels the dialog,
// not the run; pointer input is dropped, not sent after the dialog.
TEST_F(AddressPrompt, InputQueuedBehindTheAGoesToTheDialogOrNowhere) {
    x_.x("xdotool key a" + movesOver({{20, 20}, {480, 20}, {480, 340}, {20, 340}}) + " key Escape");
    EXPECT_TRUE(waitForNewSocket()) << "the dialog was not cancelled";
    EXPECT_TRUE(xtest::waitUntil([&] { return dialogWindow().empty(); })) << "the dialog is still open";
    sleepMs(300);
    EXPECT_TRUE(app_.running()) << "the Escape ended the program";
    expectSilent(defaultTarget_, "for pointer input behind the \"a\"");
    probe(defaultTarget_);
}

TEST_F(AddressPrompt, ATerminationSignalWaitsForTheAnswerThenEndsTheRun) {
    const std::string dialog = openDialog();
    app_.signal(SIGTERM);
    sleepMs(300);
    EXPECT_TRUE(app_.running()) << "the signal ended the program under the dialog";
    EXPECT_NE(dialogWindow(), "") << "the signal closed the dialog";

    // Moves over the program's window while the dialog is open are no
    // input of the program's: nothing goes out for them, before or after.
    x_.x("xdotool" + movesOver(uncoveredPlaces(dialog, 3)));
    answer("127.0.0.2");
    const int status = app_.wait(60000);
    ASSERT_NE(status, -1) << "the program did not end after the answer";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    expectSilent(otherTarget_, "to the new target");
    expectSilent(defaultTarget_, "to the old target");
}

TEST_F(AddressPrompt, InputToTheProgramsWindowWhileTheDialogIsOpenIsDropped) {
    const std::string dialog = openDialog();
    // The pointer over the program's window: moves, a click, the wheel, a right drag.
    const auto places = uncoveredPlaces(dialog, 4);
    x_.x("xdotool" + movesOver({places[0], places[1]}) + " click 1 click 4 mousedown 3" +
         movesOver({places[2], places[3]}) + " mouseup 3");
    // Keys typed into the program's window itself: "a", then Escape.
    x_.x("xdotool windowfocus --sync " + window_ + " key a Escape");
    expectSilent(defaultTarget_, "while the dialog is open");
    EXPECT_TRUE(app_.running()) << "an Escape typed during the dialog ended the program";
    EXPECT_EQ(dialogWindow(), dialog) << "the dialog went";

    x_.x("xdotool windowactivate --sync " + dialog);
    answer("127.0.0.2");
    expectDialogClosed();
    expectSilent(otherTarget_, "for input made during the dialog");
    expectSilent(defaultTarget_, "to the old target");
    EXPECT_EQ(dialogWindow(), "") << "an \"a\" typed during the dialog opened another";
    EXPECT_TRUE(app_.running());
    probe(otherTarget_);
}

TEST_F(AddressPrompt, WhatWasCopiedFromTheFieldDoesNotHoldUpAnotherProgramsPaste) {
    openDialog();
    EXPECT_EQ(fieldText(), kDefaultTargetAddress);
    // Another program pastes again and again while the dialog closes, and
    // at once after: each paste is answered (empty once the selection is
    // given up), none left to time out, however late the program gives it up.
    const std::string paste = "timeout 5 xclip -o -selection ";
    // One line per paste: the selection and xclip's status (124: timed out).
    const std::string pasteBoth =
        "for s in clipboard primary; do " + x_.env() + paste + "$s >/dev/null 2>&1; echo $s $?; done; ";
    std::string pastes;
    std::thread paster([&] {
        pastes = xtest::run("{ while [ -n \"$(" + x_.env() + "xdotool search --onlyvisible --name '^" +
                            std::string(kQuestion) + "$' 2>/dev/null)\" ]; do " + pasteBoth +
                            "done; for i in 1 2 3 4 5; do " + pasteBoth + "done; } 2>&1")
                     .out;
    });
    sleepMs(100);
    x_.x("xdotool key Escape");
    paster.join();
    expectDialogClosed();
    std::istringstream lines(pastes);
    int answered = 0;
    for (std::string selection, status; lines >> selection >> status; ++answered)
        EXPECT_NE(status, "124") << "a paste of the " << selection << " waited 5 s";
    EXPECT_GE(answered, 10) << pastes;
}

// A new target the sender cannot connect to (no route inside this
// namespace): one error line, nothing more to the old target or any other,
// the program runs on, and the next answer that works is sent to.
TEST_F(AddressPrompt, AFailedNewTargetLogsOnceDrivesNoArmAndTheNextAnswerWorks) {
    openDialog();
    answer("10.1.2.3");
    expectDialogClosed();
    EXPECT_TRUE(app_.running());
    x_.x("xdotool" + movesOver({{150, 200}, {160, 200}}));
    expectSilent(defaultTarget_, "to the old target");
    // The failure once, then each message it had no socket for.
    EXPECT_EQ(loggedLines(false), "[ error ] ofxOscSender: unable to connect udp socket\n");
    EXPECT_NE(loggedLines().find("[ error ] ofxOscSender: trying to send before setup\n"), std::string::npos)
        << "the move was not logged";

    openDialog();
    answer("127.0.0.2");
    expectDialogClosed();
    expectNewSocket(otherTarget_);
    expectSilent(defaultTarget_, "to the old target");
}

// A kiosk session: one X client, no window manager. Every dialog still
// comes up in front and takes the keyboard itself.
TEST(AddressPromptAlone, EveryDialogTakesTheKeyboardWithoutAWindowManager) {
    xtest::XSession x(1024, 768, false);
    const char* program = std::getenv("RAKE_REMOTE");
    ASSERT_NE(program, nullptr);
    xtest::Process app = x.start({program});
    const std::string window = x.waitForWindow(app.pid());
    ASSERT_FALSE(window.empty());
    const auto focused = [&] { return trim(x.x("xdotool getwindowfocus 2>/dev/null").out); };
    const auto dialogShown = [&] {
        return trim(x.x(std::string("xdotool search --onlyvisible --name '^") + kQuestion + "$' 2>/dev/null").out);
    };
    ASSERT_TRUE(xtest::waitUntil([&] { return focused() == window; })) << "the window did not get the keyboard";

    int round = 0;
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        SCOPED_TRACE(address);
        UdpReceiver target{address, kArmPort};
        x.x("xdotool key a");
        std::string dialog;
        ASSERT_TRUE(xtest::waitUntil([&] {
            dialog = dialogShown();
            return !dialog.empty() && focused() == dialog;
        })) << "the dialog did not take the keyboard";
        x.x("xdotool key ctrl+a");
        x.x(std::string("xdotool type ") + address);
        x.x("xdotool key Return");
        ASSERT_TRUE(xtest::waitUntil([&] { return dialogShown().empty(); })) << "the dialog did not close";
        EXPECT_TRUE(xtest::waitUntil([&] { return focused() == window; }))
            << "the window did not get the keyboard back";
        // Where the server counts this move as the pointer coming back in
        // (the dialog went from over it), its first place is the crossing's
        // and sends nothing; the next one sends.
        const int x0 = 100 + 4 * round++;
        x.x("xdotool mousemove --window " + window + " " + std::to_string(x0) + " 100");
        x.x("xdotool mousemove --window " + window + " " + std::to_string(x0 + 20) + " 100");
        Datagram d;
        do {
            ASSERT_TRUE(target.receive(d, 10000)) << "nothing reached the new target";
            if (!isPositionAt(d, x0 + 20, 100)) {
                EXPECT_TRUE(isPositionAt(d, x0, 100)) << hex(d);
            }
        } while (!isPositionAt(d, x0 + 20, 100));
    }
}

// Cancel while the target is unreachable (its address gone from this
// namespace's loopback): the set-up for the target the sender drives
// fails, one error line, and the run and the socket stay; with the address
// back, the next move arrives from the same local port.
TEST_F(AddressPrompt, CancelWithTheTargetUnreachableKeepsTheRunAndTheSocket) {
    LoopbackAddress target{"10.9.9.9"};
    ASSERT_TRUE(target.add());
    UdpReceiver arm{"10.9.9.9", 12345};
    openDialog();
    answer("10.9.9.9");
    expectDialogClosed();
    const uint16_t port = probe(arm).fromPort;

    ASSERT_TRUE(target.remove());
    openDialog();
    x_.x("xdotool key Escape");
    expectDialogClosed();
    EXPECT_TRUE(app_.running());
    ASSERT_TRUE(target.add());
    EXPECT_EQ(probe(arm).fromPort, port) << "not the socket the sender had";
    EXPECT_EQ(loggedLines(), "[ error ] ofxOscSender: unable to connect udp socket\n");
    expectSilent(defaultTarget_, "to the first target");
}

}  // namespace
