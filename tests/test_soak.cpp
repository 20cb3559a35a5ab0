// Soak: the real program in a private X session gets synthetic pointer
// motion for ten minutes (RAKE_SOAK_SECONDS to change that) and keeps
// sending, with its resident memory growing by less than 1 MiB from the
// end of the first half-minute to the end.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "draining_receiver.h"
#include "ofApp.h"
#include "x_session.h"

namespace {

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

TEST(Soak, TenMinutesOfMotionKeepMemoryFlat) {
    const char* program = std::getenv("RAKE_REMOTE");
    const char* seconds = std::getenv("RAKE_SOAK_SECONDS");
    const auto length = std::chrono::seconds(seconds ? std::atoi(seconds) : 600);
    const auto warmUp = std::min<std::chrono::seconds>(std::chrono::seconds(30), length / 4);

    DrainingReceiver receiver(kDefaultTargetAddress, 12345, 36, "/mouse/position");
    xtest::XSession session;
    xtest::Process proc = session.start({program ? program : "rake-remote"});
    const std::string window = session.waitForWindow(proc.pid(), 60000);
    ASSERT_FALSE(window.empty());

    // Chains of moves per xdotool call, back and forth across the window.
    std::string moves;
    for (int i = 0; i < 200; ++i)
        moves += " mousemove --window " + window + " " + std::to_string(10 + (i * 7) % 480) + " " +
                 std::to_string(10 + (i * 3) % 340);
    const auto start = std::chrono::steady_clock::now();
    long atWarmUp = -1;
    uint64_t receivedAtWarmUp = 0;
    while (std::chrono::steady_clock::now() - start < length) {
        ASSERT_TRUE(proc.running()) << "the program ended";
        session.x("xdotool" + moves);
        if (atWarmUp < 0 && std::chrono::steady_clock::now() - start >= warmUp) {
            atWarmUp = residentKiB(proc.pid());
            receivedAtWarmUp = receiver.count();
        }
    }
    const long atEnd = residentKiB(proc.pid());
    std::printf("resident %ld KiB after warm-up, %ld KiB at the end; %llu position messages received\n", atWarmUp,
                atEnd, static_cast<unsigned long long>(receiver.count()));
    EXPECT_GT(receiver.count(), receivedAtWarmUp) << "no messages after the warm-up";
    EXPECT_EQ(receiver.mismatched(), 0u);
    EXPECT_LT(atEnd - atWarmUp, 1024) << "resident memory grew by 1 MiB or more";
    proc.signal(SIGTERM);
    const int status = proc.wait(60000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
