#pragma once
// A window without a display: a size the tests set, and a script of input
// run at each poll. Lets the main loop and the application be driven
// without X.

#include <functional>
#include <string>
#include <vector>

#include "ofAppBaseWindow.h"
#include "ofCoreEvents.h"

class FakeWindow : public ofAppBaseWindow {
public:
    FakeWindow(int w = 500, int h = 360) : width(w), height(h) {}

    bool exists() const override { return !destroyed; }
    void setEvents(ofCoreEvents* e) override {
        events = e;
        log.push_back(e ? "connect" : "disconnect");
    }
    void makeContextCurrent() override {}
    void show() override {
        visible = true;
        log.push_back("show");
    }
    void hide() override {
        visible = false;
        log.push_back("hide");
    }
    void destroy() override {
        destroyed = true;
        log.push_back("destroy");
    }
    bool closeRequested() const override { return close; }
    void setCloseRequested(bool c) override { close = c; }
    void beginFrame(const ofFloatColor& bg) override {
        lastBackground = bg;
        log.push_back("clear");
    }
    void swapBuffers() override { log.push_back("swap"); }
    void pollEvents() override {
        log.push_back("poll");
        const std::size_t pass = polls++;
        if (pass < script.size() && script[pass]) script[pass](*this);
        if (onPoll) onPoll(*this);
    }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void releaseHeldButtons() override { log.push_back("release-held"); }
    void raiseAndFocus() override { log.push_back("raise"); }

    int width, height;
    ofCoreEvents* events = nullptr;
    bool visible = false, destroyed = false, close = false;
    ofFloatColor lastBackground;
    std::vector<std::string> log;
    // script[n] runs during the n-th poll; onPoll during every poll.
    std::vector<std::function<void(FakeWindow&)>> script;
    std::function<void(FakeWindow&)> onPoll;
    std::size_t polls = 0;
};
