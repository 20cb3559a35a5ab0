// Load and faults: a flood of motion through the kit's input dispatch,
// many set-ups in a row, set-ups that fail (no descriptor, no route, no
// such name), and sends that the kernel refuses for an earlier datagram. Runs in
// a private network namespace (netns-run.sh), where the UDP counters are
// this test's own and 10.1.2.3 has no route.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "draining_receiver.h"
#include "fake_window.h"
#include "loopback_address.h"
#include "ofApp.h"
#include "ofMainLoop.h"
#include "ofMouseInput.h"
#include "proc_stats.h"
#include "udp_receiver.h"

#if defined(__SANITIZE_ADDRESS__)
#define RAKE_ASAN 1
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

const char* kPressBytes = "2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000001";
const char* kReleaseBytes = "2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000000";

// With AddressSanitizer freed memory sits in quarantine, so resident memory
// says little; the allocator's count of live bytes says what grew.
long memoryInUse() {
#ifdef RAKE_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return procstats::residentBytes();
#endif
}

class Reliability : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(procstats::inPrivateNetns()) << "run through tests/support/netns-run.sh";
        ofSetCurrentWindow(&window);
    }
    void TearDown() override { ofSetCurrentWindow(nullptr); }

    FakeWindow window{500, 360};
};

TEST_F(Reliability, FloodOfMotionGivesOneDatagramEachWithFlatMemory) {
    constexpr uint64_t kEvents = 100000, kPerPoll = 1000;
    DrainingReceiver receiver("127.0.61.1", kArmPort, 36, "/mouse/position");
    auto app = std::make_shared<ofApp>();
    app->targetAddress = "127.0.61.1";

    // Each poll, the mouse layer reports a batch of pointer motion inside
    // the window, as GLFW would; Escape ends the run after the last batch.
    ofMouseInput mouse;
    uint64_t reported = 0;
    uint64_t outBefore = 0;
    long memoryAt10k = 0, memoryAtEnd = 0;
    window.onPoll = [&](FakeWindow& w) {
        if (reported == 0) outBefore = procstats::udpCounter("OutDatagrams");
        if (reported >= kEvents) return;
        mouse.setEvents(w.events);
        for (uint64_t i = 0; i < kPerPoll; ++i, ++reported)
            mouse.cursorMoved(1 + double(reported % 498), 1 + double(reported % 358));
        // Let the receiver keep up, so its queue never overflows.
        receiver.waitFor(reported > 20000 ? reported - 20000 : 0, 10000);
        if (reported == 10000) memoryAt10k = memoryInUse();
        if (reported == kEvents) {
            memoryAtEnd = memoryInUse();
            w.events->notifyKeyPressed(27);
        }
    };
    ofMainLoop loop;
    EXPECT_EQ(loop.run(std::move(app), window), 0);

    EXPECT_EQ(reported, kEvents);
    EXPECT_EQ(procstats::udpCounter("OutDatagrams") - outBefore, kEvents) << "datagrams handed to the kernel";
    EXPECT_TRUE(receiver.waitFor(kEvents, 10000)) << "received " << receiver.count();
    EXPECT_EQ(receiver.count(), kEvents);
    EXPECT_EQ(receiver.mismatched(), 0u);
    EXPECT_EQ(procstats::udpCounter("RcvbufErrors"), 0u);
    EXPECT_LT(memoryAtEnd - memoryAt10k, 256 * 1024) << "memory grew from the 10,000th to the last event";
}

