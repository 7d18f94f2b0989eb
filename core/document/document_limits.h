#pragma once
// What the estimates file reader accepts, and its refusal: shared by the reader of RTF, the
// reader of plain text, the file reading and the writer, which must stay within them.

#include <cstddef>
#include <stdexcept>

#include "core/numbers/message_text.h"

namespace ocenium {

/// A document too large or too deeply nested to be an estimates file. what() is a Russian
/// message for the warning box.
class DocumentRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Largest file the reader accepts.
inline constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;
/// Deepest nesting of RTF groups the reader accepts.
inline constexpr int kMaxRtfDepth = 256;
/// Longest line, in characters (UTF-16 units), the reader accepts, and so the longest cell text
/// the program lets the user type: a count or an estimate is a few characters, so a longer line is
/// not an estimates file, and every message about it stays short. A table of 20 x 20 cells this
/// long in the characters the writer spends most bytes on still saves within kMaxDocumentBytes.
inline constexpr std::size_t kMaxLineChars = 1000;
/// Most lines the reader accepts. An estimates file has at most 402 lines; a document of a
/// million blank lines would otherwise cost far more memory than its 16 MB of bytes.
inline constexpr std::size_t kMaxDocumentLines = 100'000;

/// The refusal of a document of more than kMaxDocumentBytes.
inline constexpr const char* kTooLarge = "Файл не является таблицей оценок: он слишком велик.";
/// The refusal of a document of more than kMaxDocumentLines lines.
inline constexpr const char* kTooManyLines =
    "Файл не является таблицей оценок: в нём слишком много строк.";
/// The refusal of a document with a line longer than kMaxLineChars.
inline constexpr auto kTooLongLineText = message_text::Join(
    message_text::Text("Файл не является таблицей оценок: в нём есть строка длиннее "),
    message_text::Number<kMaxLineChars>(), message_text::Text(" знаков."));
inline constexpr const char* kTooLongLine = kTooLongLineText.data();

}  // namespace ocenium
