// The teaching views of the web edition: ocenium-cli's own run and text output over a table's
// bytes (the explanations, the methods side by side, the stability intervals), as the tool
// prints them for one file. A module of its own, fetched when first asked for: the explanations
// and the stability intervals are most of the core's size, and the table needs none of them.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "cli/run.h"
#include "cli/text_output.h"

namespace {

// The answer goes back as lines: a tag, then its text; "text" holds the tool's whole output.
// No binding library here: it would be most of this small module's script.
void Put(std::string& out, std::string_view tag, std::string_view text) {
  out.append(tag).append(1, '\0').append(text).append(1, '\0');
}

std::string CliOverBytes(const std::vector<std::string>& arguments, const std::string& bytes) {
  using namespace ocenium;
  std::string out;
  try {
    const auto parsed = cli::ParseArguments(arguments);
    if (const auto* usage = std::get_if<cli::UsageError>(&parsed)) {
      Put(out, "usage", usage->message);
      return out;
    }
    const auto settled = cli::Settle(std::get<cli::Options>(parsed), ',');
    if (const auto* usage = std::get_if<cli::UsageError>(&settled)) {
      Put(out, "usage", usage->message);
      return out;
    }
    const auto& settings = std::get<cli::RunSettings>(settled);
    cli::FileReport report;
    const auto failure = cli::AnalyseDocument([&] { return bytes; }, settings, report);
    std::string text;
    if (!failure) {
      for (const std::string& line : cli::TextLines(settings, report)) text += line + '\n';
    }
    Put(out, "text", text);
    Put(out, "failed", failure ? "1" : "");
    if (failure) Put(out, "message", failure->message);
    for (const cli::MethodReport& method : report.methods) {
      if (method.failure) Put(out, "message", method.failure->message);
    }
  } catch (const std::exception& e) {
    Put(out, "error", e.what());
  }
  return out;
}

}  // namespace

/// ocenium-cli over a document's bytes, as the tool prints and reports one file: `args` are its
/// options before the file, each ended by a NUL. Returns tag and text pairs, each ended by a
/// NUL, in memory the caller frees; `length` receives their size.
extern "C" EMSCRIPTEN_KEEPALIVE char* ocenium_cli_over_bytes(const char* args, int argsSize,
                                                             const char* bytes, int size,
                                                             int* length) {
  std::vector<std::string> arguments;
  const std::string_view all(args, static_cast<std::size_t>(argsSize));
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    arguments.emplace_back(all.substr(start, end - start));
    start = end == std::string_view::npos ? all.size() : end + 1;
  }
  const std::string out =
      CliOverBytes(arguments, std::string(bytes, static_cast<std::size_t>(size)));
  auto* copy = static_cast<char*>(std::malloc(out.size() + 1));
  std::memcpy(copy, out.data(), out.size());
  *length = static_cast<int>(out.size());
  return copy;
}