TEST_F(Reliability, ThousandSetUpsLeaveAtMostOneSocket) {
    const int descriptorsBefore = procstats::openDescriptors();
    {
        ofApp app;
        app.targetAddress = "127.0.61.2";
        app.setup();
        // The same text, other texts, and texts whose set-up fails (no name
        // resolves here, and there is no route, not even for broadcast);
        // each failure drops the socket and the next text's set-up makes one.
        struct Text {
            std::string text;
            bool fails;
        };
        const std::vector<Text> texts = {{"127.0.61.2", false}, {"127.0.61.2", false}, {"127.0.61.3", false},
                                         {"localhost", false},  {"10.1.2.3", true},    {"", true},
                                         {"no-such-host.invalid", true}, {"255.255.255.255", true},
                                         {"0.0.0.0", false},    {"1.2.3", true}};
        testing::internal::CaptureStderr();
        for (int i = 0; i < 1000; ++i) {
            const Text& t = texts[i % texts.size()];
            app.targetAddress = t.text;
            app.sender.setup(app.targetAddress, kArmPort);
            ASSERT_EQ(app.sender.isSetup(), !t.fails) << "set-up " << i << " of \"" << t.text << "\"";
            ASSERT_EQ(procstats::openDescriptors(true), t.fails ? 0 : 1) << "after set-up " << i;
        }
        // One error line for each set-up that failed, five texts of ten.
        const std::string logged = testing::internal::GetCapturedStderr();
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = logged.find("[ error ] ofxOscSender: ", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 500u);
        EXPECT_EQ(app.sender.isSetup(), !texts[999 % texts.size()].fails);
    }
    EXPECT_EQ(procstats::openDescriptors(true), 0);
    EXPECT_EQ(procstats::openDescriptors(), descriptorsBefore);
}

// A set-up that fails logs one error line and the run goes on. For a new
// target the old socket closes at once: the next message goes nowhere, to
// the old target least. For the target the sender already drives (the same
// text, or a text that resolves to the same address) the socket, host and
// port stay, and the next message goes out as before, from the same port.
// The target is an address of this namespace's loopback, so that it can be
// taken away and put back.
enum class Cause { None, NoDescriptor, TargetAddressGone };

struct FailureCase {
    const char* name;
    const char* text;
    Cause cause;
    const char* line;
    bool keepsTheSocket;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const char* kTarget = "10.9.9.9";

class FailedSetUp : public Reliability, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        Reliability::SetUp();
        ASSERT_TRUE(target.add());
        receiver = std::make_unique<UdpReceiver>(kTarget, kArmPort);
        app.targetAddress = kTarget;
        app.setup();
        app.mouseMoved(250, 180);
        Datagram d;
        ASSERT_TRUE(receiver->receive(d));
        port = d.fromPort;
    }
    void TearDown() override {
        receiver.reset();
        Reliability::TearDown();
    }

    LoopbackAddress target{kTarget};
    std::unique_ptr<UdpReceiver> receiver;
    ofApp app;
    uint16_t port = 0;
};

TEST_P(FailedSetUp, LogsOnceAndDrivesOnlyTheTargetItNames) {
    const FailureCase& c = GetParam();
    const int descriptor = app.sender.getDescriptor();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    testing::internal::CaptureStderr();  // needs a descriptor of its own
    if (c.cause == Cause::NoDescriptor) {
        rlimit none = saved;
        none.rlim_cur = 0;  // every descriptor already open stays usable
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    }
    if (c.cause == Cause::TargetAddressGone) {
        ASSERT_TRUE(target.remove());
    }
    app.targetAddress = c.text;
    app.sender.setup(app.targetAddress, kArmPort);
    setrlimit(RLIMIT_NOFILE, &saved);
    if (c.cause == Cause::TargetAddressGone) {
        ASSERT_TRUE(target.add());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("[ error ] ofxOscSender: ") + c.line + "\n");

    const uint64_t outBefore = procstats::udpCounter("OutDatagrams");
    testing::internal::CaptureStderr();
    app.mouseMoved(250, 180);
    const std::string logged = testing::internal::GetCapturedStderr();
    Datagram d;
    if (c.keepsTheSocket) {
        EXPECT_TRUE(app.sender.isSetup());
        EXPECT_EQ(app.sender.getDescriptor(), descriptor);
        EXPECT_EQ(app.sender.getHost(), kTarget);
        EXPECT_EQ(app.sender.getPort(), kArmPort);
        EXPECT_EQ(logged, "");
        ASSERT_TRUE(receiver->receive(d)) << "the target the sender drives heard nothing more";
        EXPECT_EQ(d.fromPort, port) << "not the same socket";
    } else {
        EXPECT_FALSE(app.sender.isSetup());
        EXPECT_EQ(procstats::openDescriptors(true), 1) << "only the receiver's socket is left";
        EXPECT_EQ(logged, "[ error ] ofxOscSender: trying to send before setup\n");
        EXPECT_EQ(procstats::udpCounter("OutDatagrams"), outBefore);
        EXPECT_FALSE(receiver->receive(d, 200)) << "the old target got the next position message";
    }
}

