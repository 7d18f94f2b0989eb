/*
 * Packs the estimates file's lines into a URL fragment and unpacks them again. ShareLink appends
 * the output of ShareFragment to an address; SharedLines reverses it and yields nothing for
 * malformed input. OpenSharedTable then passes the lines through the same logic as an opened file,
 * but leaves the table open for editing.
 */
#include "core/model/share_link.h"

#include "core/document/document_limits.h"
#include "core/model/estimates_file.h"

namespace ocenium {

namespace {

constexpr std::string_view kKey = "t=";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// A line must not contain a line feed itself: it would be encoded like the separator and split the
// line on reading.
std::string ShareFragment(const std::vector<std::string>& lines) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string fragment(kKey);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) fragment += "%0A";
    for (const char ch : lines[i]) {
      // Plain char may be signed; without the cast a UTF-8 byte such as 0xD0 could give a negative
      // index into kHex.
      const auto c = static_cast<unsigned char>(ch);
      if (Unreserved(c)) {
        fragment += ch;
      } else {
        fragment += '%';
        fragment += kHex[c >> 4];
        fragment += kHex[c & 0xF];
      }
    }
  }
  return fragment;
}

std::optional<std::vector<std::string>> SharedLines(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  if (!fragment.starts_with(kKey)) return std::nullopt;
  fragment.remove_prefix(kKey.size());
  // Starts with one line, so "t=" alone yields a single empty line, not an empty list.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    char ch = fragment[i];
    if (ch == '%') {
      // Both digits must lie inside the fragment, so a trailing "%4" is refused.
      if (i + 2 >= fragment.size()) return std::nullopt;
      const int high = HexDigit(fragment[i + 1]);
      const int low = HexDigit(fragment[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      ch = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so a raw line feed separates lines just as "%0A" does.
    if (ch == '\n') {
      if (lines.size() >= kMaxDocumentLines) return std::nullopt;
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

std::string ShareLink(std::string_view base, const std::vector<std::string>& lines) {
  const std::size_t hash = base.find('#');
  if (hash != std::string_view::npos) base = base.substr(0, hash);
  return std::string(base) + "#" + ShareFragment(lines);
}

std::string OpenSharedTable(AnalysisState& state, EstimatesTable& table,
                            const std::vector<std::string>& lines) {
  std::string warning = OpenEstimatesLines(state, table, lines);
  if (!warning.empty()) return warning;
  // Opening has just marked the table accepted and switched editing off; both are reversed, and
  // only once the counts have passed.
  state.EstimatesAccepted = false;
  table.SetEditing(true);
  table.SetCurrentCell(1, 1);
  return {};
}

}  // namespace ocenium
