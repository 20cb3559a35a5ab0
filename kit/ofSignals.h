#pragma once
// Termination signals (HUP, INT, QUIT, ABRT, TERM). The handler only
// records the signal and puts the default action of all five back, so a
// second signal ends the process at once; the main loop does the rest.

void ofCatchTerminationSignals();
// The signal that asked the run to end, 0 while none has.
int ofPendingTerminationSignal();
// Forgets a recorded signal (tests run several loops in one process).
void ofClearTerminationSignal();
