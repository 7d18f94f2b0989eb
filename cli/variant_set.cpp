#include "cli/variant_set.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>
#include <system_error>

#include "core/document/file_io.h"
#include "core/document/visible_text.h"

namespace ocenium::cli {
namespace {

namespace fs = std::filesystem;

constexpr auto kSetNames = std::to_array<std::string_view>(
    {"answers.txt", "answers.jsonl", "course.json", "отчеты.txt", "варианты.csv", "ссылки.txt"});

// An open descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string Quoted(const fs::path& path) { return "«" + VisibleText(path.string()) + "»"; }

std::string RandomTag() {
  std::random_device random;
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string tag;
  for (int i = 0; i < 10; ++i) tag += kDigits[random() % kDigits.size()];
  return tag;
}

// Whether `inner` is `outer` or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
  const fs::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

void SyncFolder(const fs::path& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Exchanges two folders in one step where the file system can; elsewhere the old one is moved
// aside first, which leaves a moment with no folder at `target` (never a mixed one).
bool Exchange(const fs::path& fresh, const fs::path& target, const fs::path& aside) {
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (::rename(target.c_str(), aside.c_str()) != 0) return false;
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    ::rename(aside.c_str(), target.c_str());
    return false;
  }
  return true;
}

// What a run that was stopped half way left beside the target: a fresh folder it never put in
// place (with a file it was writing, perhaps), or the old set after the exchange with the
// teacher's subfolders still in it. Those subfolders go back into the target; the rest, the
// teacher's files included, is a second name of what the target holds, and is removed.
void RecoverLeftovers(const fs::path& parent, const std::string& prefix, const fs::path& target) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !entry.is_directory(ec)) continue;
    if (fs::is_directory(target, ec)) {
      for (const auto& inner : fs::directory_iterator(entry.path(), ec)) {
        const fs::path back = target / inner.path().filename();
        if (inner.is_directory(ec) && !inner.is_symlink(ec) &&
            !fs::exists(fs::symlink_status(back, ec))) {
          fs::rename(inner.path(), back, ec);
        }
      }
    }
    fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

bool IsSetFileName(std::string_view name) {
  for (std::string_view fixed : kSetNames) {
    if (name == fixed) return true;
  }
  constexpr std::string_view kStart = "variant-";
  constexpr std::string_view kEnd = ".ocm";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  const std::string_view digits =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<SetError> WriteVariantSet(const fs::path& folder, const std::vector<SetFile>& files,
                                        bool force) {
  std::error_code ec;
  fs::path target = fs::absolute(folder, ec).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();
  const fs::path here = fs::current_path(ec);
  if (!ec && Within(fs::weakly_canonical(here, ec), fs::weakly_canonical(target, ec))) {
    return SetError{true, "папка " + Quoted(folder) +
                              " — текущая (или содержит текущую): набор заменяется целиком, "
                              "поэтому укажите другую папку, например --out группа"};
  }
  const bool exists = fs::exists(fs::symlink_status(target, ec));
  if (exists && !fs::is_directory(target, ec))
    return SetError{true, Quoted(folder) + " — не папка"};
  const fs::path parent = target.parent_path();
  fs::create_directories(parent, ec);
  if (ec) return SetError{false, "не удалось создать папку " + Quoted(parent)};
  const std::string name = target.filename().string();

  // One run at a time: the lock goes with the process, also when it is killed.
  const fs::path lockPath = parent / ("." + name + ".lock");
  const Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return SetError{false, "не удалось создать файл " + Quoted(lockPath)};
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    return SetError{true, "в папку " + Quoted(folder) +
                              " сейчас пишет другой запуск --generate; дождитесь его конца"};
  }
  const std::string prefix = "." + name + ".new-";
  RecoverLeftovers(parent, prefix, target);

  // What the folder holds now.
  std::vector<fs::path> keep;
  std::vector<fs::path> keepFolders;
  if (exists) {
    std::optional<std::string> setFile;
    std::optional<std::string> otherFile;
    for (const auto& entry : fs::directory_iterator(target, ec)) {
      const std::string entryName = entry.path().filename().string();
      if (IsSetFileName(entryName) && !entry.is_directory(ec)) {
        if (!setFile) setFile = entryName;
        continue;
      }
      if (!otherFile) otherFile = entryName;
      (entry.is_directory(ec) && !entry.is_symlink(ec) ? keepFolders : keep)
          .push_back(entry.path());
    }
    if (ec) return SetError{false, "не удалось прочитать папку " + Quoted(folder)};
    if (!force && setFile) {
      return SetError{true, "файл " + Quoted(target / *setFile) +
                                " уже есть; чтобы заменить набор, добавьте --force"};
    }
    if (!force && otherFile) {
      return SetError{true, "в папке " + Quoted(folder) + " есть другие файлы (" +
                                Quoted(*otherFile) +
                                "); укажите новую или пустую папку, или добавьте --force: "
                                "тогда заменяется только набор, остальное остается"};
    }
  }

  // The new set, whole, in a fresh folder beside the target.
  const fs::path fresh = parent / (prefix + RandomTag());
  if (!fs::create_directory(fresh, ec) || ec) {
    return SetError{false, "не удалось создать папку " + Quoted(fresh)};
  }
  const auto fail = [&fresh](std::string message) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    return SetError{false, std::move(message)};
  };
  try {
    for (const SetFile& file : files) WriteFileAtomically(fresh / file.name, file.bytes);
  } catch (const FileError& e) {
    return fail(e.what());
  }
  // The teacher's other files come along as second names of the same files: the originals stay
  // where they are until the exchange, so no moment loses them.
  for (const fs::path& path : keep) {
    const fs::path copy = fresh / path.filename();
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), 0) != 0) {
      fs::copy(path, copy, fs::copy_options::copy_symlinks, ec);
      if (ec) return fail("не удалось сохранить " + Quoted(path) + " в новом наборе");
    }
  }
  if (exists) {
    struct stat mode {};
    if (::stat(target.c_str(), &mode) == 0) ::chmod(fresh.c_str(), mode.st_mode & 07777);
  }
  SyncFolder(fresh);

  if (!exists) {
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
      return fail("не удалось переименовать " + Quoted(fresh) + " в " + Quoted(folder));
    }
    SyncFolder(parent);
    return std::nullopt;
  }
  const fs::path aside = parent / (prefix + RandomTag());
  if (!Exchange(fresh, target, aside)) {
    return fail("не удалось заменить набор в " + Quoted(folder));
  }
  // The old set is beside the target now; the teacher's subfolders move over, the rest goes.
  const fs::path old = fs::exists(fresh, ec) ? fresh : aside;
  for (const fs::path& path : keepFolders) {
    fs::rename(old / path.filename(), target / path.filename(), ec);
  }
  fs::remove_all(old, ec);
  SyncFolder(parent);
  return std::nullopt;
}

}  // namespace ocenium::cli
