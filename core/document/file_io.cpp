#include "core/document/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include "core/document/document_limits.h"
#include "core/document/visible_text.h"

namespace ocenium {

namespace {

testing::WriteHooks gHooks;

void Reached(testing::WriteStep step) {
  if (gHooks.atStep != nullptr) gHooks.atStep(step);
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a save writes: `path` itself, or, for a link, the file the chain of links ends in,
// whether that exists yet or not, so that the link stays a link. nullopt for a loop.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string next(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t n = ::readlink(path.c_str(), next.data(), next.size());
    if (n < 0 || static_cast<std::size_t>(n) >= next.size()) return std::nullopt;
    next.resize(static_cast<std::size_t>(n));
    if (!next.starts_with('/')) {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) next.insert(0, path, 0, slash + 1);
    }
    path = std::move(next);
  }
  return std::nullopt;
}

// Temporaries of a save to `name` are ".<name>.ocenium-" and six letters or digits, beside it.
std::string TempPrefix(const std::string& name) {
  // Short enough that the temporary's name stays within NAME_MAX.
  return '.' + name.substr(0, std::min<std::size_t>(name.size(), 200)) + ".ocenium-";
}
constexpr std::size_t kTempSuffixLength = 6;
constexpr char kTempChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomTempName(const std::string& prefix) {
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kTempChars - 2);
  std::string name = prefix;
  for (std::size_t i = 0; i < kTempSuffixLength; ++i) name += kTempChars[pick(random)];
  return name;
}

// A temporary holds an exclusive lock for as long as its save runs. One of ours whose lock is
// free belongs to a save that was killed between naming it and renaming it: remove it.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix) ||
        name.substr(prefix.size()).find_first_not_of(kTempChars) != std::string_view::npos) {
      continue;
    }
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    const Descriptor fd(
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// Gives the complete unnamed file `fd` the name of a new temporary in `folder`; false when the
// system allows neither way of naming it.
bool NameUnnamedFile(int fd, const std::string& folder, const std::string& prefix,
                     std::string& named) {
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + '/' + RandomTempName(prefix);
    // AT_EMPTY_PATH needs a privilege; /proc needs /proc.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
        ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      named = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Whether `name` still names the open file `fd`.
bool StillNamed(int fd, const std::string& name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Creates a new named temporary in `folder`, locked; -1 on failure.
int CreateNamedTemp(const std::string& folder, const std::string& prefix, mode_t mode,
                    std::string& named) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + '/' + RandomTempName(prefix);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno != EEXIST) return -1;
      continue;
    }
    Reached(testing::WriteStep::kTemporaryCreated);
    // Until it is locked, a colliding save to the same name takes it for a killed save's and
    // removes it: then it is no longer ours to rename, and another is made (#36: 56 of 8,000
    // colliding saves failed without unnamed temporaries).
    if (::flock(fd, LOCK_EX) == 0 && StillNamed(fd, name)) {
      named = std::move(name);
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

}  // namespace

void testing::SetWriteHooks(const WriteHooks& hooks) { gHooks = hooks; }

void IgnoreFileSizeLimitSignal() {
  // With its default action the signal of the file-size limit ends the program in the middle of
  // a save; ignored, write() fails with EFBIG and the save is reported as failed.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void KeepOwnerAndGroup(int fd, unsigned uid, unsigned gid) {
  // The administrator may give the file back to its owner; anybody may keep one of their own
  // groups. Whatever the system refuses stays the saving user's.
  if (::fchown(fd, static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0) return;
  [[maybe_unused]] const int groupKept =
      ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(gid));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  const FileError failure("Cannot create file " + VisibleText(path.string()));
  IgnoreFileSizeLimitSignal();
  const std::optional<std::string> resolved = FollowLinks(path.string());
  if (!resolved) throw failure;
  const std::string& target = *resolved;
  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string prefix =
      TempPrefix(slash == std::string::npos ? target : target.substr(slash + 1));

  mode_t mode = 0644;
  bool keepMode = false;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    // Writing in place would fail on a file the user may not write, and a file without any
    // write permission is read-only even for the administrator; neither is replaced. Nor is
    // anything but a plain file (a device, a pipe).
    if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      throw failure;
    }
    mode = existing.st_mode & 07777;
    keepMode = true;
  }

  RemoveStaleTemporaries(folder, prefix);

  // Unnamed while it is written, so that a save killed on the way leaves nothing behind. The
  // lock marks it as in use once it has a name.
  Descriptor fd(gHooks.noUnnamedTemporaries
                    ? -1
                    : ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  const bool unnamed = fd.get() >= 0;
  std::string tempName;
  if (unnamed) {
    Reached(testing::WriteStep::kTemporaryCreated);
    ::flock(fd.get(), LOCK_EX);
  } else {
    fd.Reset(CreateNamedTemp(folder, prefix, mode, tempName));
    if (fd.get() < 0) throw failure;
  }
  struct Remover {
    const std::string& name;
    ~Remover() {
      if (!name.empty()) ::unlink(name.c_str());
    }
  } remover{tempName};

  // Root saving a student's file leaves it the student's. Then the mode: open() took the umask
  // off, and a change of owner clears the set-ID bits; an existing file's bits are kept as they
  // were.
  if (keepMode) KeepOwnerAndGroup(fd.get(), existing.st_uid, existing.st_gid);
  if (keepMode && ::fchmod(fd.get(), mode) != 0) throw failure;
  if (!WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0) throw failure;
  Reached(testing::WriteStep::kTemporaryWritten);
  if (unnamed) {
    if (!NameUnnamedFile(fd.get(), folder, prefix, tempName)) throw failure;
    Reached(testing::WriteStep::kTemporaryNamed);
  }
  if (::rename(tempName.c_str(), target.c_str()) != 0) throw failure;
  tempName.clear();
  Reached(testing::WriteStep::kRenamed);
  // Closing releases the lock; the data were already flushed by fsync.
  fd.Close();

  // Make the rename itself durable; the file is already in place if this fails.
  const Descriptor dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());
}

std::string ReadWholeFile(const std::filesystem::path& path, std::chrono::milliseconds pipeWait) {
  const FileError failure("Cannot open file " + VisibleText(path.string()));
  // Non-blocking, so that a named pipe without a writer reads as empty instead of hanging
  // the program; it changes nothing for regular files.
  // A terminal device is not made the program's controlling terminal.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) throw failure;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw failure;
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxDocumentBytes) {
    throw DocumentRefused(kTooLarge);
  }
  // A pipe whose writer has not written yet is waited for, but not for ever.
  const auto deadline = std::chrono::steady_clock::now() + pipeWait;
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) throw failure;
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw failure;
      pollfd ready{fd.get(), POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) throw failure;
      continue;
    }
    if (n == 0) break;
    // The size seen above may be stale, or not a size at all (pipes, /proc).
    if (data.size() + static_cast<std::size_t>(n) > kMaxDocumentBytes) {
      throw DocumentRefused(kTooLarge);
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

}  // namespace ocenium
