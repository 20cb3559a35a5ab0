#pragma once
// What the main loop and the kit's functions need of a window. The GLFW
// window implements it; tests put a scripted window in its place to check
// the loop's order.

#include <vector>

#include "ofBaseRenderer.h"

class ofCoreEvents;

// A key event as the window system reported it to a window: the X
// keycode, modifier state and time.
struct ofTypedKey {
    bool pressed = false;
    unsigned keycode = 0;
    unsigned state = 0;
    unsigned long time = 0;
};

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    // False once destroyed, and for a window that could not be made.
    virtual bool exists() const = 0;
    // True once the window system has taken the window away from under
    // the program (the window destroyed by another client, say).
    virtual bool lost() const { return false; }
    // Connects input to `events`; nullptr cuts it off.
    virtual void setEvents(ofCoreEvents* events) = 0;

    virtual void makeContextCurrent() = 0;
    // Shows the window, activates the application and focuses the window.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    virtual bool closeRequested() const = 0;
    virtual void setCloseRequested(bool close) = 0;

    // Clears colour and depth to the renderer's background and sets the
    // screen projection.
    virtual void beginFrame() = 0;
    virtual void swapBuffers() = 0;
    // Takes every waiting input event, in order, and dispatches it.
    virtual void pollEvents() = 0;
    // Waits at most `seconds` for input; returns once what arrived is
    // dispatched, or at the time-out.
    virtual void waitEvents(double seconds) = 0;

    // Seconds on a steady clock.
    virtual double getTime() const = 0;
    // One refresh period of the window's monitor, in seconds.
    virtual double getRefreshPeriod() const = 0;

    // Content size in drawing-surface pixels.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // What draws on this window; nullptr without a GL context.
    virtual ofBaseRenderer* renderer() { return nullptr; }

    // A modal dialog is taking the focus (`dialog`: its native window on
    // the same display, 0 when not known): every button and key still held
    // is reported released once, and input to this window is dropped from
    // now until endModal, pointer input at once, keys once the dialog has
    // taken them (takeTypeAhead).
    virtual void beginModal(unsigned long dialog) = 0;
    // The dialog has the keyboard: the keys typed to this window since the
    // dialog was asked for, in order, for the dialog to handle as its own.
    // The window hears no more keys until endModal.
    virtual std::vector<ofTypedKey> takeTypeAhead() { return {}; }
    // The dialog has closed: input again, front and focused.
    virtual void endModal() = 0;
};
