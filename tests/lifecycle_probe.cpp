// The real application with every callback reported on stdout, one line
// each, so tests can check the order in which the kit drives it.
// PROBE_SETUP_DELAY_MS makes setup take that long (a slow look-up, say).

#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ofApp.h"

namespace {

// Writes each line with a single unbuffered write to descriptor 1, so the line is out at once even
// if the process dies right after. A failed write aborts.
void say(const std::string& line) {
    const std::string l = line + "\n";
    if (::write(1, l.data(), l.size()) < 0) std::abort();
}

bool windowVisible() {
    // False when the kit's current window is not a GLFW one or has no native window yet.
    auto* w = dynamic_cast<ofAppGLFWWindow*>(ofGetCurrentWindow());
    return w && w->glfwWindow() && glfwGetWindowAttrib(w->glfwWindow(), GLFW_VISIBLE);
}

// Keeps the sender's socket descriptor past the app's destruction, so main can check afterwards
// that it was closed.
int socketOfLastRun = -1;

class ProbeApp : public ofApp {
public:
    ~ProbeApp() override {
        // Read here because the sender member is destroyed only after this body runs.
        socketOfLastRun = sender.getDescriptor();
        say("destructor");
    }
    void setup() override {
        say(std::string("setup-begin visible=") + (windowVisible() ? "1" : "0"));
        // The delay comes before ofApp::setup, so it also postpones the sender's setup. atoi gives
        // 0 for text that is not a number.
        if (const char* ms = std::getenv("PROBE_SETUP_DELAY_MS"))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
        ofApp::setup();
        say("setup-end");
    }
    void update() override {
        if (updates++ == 0) say("first-update");
    }
    void draw() override {
        ofApp::draw();
        if (draws++ == 0) say(std::string("first-draw visible=") + (windowVisible() ? "1" : "0"));
    }
    void exit() override { say("exit"); }
    void keyPressed(int key) override {
        say("key " + std::to_string(key));
        ofApp::keyPressed(key);
    }
    void mouseMoved(int x, int y) override {
        say("moved");
        ofApp::mouseMoved(x, y);
    }
    void mouseDragged(int x, int y, int b) override {
        say("dragged");
        ofApp::mouseDragged(x, y, b);
    }
    void mousePressed(int x, int y, int b) override {
        say("pressed");
        ofApp::mousePressed(x, y, b);
    }
    void mouseReleased(int x, int y, int b) override {
        say("released");
        ofApp::mouseReleased(x, y, b);
    }

private:
    int updates = 0, draws = 0;
};

}  // namespace

int main() {
    ofSetupOpenGL(500, 360, OF_WINDOW);
    const int status = ofRunApp(new ProbeApp());
    say("ofRunApp " + std::to_string(status));
    // fcntl fails with -1 on a descriptor that is not open, so this means the socket was closed. A
    // negative stored descriptor counts as not closed.
    const bool closed = socketOfLastRun >= 0 && ::fcntl(socketOfLastRun, F_GETFD) == -1;
    say(std::string("socket-closed ") + (closed ? "1" : "0"));
    return 0;
}
