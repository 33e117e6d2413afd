#include "host/system/child_process.h"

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

pid_t StartSilenced(const std::vector<std::string>& command, int descriptor_3) {
  // Made before the fork: between fork and exec a child of a threaded process
  // may call nothing that allocates.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    SilenceStandardStreams();
    if (descriptor_3 >= 0) dup2(descriptor_3, 3);  // dup2 clears close-on-exec on the copy
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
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
