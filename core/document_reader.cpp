#include "core/document_reader.h"

#include <algorithm>
#include <cstddef>

#include "core/rtf_reader.h"
#include "core/rtf_text.h"

namespace ocenium {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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
bool HasOverlongRawLine(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    if (end - start > 3 * (kMaxLineChars + 1)) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> ReadPlainLines(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (HasOverlongRawLine(bytes)) throw DocumentRefused(kTooLongLine);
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
      if (rtf::CharCount(bytes.substr(start)) > kMaxLineChars) {
        throw DocumentRefused(kTooLongLine);
      }
      lines.emplace_back(bytes.substr(start));
      break;
    }
    if (rtf::CharCount(bytes.substr(start, end - start)) > kMaxLineChars) {
      throw DocumentRefused(kTooLongLine);
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

std::vector<std::string> ReadDocumentLines(std::string_view bytes) {
  if (bytes.size() > kMaxDocumentBytes) throw DocumentRefused(kTooLarge);
  if (IsRtf(bytes)) {
    const std::size_t start = bytes.find('{');
    return rtf::ReadRtfLines(bytes.substr(start), kMaxDocumentLines);
  }
  return ReadPlainLines(bytes);
}

}  // namespace ocenium
