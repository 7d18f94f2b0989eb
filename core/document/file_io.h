#pragma once
// Whole-file reading and atomic writing over POSIX calls: the one set of rules for every file the
// program writes (the estimates file, the charts' bitmap).

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ocenium {

/// A file that cannot be opened, created or written. what() is the message the user sees:
/// "Cannot open file <path>" or "Cannot create file <path>", the path as VisibleText.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The whole file. A pipe or FIFO is read until its writer closes it, waiting at most
/// `pipeWait` in all; one without a writer reads as empty at once. Throws DocumentRefused as
/// soon as the file proves larger than kMaxDocumentBytes, FileError("Cannot open file <path>").
std::string ReadWholeFile(const std::filesystem::path& path, std::chrono::milliseconds pipeWait);

/// Writes `data` to `path` atomically, so a failed or killed write leaves an existing file as
/// it was: an unnamed temporary file in the same folder where the file system has them (else a
/// named one, ".<name>.ocenium-XXXXXX"), named and renamed over the file only once complete.
/// Stale temporaries of earlier writes to the same name that were killed are removed. A link is
/// followed, also a dangling one, and stays a link; a file the user may not write is refused as
/// writing in place would be. A replaced file's mode is kept, and so are its owner and group as
/// far as the writing user may set them; being a new file, it is no longer a hard link of any
/// other. Ignores SIGXFSZ for the process, so that the file-size limit gives an error instead of
/// ending the program. Throws FileError("Cannot create file <path>").
void WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

namespace testing {

/// The steps of WriteFileAtomically, for tests that end a save between them.
enum class WriteStep {
  kTemporaryCreated,  ///< created, not yet locked; empty (unnamed, or named and hidden)
  kTemporaryWritten,  ///< complete and flushed; a named one is hidden and locked
  kTemporaryNamed,    ///< an unnamed one given its hidden name, locked
  kRenamed,           ///< in the file's place
};

struct WriteHooks {
  /// Writes as on a file system without unnamed temporary files (O_TMPFILE).
  bool noUnnamedTemporaries = false;
  /// Called at each step; may end the process, or save again (without hooks) to collide.
  void (*atStep)(WriteStep step) = nullptr;
};

/// Process-wide, for tests only: the program never sets them.
void SetWriteHooks(const WriteHooks& hooks);

}  // namespace testing

/// Ignores SIGXFSZ for the whole process: a write past the file-size limit (RLIMIT_FSIZE) then
/// fails with EFBIG, which the writer reports, instead of the signal ending the program. Called
/// first thing at start-up, before any thread exists.
void IgnoreFileSizeLimitSignal();

/// Gives the open file `fd` the owner `uid` and group `gid`, or the group alone, or neither: as
/// far as the calling user may. Best effort; a replaced file's mode must be set again after it,
/// since a change of owner clears the set-user-ID and set-group-ID bits.
void KeepOwnerAndGroup(int fd, unsigned uid, unsigned gid);

}  // namespace ocenium
