// The real program, and the probe built from it, in a private X session:
// how the window appears and every way the run ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "app_session.h"
#include "udp_receiver.h"
#include "x_session.h"
#include "xwd_image.h"

namespace {

using xtest::Process;
using xtest::ScratchFile;
using xtest::XSession;

// Program under test from RAKE_REMOTE, falling back to the bare name when unset; probePath does
// the same with RAKE_PROBE.
std::string programPath() {
    const char* p = std::getenv("RAKE_REMOTE");
    return p ? p : "rake-remote";
}

std::string probePath() {
    const char* p = std::getenv("RAKE_PROBE");
    return p ? p : "lifecycle_probe";
}

// Reads the whole file; a file that cannot be opened yields an empty string, which the line checks
// then report as missing lines.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits on line feeds: "a\nb" and "a\nb\n" both give two entries, while "a\n\n" gives "a" and an
// empty entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Process::wait gives -1 while the process still runs at the timeout; only a normal exit with code
// 0 passes, so a death by signal fails.
bool exitedWithZero(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// One X session serves every test of the suite; each test starts its own program, with standard
// output and error captured in scratch files that output() reads back for line checks.
class Lifecycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session = new XSession(); }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }

    // Starts `path`, waits for its window and returns its id.
    std::string start(const std::string& path, std::vector<std::string> env = {}) {
        // Both streams go to files so that the probe's trace lines can be read while it runs and
        // after it ends.
        program = session->start({path}, out.path(), err.path(), std::move(env));
        // An empty id means no window appeared; each caller asserts on that.
        return session->waitForWindow(program.pid());
    }
public:
    // Of this process: another build's tests may run at the same time.
    static std::string outPath() { return ::testing::TempDir() + "probe-out-" + std::to_string(::getpid()) + ".txt"; }
protected:
    // Standard output comes before standard error, so lines keep their order only within one
    // stream.
    std::string output() { return slurp(out.path()) + slurp(err.path()); }
    // Waits until the program has drawn a few frames (its window is up).
    bool waitForLine(const std::string& line, int timeoutMs = 60000) {
        // The count adds only the 20 ms sleeps, so rereading both files each round makes the real
        // wait longer than timeoutMs.
        for (int t = 0; t < timeoutMs; t += 20) {
            for (const auto& l : lines(output()))
                if (l == line) return true;
            xtest::sleepMs(20);
        }
        return false;
    }

    static XSession* session;
    // err takes out's name plus ".err", so both files carry this process's id.
    ScratchFile out{outPath()}, err{outPath() + ".err"};
    Process program;  // stopped before its files go
};

XSession* Lifecycle::session = nullptr;

// The size is a substring match on xdotool's output; an empty title prints as a lone line feed,
// and xprop must show both name properties as empty strings.
TEST_F(Lifecycle, WindowIsFiveHundredByThreeSixtyWithAnEmptyTitle) {
    const std::string id = start(programPath());
    ASSERT_FALSE(id.empty()) << "no visible window";
    const auto geometry = session->x("xdotool getwindowgeometry " + id).out;
    EXPECT_NE(geometry.find("Geometry: 500x360"), std::string::npos) << geometry;
    EXPECT_EQ(session->x("xdotool getwindowname " + id).out, "\n");
    const auto names = session->x("xprop -id " + id + " _NET_WM_NAME WM_NAME").out;
    EXPECT_NE(names.find("WM_NAME(STRING) = \n"), std::string::npos) << names;
    EXPECT_NE(names.find("_NET_WM_NAME(UTF8_STRING) = \n"), std::string::npos) << names;
    // SIGTERM must end the real program with status 0 here as well.
    program.signal(SIGTERM);
    EXPECT_TRUE(exitedWithZero(program.wait()));
}

