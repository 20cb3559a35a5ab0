/*
 * Turns mouse input into OSC messages for the arm's controller. Motion and drags send the
 * pointer's place, and presses and releases send the button state. setup aims the sender at the
 * default target on kArmPort. Pressing 'a' asks for a new address and aims the sender there. draw
 * only shows the instructions and the current target, and update does nothing.
 */
#include "ofApp.h"

void ofApp::setup() {
    ofBackground(220, 220, 200, 255);
    sender.setup(targetAddress, kArmPort);
}

void ofApp::update() {}

void ofApp::draw() {
    ofDrawBitmapString(ofToString("Moving mouse moves the rake."), 10, 20, 0);
    ofDrawBitmapString(ofToString("Clicking lowers rake."), 10, 35, 0);
    ofDrawBitmapString(std::string(targetAddress).insert(0, "Sending to "), 10, 65, 0);
    ofDrawBitmapString(ofToString("Press A to send to different address."), 10, 80, 0);
}

void ofApp::keyPressed(int key) {
    if (key != 'a') return;
    targetAddress = ofSystemTextBoxDialog("Robot Arm IP Address", targetAddress);
    // Sets the sender up again so that later messages go to the entered address.
    sender.setup(targetAddress, kArmPort);
}

void ofApp::mouseMoved(int x, int y) { sendPosition(x, y, 0); }

// Drags carry flag 1 and plain moves carry 0, so the receiver can tell them apart.
void ofApp::mouseDragged(int x, int y, int) { sendPosition(x, y, 1); }

void ofApp::mousePressed(int, int, int) { sendButton(1); }

void ofApp::mouseReleased(int, int, int) { sendButton(0); }

// Sends the pointer's place as fractions of the window, only strictly
// inside it: vertical (growing upwards) first, then horizontal. Single
// precision throughout, as the arm's controller expects the exact floats.
void ofApp::sendPosition(int x, int y, int dragFlag) {
    ofxOscMessage m;
    m.setAddress("/mouse/position");

    bool inside = true;
    float horizontal = 0;
    if (x <= 0 || x >= ofGetWindowWidth()) {
        inside = false;
    } else {
        horizontal = static_cast<float>(x) / static_cast<float>(ofGetWindowWidth());
    }
    float vertical = 0;
    if (y <= 0 || y >= ofGetWindowHeight()) {
        inside = false;
    } else {
        // For example, y=90 in a 360-high window gives a quotient of 0.25, so vertical is 0.75.
        const float quotient = static_cast<float>(y) / static_cast<float>(ofGetWindowHeight());
        vertical = 1.0f - quotient;
    }
    // A pointer on or beyond any edge sends nothing, not a clamped value.
    if (!inside) return;

    m.addFloatArg(vertical);
    m.addFloatArg(horizontal);
    m.addIntArg(dragFlag);
    sender.sendMessage(m, false);
}

void ofApp::sendButton(int state) {
    ofxOscMessage m;
    m.setAddress("/mouse/button");
    m.addIntArg(state);
    sender.sendMessage(m, false);
}
