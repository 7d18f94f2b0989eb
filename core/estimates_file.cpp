#include "core/estimates_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "core/conversions.h"
#include "core/rtf_reader.h"
#include "core/rtf_text.h"
#include "core/table_commands.h"

namespace ocenium {

namespace {

constexpr const char* kTooLarge = "Файл не является таблицей оценок: он слишком велик.";
constexpr const char* kBadCounts =
    "Файл не является таблицей оценок: количество альтернатив и критериев должно лежать в "
    "интервале [2..20].";

// An estimates file has at most 402 lines; a document of a million blank lines would otherwise
// cost far more memory than its 16 MB of bytes.
constexpr std::size_t kMaxDocumentLines = 100'000;

// --- Writing RTF -----------------------------------------------------------------------------

void AppendUnit(std::string& out, std::uint32_t unit) {
  // \uN takes a signed 16-bit number.
  const long n = unit > 0x7FFF ? static_cast<long>(unit) - 0x10000 : static_cast<long>(unit);
  out += "\\u";
  out += std::to_string(n);
}

void AppendRtfChar(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hexByte = [&](unsigned char b) {
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  };
  if (cp == U'\\' || cp == U'{' || cp == U'}') {
    out += '\\';
    out += static_cast<char>(cp);
  } else if (cp == U'\t') {
    out += "\\tab ";
  } else if (cp < 0x20) {
    hexByte(static_cast<unsigned char>(cp));  // control characters survive as bytes
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x10000) {
    AppendUnit(out, cp);
    // The fallback for readers without Unicode: the 1251 byte where there is one.
    if (const auto b = rtf::EncodeCp1251(cp)) {
      hexByte(*b);
    } else {
      out += '?';
    }
  } else {
    const char32_t v = cp - 0x10000;
    AppendUnit(out, 0xD800 + (v >> 10));
    out += '?';
    AppendUnit(out, 0xDC00 + (v & 0x3FF));
    out += '?';
  }
}

// --- Reading plain text ----------------------------------------------------------------------

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsRtf(std::string_view bytes) {
  std::size_t pos = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (pos < bytes.size() &&
         (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n')) {
    ++pos;
  }
  return bytes.substr(pos).starts_with("{\\rtf");
}

std::vector<std::string> ReadPlainLines(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  // Text that is not UTF-8 as a whole is taken for the Cyrillic code page of old files.
  std::string decoded;
  if (!rtf::IsValidUtf8(bytes)) {
    rtf::AppendDecoded(decoded, bytes, 1251);
    bytes = decoded;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (lines.size() >= kMaxDocumentLines) throw DocumentRefused(rtf::kTooManyLines);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

// --- Files -----------------------------------------------------------------------------------

// Closes a descriptor and removes the temporary file unless released.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  void Release() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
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

// Creates "<target>.XXXXXX" exclusively, with `mode` less the umask; -1 on failure.
int CreateUnique(const std::string& target, mode_t mode, std::string& created) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + '.';
    for (int i = 0; i < 6; ++i) name += kChars[pick(random)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      created = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  const FileError failure("Cannot create file " + path.string());
  // Save through a link into the file it points to, so that the link stays a link.
  std::error_code ec;
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(path, ec)) {
    target = std::filesystem::weakly_canonical(path, ec);
    if (ec) throw failure;
  }
  const std::string targetName = target.string();

  mode_t mode = 0644;
  bool keepMode = false;
  struct stat existing {};
  if (::stat(targetName.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
    keepMode = true;
  }

  std::string tempName;
  const int fd = CreateUnique(targetName, mode, tempName);
  if (fd < 0) throw failure;
  TempFile temp(fd, tempName);
  // open() took the umask off; an existing file's bits are kept as they were.
  if (keepMode && ::fchmod(temp.fd(), mode) != 0) throw failure;
  if (!WriteAll(temp.fd(), data) || ::fsync(temp.fd()) != 0 || !temp.Close()) throw failure;
  if (::rename(tempName.c_str(), targetName.c_str()) != 0) throw failure;
  temp.Release();

  // Make the rename itself durable; the file is already in place if this fails.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// The whole file, or DocumentRefused as soon as it proves larger than the reader accepts.
std::string ReadWholeFile(const std::filesystem::path& path) {
  const FileError failure("Cannot open file " + path.string());
  // Non-blocking, so that a named pipe without a writer reads as empty instead of hanging
  // the program; it changes nothing for regular files.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw failure;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw failure;
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxDocumentBytes) {
    throw DocumentRefused(kTooLarge);
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure;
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

}  // namespace

std::string WriteRtfDocument(const std::vector<std::string>& lines) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1"
      "{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
      "\\pard\\plain\\f0\\fs20\r\n";
  for (const std::string& line : lines) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      // Bytes that are not UTF-8 cannot be told apart from anything else; they become U+FFFD.
      AppendRtfChar(out, rtf::NextUtf8(line, pos).value_or(rtf::kReplacementChar));
    }
    // A line break after \par ends the control word, so a leading blank of the next line is text.
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

std::vector<std::string> ReadDocumentLines(std::string_view bytes) {
  if (bytes.size() > kMaxDocumentBytes) throw DocumentRefused(kTooLarge);
  if (IsRtf(bytes)) {
    const std::size_t start = bytes.find('{');
    return rtf::ReadRtfLines(bytes.substr(start), kMaxDocumentLines);
  }
  return ReadPlainLines(bytes);
}

std::vector<std::string> EstimatesLines(const AnalysisState& state, const EstimatesTable& table) {
  std::vector<std::string> lines;
  lines.push_back(std::to_string(state.AlternativeCount));
  lines.push_back(std::to_string(state.CriterionCount));
  for (int i = 1; i <= state.AlternativeCount; ++i) {
    for (int k = 1; k <= state.CriterionCount; ++k) lines.push_back(table.Cell(k, i));
  }
  return lines;
}

std::string SaveGuard(const AnalysisState& state) {
  return state.EstimatesAccepted ? std::string() : std::string(messages::kTableNotAccepted);
}

// Does not consult SaveGuard itself; a caller that wants the acceptance check asks for it first.
void SaveEstimatesFile(const AnalysisState& state, const EstimatesTable& table,
                       const std::filesystem::path& path) {
  WriteFileAtomically(path, WriteRtfDocument(EstimatesLines(state, table)));
}

std::string OpenEstimatesLines(AnalysisState& state, EstimatesTable& table,
                               const std::vector<std::string>& lines) {
  // A missing line reads as empty: a missing count makes StrToInt throw, whereas a missing
  // estimate just leaves its cell empty.
  auto line = [&lines](std::size_t index) -> std::string_view {
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
  };
  // Both conversions and the range check come before any change.
  const std::int32_t n = StrToInt(line(0));
  const std::int32_t m = StrToInt(line(1));
  if (n < kMinCount || n > kMaxCount || m < kMinCount || m > kMaxCount) return kBadCounts;

  state.AlternativeCount = n;
  state.CriterionCount = m;
  LayOutTable(table, n, m);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) {
      // Inverse of the order in EstimatesLines: with m = 3, alternative 2 on criterion 1 is at 2 +
      // 3 + 0 = 5. The text is stored unconverted, so a non-number surfaces only when CellValue
      // reads it.
      const auto index = static_cast<std::size_t>(2 + (i - 1) * m + (k - 1));
      table.SetCell(k, i, std::string(line(index)));
    }
  }
  table.SetEditing(false);
  state.WeightsEntered = false;
  state.EstimatesAccepted = true;
  state.ClearMethodDone();
  return {};
}

std::string OpenEstimatesFile(AnalysisState& state, EstimatesTable& table,
                              const std::filesystem::path& path) {
  std::vector<std::string> lines;
  try {
    lines = ReadDocumentLines(ReadWholeFile(path));
  } catch (const DocumentRefused& refused) {
    return refused.what();
  }
  return OpenEstimatesLines(state, table, lines);
}

}  // namespace ocenium
