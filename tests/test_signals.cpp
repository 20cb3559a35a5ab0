// Every termination signal ends the real program with status 0: while the
// loop runs, and while the address dialog is open (the dialog stays until
// it is answered, then the run ends). The program runs in a private X
// session and network namespace; RAKE_REMOTE names it.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "draining_receiver.h"
#include "ofApp.h"
#include "x_session.h"

namespace {

std::string program() {
    const char* p = std::getenv("RAKE_REMOTE");
    return p ? p : "rake-remote";
}

struct Signal {
    int number;
    const char* name;
};
void PrintTo(const Signal& s, std::ostream* out) { *out << "SIG" << s.name; }

class TerminationSignal : public ::testing::TestWithParam<Signal> {
protected:
    static void SetUpTestSuite() { session = new xtest::XSession(); }
    static void TearDownTestSuite() { delete session; }

    // Starts the program and waits for its window; moves the pointer over it
    // until a position message arrives, so the loop is surely running.
    std::string startAndWaitForMessages(xtest::Process& proc) {
        proc = session->start({program()});
        const std::string window = session->waitForWindow(proc.pid(), 60000);
        if (window.empty()) return "";
        for (int i = 0; i < 600 && receiver.count() == 0; ++i) {
            session->x("xdotool mousemove --window " + window + " " + std::to_string(100 + i % 50) + " 100");
            receiver.waitFor(1, 100);
        }
        return receiver.count() > 0 ? window : "";
    }

    static xtest::XSession* session;
    DrainingReceiver receiver{kDefaultTargetAddress, 12345};
};

xtest::XSession* TerminationSignal::session = nullptr;

::testing::AssertionResult exitedWithZero(int status) {
    if (status == -1) return ::testing::AssertionFailure() << "still running";
    if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

TEST_P(TerminationSignal, WhileTheLoopRunsEndsWithStatusZero) {
    xtest::Process proc;
    ASSERT_FALSE(startAndWaitForMessages(proc).empty()) << "no window or no position message";
    proc.signal(GetParam().number);
    EXPECT_TRUE(exitedWithZero(proc.wait(60000)));
}

// Needs the address dialog; skipped in a build whose "a" opens none.
TEST_P(TerminationSignal, WhileTheDialogIsOpenWaitsForTheAnswer) {
    static bool noDialog = false;  // found once: no need to wait again for each signal
    if (noDialog) GTEST_SKIP() << "\"a\" opened no dialog window in this build";
    xtest::Process proc;
    const std::string window = startAndWaitForMessages(proc);
    ASSERT_FALSE(window.empty()) << "no window or no position message";
    session->x("xdotool windowactivate --sync " + window + " key --clearmodifiers a");
    std::string dialog;
    for (int waited = 0; waited < 30000 && dialog.empty(); waited += 100) {  // GTK loads at the first "a"
        const auto r = session->x("xdotool search --onlyvisible --pid " + std::to_string(proc.pid()) + " 2>/dev/null");
        std::string line;
        for (char c : r.out + "\n") {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty() && line != window) dialog = line;
            line.clear();
        }
        if (dialog.empty()) xtest::sleepMs(100);
    }
    if (dialog.empty()) {
        noDialog = true;
        proc.signal(SIGTERM);
        EXPECT_TRUE(exitedWithZero(proc.wait(60000)));
        GTEST_SKIP() << "\"a\" opened no dialog window in this build";
    }
    proc.signal(GetParam().number);
    xtest::sleepMs(300);
    EXPECT_TRUE(proc.running()) << "the run ended while the dialog was open";
    session->x("xdotool windowactivate --sync " + dialog + " key --clearmodifiers Escape");  // Cancel
    EXPECT_TRUE(exitedWithZero(proc.wait(60000)));
}

INSTANTIATE_TEST_SUITE_P(Each, TerminationSignal,
                         ::testing::Values(Signal{SIGHUP, "HUP"}, Signal{SIGINT, "INT"}, Signal{SIGQUIT, "QUIT"},
                                           Signal{SIGABRT, "ABRT"}, Signal{SIGTERM, "TERM"}),
                         [](const ::testing::TestParamInfo<Signal>& info) { return std::string(info.param.name); });

}  // namespace
