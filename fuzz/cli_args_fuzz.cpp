// Runs ocenium-cli on arguments taken from the input (NUL-separated, '/' dropped so that every
// file name stays inside a scratch folder holding a few estimates files). Whatever the
// arguments: the exit status is 0, 1 or 2, a usage error (2) prints nothing on stdout, and in
// --json mode every line of stdout is a JSON object.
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

std::string scratchFolder;

// A scratch folder, entered once and removed at exit, with files the arguments may name.
bool EnterScratchFolder() {
  scratchFolder = std::filesystem::temp_directory_path() / "ocenium-cli-fuzz-XXXXXX";
  if (::mkdtemp(scratchFolder.data()) == nullptr || ::chdir(scratchFolder.c_str()) != 0) {
    std::abort();
  }
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder, ec);
  });
  const std::pair<const char*, const char*> files[] = {
      {"t.ocm", "3\n2\n1\n2\n3\n4\n5\n6\n"},
      {"a", "{\\rtf1 2\\par 3\\par 10\\par 20\\par 30\\par 30\\par 20\\par 10\\par}"},
      {"d", "2\n2\n5\n5\n5\n5\n"},
      {"x", "2\n2\nx\n5\n5\n5\n"},
      {"big", "20\n2\n"},
  };
  for (const auto& [name, text] : files) std::ofstream(name, std::ios::binary) << text;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static enters the scratch folder once per process; (void) marks it used for the compiler.
  static const bool entered = EnterScratchFolder();
  (void)entered;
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
  if (status < 0 || status > 2) std::abort();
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
