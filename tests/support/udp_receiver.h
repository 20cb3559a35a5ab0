#pragma once
// A UDP receiver bound on loopback, for checking what the program sends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

struct Datagram {
    std::vector<uint8_t> bytes;
    uint16_t fromPort = 0;
    std::string fromAddress;
};

class UdpReceiver {
public:
    // Binds address:port (port 0 picks a free one). Throws when it cannot.
    explicit UdpReceiver(const std::string& address = "127.0.0.1", uint16_t port = 12345, int bufferBytes = 1 << 20) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket");
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        address_ = address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            throw std::runtime_error("bind " + address + ":" + std::to_string(port));
        }
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~UdpReceiver() { ::close(fd_); }

    // A receiver on `port` of a loopback address that no other socket holds,
    // so tests running side by side never share one. address() tells which.
    static std::unique_ptr<UdpReceiver> onFreeLoopback(uint16_t port = 12345) {
        std::random_device seed;
        std::mt19937 pick(seed());
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const std::string a = "127.200." + std::to_string(pick() % 256) + "." + std::to_string(1 + pick() % 254);
            try {
                auto r = std::make_unique<UdpReceiver>(a, port);
                r->address_ = a;
                return r;
            } catch (const std::runtime_error&) {
            }
        }
        throw std::runtime_error("no free loopback address");
    }
    const std::string& address() const { return address_; }
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    uint16_t port() const { return port_; }
    int fd() const { return fd_; }

    // The next datagram, or false after `timeoutMs` without one.
    bool receive(Datagram& out, int timeoutMs = 2000) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        uint8_t buf[65536];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return false;
        out.bytes.assign(buf, buf + n);
        out.fromPort = ntohs(from.sin_port);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        out.fromAddress = text;
        return true;
    }

    // Everything that arrives until `quietMs` pass without a datagram.
    std::vector<Datagram> drain(int quietMs = 300) {
        std::vector<Datagram> all;
        Datagram d;
        while (receive(d, quietMs)) all.push_back(d);
        return all;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::string address_;
};

// The bytes of a hex string such as "2F 6D 6F"; blanks are ignored.
inline std::vector<uint8_t> hexBytes(const std::string& hex) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(uint8_t(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}
