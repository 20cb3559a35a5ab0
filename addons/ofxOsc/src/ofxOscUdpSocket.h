#pragma once
// A connected IPv4 UDP socket on BSD sockets, as the sender needs it:
// 65535-byte buffers, broadcast permitted, connected to one endpoint.

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Resolves host text to one IPv4 address in network byte order with
// gethostbyname. False when the look-up finds no IPv4 address for the
// text, or the text holds a NUL (the look-up would see only its head).
bool ofxOscResolveIPv4(const std::string& host, uint32_t& addressNetworkOrder);

class ofxOscUdpSocket {
public:
    ofxOscUdpSocket() = default;
    ~ofxOscUdpSocket() { close(); }
    ofxOscUdpSocket(const ofxOscUdpSocket&) = delete;
    ofxOscUdpSocket& operator=(const ofxOscUdpSocket&) = delete;

    // Creates and connects a socket; on failure returns the failure's
    // text and leaves nothing open.
    std::string open(uint32_t addressNetworkOrder, int port, bool broadcast);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // One datagram; returns what send() returned. A send refused for an
    // earlier datagram's error is made once more (see sendAfterFailure).
    long send(const char* data, std::size_t size) {
        const long sent = ::send(fd_, data, size, 0);
        return sent >= 0 ? sent : sendAfterFailure(data, size, sent);
    }

    void swap(ofxOscUdpSocket& other) noexcept;

private:
    // Off the common path, so that a send that succeeds pays one check.
    [[gnu::cold, gnu::noinline]] long sendAfterFailure(const char* data, std::size_t size, long failed);

    int fd_ = -1;
};
