#pragma once
// Texts from outside (a file's line, a typed cell, a file name) as messages may quote them:
// nothing in them may cut a message short, drive a terminal or make a message box lay out a
// megabyte.

#include <cstddef>
#include <string>
#include <string_view>

namespace ocenium {

/// How many characters of an offending text a message quotes.
inline constexpr std::size_t kQuotedChars = 40;

/// `text` with every control character (C0, DEL, C1, NUL included), every bidirectional or
/// line-separating format character and every byte that is not UTF-8 replaced by '?'.
std::string VisibleText(std::string_view text);

/// VisibleText of the first kQuotedChars characters of `text`, followed by "…" when the text
/// is longer.
std::string QuotedStart(std::string_view text);

}  // namespace ocenium
