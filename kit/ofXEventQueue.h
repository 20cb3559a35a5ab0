#pragma once
// What Xlib's event queue tells the glue between GLFW's callbacks, which do
// not show where one X event ends or what came with it (read without taking
// anything off it), and the input taken off it before GLFW sees it.

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "ofMouseInput.h"

// How many events Xlib has taken off its queue: the same for every callback
// GLFW makes while handling one event (GLFW's poll takes each event off, then
// handles it), greater for every later event.
ofMouseInput::EventMark ofXEventsTaken(Display* display);

// Where the first pointer event queued for `window` is, when it is a motion.
// What the server has sent up to a round trip is read into the queue first.
std::optional<ofMouseInput::Point> ofXQueuedMotion(Display* display, Window window);

// The input masks a modal dialog deselects on our window.
constexpr long kXKeyEvents = KeyPressMask | KeyReleaseMask;
constexpr long kXPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ButtonMotionMask | EnterWindowMask | LeaveWindowMask;
constexpr long kXInputEvents = kXKeyEvents | kXPointerEvents;

// Selects `mask` on `window`, then takes off the queue, in order, every
// event of the input masks `taken` that the server sent the window before:
// what is queued after the round trip was made before this moment.
std::vector<XEvent> ofXSelectAndTake(Display* display, Window window, long mask, long taken);
