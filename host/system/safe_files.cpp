#include "host/system/safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "host/system/folder_of.h"

namespace host {
namespace {

// Edits take milliseconds; a holder that long is stuck, not busy.
constexpr std::chrono::seconds kLockDeadline{20};
constexpr std::chrono::milliseconds kLockRetry{5};

// "ACTION PATH: " and the error's own words.
[[noreturn]] void Fail(int error, const std::string& action, const std::string& path) {
  throw std::system_error(error, std::generic_category(), action + " " + path);
}

// Owns one descriptor and closes it on every way out, exceptions included. A negative value means
// none, so the result of a failed open can be held and then tested.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return descriptor_; }
  // Closes now, so that the failure of the close itself is seen.
  bool Close() { return close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

void WriteAll(int descriptor, const std::string& bytes, const std::string& path) {
  // write may take fewer bytes than asked, so each round goes on from where the last one stopped.
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail(errno, "cannot write", path);
    done += static_cast<std::size_t>(written);
  }
}

// A new file gets the mode a plain creation would give it.
mode_t CreationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Gives the temporary file the mode and owner of the file it stands in for, or the creation mode
// when there is none. It works on the descriptor before the rename, so the final name does not
// appear with mkostemp's private mode.
void Keep(int descriptor, const Kept& keep, const std::string& path) {
  if (fchmod(descriptor, keep.status ? keep.status->st_mode & 07777 : CreationMode()) != 0) {
    Fail(errno, "cannot write", path);
  }
  if (!keep.status) return;
  struct stat made {};
  if (fstat(descriptor, &made) != 0) Fail(errno, "cannot write", path);
  bool same_owner = made.st_uid == keep.status->st_uid && made.st_gid == keep.status->st_gid;
  // Changing the owner usually needs privileges, so it is tried only when the owner differs, and a
  // refusal counts only when the caller requires the owner.
  if (!same_owner && fchown(descriptor, keep.status->st_uid, keep.status->st_gid) != 0 && keep.owner_required) {
    Fail(errno, "cannot write", path);
  }
}

void RequireRegularFile(int descriptor, const std::string& path) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) Fail(errno, "cannot read", path);
  if (S_ISDIR(status.st_mode)) Fail(EISDIR, "cannot read", path);
  if (!S_ISREG(status.st_mode)) throw std::runtime_error("cannot read " + path + ": it is not a regular file");
}

// "64 MiB", or in bytes where that would round.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMebibyte = std::size_t{1} << 20;
  if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// mkostemp's part of a temporary name: six letters or digits.
constexpr std::size_t kUniquePart = 6;

std::string TemporaryPrefix(const std::string& path) {
  return "." + std::filesystem::path(path).filename().string() + ".";
}

// For "data.txt" the prefix is ".data.txt.", so ".data.txt.aB3xY9" matches, while a longer or
// shorter ending does not.
bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kUniquePart || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c); });
}

// A new temporary file beside `path` holding `bytes`, on disk; its name.
std::string WriteTemporary(const std::string& path, const std::string& bytes, const Kept& keep) {
  // In the target's own folder, since rename and link work only within one file system.
  std::string temporary = (FolderOf(path) / (TemporaryPrefix(path) + std::string(kUniquePart, 'X'))).string();
  // mkostemp writes the chosen letters over the X's, so from here on the string holds the real
  // name.
  Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) Fail(errno, "cannot create a temporary file beside", path);
  try {
    WriteAll(file.Get(), bytes, path);
    Keep(file.Get(), keep, path);
    // The content must be on disk before the caller gives it the final name; otherwise a crash
    // could leave that name on an incomplete file. Close is checked too, as some file systems
    // report a failed write only then.
    if (fsync(file.Get()) != 0 || !file.Close()) Fail(errno, "cannot write", path);
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
  return temporary;
}

// The rename itself on disk, as far as the folder allows.
void SyncFolder(const std::string& path) {
  // A folder that cannot be opened is passed over: the new name is already in place, only its
  // survival of a crash is less certain.
  Descriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) fsync(folder.Get());
}

}  // namespace

