#include "ofXEventQueue.h"

// Xlib's own view of the display: the queue's counters are not in Xlib.h.
#include <X11/Xlibint.h>

ofMouseInput::EventMark ofXEventsTaken(Display* display) {
    // Each event queued draws the next serial number; each one taken off shortens the queue.
    return display->next_event_serial_num - static_cast<unsigned long>(display->qlen);
}

namespace {

struct FirstPointerEvent {
    Window window;
    bool found = false;
    std::optional<ofMouseInput::Point> motion;
};

// Looks at each queued event in order and never takes one (Xlib must not be called from here).
Bool lookAt(Display*, XEvent* event, XPointer arg) {
    auto* seen = reinterpret_cast<FirstPointerEvent*>(arg);
    if (seen->found || event->xany.window != seen->window) return False;
    switch (event->type) {
        case MotionNotify: seen->motion = ofMouseInput::Point{event->xmotion.x, event->xmotion.y}; break;
        case ButtonPress:
        case ButtonRelease:
        case EnterNotify:
        case LeaveNotify: break;
        default: return False;
    }
    seen->found = true;
    return False;
}

}  // namespace

std::optional<ofMouseInput::Point> ofXQueuedMotion(Display* display, Window window) {
    // The server may send a crossing before it makes the motion behind it
    // (a warped pointer): it makes that motion before it answers a round trip.
    XSync(display, False);
    FirstPointerEvent seen{window, false, std::nullopt};
    XEvent unused;
    // Scans what is queued, reads what the server has sent and scans that too; takes nothing.
    XCheckIfEvent(display, &unused, lookAt, reinterpret_cast<XPointer>(&seen));
    return seen.motion;
}
