#pragma once
// The application window on GLFW (X11): creation, the GL context with its
// renderer, the frame's clear and swap, waiting for input, and the glue
// from GLFW's callbacks to the kit's input logic (ofMouseInput,
// ofKeyInput). One window at a time per process.

#include <memory>
#include <string>

#include "ofAppBaseWindow.h"
#include "ofGLRenderer.h"
#include "ofKeyInput.h"
#include "ofMouseInput.h"

struct GLFWwindow;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

// GLFW started for as long as this lives; failures are logged.
class ofGLFWLibrary {
public:
    ofGLFWLibrary();
    ~ofGLFWLibrary();
    ofGLFWLibrary(const ofGLFWLibrary&) = delete;
    ofGLFWLibrary& operator=(const ofGLFWLibrary&) = delete;
    bool started() const { return started_; }

private:
    bool started_ = false;
};

class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // Creates the hidden window, its context and its renderer (GLFW must
    // be started). Failures are logged; true when all is ready.
    bool setup(int width, int height, ofWindowMode mode);

    bool exists() const override { return window_ != nullptr; }
    bool lost() const override { return lost_; }
    void setEvents(ofCoreEvents* events) override;
    void makeContextCurrent() override;
    void show() override;
    void hide() override;
    // The renderer first, while the context is current, then the window.
    void destroy() override;
    bool closeRequested() const override { return closeRequested_; }
    void setCloseRequested(bool close) override;
    void beginFrame() override;
    void swapBuffers() override;
    void pollEvents() override;
    void waitEvents(double seconds) override;
    double getTime() const override;
    double getRefreshPeriod() const override { return refreshPeriod_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    ofBaseRenderer* renderer() override { return renderer_.get(); }
    void beginModal(unsigned long dialog) override;
    std::vector<ofTypedKey> takeTypeAhead() override;
    void endModal() override;

    int getPixelRatio() const { return ratio_; }
    GLFWwindow* glfwWindow() const { return window_; }

    // The X server refused one of our requests, or the window is gone.
    void xFailed(const std::string& what);

private:
    // The window behind a GLFW callback; self() first delivers a keystroke
    // still waiting for its character, owner() does not.
    static ofAppGLFWWindow* self(GLFWwindow* w);
    static ofAppGLFWWindow* owner(GLFWwindow* w);
    static void onCursorPos(GLFWwindow* w, double x, double y);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onScroll(GLFWwindow* w, double dx, double dy);
    static void onCursorEnter(GLFWwindow* w, int entered);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onFocus(GLFWwindow* w, int focused);
    static void onWindowPos(GLFWwindow* w, int x, int y);
    static void onWindowSize(GLFWwindow* w, int width, int height);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onClose(GLFWwindow* w);
    static void onDrop(GLFWwindow* w, int count, const char** paths);
    void connectInput();
    void endOfDispatch();

    GLFWwindow* window_ = nullptr;
    std::unique_ptr<ofGLRenderer> renderer_;  // with the GL context, after GLEW
    ofCoreEvents* events_ = nullptr;
    ofMouseInput mouse_;
    ofKeyInput keys_;
    bool closeRequested_ = false;
    bool lost_ = false;
    int ratio_ = 1;
    int width_ = 0, height_ = 0;  // content, in drawing-surface pixels
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    double refreshPeriod_ = 1.0 / 60;
    long modalMask_ = -1;  // the X events selected before a modal dialog, -1 outside one
};
