// ocenium-cli: runs the program's analyses on estimates files (see cli_app.h and --help).

#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "core/document/file_io.h"

namespace {

// Standard output written with write(2) and every result checked: a report lost to a full disk,
// /dev/full or a file-size limit is an error, never a silent success. The first failure's errno
// is kept for the message, and nothing more is written after it.
class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  ~CheckedOutput() override = default;

  /// 0 while every write succeeded, else the errno of the first that failed.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* data = pbase();
    auto left = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (error_ != 0) return false;
    while (left > 0) {
      const ssize_t n = ::write(fd_, data, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }

  int fd_;
  int error_ = 0;
  std::array<char, 65536> buffer_{};
};

}  // namespace

int main(int argc, char* argv[]) {
  // Written past the file-size limit, the report fails with EFBIG and is reported; the signal
  // would end the program without a word.
  ocenium::IgnoreFileSizeLimitSignal();
  // The locale is the only thing read besides the arguments and the files: it gives the
  // default decimal separator, as the program's windows take theirs from the user's locale.
  std::setlocale(LC_ALL, "");
  // The default decimal separator: decided here and nowhere else in the companion.
  const char separator = ocenium::cli::SeparatorFromDecimalPoint(std::localeconv()->decimal_point);
  CheckedOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  int status = ocenium::cli::kExitOk;
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    status = ocenium::cli::RunCli(args, std::cin, out, std::cerr, separator);
  } catch (const std::exception& e) {
    std::cerr << "ocenium-cli: " << e.what() << '\n';
    status = ocenium::cli::kExitFileFailed;
  }
  out.flush();
  if (const int error = output.Error(); error != 0) {
    // A reader that has gone (`| head -1`) wanted no more: end without a word. (With SIGPIPE
    // at its default the program has already ended by it.)
    if (error != EPIPE) {
      std::cerr << "ocenium-cli: cannot write the report: " << std::strerror(error) << '\n';
    }
    return ocenium::cli::kExitWriteFailed;
  }
  return status;
}
