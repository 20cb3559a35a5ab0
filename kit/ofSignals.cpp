#include "ofSignals.h"

#include <signal.h>

#include <atomic>

namespace {

const int kTerminationSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM};

// The handler may run on any of the process's threads (GLFW, Mesa and GTK
// start some), so the flag is an atomic that needs no lock.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

extern "C" void onTerminationSignal(int signo) {
    // Async-signal-safe only: record, restore the defaults, return.
    int none = 0;
    pendingSignal.compare_exchange_strong(none, signo);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s : kTerminationSignals) sigaction(s, &dfl, nullptr);
}

}  // namespace

void ofCatchTerminationSignals() {
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kTerminationSignals) sigaction(s, &sa, nullptr);
}

int ofPendingTerminationSignal() { return pendingSignal; }

void ofClearTerminationSignal() { pendingSignal = 0; }
