#pragma once
// A loopback UDP receiver that drains its socket in a thread of its own and
// only counts. The thread empties the queue every millisecond instead of
// sleeping in recv(): nobody waits on the socket, so a send never pays for
// waking the receiver, and the large buffer holds what arrives meanwhile.

#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "udp_receiver.h"

class DrainingReceiver {
public:
    // With `expectedSize`, every datagram of another size or not starting
    // with `expectedPrefix` is counted as mismatched too.
    explicit DrainingReceiver(const std::string& address, uint16_t port = 12345, std::size_t expectedSize = 0,
                              std::string expectedPrefix = "", int bufferBytes = 32 << 20)
        : socket_(address, port, bufferBytes), prefix_(std::move(expectedPrefix)), size_(expectedSize) {
        // Root (also inside a private namespace) may go past the rmem_max cap.
        setsockopt(socket_.fd(), SOL_SOCKET, SO_RCVBUFFORCE, &bufferBytes, sizeof bufferBytes);
        thread_ = std::thread([this] { drain(); });
    }
    ~DrainingReceiver() {
        stop_ = true;
        thread_.join();
    }
    DrainingReceiver(const DrainingReceiver&) = delete;
    DrainingReceiver& operator=(const DrainingReceiver&) = delete;

    // Keeps the draining thread on one CPU (benchmarks pin both sides).
    void pinTo(int cpu) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        pthread_setaffinity_np(thread_.native_handle(), sizeof set, &set);
    }

    uint64_t count() const { return count_.load(std::memory_order_relaxed); }
    // Datagrams whose size or first bytes differ from the expected ones.
    uint64_t mismatched() const { return mismatched_.load(std::memory_order_relaxed); }

    // Waits until `n` datagrams have arrived or `timeoutMs` have passed.
    bool waitFor(uint64_t n, int timeoutMs = 5000) const {
        for (int waited = 0; count() < n; waited += 1) {
            if (waited >= timeoutMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    void drain() {
        char buf[2048];
        while (!stop_) {
            const ssize_t n = ::recv(socket_.fd(), buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (size_ && (std::size_t(n) != size_ || std::memcmp(buf, prefix_.data(), prefix_.size()) != 0))
                mismatched_.fetch_add(1, std::memory_order_relaxed);
            count_.fetch_add(1, std::memory_order_relaxed);
        }
    }

    UdpReceiver socket_;
    const std::string prefix_;
    const std::size_t size_;
    std::atomic<bool> stop_{false};
    // Written for each datagram, so each on a cache line of its own: one
    // shared with whatever the linker puts next (the kit's window pointer,
    // read for every motion) would slow the sender being timed.
    alignas(64) std::atomic<uint64_t> count_{0};
    alignas(64) std::atomic<uint64_t> mismatched_{0};
    std::thread thread_;
};
