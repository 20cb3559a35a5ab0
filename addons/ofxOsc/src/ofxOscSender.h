#pragma once
// Sends OSC messages, one datagram each, over a connected UDP socket.

#include <cstdint>
#include <string>

#include "ofxOscMessage.h"
#include "ofxOscUdpSocket.h"

class ofxOscSender {
public:
    ofxOscSender() = default;
    ofxOscSender(const ofxOscSender&) = delete;
    ofxOscSender& operator=(const ofxOscSender&) = delete;

    // Resolves host, opens and connects a fresh socket and only then
    // replaces the old one, recording host and port. A failure (a name that
    // does not resolve, no socket, no connection) is logged as one error
    // line and the caller goes on. The socket is kept when it already
    // drives that target: the same port and the same host text, or a text
    // that resolved to the same address. Otherwise it is closed at once, so
    // nothing more goes to an address that is no longer the target; each
    // later send then logs and sends nothing, until a set-up succeeds.
    void setup(const std::string& host, int port);

    // Frames and sends at once; the result of the send is not examined.
    void sendMessage(const ofxOscMessage& message, bool wrapInBundle);

    void enableBroadcast() { broadcast_ = true; }
    void disableBroadcast() { broadcast_ = false; }

    // The last successful set-up's host text and port ("" and 0 without a socket).
    const std::string& getHost() const { return host_; }
    int getPort() const { return port_; }
    bool isSetup() const { return socket_.isOpen(); }
    // The open socket's descriptor, -1 without one.
    int getDescriptor() const { return socket_.descriptor(); }

private:
    // Logs the failure; unless the socket already drives the target that
    // failed, closes it and forgets host and port.
    void fail(const std::string& failure, bool sameTarget);

    ofxOscUdpSocket socket_;
    uint32_t address_ = 0;  // what host_ resolved to, network byte order
    std::string host_;
    int port_ = 0;
    bool broadcast_ = true;
};
