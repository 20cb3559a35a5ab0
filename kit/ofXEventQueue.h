#pragma once
// What Xlib's event queue tells the glue between GLFW's callbacks, which do
// not show where one X event ends or what came with it. Reads the queue
// without taking anything off it.

#include <X11/Xlib.h>

#include <optional>

#include "ofMouseInput.h"

// How many events Xlib has taken off its queue: the same for every callback
// GLFW makes while handling one event (GLFW's poll takes each event off, then
// handles it), greater for every later event.
ofMouseInput::EventMark ofXEventsTaken(Display* display);

// Where the first pointer event queued for `window` is, when it is a motion.
// What the server has sent up to a round trip is read into the queue first.
std::optional<ofMouseInput::Point> ofXQueuedMotion(Display* display, Window window);