// 10.9.9.011 is 10.9.9.9: the look-up reads a leading 0 as octal.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSetUp,
    ::testing::Values(
        FailureCase{"NewTargetNoDescriptorLeft", "127.0.61.5", Cause::NoDescriptor, "unable to create udp socket", false},
        FailureCase{"NewTargetNoRoute", "10.1.2.3", Cause::None, "unable to connect udp socket", false},
        FailureCase{"NewNameDoesNotResolve", "no-such-host.invalid", Cause::None,
                    "unable to resolve \"no-such-host.invalid\" to an IPv4 address", false},
        FailureCase{"SameTextNoDescriptorLeft", "10.9.9.9", Cause::NoDescriptor, "unable to create udp socket", true},
        FailureCase{"SameTextNoRouteAnyMore", "10.9.9.9", Cause::TargetAddressGone, "unable to connect udp socket",
                    true},
        FailureCase{"SameAddressNoDescriptorLeft", "10.9.9.011", Cause::NoDescriptor, "unable to create udp socket",
                    true},
        FailureCase{"SameAddressNoRouteAnyMore", "10.9.9.011", Cause::TargetAddressGone,
                    "unable to connect udp socket", true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The kernel answers a datagram to a port nobody holds with a "port
// unreachable", which the next send() on the connected socket reports as
// ECONNREFUSED instead of sending; the sender sends that one once more.
TEST_F(Reliability, RefusedSendsAreMadeOnceMoreSoEveryMessageGoesOut) {
    ofApp app;
    app.targetAddress = "127.0.61.6";  // nobody listens there
    app.setup();
    const uint64_t outBefore = procstats::udpCounter("OutDatagrams");
    const uint64_t refusedBefore = procstats::udpCounter("NoPorts");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; ++i) app.mouseMoved(100 + i, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a refused send is not reported";
    EXPECT_EQ(procstats::udpCounter("OutDatagrams") - outBefore, 10u) << "datagrams handed to the kernel";
    EXPECT_EQ(procstats::udpCounter("NoPorts") - refusedBefore, 10u) << "datagrams that met the closed port";
}

// Press, the controller goes away, a drag, the controller is back, release:
// the release reaches it, so the rake is not left lowered.
TEST_F(Reliability, ReleaseReachesAReceiverThatWentAwayAndCameBack) {
    const std::string address = "127.0.61.7";
    auto receiver = std::make_unique<UdpReceiver>(address, kArmPort);
    ofApp app;
    app.targetAddress = address;
    app.setup();
    Datagram d;
    app.mousePressed(250, 180, 0);
    ASSERT_TRUE(receiver->receive(d));
    EXPECT_EQ(d.bytes, hexBytes(kPressBytes));

    receiver.reset();
    const uint64_t refusedBefore = procstats::udpCounter("NoPorts");
    app.mouseDragged(260, 180, 0);
    ASSERT_EQ(procstats::udpCounter("NoPorts") - refusedBefore, 1u) << "the drag met no receiver";
    receiver = std::make_unique<UdpReceiver>(address, kArmPort);

    app.mouseReleased(260, 180, 0);
    ASSERT_TRUE(receiver->receive(d)) << "the release was lost";
    EXPECT_EQ(d.bytes, hexBytes(kReleaseBytes));
    EXPECT_FALSE(receiver->receive(d, 100)) << "one datagram per message";
}

}  // namespace
