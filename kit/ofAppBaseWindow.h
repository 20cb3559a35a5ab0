#pragma once
// What the main loop needs of a window. The GLFW window implements it;
// tests put a scripted window in its place to check the loop's order.

class ofCoreEvents;

struct ofFloatColor {
    float r = 0, g = 0, b = 0, a = 1;
};

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    // False once destroyed, and for a window that could not be made.
    virtual bool exists() const = 0;
    // Connects input to `events`; nullptr cuts it off.
    virtual void setEvents(ofCoreEvents* events) = 0;

    virtual void makeContextCurrent() = 0;
    // Shows the window, activates the application and focuses the window.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    virtual bool closeRequested() const = 0;
    virtual void setCloseRequested(bool close) = 0;

    // Clears colour and depth to `background` and sets the screen projection.
    virtual void beginFrame(const ofFloatColor& background) = 0;
    virtual void swapBuffers() = 0;
    // Takes every waiting input event, in order, and dispatches it.
    virtual void pollEvents() = 0;

    // Content size in drawing-surface pixels.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // As a modal dialog takes the focus: every button still held is
    // reported released once.
    virtual void releaseHeldButtons() = 0;
    // Likewise every key still held (they reach only keyReleased).
    virtual void releaseHeldKeys() {}
    // After a modal dialog: front and focused again.
    virtual void raiseAndFocus() = 0;

    // Whether GL calls may be made: a context is current and its entry
    // points are loaded.
    virtual bool hasGLContext() const { return false; }
};
