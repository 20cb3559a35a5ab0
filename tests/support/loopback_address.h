#pragma once
// An address on the loopback of the test's own network namespace (the one
// netns-run.sh made), which the test can take away and put back: a target
// that becomes unreachable and reachable again. Gone again when dropped.

#include <cstdlib>
#include <string>
#include <utility>

class LoopbackAddress {
public:
    explicit LoopbackAddress(std::string address) : address_(std::move(address)) {}
    ~LoopbackAddress() {
        if (present_) ip("del", " 2>/dev/null");
    }
    LoopbackAddress(const LoopbackAddress&) = delete;
    LoopbackAddress& operator=(const LoopbackAddress&) = delete;

    // Each true when `ip` did it.
    bool add() { return present_ = ip("add"); }
    bool remove() {
        if (!ip("del")) return false;
        present_ = false;
        return true;
    }

private:
    bool ip(const char* verb, const char* redirect = "") const {
        return std::system(("ip addr " + std::string(verb) + " " + address_ + "/32 dev lo" + redirect).c_str()) == 0;
    }

    std::string address_;
    bool present_ = false;
};
