/*
 * Makes outside text fit for messages in one pass over its code points, which both public
 * functions share, differing only in the limit.
 */
#include "core/document/visible_text.h"

#include "core/document/rtf_text.h"

namespace ocenium {

namespace {

bool IsHidden(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string Visible(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t pos = 0;
  std::size_t chars = 0;
  while (pos < text.size()) {
    // Tested only while text remains, so 40 characters at a limit of 40 get no ellipsis.
    if (chars == maxChars) {
      out += "…";
      break;
    }
    const std::size_t start = pos;
    const auto cp = rtf::NextUtf8(text, pos);
    // An invalid sequence advances one byte, so each bad byte gives its own '?'.
    if (!cp || IsHidden(*cp)) {
      out += '?';
    } else {
      out.append(text.substr(start, pos - start));
    }
    ++chars;
  }
  return out;
}

}  // namespace

// No text reaches npos characters, so nothing is cut.
std::string VisibleText(std::string_view text) { return Visible(text, std::string_view::npos); }

std::string QuotedStart(std::string_view text) { return Visible(text, kQuotedChars); }

}  // namespace ocenium
