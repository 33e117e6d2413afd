// The helper programs the host starts (Xvfb, PHP, the browser).
#pragma once

#include <sys/types.h>

namespace host {

// In a forked child before exec: standard input and output go to /dev/null.
void SilenceStandardStreams();

// Waits for the child to end (and be reaped), whatever signals come meanwhile.
void WaitForChild(pid_t child);

// Asks the child to end and waits for it.
void StopChild(pid_t child);

}  // namespace host
