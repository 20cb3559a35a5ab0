#include "ofSignals.h"

#include <signal.h>

namespace {

const int kTerminationSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM};

volatile sig_atomic_t pendingSignal = 0;

extern "C" void onTerminationSignal(int signo) {
    // Async-signal-safe only: record, restore the defaults, return.
    if (pendingSignal == 0) pendingSignal = signo;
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
