/*
 * Locates the loaded library, derives the guide's path from it and opens a document in a separate
 * process.
 */
#include "settings/help_document.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

#include "platform/files.h"

namespace settings {
namespace {

void ReplaceAll(platform::Text& text, std::u16string_view from, std::u16string_view to) {
  // Continuing after the inserted text keeps a replacement from being searched again.
  for (std::size_t at = 0; (at = text.find(from, at)) != platform::Text::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// In the grandchild of a double fork, so that no child is left to reap:
// only calls that are safe between fork and exec.
[[noreturn]] void ExecOpener(const char* path) {
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  execlp("xdg-open", "xdg-open", path, static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

platform::Text HelpDocumentPath(platform::Text library_path) {
  // Must precede ".pwx", which would otherwise turn "a.pwx64" into "a.pdf64".
  ReplaceAll(library_path, u".pwx64", u".pdf");
  ReplaceAll(library_path, u".pwx", u".pdf");
  ReplaceAll(library_path, u".upwx", u".pdf");
  return library_path;
}

platform::Text OwnLibraryPath() {
  Dl_info info{};
  // The function's own address identifies the module that contains it.
  if (!dladdr(reinterpret_cast<const void*>(&OwnLibraryPath), &info) || !info.dli_fname) return {};
  std::array<char, PATH_MAX> full{};
  return platform::FromUtf8(realpath(info.dli_fname, full.data()) ? full.data() : info.dli_fname);
}

void OpenDocument(const platform::Text& path) {
  if (!platform::IsRegularFile(path)) return;
  // Converted before forking, because allocating memory in the child of a multithreaded process
  // can deadlock.
  const std::string native = platform::NativePath(path);
  pid_t child = fork();
  if (child == 0) {
    // The middle child exits at once, so waitpid returns quickly and the orphaned opener is reaped
    // by the system.
    if (fork() == 0) ExecOpener(native.c_str());
    _exit(0);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}

}  // namespace settings
