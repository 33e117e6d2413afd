/*
 * Turns the host's wide paths into native ones and does the file work on them with POSIX calls and
 * standard streams. Paths go through NativePath before they reach the system, and failures to open
 * come back as null, false, an empty optional or an empty list. ReadWholeFile reads through
 * OpenRegularFile and so takes only regular files, while FindFiles lists one folder and filters
 * its names with MatchesWildcard.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace platform {
namespace {

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
  if (pattern.empty()) return name.empty();
  // As on the host, a final ".*" also matches no extension at all: "*.*" lists everything.
  if (pattern == u".*" && name.empty()) return true;
  if (pattern[0] == u'*') {
    // The star tries each length, from nothing to the whole rest: "a*c" matches "abc" once it
    // takes "b".
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchesWildcard(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  bool same = pattern[0] == u'?' || EqualsNoCase(pattern.substr(0, 1), name.substr(0, 1));
  return same && MatchesWildcard(pattern.substr(1), name.substr(1));
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string NativePath(std::u16string_view path) {
  std::string native = ToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

OpenedFile OpenRegularFile(std::u16string_view path) {
  OpenedFile none(nullptr, std::fclose);
  // O_NONBLOCK lets the open of a pipe without a writer return at once; the type is checked
  // afterwards.
  int descriptor = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return none;
  struct stat info {};
  // Asking the descriptor, not the path, describes the very file that will be read, even if the
  // path is replaced meanwhile.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return none;
  }
  // On success the stream owns the descriptor and fclose closes both; on failure it is still ours
  // to close.
  FILE* file = fdopen(descriptor, "rb");
  if (!file) close(descriptor);
  return OpenedFile(file, std::fclose);
}

bool IsRegularFile(std::u16string_view path) {
  struct stat info {};
  return stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadWholeFile(std::u16string_view path) {
  OpenedFile file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  std::string bytes;
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) bytes.append(block, got);
  // fread returns 0 both at the end and on an error, so only ferror tells a complete file from a
  // broken read.
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(std::u16string_view path, std::string_view bytes) {
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may fail to reach the file only here, so the flush must come before the state
  // is tested.
  out.flush();
  return static_cast<bool>(out);
}

std::vector<FoundFile> FindFiles(std::u16string_view pattern) {
  std::string native = NativePath(pattern);
  std::size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  Text name_pattern = FromUtf8(slash == std::string::npos ? native : native.substr(slash + 1));
  std::vector<FoundFile> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Text wide = FromUtf8(name);
    if (MatchesWildcard(name_pattern, wide)) found.push_back({wide, IsDirectory(folder + "/" + name)});
  }
  closedir(dir);
  // The host's file system lists a folder in the order of its names in capitals.
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return ToUpper(a.name) < ToUpper(b.name); });
  return found;
}

bool CreateDirectory(std::u16string_view path) { return mkdir(NativePath(path).c_str(), 0777) == 0; }

}  // namespace platform
