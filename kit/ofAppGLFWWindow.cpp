#include "ofAppGLFWWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

#include "ofCoreEvents.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofWindowMetrics.h"

namespace {

bool glfwStarted = false;

void onGLFWError(int code, const char* description) {
    ofLogError("ofAppGLFWWindow", std::to_string(code) + ": " + (description ? description : ""));
}

}  // namespace

bool ofInitGLFW() {
    if (glfwStarted) return true;
    glfwSetErrorCallback(onGLFWError);
    glfwStarted = glfwInit() == GLFW_TRUE;
    if (!glfwStarted) ofLogError("ofAppGLFWWindow", "couldn't init GLFW");
    return glfwStarted;
}

void ofTerminateGLFW() {
    if (!glfwStarted) return;
    glfwTerminate();
    glfwStarted = false;
}

GLFWwindow* ofGetCurrentGLContext() { return glfwStarted ? glfwGetCurrentContext() : nullptr; }

ofAppGLFWWindow::~ofAppGLFWWindow() { destroy(); }

void ofAppGLFWWindow::setup(int width, int height, ofWindowMode) {
    if (!ofInitGLFW()) return;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window_ = glfwCreateWindow(width, height, "", nullptr, nullptr);
    if (!window_) {
        ofLogError("ofAppGLFWWindow", "couldn't create GLFW window");
        return;
    }
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);

    // The pixel ratio, measured once: surface pixels per window point.
    int pointsW = 0, pointsH = 0;
    glfwGetWindowSize(window_, &pointsW, &pointsH);
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    ratio_ = ofPixelRatio(framebufferWidth_, pointsW);
    glfwSetWindowSize(window_, ofPointsFor(width, ratio_), ofPointsFor(height, ratio_));
    glfwGetWindowSize(window_, &pointsW, &pointsH);
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    width_ = pointsW * ratio_;
    height_ = pointsH * ratio_;
    mouse_.setPixelRatio(ratio_);

    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        ofLogError("ofAppRunner",
                   std::string("couldn't init GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return;
    }
    glReady_ = true;
    glfwSwapInterval(1);

    glfwSetCursorPosCallback(window_, onCursorPos);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetScrollCallback(window_, onScroll);
    glfwSetCursorEnterCallback(window_, onCursorEnter);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetWindowFocusCallback(window_, onFocus);
    glfwSetWindowSizeCallback(window_, onWindowSize);
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetWindowCloseCallback(window_, onClose);
    glfwSetDropCallback(window_, onDrop);
}

void ofAppGLFWWindow::setEvents(ofCoreEvents* events) {
    events_ = events;
    mouse_.setEvents(events);
    keys_.setEvents(events);
}

void ofAppGLFWWindow::makeContextCurrent() {
    if (window_) glfwMakeContextCurrent(window_);
}

void ofAppGLFWWindow::show() {
    if (!window_) return;
    glfwShowWindow(window_);
    glfwFocusWindow(window_);
}

void ofAppGLFWWindow::hide() {
    if (!window_) return;
    glfwHideWindow(window_);
    // A round trip to the server, so what hiding causes (the focus leaving,
    // with its button releases) is queued for the next poll.
    (void)glfwGetWindowAttrib(window_, GLFW_VISIBLE);
}

void ofAppGLFWWindow::destroy() {
    if (!window_) return;
    if (glReady_) {
        glfwMakeContextCurrent(window_);
        ofReleaseBitmapStrings();
    }
    glfwDestroyWindow(window_);
    window_ = nullptr;
    glReady_ = false;
}

bool ofAppGLFWWindow::closeRequested() const { return closeRequested_; }

void ofAppGLFWWindow::setCloseRequested(bool close) {
    closeRequested_ = close;
    if (window_) glfwSetWindowShouldClose(window_, close ? GLFW_TRUE : GLFW_FALSE);
}

void ofAppGLFWWindow::beginFrame(const ofFloatColor& bg) {
    if (!glReady_) return;
    ofFlushBitmapStrings();  // text drawn before the clear goes first
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Screen projection: origin at the content's top-left, y down, in pixels.
    // Whole-pixel edges lie between pixel centres, so a quad with whole-pixel
    // corners covers exactly its pixels.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, framebufferWidth_, framebufferHeight_, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ofAppGLFWWindow::swapBuffers() {
    if (!window_) return;
    if (glReady_) ofFlushBitmapStrings();
    glfwSwapBuffers(window_);
}

void ofAppGLFWWindow::pollEvents() {
    glfwPollEvents();
    keys_.flush();
}

void ofAppGLFWWindow::releaseHeldButtons() { mouse_.releaseHeldButtons(); }

void ofAppGLFWWindow::raiseAndFocus() {
    if (!window_) return;
    glfwShowWindow(window_);
    glfwFocusWindow(window_);
}

ofAppGLFWWindow* ofAppGLFWWindow::self(GLFWwindow* w) {
    ofAppGLFWWindow* win = owner(w);
    // A keystroke's character comes right after its key: any other event
    // means it typed none, so it is delivered first, in order.
    win->keys_.flush();
    return win;
}

ofAppGLFWWindow* ofAppGLFWWindow::owner(GLFWwindow* w) {
    return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w));
}

void ofAppGLFWWindow::onCursorPos(GLFWwindow* w, double x, double y) { self(w)->mouse_.cursorMoved(x, y); }

void ofAppGLFWWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    self(w)->mouse_.buttonChanged(button, action == GLFW_PRESS);
}

void ofAppGLFWWindow::onScroll(GLFWwindow* w, double dx, double dy) { self(w)->mouse_.scrolled(dx, dy); }

void ofAppGLFWWindow::onCursorEnter(GLFWwindow* w, int entered) { self(w)->mouse_.entered(entered == GLFW_TRUE); }

void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int scancode, int action, int) {
    owner(w)->keys_.key(key, scancode, action);
}

void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) { owner(w)->keys_.character(codepoint); }

void ofAppGLFWWindow::onFocus(GLFWwindow* w, int focused) {
    // On a loss GLFW then reports every button it counts as down released.
    if (!focused) self(w)->mouse_.focusLost();
}

void ofAppGLFWWindow::onWindowSize(GLFWwindow* w, int width, int height) {
    ofAppGLFWWindow* win = self(w);
    win->width_ = width * win->ratio_;
    win->height_ = height * win->ratio_;
    if (win->events_) win->events_->notifyWindowResized(win->width_, win->height_);
}

void ofAppGLFWWindow::onFramebufferSize(GLFWwindow* w, int width, int height) {
    self(w)->framebufferWidth_ = width;
    self(w)->framebufferHeight_ = height;
}

void ofAppGLFWWindow::onClose(GLFWwindow* w) {
    ofAppGLFWWindow* win = self(w);
    // The loop decides when the window goes; keep GLFW from acting alone.
    glfwSetWindowShouldClose(w, GLFW_FALSE);
    win->closeRequested_ = true;
    if (win->events_) win->events_->notifyWindowClose();
}

void ofAppGLFWWindow::onDrop(GLFWwindow* w, int count, const char** paths) {
    ofAppGLFWWindow* win = self(w);
    if (!win->events_) return;
    ofDragInfo info;
    for (int i = 0; i < count; ++i) info.files.emplace_back(paths[i]);
    win->events_->notifyDragEvent(info);
}
