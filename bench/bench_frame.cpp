// Cost of one frame of the real program (clear, ofApp::draw with its four
// lines of text, swap) against a bare clear-and-swap frame, in the kit's
// real window in a private X session. Both kinds of frame run in turns in
// the same window; vertical sync is switched off here so the figures are
// the frames' own cost and not the refresh rate.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ofApp.h"
#include "ofMainLoop.h"
#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Time of one frame, in microseconds.
template <typename DrawFn>
double timeFrame(ofAppBaseWindow& window, DrawFn draw) {
    const auto t0 = Clock::now();
    window.beginFrame();
    draw();
    window.swapBuffers();
    glFinish();  // the frame is done, not only queued
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    xtest::XSession x;
    setenv("DISPLAY", x.display().c_str(), 1);

    ofSetupOpenGL(500, 360, OF_WINDOW);
    ofAppBaseWindow* window = ofGetCurrentWindow();
    if (!window || !window->exists()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    ofApp app;
    app.setup();
    window->show();
    glfwSwapInterval(0);

    // Frame by frame in turns, the order swapped every other pair, so a
    // drift of the machine falls on both kinds alike.
    const auto bareFrame = [] {};
    const auto textFrame = [&] { app.draw(); };
    std::vector<double> bare, text;
    for (int i = 0; i < 50; ++i) timeFrame(*window, bareFrame), timeFrame(*window, textFrame);  // warm-up
    for (int i = 0; i < frames; ++i) {
        if (i % 2 == 0) {
            bare.push_back(timeFrame(*window, bareFrame));
            text.push_back(timeFrame(*window, textFrame));
        } else {
            text.push_back(timeFrame(*window, textFrame));
            bare.push_back(timeFrame(*window, bareFrame));
        }
    }
    std::printf("frame cost, median of %d frames of each kind, in turns:\n", frames);
    std::printf("  bare clear and swap   %8.1f us\n", median(bare));
    std::printf("  ofApp::draw's 4 lines %8.1f us\n", median(text));
    std::printf("ratio frame with text / bare frame = %.3f (goal <= 1.10)\n", median(text) / median(bare));
    ofExitCallback();
    return 0;
}
