/*
 * Frames one message with oscpack's outbound stream into a caller's buffer or into a vector sized
 * by ofxOscFrameCapacity; the size returned is computed by ofxOscFramedSize, not read from the
 * stream.
 */
#include "ofxOscFraming.h"

#include <cstring>

#include <oscpack/osc/OscOutboundPacketStream.h>

std::size_t ofxOscFrameInto(const ofxOscMessage& message, bool inBundle, char* buffer, std::size_t capacity) {
    osc::OutboundPacketStream p(buffer, capacity);
    if (inBundle) p << osc::BeginBundleImmediate;
    p << osc::BeginMessage(message.getAddress().c_str());
    for (const auto& arg : message.getArgs()) {
        if (arg.type == OFXOSC_TYPE_FLOAT)
            p << arg.f;
        else
            p << static_cast<osc::int32>(arg.i);
    }
    p << osc::EndMessage;
    if (inBundle) p << osc::EndBundle;
    // oscpack copies the address up to its first NUL: count it as it does.
    return ofxOscFramedSize(std::strlen(message.getAddress().c_str()), message.getNumArgs(), inBundle);
}

std::vector<char> ofxOscFrame(const ofxOscMessage& message, bool inBundle) {
    std::vector<char> buffer(ofxOscFrameCapacity(message, inBundle));
    // Cuts off the 16 bytes of headroom: "/mouse/position" with three arguments has capacity 52
    // and frames to 36.
    buffer.resize(ofxOscFrameInto(message, inBundle, buffer.data(), buffer.size()));
    return buffer;
}
