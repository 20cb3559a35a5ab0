#pragma once
// The application window on GLFW: creation, the GL context, the frame's
// clear and swap, and the glue from GLFW's callbacks to the kit's input
// logic (ofMouseInput, ofKeyInput).

#include "ofAppBaseWindow.h"
#include "ofKeyInput.h"
#include "ofMouseInput.h"

struct GLFWwindow;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // Creates the hidden window and its context; failures are logged and
    // leave a window that does not exist (or one without input).
    void setup(int width, int height, ofWindowMode mode);

    bool exists() const override { return window_ != nullptr; }
    void setEvents(ofCoreEvents* events) override;
    void makeContextCurrent() override;
    void show() override;
    void hide() override;
    void destroy() override;
    bool closeRequested() const override;
    void setCloseRequested(bool close) override;
    void beginFrame(const ofFloatColor& background) override;
    void swapBuffers() override;
    void pollEvents() override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    void releaseHeldButtons() override;
    void releaseHeldKeys() override { keys_.releaseHeldKeys(); }
    void raiseAndFocus() override;
    bool hasGLContext() const override { return glReady_; }

    int getPixelRatio() const { return ratio_; }
    GLFWwindow* glfwWindow() const { return window_; }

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
    static void onWindowSize(GLFWwindow* w, int width, int height);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onClose(GLFWwindow* w);
    static void onDrop(GLFWwindow* w, int count, const char** paths);

    GLFWwindow* window_ = nullptr;
    ofCoreEvents* events_ = nullptr;
    ofMouseInput mouse_;
    ofKeyInput keys_;
    bool glReady_ = false;  // GLEW loaded, renderer set up, input connected
    bool closeRequested_ = false;
    int ratio_ = 1;
    int width_ = 0, height_ = 0;  // content, in drawing-surface pixels
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
};

// Starts GLFW once per process, logging its errors.
bool ofInitGLFW();
void ofTerminateGLFW();

// The window whose GL context is current on this thread, or nullptr (also
// while GLFW is not running, without raising a GLFW error).
GLFWwindow* ofGetCurrentGLContext();
