#pragma once
// OSC 1.0 framing of one message, on oscpack's outbound packet stream.

#include <cstddef>
#include <vector>

#include "ofxOscMessage.h"

// The bytes of one datagram: the bare message, or with inBundle an OSC
// bundle with the immediate time tag holding just that message.
std::vector<char> ofxOscFrame(const ofxOscMessage& message, bool inBundle);

// The same into a buffer of the caller's, which must hold at least
// ofxOscFrameCapacity bytes; returns the datagram's size.
std::size_t ofxOscFrameInto(const ofxOscMessage& message, bool inBundle, char* buffer, std::size_t capacity);
std::size_t ofxOscFrameCapacity(const ofxOscMessage& message, bool inBundle);
