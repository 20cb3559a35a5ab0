// Which pointer positions reach the arm, and as which fractions: the
// application's mouse callbacks against a window of a given size, read
// back as datagrams on a loopback socket.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "fake_window.h"
#include "ofApp.h"
#include "udp_receiver.h"

namespace {

const std::string kPositionHead = "2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000";
const std::string kPress = "2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000001";

std::string position(const std::string& vertical, const std::string& horizontal, int drag) {
    return kPositionHead + vertical + horizontal + (drag ? "00000001" : "00000000");
}

// Each test has a loopback address of its own, as ctest runs them in
// parallel processes.
class PositionMessages : public ::testing::Test {
protected:
    PositionMessages() {
        ofSetCurrentWindow(&window);
        app.targetAddress = receiverPtr->address();
        app.setup();
    }
    void TearDown() override { ofSetCurrentWindow(nullptr); }

    // The datagrams one motion sends: a press follows it as an end mark.
    std::vector<std::vector<uint8_t>> sentBy(int x, int y, bool drag = false) {
        if (drag)
            app.mouseDragged(x, y, 0);
        else
            app.mouseMoved(x, y);
        app.mousePressed(0, 0, 0);
        std::vector<std::vector<uint8_t>> sent;
        Datagram d;
        while (receiver.receive(d)) {
            if (d.bytes == hexBytes(kPress)) return sent;
            sent.push_back(d.bytes);
        }
        ADD_FAILURE() << "end mark not received";
        return sent;
    }

    std::unique_ptr<UdpReceiver> receiverPtr = UdpReceiver::onFreeLoopback();
    UdpReceiver& receiver = *receiverPtr;
    FakeWindow window{500, 360};
    ofApp app;
};

using Fractions = PositionMessages;
using MovesAndDrags = PositionMessages;
using ButtonMessages = PositionMessages;

struct Case {
    int width, height, x, y;
    const char* vertical;    // bits of the float, "" when nothing is sent
    const char* horizontal;
};

TEST_F(Fractions, SentOnlyStrictlyInsideWithSinglePrecisionFractions) {
    const std::vector<Case> cases = {
        {500, 360, 250, 180, "3F000000", "3F000000"},  // exactly one half each
        {500, 360, 1, 1, "3F7F49F5", "3B03126F"},      // 1 - 1/360, 1/500
        {500, 360, 499, 359, "3B360B00", "3F7F7CEE"},  // 1 - 359/360 in float, not 3B360B61
        {500, 360, 0, 180, "", ""},
        {500, 360, 250, 0, "", ""},
        {500, 360, 500, 180, "", ""},
        {500, 360, 250, 360, "", ""},
        {500, 360, -1, 180, "", ""},
        {500, 360, 250, -1, "", ""},
        {500, 360, 0, 0, "", ""},
        {500, 360, 10000, 10000, "", ""},
        {500, 360, INT_MIN, INT_MAX, "", ""},
        {500, 360, 600, 100, "", ""},
        {1000, 720, 250, 180, "3F400000", "3E800000"},  // after a resize: the new size at once
        {1000, 720, 750, 540, "3E800000", "3F400000"},  // beyond the old size
        {2, 2, 1, 1, "3F000000", "3F000000"},
        {1, 360, 0, 180, "", ""},
        {1, 360, 1, 180, "", ""},
        {500, 1, 250, 0, "", ""},
        {500, 1, 250, 1, "", ""},
        {0, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        window.width = c.width;
        window.height = c.height;
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " in " +
                                  std::to_string(c.width) + "x" + std::to_string(c.height);
        const auto sent = sentBy(c.x, c.y);
        if (*c.vertical == '\0') {
            EXPECT_TRUE(sent.empty()) << where;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << where;
        EXPECT_EQ(sent[0], hexBytes(position(c.vertical, c.horizontal, 0))) << where;
    }
}

TEST_F(MovesAndDrags, DifferOnlyInTheFlagAndRepeatsAreSent) {
    const auto move = hexBytes(position("3F38E38E", "3E4CCCCD", 0));
    const auto drag = hexBytes(position("3F38E38E", "3E4CCCCD", 1));
    EXPECT_EQ(sentBy(100, 100), (std::vector<std::vector<uint8_t>>{move}));
    EXPECT_EQ(sentBy(100, 100), (std::vector<std::vector<uint8_t>>{move}));
    EXPECT_EQ(sentBy(100, 100, true), (std::vector<std::vector<uint8_t>>{drag}));
    EXPECT_EQ(sentBy(0, 100, true), (std::vector<std::vector<uint8_t>>{}));
}

TEST_F(ButtonMessages, ForAnyButtonAnywhere) {
    const auto press = hexBytes(kPress);
    const auto release = hexBytes("2F6D6F75 73652F62 7574746F 6E000000 2C690000 00000000");
    app.mousePressed(0, 0, 2);
    app.mouseReleased(-40, 9999, 7);
    app.mousePressed(INT_MIN, INT_MAX, 1);
    app.mouseReleased(250, 180, 0);
    const auto all = receiver.drain();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].bytes, press);
    EXPECT_EQ(all[1].bytes, release);
    EXPECT_EQ(all[2].bytes, press);
    EXPECT_EQ(all[3].bytes, release);
}

}  // namespace
