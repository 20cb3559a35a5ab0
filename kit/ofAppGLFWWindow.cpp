#include "ofAppGLFWWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "ofCoreEvents.h"
#include "ofLog.h"
#include "ofWindowMetrics.h"
#include "ofXEventQueue.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

namespace {

void onGLFWError(int code, const char* description) {
    ofLogError("ofAppGLFWWindow", std::to_string(code) + ": " + (description ? description : ""));
}

// Xlib's own handlers print several lines and exit through the static
// destructors; ours report one line. A refused request ends the run; a
// lost connection ends the process at once, touching nothing of X.
ofAppGLFWWindow* windowOnX = nullptr;  // the window these watch, not owned
XErrorHandler otherErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* e) {
    if (!windowOnX || display != glfwGetX11Display())
        return otherErrorHandler ? otherErrorHandler(display, e) : 0;  // GTK's connection
    windowOnX->xFailed("the X server refused request " + std::to_string(e->request_code) + " (error " +
                       std::to_string(e->error_code) + "): the run ends");
    return 0;
}

int onXIOError(Display*) {
    ofLogError("ofAppGLFWWindow", "lost the connection to the X server");
    _exit(1);
}

// GLFW puts Xlib's default error handler back after some of its calls
// (creating the window and its context, among them), GTK sets both
// handlers as it starts: ours go back after each.
void watchX(ofAppGLFWWindow* window) {
    windowOnX = window;
    const XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) otherErrorHandler = previous;
    XSetIOErrorHandler(onXIOError);
}

// The monitor the window's centre is on; 60 Hz when its rate is unknown.
double refreshPeriodAt(int centreX, int centreY) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    int rate = 0;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        int x = 0, y = 0;
        glfwGetMonitorPos(monitors[i], &x, &y);
        if (!mode) continue;
        const bool inside = centreX >= x && centreX < x + mode->width && centreY >= y && centreY < y + mode->height;
        if (inside || rate == 0) rate = mode->refreshRate;
        if (inside) break;
    }
    return rate > 0 ? 1.0 / rate : 1.0 / 60;
}

}  // namespace

ofGLFWLibrary::ofGLFWLibrary() {
    glfwSetErrorCallback(onGLFWError);
    started_ = glfwInit() == GLFW_TRUE;
    if (!started_) ofLogError("ofAppGLFWWindow", "couldn't init GLFW");
}

ofGLFWLibrary::~ofGLFWLibrary() {
    if (started_) glfwTerminate();
}

ofAppGLFWWindow::~ofAppGLFWWindow() { destroy(); }

bool ofAppGLFWWindow::setup(int width, int height, ofWindowMode) {
    // Mesa's software rasteriser otherwise starts a thread per core and
    // wakes them all every frame, which costs a window this small more than
    // the drawing; the user's own setting wins.
    setenv("LP_NUM_THREADS", "1", 0);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window_ = glfwCreateWindow(width, height, "", nullptr, nullptr);
    if (!window_) {
        ofLogError("ofAppGLFWWindow", "couldn't create GLFW window");
        return false;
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
    int x = 0, y = 0;
    glfwGetWindowPos(window_, &x, &y);
    refreshPeriod_ = refreshPeriodAt(x + pointsW / 2, y + pointsH / 2);

    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        ofLogError("ofAppRunner",
                   std::string("couldn't init GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return false;
    }
    renderer_ = std::make_unique<ofGLRenderer>();
    glfwSwapInterval(1);
    connectInput();
    watchX(this);
    return true;
}

void ofAppGLFWWindow::connectInput() {
    glfwSetCursorPosCallback(window_, onCursorPos);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetScrollCallback(window_, onScroll);
    glfwSetCursorEnterCallback(window_, onCursorEnter);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetWindowFocusCallback(window_, onFocus);
    glfwSetWindowPosCallback(window_, onWindowPos);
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
    watchX(this);  // a window taken away from under us fails once more here
    if (renderer_) {
        glfwMakeContextCurrent(window_);
        renderer_.reset();
    }
    glfwDestroyWindow(window_);
    XSync(glfwGetX11Display(), False);  // what the server says of it comes to us, not to Xlib's default
    window_ = nullptr;
    if (windowOnX == this) windowOnX = nullptr;
}

void ofAppGLFWWindow::setCloseRequested(bool close) {
    closeRequested_ = close;
    if (window_) glfwSetWindowShouldClose(window_, close ? GLFW_TRUE : GLFW_FALSE);
}

void ofAppGLFWWindow::beginFrame() {
    if (renderer_) renderer_->beginFrame(framebufferWidth_, framebufferHeight_);
}

void ofAppGLFWWindow::swapBuffers() {
    if (!window_) return;
    if (renderer_) renderer_->flush();
    glfwSwapBuffers(window_);
}

void ofAppGLFWWindow::pollEvents() {
    glfwPollEvents();
    endOfDispatch();
}

void ofAppGLFWWindow::waitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
    endOfDispatch();
}

void ofAppGLFWWindow::endOfDispatch() { keys_.flush(); }

double ofAppGLFWWindow::getTime() const { return glfwGetTime(); }

void ofAppGLFWWindow::beginModal(unsigned long dialog) {
    mouse_.releaseHeldButtons();
    keys_.releaseHeldKeys();
    if (!window_ || modalMask_ >= 0) return;
    Display* display = glfwGetX11Display();
    const Window ours = glfwGetX11Window(window_);
    watchX(this);
    if (dialog) XSetTransientForHint(display, dialog, ours);  // kept in front of ours by a window manager
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, ours, &attributes)) return;
    modalMask_ = attributes.your_event_mask;
    // A press's grab keeps the mask of its moment: a button held into the
    // dialog would still move and release here.
    XUngrabPointer(display, CurrentTime);
    // Keys stay selected until the dialog has the keyboard: what is typed
    // before then is the dialog's (takeTypeAhead). The pointer input queued
    // behind the key that opened the dialog is dropped.
    ofXSelectAndTake(display, ours, modalMask_ & ~kXPointerEvents, kXPointerEvents);
}

