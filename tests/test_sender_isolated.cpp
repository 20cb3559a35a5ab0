// The sender inside a network namespace of the test's own (the binary runs
// through netns-run.sh): names that cannot be resolved, targets with no
// route (also as a new target in the running loop), and the limited
// broadcast address, none of which may reach a real network.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "fake_window.h"
#include "ofApp.h"
#include "ofMainLoop.h"
#include "osc_messages.h"
#include "proc_stats.h"
#include "udp_receiver.h"

namespace {

class IsolatedSender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(std::getenv("RAKE_IN_NETNS") != nullptr, true) << "run me through netns-run.sh";
    }
};

TEST_F(IsolatedSender, UnresolvableNameAimsAtTheUnspecifiedAddressSilently) {
    UdpReceiver rx("0.0.0.0", 12345);
    ofxOscSender sender;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sender.setup("no-such-host.invalid", 12345);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(sender.isSetup());
    EXPECT_EQ(sender.getHost(), "no-such-host.invalid");
    // On Linux 0.0.0.0 is this host, so the datagram comes back here.
    sender.sendMessage(buttonMessage(1), false);
    Datagram d;
    ASSERT_TRUE(rx.receive(d));
    EXPECT_EQ(d.bytes.size(), 24u);
}

// A new target whose set-up fails: the old socket goes, so the old
// receiver hears nothing more, and each later send says it has no socket.
TEST_F(IsolatedSender, FailedRetargetSendsNothingMoreToTheOldReceiver) {
    UdpReceiver rx("127.0.0.1", 12345);
    ofxOscSender sender;
    sender.setup("127.0.0.1", 12345);
    ASSERT_TRUE(sender.isSetup());

    testing::internal::CaptureStderr();
    sender.setup("10.1.2.3", 12345);  // nothing but loopback here
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofxOscSender: unable to connect udp socket\n");
    EXPECT_FALSE(sender.isSetup());
    EXPECT_EQ(procstats::openDescriptors(true), 1) << "only the receiver's socket is left";

    testing::internal::CaptureStderr();
    sender.sendMessage(buttonMessage(0), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofxOscSender: trying to send before setup\n");
    Datagram d;
    EXPECT_FALSE(rx.receive(d, 200)) << "a message went to the old target";
}

TEST_F(IsolatedSender, ConnectFailureAtFirstSetupLeavesNoSocket) {
    ofxOscSender sender;
    testing::internal::CaptureStderr();
    sender.setup("10.1.2.3", 12345);
    sender.sendMessage(buttonMessage(1), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ error ] ofxOscSender: unable to connect udp socket\n"
              "[ error ] ofxOscSender: trying to send before setup\n");
    EXPECT_FALSE(sender.isSetup());
}

// 255.255.255.255 is sent to as the limited broadcast address. A veth pair
// inside this namespace gives it a route; the host's own copy of the
// broadcast shows it went out as one.
TEST_F(IsolatedSender, AllOnesAddressIsTheLimitedBroadcast) {
    if (std::system("ip link add rr0 type veth peer name rr1 2>/dev/null && ip addr add 10.9.0.1/24 dev rr0 && "
                    "ip link set rr0 up && ip link set rr1 up && ip route add default dev rr0") != 0)
        GTEST_SKIP() << "no veth here";
    UdpReceiver rx("0.0.0.0", 12345);
    ofxOscSender sender;
    sender.setup("255.255.255.255", 12345);
    ASSERT_TRUE(sender.isSetup());
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    getpeername(sender.getDescriptor(), reinterpret_cast<sockaddr*>(&peer), &len);
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_BROADCAST));
    sender.sendMessage(buttonMessage(1), false);
    Datagram d;
    ASSERT_TRUE(rx.receive(d));
    EXPECT_EQ(d.fromAddress, "10.9.0.1");
    std::system("ip link del rr0");
}

// In the running loop: a failed new target ends the run with status 1 (the
// rest of that poll still dispatched, and nothing of it sent to the old
// target), while a failed first set-up keeps the run going.
class FailedSetUpInTheLoop : public IsolatedSender {
protected:
    void SetUp() override { ofSetCurrentWindow(&window); }
    void TearDown() override { ofSetCurrentWindow(nullptr); }

    void aimAt(ofApp& app, const std::string& text) {  // as the dialog's answer does
        app.targetAddress = text;
        app.sender.setup(app.targetAddress, kArmPort);
    }
    static void move(FakeWindow& w, float x, float y) {
        ofMouseEventArgs m;
        m.type = ofMouseEventArgs::Moved;
        m.x = x;
        m.y = y;
        w.events->notifyMouseEvent(m);
    }

    FakeWindow window{500, 360};
    ofMainLoop loop;
};

TEST_F(FailedSetUpInTheLoop, RetargetEndsTheRunWithStatusOne) {
    UdpReceiver rx("127.0.0.1", kArmPort);
    auto app = std::make_shared<ofApp>();
    app->targetAddress = "127.0.0.1";
    window.script = {[&](FakeWindow& w) {
                         move(w, 250, 180);
                         aimAt(*app, "10.1.2.3");
                         move(w, 260, 180);  // behind the answer in the same poll
                     },
                     [](FakeWindow& w) {  // reached only if the run went on
                         move(w, 270, 180);
                         w.events->notifyKeyPressed(27);
                     }};
    testing::internal::CaptureStderr();
    EXPECT_EQ(loop.run(app, window), 1);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged.rfind("[ error ] ofxOscSender: unable to connect udp socket\n", 0), 0u) << logged;
    EXPECT_EQ(window.polls, 1u) << "no new pass after the failure";

    Datagram d;
    ASSERT_TRUE(rx.receive(d));
    EXPECT_EQ(d.bytes.size(), 36u) << "the move before the answer";
    EXPECT_FALSE(rx.receive(d, 200)) << "a message went to the old target after the failure";
}

TEST_F(FailedSetUpInTheLoop, FirstSetUpKeepsTheRunGoingAndTheNextAnswerWorks) {
    UdpReceiver rx("127.0.0.1", kArmPort);
    auto app = std::make_shared<ofApp>();
    app->targetAddress = "10.1.2.3";
    window.script = {[&](FakeWindow& w) {
                         move(w, 250, 180);  // no socket: logged, not sent
                         aimAt(*app, "10.1.2.3");  // fails again, still nothing to drop
                     },
                     [&](FakeWindow& w) {
                         aimAt(*app, "127.0.0.1");
                         move(w, 260, 180);
                         w.events->notifyKeyPressed(27);
                     }};
    testing::internal::CaptureStderr();
    EXPECT_EQ(loop.run(app, window), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ error ] ofxOscSender: unable to connect udp socket\n"
              "[ error ] ofxOscSender: trying to send before setup\n"
              "[ error ] ofxOscSender: unable to connect udp socket\n");
    EXPECT_EQ(window.polls, 2u);
    Datagram d;
    ASSERT_TRUE(rx.receive(d));
    EXPECT_EQ(d.bytes.size(), 36u);
    EXPECT_FALSE(rx.receive(d, 200));
}

}  // namespace
