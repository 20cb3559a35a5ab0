#pragma once
// A window without a display: a size the tests set, a renderer that only
// keeps the background colour, a clock the tests drive, and a script of
// input run at each poll. Lets the main loop and the application be driven
// without X.

#include <functional>
#include <string>
#include <vector>

#include "ofAppBaseWindow.h"
#include "ofCoreEvents.h"

class FakeRenderer : public ofBaseRenderer {
public:
    void setBackgroundColor(const ofFloatColor& c) override { background = c; }
    ofFloatColor getBackgroundColor() const override { return background; }
    void clear() override {}
    void drawBitmapString(const std::string&, float, float, float) override {}
    ofFloatColor background;
};

class FakeWindow : public ofAppBaseWindow {
public:
    FakeWindow(int w = 500, int h = 360) : width(w), height(h) {}

    bool exists() const override { return !destroyed; }
    bool lost() const override { return gone; }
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
    void beginFrame() override { log.push_back("clear"); }
    void swapBuffers() override {
        log.push_back("swap");
        clock += swapSeconds;
    }
    void pollEvents() override {
        log.push_back("poll");
        const std::size_t pass = polls++;
        if (pass < script.size() && script[pass]) script[pass](*this);
        if (onPoll) onPoll(*this);
    }
    // Waits out the time, or dispatches what onWait delivers at once.
    void waitEvents(double seconds) override {
        log.push_back("wait");
        if (onWait && onWait(*this)) return;
        clock += seconds;
    }
    double getTime() const override { return clock; }
    double getRefreshPeriod() const override { return period; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    ofBaseRenderer* renderer() override { return &gl; }
    void beginModal(unsigned long) override { log.push_back("modal"); }
    void endModal() override { log.push_back("modal-end"); }

    int width, height;
    ofCoreEvents* events = nullptr;
    bool visible = false, destroyed = false, close = false, gone = false;
    FakeRenderer gl;
    std::vector<std::string> log;
    // script[n] runs during the n-th poll; onPoll during every poll.
    std::vector<std::function<void(FakeWindow&)>> script;
    std::function<void(FakeWindow&)> onPoll;
    // During a wait: true when it delivered input (the wait ends there).
    std::function<bool(FakeWindow&)> onWait;
    // By default each swap waits for the refresh, as with a real display.
    double clock = 0, period = 1.0 / 60, swapSeconds = 1.0 / 60;
    std::size_t polls = 0;
};
