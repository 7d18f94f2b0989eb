#include "core/document/document_reader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "core/document/rtf_reader.h"
#include "core/document/rtf_text.h"

namespace ocenium {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// UTF-32's marks first: the little-endian one begins with UTF-16's.
struct WideForm {
  std::string_view bom;
  std::size_t unit;  // bytes per code unit
  bool bigEndian;
};
constexpr std::string_view kBomUtf32Le{"\xFF\xFE\0\0", 4};
constexpr std::string_view kBomUtf32Be{"\0\0\xFE\xFF", 4};
constexpr WideForm kWideForms[] = {
    {kBomUtf32Le, 4, false},
    {kBomUtf32Be, 4, true},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
};

char32_t Unit(std::string_view bytes, std::size_t at, const WideForm& form) {
  char32_t value = 0;
  for (std::size_t b = 0; b < form.unit; ++b) {
    const auto byte =
        static_cast<unsigned char>(bytes[at + (form.bigEndian ? b : form.unit - 1 - b)]);
    value = (value << 8) | byte;
  }
  return value;
}

// UTF-16 or UTF-32 text after its byte-order mark, as UTF-8. An unpaired surrogate, a value
// beyond U+10FFFF or a cut final unit becomes U+FFFD.
std::string DecodeWide(std::string_view bytes, const WideForm& form) {
  std::string text;
  std::size_t at = form.bom.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < form.unit) {
      rtf::AppendUtf8(text, rtf::kReplacementChar);
      break;
    }
    char32_t cp = Unit(bytes, at, form);
    at += form.unit;
    if (form.unit == 2 && cp >= 0xD800 && cp < 0xDC00 && bytes.size() - at >= 2) {
      const char32_t low = Unit(bytes, at, form);
      if (low >= 0xDC00 && low < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    rtf::AppendUtf8(text, cp);  // surrogates left alone become U+FFFD there
  }
  return text;
}

bool IsRtf(std::string_view bytes) {
  std::size_t pos = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (pos < bytes.size() &&
         (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n')) {
    ++pos;
  }
  return bytes.substr(pos).starts_with("{\\rtf");
}

// A line of more bytes than this is too long in any encoding (a UTF-16 unit takes at most three
// bytes), so a hostile file is refused before it is decoded.
bool HasOverlongRawLine(std::string_view bytes, std::size_t maxLineChars) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    if (end - start > 3 * (maxLineChars + 1)) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> ReadPlainLines(std::string_view bytes, std::size_t maxLineChars) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (HasOverlongRawLine(bytes, maxLineChars)) throw DocumentRefused(kTooLongLine);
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
    if (lines.size() >= kMaxDocumentLines) throw DocumentRefused(kTooManyLines);
    if (end == std::string_view::npos) {
      if (rtf::CharCount(bytes.substr(start)) > maxLineChars) {
        throw DocumentRefused(kTooLongLine);
      }
      lines.emplace_back(bytes.substr(start));
      break;
    }
    if (rtf::CharCount(bytes.substr(start, end - start)) > maxLineChars) {
      throw DocumentRefused(kTooLongLine);
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

DocumentText ReadDocument(std::string_view bytes, std::size_t maxLineChars) {
  if (bytes.size() > kMaxDocumentBytes) throw DocumentRefused(kTooLarge);
  std::string decoded;
  for (const WideForm& form : kWideForms) {
    if (bytes.starts_with(form.bom)) {
      decoded = DecodeWide(bytes, form);
      bytes = decoded;
      break;
    }
  }
  if (IsRtf(bytes)) {
    const std::size_t start = bytes.find('{');
    rtf::RtfLines rtf = rtf::ReadRtfDocument(bytes.substr(start), kMaxDocumentLines, maxLineChars);
    return {std::move(rtf.lines), !rtf.closed};
  }
  return {ReadPlainLines(bytes, maxLineChars), false};
}

std::vector<std::string> ReadDocumentLines(std::string_view bytes) {
  return ReadDocument(bytes).lines;
}

}  // namespace ocenium
