// Files that several processes read and replace: an exclusive lock waited
// for with a deadline, and replacement through a fresh temporary file, so a
// reader sees the old file or the new one whole and no planted name is
// ever written through. A failure of the system is a std::system_error
// holding its errno, its message naming the path.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// An exclusive flock(2) on a lock file, held for the object's lifetime. The
// lock file is opened without following a link; a new one gets the owner
// and group of `owner_like` (when given), so that the other users of the
// lock can open it too. Throws std::runtime_error when the lock cannot be
// had within the deadline.
class FileLock {
 public:
  FileLock(const std::string& path, const struct stat* owner_like = nullptr);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int descriptor_;
};

// Removes a lock file when nobody holds it, waiting as FileLock waits.
void RemoveLockFile(const std::string& path);

// The file a path names: a symbolic link is followed to its final target,
// so that replacing the file keeps the link. Any other path is returned as it is.
std::string LinkTarget(const std::string& path);

// The file's status without following a link; none when nothing has the name.
std::optional<struct stat> StatusOf(const std::string& path);

// The whole file, read without following a link when `follow_links` is
// false. None when it does not exist; throws std::system_error when it
// cannot be read, std::runtime_error when it is no regular file (a named
// pipe is never waited on) or holds more than `limit` bytes.
std::optional<std::string> ReadFile(const std::string& path, std::size_t limit, bool follow_links);

// Reads the file as ReadFile does, but hands each block to `take` as it
// comes instead of holding them: a file of any size. False when it does
// not exist.
bool ReadFileBlocks(const std::string& path, bool follow_links, const std::function<void(std::string_view)>& take);

// What a replacement keeps of the file it replaces: the mode, and the owner
// and group as far as this user may give files away (or else it fails, when
// the owner is required). Without a status: the mode of a new file.
struct Kept {
  std::optional<struct stat> status;
  bool owner_required = false;
};

// Writes `bytes` into a new temporary file beside `path` (unique name, made
// with O_EXCL), gives it what `keep` says, flushes it to disk and renames it
// over `path`. Throws std::system_error; the old file is then untouched.
void ReplaceFile(const std::string& path, const std::string& bytes, const Kept& keep);

// Removes the temporary files that replacements of `path` killed mid-write
// left beside it (its own, regular files), once they are older than a
// minute, so that a replacement still under way keeps its file.
void RemoveStaleTemporaries(const std::string& path);

// Like ReplaceFile, but fails with std::runtime_error when `path` exists
// (even as a dangling link).
void CreateFile(const std::string& path, const std::string& bytes);

}  // namespace host
