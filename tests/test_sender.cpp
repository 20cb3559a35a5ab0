// The OSC sender's set-up, its failures and the kit's log line format.

#include <gtest/gtest.h>

#include <cstring>

#include "fd_count.h"
#include "ofLog.h"
#include "osc_messages.h"
#include "ofxOsc.h"
#include "udp_receiver.h"

namespace {

TEST(Log, OneLinePerMessageWithPaddedLevel) {
    EXPECT_EQ(ofLogFormatLine(OF_LOG_ERROR, "ofxOscSender", "trying to send before setup"),
              "[ error ] ofxOscSender: trying to send before setup");
    EXPECT_EQ(ofLogFormatLine(OF_LOG_NOTICE, "m", "x"), "[notice ] m: x");
    // A failure text's own line feed does not make a second line.
    EXPECT_EQ(ofLogFormatLine(OF_LOG_ERROR, "ofxOscSender", "unable to create udp socket\n"),
              "[ error ] ofxOscSender: unable to create udp socket");
}

TEST(Log, TextIsNeverAFormat) {
    testing::internal::CaptureStderr();
    ofLogError("mod", "%s%n%x%d");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] mod: %s%n%x%d\n");
    testing::internal::CaptureStdout();
    ofLogNotice("mod", "to stdout");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[notice ] mod: to stdout\n");
}

