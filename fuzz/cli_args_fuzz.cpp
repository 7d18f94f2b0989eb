// Runs ocenium-cli on arguments taken from the input (NUL-separated, '/' dropped). Whatever the
// arguments: the exit status is 0, 1, 2 or 3 (3 only with a message), a usage error (2) prints
// nothing on stdout, and in --json mode every line of stdout is a JSON object.
//
// --generate writes files, so it runs in a folder of its own: every input gets a fresh copy of
// a few estimates files in <root>/w, a private temporary folder's subfolder. With no '/' in any
// argument, a path the program can form is one name in w, "." (w itself) or ".." (the root), so
// nothing is ever written outside the root, and nothing one input writes is seen by the next.
// Leaving the writing options out instead would leave --generate's checks unfuzzed.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "fuzz/fuzz_input.h"

namespace {

namespace fs = std::filesystem;

std::string root;

// The private root, made once and removed at exit.
bool MakeRoot() {
  root = fs::temp_directory_path() / "ocenium-cli-fuzz-XXXXXX";
  if (::mkdtemp(root.data()) == nullptr) std::abort();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(root, ec);
  });
  return true;
}

// Empties the root, then enters a fresh <root>/w with the files the arguments may name.
void EnterFreshFolder() {
  if (::chdir(root.c_str()) != 0) std::abort();
  std::error_code ec;
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(root, ec)) left.push_back(entry.path());
  for (const fs::path& path : left) fs::remove_all(path, ec);
  if (!fs::create_directory("w", ec) || ec) std::abort();
  if (::chdir("w") != 0) std::abort();
  const std::pair<const char*, const char*> files[] = {
      {"t.ocm", "3\n2\n1\n2\n3\n4\n5\n6\n"},
      {"a", "{\\rtf1 2\\par 3\\par 10\\par 20\\par 30\\par 30\\par 20\\par 10\\par}"},
      {"d", "2\n2\n5\n5\n5\n5\n"},
      {"x", "2\n2\nx\n5\n5\n5\n"},
      {"big", "20\n2\n"},
      {"r", "Альт.1 -> Альт.3 -> Альт.2\nОбобщенный критерий: Альт.1(1) -> Альт.2(2)\n"},
      {"l", "r\tt.ocm\nr a\n# r d\n"},
  };
  for (const auto& [name, text] : files) std::ofstream(name, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static makes the root once per process; (void) marks it used for the compiler.
  static const bool made = MakeRoot();
  (void)made;
  EnterFreshFolder();
  ocenium::fuzz::Input input(data, size);
  const char separator = (input.Byte() & 1) != 0 ? '.' : ',';
  std::vector<std::string> args;
  while (!input.Empty() && args.size() < 40) {
    std::string arg = input.Until('\0');
    std::erase(arg, '/');
    args.push_back(std::move(arg));
  }
  std::ostringstream out;
  std::ostringstream err;
  const int status = ocenium::cli::RunCli(args, out, err, separator);
  if (status < 0 || status > ocenium::cli::kExitWriteFailed) std::abort();
  if (status == ocenium::cli::kExitWriteFailed && err.str().empty()) std::abort();
  const std::string printed = out.str();
  if (status == ocenium::cli::kExitUsage && !printed.empty()) std::abort();
  // In --json mode every line is an object; otherwise no line is.
  if (printed.starts_with('{')) {
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
      if (!nlohmann::json::accept(line)) std::abort();
      if (!nlohmann::json::parse(line).is_object()) std::abort();
    }
  }
  return 0;
}