std::vector<ofTypedKey> ofAppGLFWWindow::takeTypeAhead() {
    std::vector<ofTypedKey> keys;
    if (!window_ || modalMask_ < 0) return keys;
    for (const XEvent& e :
         ofXSelectAndTake(glfwGetX11Display(), glfwGetX11Window(window_), modalMask_ & ~kXInputEvents, kXKeyEvents))
        keys.push_back({e.type == KeyPress, e.xkey.keycode, e.xkey.state, e.xkey.time});
    return keys;
}

void ofAppGLFWWindow::endModal() {
    if (!window_) return;
    if (modalMask_ >= 0) {
        Display* display = glfwGetX11Display();
        const Window ours = glfwGetX11Window(window_);
        // Nothing made during the dialog is handled after it.
        ofXSelectAndTake(display, ours, modalMask_ & ~kXInputEvents, kXInputEvents);
        XSelectInput(display, ours, modalMask_);
    }
    modalMask_ = -1;
    glfwShowWindow(window_);
    glfwFocusWindow(window_);
}

void ofAppGLFWWindow::xFailed(const std::string& what) {
    if (lost_) return;  // one report: what follows is the same failure
    lost_ = true;
    ofLogError("ofAppGLFWWindow", what);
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

void ofAppGLFWWindow::onCursorPos(GLFWwindow* w, double x, double y) {
    self(w)->mouse_.cursorMoved(x, y, ofXEventsTaken(glfwGetX11Display()));
}

void ofAppGLFWWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    self(w)->mouse_.buttonChanged(button, action == GLFW_PRESS);
}

void ofAppGLFWWindow::onScroll(GLFWwindow* w, double dx, double dy) { self(w)->mouse_.scrolled(dx, dy); }

void ofAppGLFWWindow::onCursorEnter(GLFWwindow* w, int entered) {
    Display* display = glfwGetX11Display();
    // A pointer that moved in comes with a motion to the crossing's place, queued right behind it.
    std::optional<ofMouseInput::Point> motion;
    if (entered == GLFW_TRUE) motion = ofXQueuedMotion(display, glfwGetX11Window(w));
    self(w)->mouse_.entered(entered == GLFW_TRUE, ofXEventsTaken(display), motion);
}

void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int scancode, int action, int) {
    owner(w)->keys_.key(key, scancode, action);
}

void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) { owner(w)->keys_.character(codepoint); }

void ofAppGLFWWindow::onFocus(GLFWwindow* w, int focused) {
    // On a loss GLFW then reports every button it counts as down released.
    if (!focused) self(w)->mouse_.focusLost();
}

void ofAppGLFWWindow::onWindowPos(GLFWwindow* w, int x, int y) {
    ofAppGLFWWindow* win = self(w);
    // The size we keep, in points: GLFW's own query leaves it unset for a window destroyed from outside.
    const int width = win->width_ / win->ratio_, height = win->height_ / win->ratio_;
    win->refreshPeriod_ = refreshPeriodAt(x + width / 2, y + height / 2);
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
