#pragma once
// OSC 1.0 framing of one message, on oscpack's outbound packet stream.

#include <cstddef>
#include <vector>

#include "ofxOscMessage.h"

// The bytes of one datagram: the bare message, or with inBundle an OSC
// bundle with the immediate time tag holding just that message.
std::vector<char> ofxOscFrame(const ofxOscMessage& message, bool inBundle);

// The datagram's size for an address of `addressLength` characters and
// `args` arguments: the address and the type tags, each NUL-ended and
// padded to 4 bytes, then 4 bytes per argument; a bundle adds its header,
// time tag and the message's size field.
inline std::size_t ofxOscFramedSize(std::size_t addressLength, std::size_t args, bool inBundle) {
    const auto padded4 = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::size_t n = padded4(addressLength + 1) + padded4(args + 2) + 4 * args;
    return inBundle ? n + 16 + 4 : n;
}

// Room enough to frame the message, with the little headroom oscpack wants.
// An address with a NUL inside frames shorter: oscpack stops at the NUL.
inline std::size_t ofxOscFrameCapacity(const ofxOscMessage& message, bool inBundle) {
    return ofxOscFramedSize(message.getAddress().size(), message.getNumArgs(), inBundle) + 16;
}

// The same into a buffer of the caller's, which must hold at least
// ofxOscFrameCapacity bytes; returns the datagram's size: what the stream
// wrote, its address up to the first NUL, counted without asking it.
std::size_t ofxOscFrameInto(const ofxOscMessage& message, bool inBundle, char* buffer, std::size_t capacity);
