// The application object: its first values, and a destruction that closes
// the one socket it holds and sends nothing.

#include <gtest/gtest.h>

#include "fake_window.h"
#include "fd_count.h"
#include "ofApp.h"
#include "ofMainLoop.h"
#include "udp_receiver.h"

namespace {

// Constructing an ofApp must open no descriptor: the count taken before stays the same while the
// object lives and after it goes. The sender reports no set-up until setup() is called.
TEST(AppObject, StartsAtTheBuiltInTargetWithoutASocket) {
    const int before = openDescriptorCount();
    {
        ofApp app;
        EXPECT_EQ(app.targetAddress, kDefaultTargetAddress);
        EXPECT_FALSE(app.sender.isSetup());
        EXPECT_EQ(openDescriptorCount(), before);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(AppObject, DestructionClosesTheLastSocketAndSendsNothing) {
    FakeWindow window;
    ofSetCurrentWindow(&window);
    // The receiver is made before the count is taken, so its own socket is part of the baseline.
    auto rx = UdpReceiver::onFreeLoopback();
    const int before = openDescriptorCount();
    {
        auto app = std::make_unique<ofApp>();
        app->targetAddress = rx->address();
        app->setup();
        // Setting up three more times still leaves exactly one extra descriptor, so each set-up
        // replaces the socket it had rather than adding one.
        for (int i = 0; i < 3; ++i) app->sender.setup(app->targetAddress, kArmPort);
        EXPECT_EQ(openDescriptorCount(), before + 1);
        // Ownership moves to an ofBaseApp pointer, so the deletion at the closing brace goes
        // through the base class, and the count must still fall back to the baseline.
        std::unique_ptr<ofBaseApp> base(app.release());  // deleted as the kit deletes it
    }
    EXPECT_EQ(openDescriptorCount(), before);
    // No datagram arrived during the drain, so neither the set-ups nor the destruction sent a
    // message.
    EXPECT_TRUE(rx->drain(200).empty());
    // The FakeWindow is a local that is about to be destroyed, so the current-window pointer is
    // cleared first.
    ofSetCurrentWindow(nullptr);
}

TEST(AppObject, SetupStoresTheBackgroundAndAimsAtTheTarget) {
    FakeWindow window;
    ofSetCurrentWindow(&window);
    auto rx = UdpReceiver::onFreeLoopback();
    ofApp app;
    app.targetAddress = rx->address();
    app.setup();
    const ofFloatColor bg = ofGetBackgroundColor();
    // Each expected channel is a byte value divided by 255, for example 220 / 255 ≈ 0.863.
    EXPECT_FLOAT_EQ(bg.r, 220 / 255.f);
    EXPECT_FLOAT_EQ(bg.g, 220 / 255.f);
    EXPECT_FLOAT_EQ(bg.b, 200 / 255.f);
    EXPECT_FLOAT_EQ(bg.a, 1.f);
    EXPECT_EQ(app.sender.getHost(), rx->address());
    EXPECT_EQ(app.sender.getPort(), 12345);
    ofSetCurrentWindow(nullptr);
}

}  // namespace
