#include "host/system/safe_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

namespace host {
namespace {

// Edits take milliseconds; a holder that long is stuck, not busy.
constexpr std::chrono::seconds kLockDeadline{20};
constexpr std::chrono::milliseconds kLockRetry{5};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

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

void WriteAll(int descriptor, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("");
    done += static_cast<std::size_t>(written);
  }
}

// A new file gets the mode a plain creation would give it.
mode_t CreationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void Keep(int descriptor, const Kept& keep) {
  if (fchmod(descriptor, keep.status ? keep.status->st_mode & 07777 : CreationMode()) != 0) {
    throw std::runtime_error("");
  }
  if (!keep.status) return;
  struct stat made {};
  if (fstat(descriptor, &made) != 0) throw std::runtime_error("");
  bool same_owner = made.st_uid == keep.status->st_uid && made.st_gid == keep.status->st_gid;
  if (!same_owner && fchown(descriptor, keep.status->st_uid, keep.status->st_gid) != 0 && keep.owner_required) {
    throw std::runtime_error("");
  }
}

// A new temporary file beside `path` holding `bytes`, on disk; its name.
std::string WriteTemporary(const std::string& path, const std::string& bytes, const Kept& keep) {
  std::string temporary = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
  Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) Fail("cannot create a temporary file beside " + path);
  try {
    WriteAll(file.Get(), bytes);
    Keep(file.Get(), keep);
    if (fsync(file.Get()) != 0 || !file.Close()) throw std::runtime_error("");
  } catch (const std::runtime_error&) {
    int error = errno;
    unlink(temporary.c_str());
    errno = error;
    Fail("cannot write " + path);
  }
  return temporary;
}

// The rename itself on disk, as far as the folder allows.
void SyncFolder(const std::string& path) {
  Descriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) fsync(folder.Get());
}

}  // namespace

namespace {

// The lock file still has the name it was opened by: one removed and made
// anew meanwhile is another lock.
bool StillNamed(int descriptor, const std::string& path) {
  struct stat held {}, named {};
  return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path, const struct stat* owner_like) : descriptor_(-1) {
  auto deadline = std::chrono::steady_clock::now() + kLockDeadline;
  for (;;) {
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor_ < 0) Fail("cannot open the lock file " + path);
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
        throw std::runtime_error(path + " stayed locked by another process for " + std::to_string(kLockDeadline.count()) +
                                 " seconds; try again");
      }
      errno = error;
      Fail("cannot lock " + path);
    }
    if (StillNamed(descriptor_, path)) return;
    close(descriptor_);
  }
}

FileLock::~FileLock() { close(descriptor_); }

void RemoveLockFile(const std::string& path) {
  if (!StatusOf(path)) return;
  FileLock lock(path);
  // Removed while held: whoever waited on it finds the name gone and makes a new one.
  unlink(path.c_str());
}

std::string LinkTarget(const std::string& path) {
  std::optional<struct stat> status = StatusOf(path);
  if (!status || !S_ISLNK(status->st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(path.c_str(), nullptr), std::free);
  if (!target) Fail("cannot follow the link " + path);
  return target.get();
}

std::optional<struct stat> StatusOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t limit, bool follow_links) {
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW)));
  if (file.Get() < 0 && errno == ENOENT) return std::nullopt;
  if (file.Get() < 0) Fail("cannot open " + path);
  std::string bytes;
  char block[65536];
  for (;;) {
    ssize_t got = read(file.Get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read " + path);
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      throw std::runtime_error(path + " is larger than " + std::to_string(limit >> 20) + " MiB");
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

void ReplaceFile(const std::string& path, const std::string& bytes, const Kept& keep) {
  std::string temporary = WriteTemporary(path, bytes, keep);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    errno = error;
    Fail("cannot replace " + path);
  }
  SyncFolder(path);
}

void CreateFile(const std::string& path, const std::string& bytes) {
  std::string temporary = WriteTemporary(path, bytes, Kept{});
  // link(2) never replaces a name, so two makers of one file cannot both win.
  int linked = link(temporary.c_str(), path.c_str());
  int error = errno;
  unlink(temporary.c_str());
  errno = error;
  if (linked != 0 && errno == EEXIST) throw std::runtime_error(path + " exists already");
  if (linked != 0) Fail("cannot create " + path);
  SyncFolder(path);
}

}  // namespace host
