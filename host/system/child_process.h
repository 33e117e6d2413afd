// The helper programs the host starts (Xvfb, PHP, the browser).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// In a forked child before exec: standard input and output go to /dev/null.
void SilenceStandardStreams();

// Starts `command` (a program looked up on PATH, then its arguments) with
// its standard streams silenced and, when `descriptor_3` is not -1, that
// descriptor as its descriptor 3. The child's id; -1 when it cannot fork.
pid_t StartSilenced(const std::vector<std::string>& command, int descriptor_3 = -1);

// Waits for the child to end (and be reaped), whatever signals come meanwhile.
void WaitForChild(pid_t child);

// Asks the child to end and waits for it.
void StopChild(pid_t child);

}  // namespace host