// The probe prints a trace line at each step; its first four lines must show the window hidden
// through setup, then the first update, then the first draw with the window visible.
TEST_F(Lifecycle, HiddenDuringSetupShownFromTheFirstPassNoInputBefore) {
    ASSERT_FALSE(start(probePath()).empty());
    // Signalling before the first draw would cut the trace short, so the test waits for that line
    // first.
    ASSERT_TRUE(waitForLine("first-draw visible=1"));
    program.signal(SIGTERM);
    ASSERT_TRUE(exitedWithZero(program.wait()));
    const auto l = lines(output());
    // Stops here if fewer than four lines were written, before any of them is indexed.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "setup-begin visible=0");
    EXPECT_EQ(l[1], "setup-end");
    EXPECT_EQ(l[2], "first-update");
    EXPECT_EQ(l[3], "first-draw visible=1");
}

// Escape, the close button and each termination signal: `exit` once, the
// object destroyed (its socket closed) before the runner returns, status 0.
struct End {
    const char* name;
    std::function<void(XSession&, Process&, const std::string&)> trigger;
    // The value the probe reports ofRunApp returning: 0 for Escape and the close button, the
    // signal's own number for each signal.
    int runStatus;
};
void PrintTo(const End& e, std::ostream* out) { *out << e.name; }

class Ends : public Lifecycle, public ::testing::WithParamInterface<End> {};

// Each way of ending runs a fresh probe after its first draw, then checks the status, a single
// "exit" line, the order exit, destructor, runner return, and the socket report as the last line.
TEST_P(Ends, EndsWithStatusZeroAndTheSocketClosed) {
    const std::string id = start(probePath());
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(waitForLine("first-draw visible=1"));
    GetParam().trigger(*session, program, id);
    const int status = program.wait();
    EXPECT_TRUE(exitedWithZero(status)) << "status " << status << "\n" << output();

    const auto l = lines(output());
    EXPECT_EQ(std::count(l.begin(), l.end(), "exit"), 1) << output();
    // Index of the first matching line, or the line count when none matches.
    const auto pos = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(pos("exit"), pos("destructor"));
    EXPECT_LT(pos("destructor"), pos("ofRunApp " + std::to_string(GetParam().runStatus)));
    EXPECT_EQ(l.back(), "socket-closed 1");
}

void sendSignal(int signo, Process& p) { p.signal(signo); }

INSTANTIATE_TEST_SUITE_P(
    AllWays, Ends,
    ::testing::Values(
        End{"Escape",
            [](XSession& s, Process&, const std::string& id) {
                // --sync waits until the window is active, so the key press reaches it and not
                // another window.
                s.x("xdotool windowactivate --sync " + id + " key Escape");
            },
            0},
        End{"CloseButton", [](XSession& s, Process&, const std::string& id) { s.x("wmctrl -i -c " + id); }, 0},
        End{"SIGHUP", [](XSession&, Process& p, const std::string&) { sendSignal(SIGHUP, p); }, SIGHUP},
        End{"SIGINT", [](XSession&, Process& p, const std::string&) { sendSignal(SIGINT, p); }, SIGINT},
        End{"SIGQUIT", [](XSession&, Process& p, const std::string&) { sendSignal(SIGQUIT, p); }, SIGQUIT},
        End{"SIGABRT", [](XSession&, Process& p, const std::string&) { sendSignal(SIGABRT, p); }, SIGABRT},
        End{"SIGTERM", [](XSession&, Process& p, const std::string&) { sendSignal(SIGTERM, p); }, SIGTERM}),
    [](const ::testing::TestParamInfo<End>& info) { return std::string(info.param.name); });

// Only the exit status is checked here; the real program prints no trace lines.
TEST_F(Lifecycle, EscapeKeyInTheRealProgramEndsWithZero) {
    const std::string id = start(programPath());
    ASSERT_FALSE(id.empty());
    session->x("xdotool windowactivate --sync " + id + " key Escape");
    EXPECT_TRUE(exitedWithZero(program.wait()));
}

