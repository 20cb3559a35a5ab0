#pragma once
// OSC 1.0 framing of one message, on oscpack's outbound packet stream.

#include <vector>

#include "ofxOscMessage.h"

// The bytes of one datagram: the bare message, or with inBundle an OSC
// bundle with the immediate time tag holding just that message.
std::vector<char> ofxOscFrame(const ofxOscMessage& message, bool inBundle);