TEST(Sender, SendBeforeSetupLogsAndSendsNothing) {
    ofxOscSender sender;
    testing::internal::CaptureStderr();
    sender.sendMessage(buttonMessage(1), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofxOscSender: trying to send before setup\n");
}

TEST(Sender, EachSetupOpensAFreshSocketAndClosesTheOld) {
    auto rx = UdpReceiver::onFreeLoopback();
    const int before = openDescriptorCount();
    ofxOscSender sender;
    std::vector<uint16_t> ports;
    for (int i = 0; i < 3; ++i) {
        sender.setup(rx->address(), 12345);  // the same text every time
        EXPECT_EQ(openDescriptorCount(), before + 1);
        sender.sendMessage(buttonMessage(1), false);
        Datagram d;
        ASSERT_TRUE(rx->receive(d));
        ports.push_back(d.fromPort);
    }
    EXPECT_NE(ports[0], ports[1]);
    EXPECT_NE(ports[1], ports[2]);
    EXPECT_EQ(sender.getHost(), rx->address());
    EXPECT_EQ(sender.getPort(), 12345);
}

TEST(Sender, DestructionClosesTheSocket) {
    const int before = openDescriptorCount();
    {
        ofxOscSender sender;
        sender.setup("127.0.11.2", 12345);
        EXPECT_EQ(openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(Sender, SocketHasTheBuffersAndBroadcastPermitted) {
    ofxOscSender sender;
    sender.setup("127.0.11.3", 12345);
    int value = 0;
    socklen_t len = sizeof value;
    getsockopt(sender.getDescriptor(), SOL_SOCKET, SO_BROADCAST, &value, &len);
    EXPECT_EQ(value, 1);
    // Linux reports twice the size asked for, for its bookkeeping.
    getsockopt(sender.getDescriptor(), SOL_SOCKET, SO_SNDBUF, &value, &len);
    EXPECT_EQ(value, 2 * 65535);
    getsockopt(sender.getDescriptor(), SOL_SOCKET, SO_RCVBUF, &value, &len);
    EXPECT_EQ(value, 2 * 65535);
}

// The new socket is open before the old one closes: with every number
// below the old descriptor taken, a set-up that closed first would get the
// old number back.
TEST(Sender, TheNewSocketOpensBeforeTheOldCloses) {
    auto rx = UdpReceiver::onFreeLoopback();
    ofxOscSender sender;
    sender.setup(rx->address(), 12345);
    const int old = sender.getDescriptor();
    std::vector<int> fillers;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
        if (fd > old) {
            ::close(fd);
            break;
        }
        fillers.push_back(fd);
    }
    const int before = openDescriptorCount();

    sender.setup(rx->address(), 12345);
    const int fresh = sender.getDescriptor();
    for (int fd : fillers) ::close(fd);
    EXPECT_NE(fresh, old) << "the old socket was closed before the new one was opened";
    EXPECT_EQ(openDescriptorCount(), before - int(fillers.size())) << "the old socket is still open";
    sender.sendMessage(buttonMessage(1), false);
    Datagram d;
    EXPECT_TRUE(rx->receive(d));
}

// Messages beyond this program's two: more arguments than the message
// keeps inline, addresses whose frame needs the heap, and a bundle. The
// size the sender hands to the socket is its own count, so each datagram
// is checked whole: size, tags in append order, arguments in order.
struct FrameCase {
    const char* name;
    std::size_t addressLength;
    int args;  // alternately float and int, starting with a float
    bool bundle;
};

class Frames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Frames, DatagramHoldsEveryArgumentInOrder) {
    const FrameCase& c = GetParam();
    ofxOscMessage m;
    const std::string address = "/" + std::string(c.addressLength - 1, 'a');
    m.setAddress(address);
    std::string tags = ",";
    for (int i = 0; i < c.args; ++i) {
        if (i % 2 == 0) {
            m.addFloatArg(0.5f + float(i));
            tags += 'f';
        } else {
            m.addIntArg(-i);
            tags += 'i';
        }
    }
    auto rx = UdpReceiver::onFreeLoopback();
    ofxOscSender sender;
    sender.setup(rx->address(), 12345);
    sender.sendMessage(m, c.bundle);
    Datagram d;
    ASSERT_TRUE(rx->receive(d));

    const auto padded = [](std::size_t n) { return (n + 4) & ~std::size_t(3); };  // with its NUL
    const std::size_t head = c.bundle ? 20 : 0;  // "#bundle", time tag, size
    const std::size_t messageSize = padded(address.size()) + padded(tags.size()) + 4 * std::size_t(c.args);
    ASSERT_EQ(d.bytes.size(), head + messageSize);
    const auto* bytes = reinterpret_cast<const char*>(d.bytes.data()) + head;
    EXPECT_EQ(std::string(bytes), address);
    EXPECT_EQ(std::string(bytes + padded(address.size())), tags);
    const uint8_t* arg = d.bytes.data() + head + padded(address.size()) + padded(tags.size());
    for (int i = 0; i < c.args; ++i, arg += 4) {
        const uint32_t word = uint32_t(arg[0]) << 24 | uint32_t(arg[1]) << 16 | uint32_t(arg[2]) << 8 | arg[3];
        if (i % 2 == 0) {
            float f;
            std::memcpy(&f, &word, 4);
            EXPECT_EQ(f, 0.5f + float(i)) << "argument " << i;
        } else {
            EXPECT_EQ(int32_t(word), -i) << "argument " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Frames,
                         ::testing::Values(FrameCase{"NoArguments", 4, 0, false},
                                           FrameCase{"FourInline", 13, 4, false},
                                           FrameCase{"FiveBeyondInline", 15, 5, false},
                                           FrameCase{"FortyArguments", 16, 40, false},
                                           FrameCase{"AddressNeedsTheHeap", 300, 3, false},
                                           FrameCase{"ManyArgumentsInABundle", 15, 9, true}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// An address with a NUL inside: oscpack frames the text up to the NUL, and
// the datagram holds exactly what it framed, nothing of the buffer beyond.
struct NulCase {
    const char* name;
    std::string address;
    const char* bytes;
};
void PrintTo(const NulCase& c, std::ostream* out) { *out << c.name; }

class AddressWithANul : public ::testing::TestWithParam<NulCase> {};

TEST_P(AddressWithANul, DatagramIsWhatTheStreamFramed) {
    ofxOscMessage m;
    m.setAddress(GetParam().address);
    m.addIntArg(1);
    auto rx = UdpReceiver::onFreeLoopback();
    ofxOscSender sender;
    sender.setup(rx->address(), 12345);
    sender.sendMessage(m, false);
    Datagram d;
    ASSERT_TRUE(rx->receive(d));
    EXPECT_EQ(d.bytes, hexBytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressWithANul,
    ::testing::Values(NulCase{"AfterTwoCharacters", std::string("/m\0abc", 6), "2F6D0000 2C690000 00000001"},
                      NulCase{"First", std::string("\0/mouse/button", 14), "00000000 2C690000 00000001"},
                      NulCase{"BeforeALongTailFramedOnTheHeap", std::string("/m\0", 3) + std::string(300, 'x'),
                              "2F6D0000 2C690000 00000001"}),
    [](const ::testing::TestParamInfo<NulCase>& info) { return info.param.name; });

}  // namespace
