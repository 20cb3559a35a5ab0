#include "ofXEventQueue.h"

// Xlib's own view of the display: the queue's counters are not in Xlib.h.
#include <X11/Xlibint.h>

ofMouseInput::EventMark ofXEventsTaken(Display* display) {
    // Each event queued draws the next serial number; each one taken off shortens the queue.
    return display->next_event_serial_num - static_cast<unsigned long>(display->qlen);
}

namespace {

// The input mask an event of our window belongs to, 0 for any other event.
long inputMaskOf(const XEvent& event) {
    switch (event.type) {
        case KeyPress: return KeyPressMask;
        case KeyRelease: return KeyReleaseMask;
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify: return kXPointerEvents;
        default: return 0;
    }
}

struct FirstPointerEvent {
    Window window;
    bool found = false;
    std::optional<ofMouseInput::Point> motion;
};

// Looks at each queued event in order and never takes one (Xlib must not be called from here).
Bool lookAt(Display*, XEvent* event, XPointer arg) {
    auto* seen = reinterpret_cast<FirstPointerEvent*>(arg);
    if (seen->found || event->xany.window != seen->window || inputMaskOf(*event) != kXPointerEvents) return False;
    if (event->type == MotionNotify) seen->motion = ofMouseInput::Point{event->xmotion.x, event->xmotion.y};
    seen->found = true;
    return False;
}

// Which queued events a search takes: those of these masks for this window.
struct QueuedInput {
    Window window;
    long mask;
};

Bool isQueuedInput(Display*, XEvent* event, XPointer arg) {
    const auto* want = reinterpret_cast<const QueuedInput*>(arg);
    return event->xany.window == want->window && (inputMaskOf(*event) & want->mask) != 0;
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

std::vector<XEvent> ofXSelectAndTake(Display* display, Window window, long mask, long taken) {
    XSelectInput(display, window, mask);
    XSync(display, False);
    QueuedInput want{window, taken};
    std::vector<XEvent> events;
    XEvent e;
    while (XCheckIfEvent(display, &e, isQueuedInput, reinterpret_cast<XPointer>(&want))) events.push_back(e);
    return events;
}
