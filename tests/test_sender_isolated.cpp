// The sender inside a network namespace of the test's own (the binary runs
// through netns-run.sh): names that cannot be resolved, targets with no
// route (also in the running loop), and the limited broadcast address,
// none of which may reach a real network.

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

// A text the look-up cannot resolve is a failed set-up: one line that
// quotes the text (blanks and control bytes visible, the text never a
// format), the previous socket closed, nothing sent, 0.0.0.0 (this host)
// least of all.
struct Unresolvable {
    const char* name;
    std::string text;
    const char* line;
};
void PrintTo(const Unresolvable& c, std::ostream* out) { *out << c.name; }

class NameThatDoesNotResolve : public IsolatedSender, public ::testing::WithParamInterface<Unresolvable> {};

TEST_P(NameThatDoesNotResolve, FailsWithOneLineAndSendsNothing) {
    ofxOscSender sender;
    sender.setup("127.0.0.1", 12345);
    ASSERT_TRUE(sender.isSetup());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sender.setup(GetParam().text, 12345);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("[ error ] ofxOscSender: unable to resolve ") + GetParam().line + " to an IPv4 address\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(sender.isSetup());
    EXPECT_EQ(sender.getHost(), "");
    const uint64_t outBefore = procstats::udpCounter("OutDatagrams");  // this namespace's own
    testing::internal::CaptureStderr();
    sender.sendMessage(buttonMessage(1), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofxOscSender: trying to send before setup\n");
    EXPECT_EQ(procstats::udpCounter("OutDatagrams"), outBefore) << "a message went out";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameThatDoesNotResolve,
    ::testing::Values(Unresolvable{"NoSuchHost", "no-such-host.invalid", "\"no-such-host.invalid\""},
                      Unresolvable{"TrailingBlank", "192.168.1.20 ", "\"192.168.1.20 \""},
                      Unresolvable{"Empty", "", "\"\""},
                      Unresolvable{"IPv6Loopback", "::1", "\"::1\""},
                      Unresolvable{"FormatDirectives", "%s%n%x", "\"%s%n%x\""},
                      Unresolvable{"QuotesAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      Unresolvable{"LineFeedAndTab", "127.0.0.1\n\t", "\"127.0.0.1\\x0A\\x09\""},
                      Unresolvable{"NulInside", std::string("127.0.0.1\0tail", 14), "\"127.0.0.1\\x00tail\""},
                      Unresolvable{"LongTextIsCut", std::string(100000, 'a'),
                                   "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"... "
                                   "(100000 bytes)"}),
    [](const ::testing::TestParamInfo<Unresolvable>& info) { return info.param.name; });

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

// In the running loop a failed set-up ends nothing: after a failed new
// target the rest of the poll is dispatched and nothing of it sent, and
// the next answer that works is sent to; a failed first set-up likewise.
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

TEST_F(FailedSetUpInTheLoop, RetargetFailsAndTheRunGoesOnToTheNextAnswer) {
    UdpReceiver rx("127.0.0.1", kArmPort);
    auto app = std::make_shared<ofApp>();
    app->targetAddress = "127.0.0.1";
    window.script = {[&](FakeWindow& w) {
                         move(w, 250, 180);
                         aimAt(*app, "10.1.2.3");
                         move(w, 260, 180);  // behind the answer in the same poll
                     },
                     [&](FakeWindow& w) {
                         aimAt(*app, "127.0.0.1");
                         move(w, 270, 180);
                         w.events->notifyKeyPressed(27);
                     }};
    testing::internal::CaptureStderr();
    EXPECT_EQ(loop.run(app, window), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ error ] ofxOscSender: unable to connect udp socket\n"
              "[ error ] ofxOscSender: trying to send before setup\n");
    EXPECT_EQ(window.polls, 2u);

    Datagram before, after;
    ASSERT_TRUE(rx.receive(before));
    EXPECT_EQ(before.bytes.size(), 36u) << "the move before the answer";
    // The next datagram is the move at 270, not the one made while the
    // target had failed, and comes from the new socket.
    ASSERT_TRUE(rx.receive(after)) << "the next answer that works was not sent to";
    EXPECT_EQ(after.bytes, hexBytes("2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000 3F000000 3F0A3D71 00000000"));
    EXPECT_NE(after.fromPort, before.fromPort);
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
