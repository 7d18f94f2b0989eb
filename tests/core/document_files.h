#pragma once
// What the tests of documents and of the estimates file share: files in a private folder,
// texts in wide encodings, texts that trip a writer, and the reader's refusals.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/document/rtf_text.h"

namespace ocenium::test_support {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

inline const std::string kTooLarge = "Файл не является таблицей оценок: он слишком велик.";
inline const std::string kTooDeep =
    "Файл не является таблицей оценок: слишком глубокая вложенность групп.";
inline const std::string kTooManyLines =
    "Файл не является таблицей оценок: в нём слишком много строк.";
inline const std::string kTooLongLine =
    "Файл не является таблицей оценок: в нём есть строка длиннее 1000 знаков.";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Join(const Lines& lines, const std::string& end) {
  std::string out;
  for (const auto& line : lines) out += line + end;
  return out;
}

// A private folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ocenium-file-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

// `utf8` in UTF-16 (unit 2) or UTF-32 (unit 4), with the byte-order mark a Windows editor
// writes first.
inline std::string Wide(const std::string& utf8, std::size_t unit, bool bigEndian) {
  std::string bytes;
  const auto put = [&](char32_t value) {
    for (std::size_t b = 0; b < unit; ++b) {
      const std::size_t shift = 8 * (bigEndian ? unit - 1 - b : b);
      bytes += static_cast<char>((value >> shift) & 0xFF);
    }
  };
  put(0xFEFF);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = rtf::NextUtf8(utf8, pos).value_or(rtf::kReplacementChar);
    if (unit == 2 && cp > 0xFFFF) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return bytes;
}

// Cell texts a user can type or paste, chosen to trip an RTF writer.
inline const Lines kHostileTexts = {
    "",          " ",          "  7",
    "7 ",        "\t",         "a\tb",
    "\\",        "{",          "}",
    "{}}{",      "\\par",      "\\'e0",
    "\\u1046?",  "{\\rtf1 x}", "Ключ",
    " ёЁ№«»",    "€ – — …",    "ä ß ĉ Ω 中文",
    "😀 𝔸",       "?",          "\x01\x1f\x7f",
    "$1F",       "-0",         "\\\\{\\}",
    "end\\",     "x\\",        "\\*",
    "\\bin5 ab", "\xc2\xa0",   "\xef\xbf\xbd",
};

}  // namespace ocenium::test_support