// PROBE_SETUP_DELAY_MS stretches the probe's setup by 1500 ms so that SIGTERM lands inside it.
TEST_F(Lifecycle, SignalDuringSetupRunsNoPassAndNeverShowsTheWindow) {
    program = session->start({probePath()}, out.path(), err.path(), {"PROBE_SETUP_DELAY_MS=1500"});
    ASSERT_TRUE(waitForLine("setup-begin visible=0"));
    program.signal(SIGTERM);
    EXPECT_TRUE(exitedWithZero(program.wait()));
    // The whole output must be exactly this: no update or draw line, and the runner returns 15,
    // SIGTERM's number on Linux.
    EXPECT_EQ(lines(output()), (std::vector<std::string>{"setup-begin visible=0", "setup-end", "exit", "destructor",
                                                         "ofRunApp 15", "socket-closed 1"}));
}

// What the program shows and sends for the same input, with and without
// arguments: its window's size, names and picture, and the datagrams.
struct Seen {
    std::string geometry, names;
    xtest::Image picture;
    std::vector<std::string> sent;  // in hex
};

// Starts the program afresh with the given arguments, drives the same pointer script, records the
// datagrams, then takes geometry, names and picture before ending it with SIGINT.
Seen runWith(XSession& session, const std::vector<std::string>& arguments) {
    Seen seen;
    // Bound before the program starts, because datagrams sent to a port that nobody has bound are
    // dropped.
    UdpReceiver receiver(RAKE_REMOTE_DEFAULT_TARGET, 12345);
    // The window shows under the resting pointer (the window manager centres
    // it), which sends nothing; then a move, a click and a move inside.
    EXPECT_TRUE(xtest::AppSession::moveToScreen(session, 512, 384));
    xtest::AppSession app(session, "", "", arguments);
    EXPECT_TRUE(app.waitActive());
    EXPECT_TRUE(app.moveTo(125, 90));
    EXPECT_TRUE(app.click(1));
    EXPECT_TRUE(app.moveTo(375, 270));
    const auto record = [&](const Datagram& d) {
        std::string hex;
        // Two uppercase hex digits per byte, high nibble first: byte 0x3A becomes "3A".
        for (const uint8_t byte : d.bytes) hex += "0123456789ABCDEF"[byte >> 4], hex += "0123456789ABCDEF"[byte & 15];
        seen.sent.push_back(hex);
    };
    Datagram d;
    // Stops at the first 10 s timeout, so fewer than four entries are recorded when fewer arrive;
    // everything drain() then returns is appended, so any extra datagram makes the lists differ.
    for (int i = 0; i < 4 && receiver.receive(d, 10000); ++i) record(d);  // slow under valgrind
    for (const Datagram& extra : receiver.drain()) record(extra);
    // grep keeps only the size line of xdotool's output, so the window's position is left out of
    // the comparison.
    seen.geometry = session.x("xdotool getwindowgeometry " + app.window() + " | grep Geometry").out;
    seen.names = session.x("xprop -id " + app.window() + " _NET_WM_NAME WM_NAME WM_CLASS").out;
    seen.picture = xtest::captureWindow(session, app.window());
    app.process().signal(SIGINT);
    EXPECT_TRUE(exitedWithZero(app.process().wait()));
    return seen;
}

// The plain run must send exactly four datagrams; each set of arguments must then give the same
// size line, names, picture pixel for pixel and datagrams byte for byte.
TEST_F(Lifecycle, ArgumentsChangeNothing) {
    const Seen plain = runWith(*session, {});
    ASSERT_EQ(plain.sent.size(), 4u) << "a move, a press, a release, a move";
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--fullscreen", "-h", "10.0.0.1"}, {"10.0.0.1", "12346"}, {"--geometry", "800x600", "-display", ":0"}}) {
        const Seen seen = runWith(*session, arguments);
        const std::string with = "with " + ::testing::PrintToString(arguments);
        EXPECT_EQ(seen.geometry, plain.geometry) << with;
        EXPECT_EQ(seen.names, plain.names) << with;
        EXPECT_TRUE(seen.picture.width == plain.picture.width && seen.picture.height == plain.picture.height &&
                    seen.picture.pixels == plain.picture.pixels)
            << with;
        EXPECT_EQ(seen.sent, plain.sent) << with;
    }
}