namespace {

// The lock file still has the name it was opened by: one removed and made
// anew meanwhile is another lock.
bool StillNamed(int descriptor, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path, const struct stat* owner_like) : descriptor_(-1) {
  auto deadline = std::chrono::steady_clock::now() + kLockDeadline;
  for (;;) {
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor_ < 0) Fail(errno, "cannot open the lock file", path);
    struct stat made {};
    if (owner_like && fstat(descriptor_, &made) == 0 && made.st_size == 0 &&
        (made.st_uid != owner_like->st_uid || made.st_gid != owner_like->st_gid)) {
      // Best effort: a user who may not give files away keeps the lock file.
      if (fchown(descriptor_, owner_like->st_uid, owner_like->st_gid) != 0) errno = 0;
    }
    while (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      bool busy = errno == EWOULDBLOCK || errno == EINTR;
      if (busy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLockRetry);
        continue;
      }
      int error = errno;
      close(descriptor_);
      if (busy) {
        throw std::runtime_error(path + " stayed locked by another process for " +
                                 std::to_string(kLockDeadline.count()) + " seconds; try again");
      }
      Fail(error, "cannot lock", path);
    }
    if (StillNamed(descriptor_, path)) return;
    close(descriptor_);
  }
}

// Closing the descriptor releases the lock; the file itself stays.
FileLock::~FileLock() { close(descriptor_); }

void RemoveLockFile(const std::string& path) {
  // FileLock creates a missing file, so without this check one would be made just to be removed.
  if (!StatusOf(path)) return;
  FileLock lock(path);
  // Removed while held: whoever waited on it finds the name gone and makes a new one.
  unlink(path.c_str());
}

// ReplaceFile renames over the name it gets, which would replace a link and not the file behind
// it; this finds that file. A path that is missing or no link comes back unchanged, and a link
// whose target is missing throws.
std::string LinkTarget(const std::string& path) {
  std::optional<struct stat> status = StatusOf(path);
  if (!status || !S_ISLNK(status->st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(path.c_str(), nullptr), std::free);
  if (!target) Fail(errno, "cannot follow the link", path);
  return target.get();
}

// Describes a link itself, not its target, and gives none on whatever error lstat reports.
std::optional<struct stat> StatusOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t limit, bool follow_links) {
  std::string bytes;
  bool found = ReadFileBlocks(path, follow_links, [&](std::string_view block) {
    // Checked before appending, so memory stays within the limit; a file of exactly that size
    // still passes.
    if (bytes.size() + block.size() > limit) {
      throw std::runtime_error(path + " is larger than " + SizeText(limit));
    }
    bytes.append(block);
  });
  if (!found) return std::nullopt;
  return bytes;
}

// False means that the name does not exist; other failures throw. An empty file gives true without
// a call to take. Each block lies in a local buffer that the next read overwrites, so take must
// copy what it wants to keep.
bool ReadFileBlocks(const std::string& path, bool follow_links, const std::function<void(std::string_view)>& take) {
  // Without blocking, so that a named pipe or a device is told, not waited on.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW)));
  if (file.Get() < 0 && errno == ENOENT) return false;
  if (file.Get() < 0) Fail(errno, "cannot open", path);
  RequireRegularFile(file.Get(), path);
  char block[65536];
  for (;;) {
    ssize_t got = read(file.Get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, "cannot read", path);
    if (got == 0) return true;
    take(std::string_view(block, static_cast<std::size_t>(got)));
  }
}

// Readers see either the old content or the new, since rename swaps the name in one step. A
// failure up to and including the rename leaves the old file untouched.
void ReplaceFile(const std::string& path, const std::string& bytes, const Kept& keep) {
  std::string temporary = WriteTemporary(path, bytes, keep);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved first, because unlink may overwrite errno.
    int error = errno;
    unlink(temporary.c_str());
    Fail(error, "cannot replace", path);
  }
  SyncFolder(path);
}

// Clears temporaries that a writer left behind when it ended before its rename or unlink. This is
// best effort: a folder or an entry that cannot be read is skipped.
void RemoveStaleTemporaries(const std::string& path) {
  constexpr std::chrono::seconds kStale{60};
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(FolderOf(path).c_str()), closedir);
  if (!folder) return;
  const std::string prefix = TemporaryPrefix(path);
  const auto now = std::chrono::system_clock::now();
  while (dirent* entry = readdir(folder.get())) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    struct stat status {};
    if (fstatat(dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    // The minute's age spares a file another process is still writing; only regular files of the
    // effective user are removed.
    if (S_ISREG(status.st_mode) && status.st_uid == geteuid() && now - modified > kStale) {
      unlinkat(dirfd(folder.get()), entry->d_name, 0);
    }
  }
}

void CreateFile(const std::string& path, const std::string& bytes) {
  std::string temporary = WriteTemporary(path, bytes, Kept{});
  // link(2) never replaces a name, so two makers of one file cannot both win.
  int error = link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  // The temporary name goes whether or not the link was made; after a success the content lives on
  // under the new name.
  unlink(temporary.c_str());
  if (error == EEXIST) throw std::runtime_error(path + " exists already");
  if (error != 0) Fail(error, "cannot create", path);
  SyncFolder(path);
}

}  // namespace host
