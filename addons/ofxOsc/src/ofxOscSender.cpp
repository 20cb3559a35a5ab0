#include "ofxOscSender.h"

#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofxOscFraming.h"

void ofxOscSender::setup(const std::string& host, int port) {
    const std::string failure = trySetup(host, port);
    if (failure.empty()) return;
    ofLogError("ofxOscSender", failure);
    if (!socket_.isOpen()) return;  // nothing set up yet: go on without a socket
    // A new target that failed: the window already names it, so the old
    // one must not be driven any more; the run ends with a failure.
    socket_.close();
    ofExit(1);
}

std::string ofxOscSender::trySetup(const std::string& host, int port) {
    // 255.255.255.255 resolves to the limited broadcast address and is used
    // as such; broadcast is permitted on the socket.
    const uint32_t address = ofxOscResolveIPv4(host);
    ofxOscUdpSocket fresh;
    const std::string failure = fresh.open(address, port, broadcast_);
    if (!failure.empty()) return failure;
    socket_.swap(fresh);  // the old socket closes as `fresh` goes
    host_ = host;
    port_ = port;
    return "";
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
