#include "ofxOscUdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

bool ofxOscResolveIPv4(const std::string& host, uint32_t& addressNetworkOrder) {
    if (host.find('\0') != std::string::npos) return false;
    const hostent* h = gethostbyname(host.c_str());
    if (h == nullptr || h->h_addrtype != AF_INET || h->h_length != 4 || h->h_addr_list[0] == nullptr) return false;
    std::memcpy(&addressNetworkOrder, h->h_addr_list[0], 4);
    return true;
}

std::string ofxOscUdpSocket::open(uint32_t addressNetworkOrder, int port, bool broadcast) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "unable to create udp socket\n";

    const int bufferSize = 65535;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    const int on = broadcast ? 1 : 0;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = addressNetworkOrder;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return "unable to connect udp socket\n";
    }
    close();
    fd_ = fd;
    return "";
}

void ofxOscUdpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// A connected UDP socket hands back an ICMP "port unreachable" for an
// earlier datagram as ECONNREFUSED on the next send(), and that datagram is
// not sent; the report clears the error, so sending once more hands it over.
long ofxOscUdpSocket::sendAfterFailure(const char* data, std::size_t size, long failed) {
    return errno == ECONNREFUSED ? ::send(fd_, data, size, 0) : failed;
}

void ofxOscUdpSocket::swap(ofxOscUdpSocket& other) noexcept { std::swap(fd_, other.fd_); }
