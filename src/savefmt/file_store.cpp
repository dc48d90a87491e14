// POSIX file access for the save files.
#include "savefmt/file_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::atomic<int64_t> gWriteCpuNs{0};

int64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Adds the thread's CPU time from here to the end of the scope to gWriteCpuNs.
class CountCpu {
 public:
  CountCpu() : start_(ThreadCpuNs()) {}
  ~CountCpu() { gWriteCpuNs += ThreadCpuNs() - start_; }
  CountCpu(const CountCpu&) = delete;
  CountCpu& operator=(const CountCpu&) = delete;

 private:
  int64_t start_;
};

// Save files are a few kilobytes; anything this large is not ours.
constexpr off_t kMaxFileBytes = 256 * 1024 * 1024;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SyncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  // Some file systems cannot flush a folder; the rename has happened all the same.
  return ::fsync(dir.get()) == 0 || errno == EINVAL;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // Opened without blocking, so a pipe with no writer (or a device) cannot stall the caller; only a
  // plain file is read, anything else is as good as no file.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Error;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ReadResult::Error;
  if (!S_ISREG(st.st_mode)) return ReadResult::Missing;
  if (st.st_size > kMaxFileBytes) return ReadResult::Error;
  // Back to blocking reads: a plain file never waits, and O_NONBLOCK must not turn a read into EAGAIN.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t k = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return ReadResult::Error;  // shorter than its size: changed under us
    got += static_cast<size_t>(k);
  }
  return ReadResult::Ok;
}

namespace {

// Test hook: KELBRIN_SLOW_SAVE_MS pauses halfway through each write, so a kill test can cut writes off.
int SlowSaveMs() {
  static const int ms = [] {
    const char* v = std::getenv("KELBRIN_SLOW_SAVE_MS");
    return v ? std::max(0, std::atoi(v)) : 0;
  }();
  return ms;
}

bool WriteAllMaybeSlowly(int fd, std::span<const uint8_t> bytes) {
  if (SlowSaveMs() == 0) return WriteAll(fd, bytes.data(), bytes.size());
  size_t half = bytes.size() / 2;
  if (!WriteAll(fd, bytes.data(), half)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(SlowSaveMs()));
  return WriteAll(fd, bytes.data() + half, bytes.size() - half);
}

}  // namespace

namespace {

// Opens path + ".tmp" for the new bytes, over the blocks of the file the last replacement set aside
// (path + ".old") when there is one: writing over a file costs the device less than making one. Only a
// plain file with no other name is written over; otherwise a new file is made.
// *size is the length of what the file already holds.
int OpenForNewBytes(const std::string& path, const std::string& tmp, off_t* size) {
  const std::string spare = path + ".old";
  *size = 0;
  // Not followed if a link, and not opened at all if a folder or a pipe: those are left where they are.
  if (int fd = ::open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK); fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        ::rename(spare.c_str(), tmp.c_str()) == 0) {
      *size = st.st_size;
      return fd;
    }
    ::close(fd);
  }
  ::unlink(tmp.c_str());
  return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, bool flushData) {
  CountCpu count;
  const std::string tmp = path + ".tmp";
  {
    off_t held = 0;
    Fd fd(OpenForNewBytes(path, tmp, &held));
    if (fd.get() < 0) return false;
    // The data and the size that reads it back (cut only where the old bytes ran longer: a longer write
    // sets it); the rest of the inode's times are not needed.
    const off_t size = static_cast<off_t>(bytes.size());
    if (!WriteAllMaybeSlowly(fd.get(), bytes) || (held > size && ::ftruncate(fd.get(), size) != 0) ||
        (flushData && ::fdatasync(fd.get()) != 0) || !fd.Close()) {
      ::unlink(tmp.c_str());
      return false;
    }
  }
  // Swapped with the old file in one step, which stays whole under the other name to be written over
  // next time; a plain rename where there is no old plain file or the file system cannot swap.
  struct stat old;
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    // A spare that already was another name of the old file leaves tmp in place: it goes too (a file
    // with one name has no other).
    if (::rename(tmp.c_str(), (path + ".old").c_str()) != 0 ||
        (old.st_nlink > 1 && ::access(tmp.c_str(), F_OK) == 0))
      ::unlink(tmp.c_str());
    return true;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool FlushFolderOf(const std::string& path) {
  CountCpu count;
  return SyncFolder(FolderOf(path));
}

int64_t FileWriteCpuNs() { return gWriteCpuNs.load(); }

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& folder, std::string* error) {
  if (folder.empty()) return IsFolder(".");
  // Each level from the top down; one that is there already (or made meanwhile) is fine.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string level = folder.substr(0, at);
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = level + ": " + std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  if (IsFolder(folder)) return true;
  if (error) *error = folder + ": " + std::strerror(ENOTDIR);
  return false;
}

bool ReplaceFileDurably(const std::string& path, std::span<const uint8_t> bytes) {
  return ReplaceFile(path, bytes) && FlushFolderOf(path);
}