// The window or the connection to the X server taken away from under the
// program: one error line, no memory error report, status 1. When only the
// window goes, the run still ends in order (the object destroyed).
struct TakenAway {
    const char* name;
    std::function<void(XSession&, const std::string& window)> act;
    // Whether the probe still prints its "destructor" line before ending.
    bool orderlyEnd;
};

class WindowTakenAway : public ::testing::TestWithParam<TakenAway> {};

TEST_P(WindowTakenAway, EndsWithOneErrorLineAndStatusOne) {
    XSession x;  // of its own: some cases end the server
    // Adding the case name keeps each case's files apart, although all of them share this
    // process's id.
    const ScratchFile outFile(Lifecycle::outPath() + "." + GetParam().name), errFile(outFile.path() + ".err");
    const std::string& out = outFile.path();
    Process program = x.start({probePath()}, out, errFile.path());
    const std::string id = x.waitForWindow(program.pid());
    ASSERT_FALSE(id.empty());
    GetParam().act(x, id);
    const int status = program.wait(30000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    // out + ".err" is errFile's path; that file holds the standard error.
    const auto err = lines(slurp(out + ".err"));
    ASSERT_EQ(err.size(), 1u) << slurp(out + ".err");
    // rfind at position 0 tests for a prefix: the single line must begin with the window class's
    // error tag.
    EXPECT_EQ(err[0].rfind("[ error ] ofAppGLFWWindow: ", 0), 0u) << err[0];
    const auto said = lines(slurp(out));
    // The destructor line must appear exactly once for an orderly end and never otherwise.
    EXPECT_EQ(std::count(said.begin(), said.end(), "destructor"), GetParam().orderlyEnd ? 1 : 0) << slurp(out);
}

// windowclose destroys the window and expects an orderly end; windowkill drops the client's
// connection and killServer ends the X server, and in those two cases no destructor line is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTakenAway,
    ::testing::Values(
        TakenAway{"WindowDestroyed", [](XSession& x, const std::string& id) { x.x("xdotool windowclose " + id); },
                  true},
        TakenAway{"ClientKilled", [](XSession& x, const std::string& id) { x.x("xdotool windowkill " + id); }, false},
        TakenAway{"ServerGone", [](XSession& x, const std::string&) { x.killServer(); }, false}),
    [](const ::testing::TestParamInfo<TakenAway>& info) { return std::string(info.param.name); });

// With no display the window library cannot start: both failures are
// logged and the run ends at once, with a failing status.
TEST(NoDisplay, LogsTheFailuresAndEndsAtOnceWithStatusOne) {
    // Named after this process's id, so builds running at the same time do not share the file.
    const ScratchFile errFile(::testing::TempDir() + "nodisplay-" + std::to_string(::getpid()) + ".err");
    const std::string& err = errFile.path();
    // env -u removes DISPLAY and WAYLAND_DISPLAY, so the program finds no display; only standard
    // error is captured.
    Process p({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", programPath()}, {}, "", err);
    const int status = p.wait(30000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    const auto l = lines(slurp(err));
    ASSERT_EQ(l.size(), 2u) << slurp(err);
    // The first line must begin with this prefix, whatever text follows it; the second must match
    // in full.
    EXPECT_EQ(l[0].rfind("[ error ] ofAppGLFWWindow: 65544: ", 0), 0u) << l[0];
    EXPECT_EQ(l[1], "[ error ] ofAppGLFWWindow: couldn't init GLFW");
}

}  // namespace
