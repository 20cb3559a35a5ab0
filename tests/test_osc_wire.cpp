// What reaches the arm's controller, byte for byte: the application's
// messages through the real sender, received on a loopback socket.

#include <gtest/gtest.h>

#include "fake_window.h"
#include "ofApp.h"
#include "osc_messages.h"
#include "udp_receiver.h"

namespace {

// Each test gets a fresh receiver on a free loopback port and a 500x360 fake window made current.
// The target address is assigned before setup() runs, so the app sends to that receiver.
class WireTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentWindow(&window);
        app.targetAddress = receiver->address();
        app.setup();
    }
    // The window is a fixture member, so the current-window pointer is cleared before the fixture
    // is destroyed.
    void TearDown() override { ofSetCurrentWindow(nullptr); }

    // If no datagram arrives, the failure is non-fatal and the test still reaches its comparison.
    std::vector<uint8_t> next() {
        Datagram d;
        EXPECT_TRUE(receiver->receive(d)) << "no datagram";
        return d.bytes;
    }

    std::unique_ptr<UdpReceiver> receiver = UdpReceiver::onFreeLoopback();
    FakeWindow window{500, 360};
    ofApp app;
};

// Position messages are 36 bytes: for (125, 90) in the 500x360 window, the floats are 0.75 then
// 0.25, then the drag flag (1 for a drag, 0 for a move).
const char* kPositionDrag = "2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000 3F400000 3E800000 00000001";
const char* kPositionMove = "2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000 3F400000 3E800000 00000000";
// Button messages are 24 bytes and carry only the state, 1 or 0.
const char* kPress = "2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000001";
const char* kRelease = "2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000000";

TEST_F(WireTest, PositionAndButtonMessagesAreTheExactBytes) {
    app.mouseDragged(125, 90, 0);
    EXPECT_EQ(next(), hexBytes(kPositionDrag));
    app.mouseMoved(125, 90);
    EXPECT_EQ(next(), hexBytes(kPositionMove));
    // The button number and coordinates do not reach the bytes: button 0 and button 2 give the
    // same press and release.
    app.mousePressed(0, 0, 0);
    EXPECT_EQ(next(), hexBytes(kPress));
    app.mouseReleased(0, 0, 2);
    EXPECT_EQ(next(), hexBytes(kRelease));
}

TEST_F(WireTest, EveryDatagramIsOneBareMessage) {
    app.mouseMoved(10, 10);
    app.mouseDragged(499, 359, 1);
    app.mousePressed(-5, 900, 7);
    app.mouseReleased(3, 3, 0);
    const auto all = receiver->drain();
    ASSERT_EQ(all.size(), 4u);
    const std::vector<std::size_t> sizes = {36, 36, 24, 24};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].bytes.size(), sizes[i]);
        EXPECT_NE(all[i].bytes.front(), '#') << "datagram " << i << " is a bundle";
    }
}

// With the flag set, a bundle header with the immediate time tag comes first, then the 24-byte
// length, then the unchanged message.
TEST_F(WireTest, BundleFlagWrapsInAnImmediateBundle) {
    app.sender.sendMessage(buttonMessage(1), true);
    const auto bytes = next();
    const std::vector<uint8_t> header = hexBytes("2362756E 646C6500 00000000 00000001 00000018");
    ASSERT_EQ(bytes.size(), header.size() + 24);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + header.size(), bytes.end(), hexBytes(kPress).begin()));
}

}  // namespace
