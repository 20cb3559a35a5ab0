#include "ofxOscFraming.h"

#include <oscpack/osc/OscOutboundPacketStream.h>

namespace {

std::size_t padded4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Exact size of the framed message; the bundle adds its header and a size field.
std::size_t framedSize(const ofxOscMessage& m, bool inBundle) {
    std::size_t n = padded4(m.getAddress().size() + 1) + padded4(m.getNumArgs() + 2) + 4 * m.getNumArgs();
    return inBundle ? n + 16 + 4 : n;
}

}  // namespace

// oscpack wants a little headroom beyond the exact size.
std::size_t ofxOscFrameCapacity(const ofxOscMessage& message, bool inBundle) {
    return framedSize(message, inBundle) + 16;
}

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
    return p.Size();
}

std::vector<char> ofxOscFrame(const ofxOscMessage& message, bool inBundle) {
    std::vector<char> buffer(ofxOscFrameCapacity(message, inBundle));
    buffer.resize(ofxOscFrameInto(message, inBundle, buffer.data(), buffer.size()));
    return buffer;
}
