// The sender inside a network namespace of the test's own (the binary runs
// through netns-run.sh): names that cannot be resolved, targets with no
// route, and the limited broadcast address, none of which may reach a real
// network.

#include <gtest/gtest.h>

#include <cstdlib>

#include "osc_messages.h"
#include "ofxOsc.h"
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

TEST_F(IsolatedSender, ConnectFailureWithNoRouteKeepsTheOldSocket) {
    UdpReceiver rx("127.0.0.1", 12345);
    ofxOscSender sender;
    sender.setup("127.0.0.1", 12345);
    const int before = sender.getDescriptor();

    testing::internal::CaptureStderr();
    sender.setup("10.1.2.3", 12345);  // nothing but loopback here
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofxOscSender: unable to connect udp socket\n");
    EXPECT_EQ(sender.getDescriptor(), before);
    EXPECT_EQ(sender.getHost(), "127.0.0.1");

    sender.sendMessage(buttonMessage(1), false);
    Datagram d;
    ASSERT_TRUE(rx.receive(d));
    EXPECT_EQ(d.bytes.back(), 1);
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

}  // namespace
