#include "ofxOscSender.h"

#include <cstdio>

#include "ofLog.h"
#include "ofxOscFraming.h"

namespace {

// The operator's text in quotes, for a log line: blanks show, and control
// bytes, quotes and backslashes are escaped, so the line stays one line.
// A very long text is cut, with its length.
std::string quoted(const std::string& text) {
    constexpr std::size_t kShown = 80;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    out += '"';
    if (text.size() > kShown) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

void ofxOscSender::setup(const std::string& host, int port) {
    uint32_t address = 0;
    if (!ofxOscResolveIPv4(host, address)) {
        fail("unable to resolve " + quoted(host) + " to an IPv4 address", host == host_ && port == port_);
        return;
    }
    // 255.255.255.255 resolves to the limited broadcast address and is used
    // as such; broadcast is permitted on the socket.
    ofxOscUdpSocket fresh;
    const std::string failure = fresh.open(address, port, broadcast_);
    if (!failure.empty()) {
        fail(failure, port == port_ && (host == host_ || address == address_));
        return;
    }
    socket_.swap(fresh);  // the old socket closes as `fresh` goes
    host_ = host;
    port_ = port;
    address_ = address;
}

void ofxOscSender::fail(const std::string& failure, bool sameTarget) {
    ofLogError("ofxOscSender", failure);
    if (sameTarget) return;
    socket_.close();
    host_.clear();
    port_ = 0;
    address_ = 0;
}

void ofxOscSender::sendMessage(const ofxOscMessage& message, bool wrapInBundle) {
    if (!socket_.isOpen()) {
        ofLogError("ofxOscSender", "trying to send before setup");
        return;
    }
    // Messages as small as ours are framed on the stack, without the heap,
    // in no more of it than they need.
    char local[256];
    const std::size_t capacity = ofxOscFrameCapacity(message, wrapInBundle);
    if (capacity <= sizeof local) {
        socket_.send(local, ofxOscFrameInto(message, wrapInBundle, local, capacity));
        return;
    }
    const std::vector<char> bytes = ofxOscFrame(message, wrapInBundle);
    socket_.send(bytes.data(), bytes.size());
}
