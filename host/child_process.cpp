/*
 * Gives forked helpers /dev/null as their standard streams and ends them with SIGTERM, reaping
 * them with a waitpid that is retried after EINTR.
 */
#include "host/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace host {

void SilenceStandardStreams() {
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
}

void WaitForChild(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void StopChild(pid_t child) {
  kill(child, SIGTERM);
  WaitForChild(child);
}

}  // namespace host
