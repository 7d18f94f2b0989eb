#include "core/document/rtf_writer.h"

#include <cstddef>
#include <cstdint>

#include "core/document/document_limits.h"
#include "core/document/rtf_text.h"

namespace ocenium {

namespace {

void AppendUnit(std::string& out, std::uint32_t unit) {
  // \uN takes a signed 16-bit number.
  const long n = unit > 0x7FFF ? static_cast<long>(unit) - 0x10000 : static_cast<long>(unit);
  out += "\\u";
  out += std::to_string(n);
}

void AppendRtfChar(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hexByte = [&](unsigned char b) {
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  };
  if (cp == U'\\' || cp == U'{' || cp == U'}') {
    out += '\\';
    out += static_cast<char>(cp);
  } else if (cp == U'\t') {
    out += "\\tab ";
  } else if (cp < 0x20) {
    hexByte(static_cast<unsigned char>(cp));  // control characters survive as bytes
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x10000) {
    AppendUnit(out, cp);
    // The fallback for readers without Unicode: the 1251 byte where there is one.
    if (const auto b = rtf::EncodeCp1251(cp)) {
      hexByte(*b);
    } else {
      out += '?';
    }
  } else {
    const char32_t v = cp - 0x10000;
    AppendUnit(out, 0xD800 + (v >> 10));
    out += '?';
    AppendUnit(out, 0xDC00 + (v & 0x3FF));
    out += '?';
  }
}

}  // namespace

std::string WriteRtfDocument(const std::vector<std::string>& lines) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1"
      "{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
      "\\pard\\plain\\f0\\fs20\r\n";
  for (const std::string& line : lines) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      // Bytes that are not UTF-8 cannot be told apart from anything else; they become U+FFFD.
      AppendRtfChar(out, rtf::NextUtf8(line, pos).value_or(rtf::kReplacementChar));
    }
    // A line break after \par ends the control word, so a leading blank of the next line is text.
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace ocenium
