#pragma once

#include <string>

#include "ofMain.h"
#include "ofxOsc.h"

// The arm's controller, unless the build sets another (see README).
#ifndef RAKE_REMOTE_DEFAULT_TARGET
#define RAKE_REMOTE_DEFAULT_TARGET "127.0.0.1"
#endif

constexpr const char* kDefaultTargetAddress = RAKE_REMOTE_DEFAULT_TARGET;
constexpr int kArmPort = 12345;

// Moves the robot arm's rake with the mouse: pointer positions and button
// presses go to the arm's controller as OSC messages.
class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;

    std::string targetAddress = kDefaultTargetAddress;
    ofxOscSender sender;

private:
    void sendPosition(int x, int y, int dragFlag);
    void sendButton(int state);
};
