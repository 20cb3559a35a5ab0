#pragma once
// Sends OSC messages, one datagram each, over a connected UDP socket.

#include <string>

#include "ofxOscMessage.h"
#include "ofxOscUdpSocket.h"

class ofxOscSender {
public:
    ofxOscSender() = default;
    ofxOscSender(const ofxOscSender&) = delete;
    ofxOscSender& operator=(const ofxOscSender&) = delete;

    // Resolves host, opens and connects a fresh socket and only then
    // replaces the old one. A failure is logged as one error line. With no
    // socket yet the sender goes on without one (each send logs and sends
    // nothing); a sender that had one closes it, so nothing more goes to
    // the old address, and ends the run with ofExit(1).
    void setup(const std::string& host, int port);

    // The set-up alone: hands the failure's text back (empty on success)
    // and keeps the previous socket, host and port on a failure.
    std::string trySetup(const std::string& host, int port);

    // Frames and sends at once; the result of the send is not examined.
    void sendMessage(const ofxOscMessage& message, bool wrapInBundle);

    void enableBroadcast() { broadcast_ = true; }
    void disableBroadcast() { broadcast_ = false; }

    const std::string& getHost() const { return host_; }
    int getPort() const { return port_; }
    bool isSetup() const { return socket_.isOpen(); }
    // The open socket's descriptor, -1 before the first set-up.
    int getDescriptor() const { return socket_.descriptor(); }

private:
    ofxOscUdpSocket socket_;
    std::string host_;
    int port_ = 0;
    bool broadcast_ = true;
};
