#include "core/document/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "core/document/document_limits.h"
#include "core/document/rtf_text.h"
#include "core/numbers/number_text.h"

namespace ocenium::rtf {

namespace {

constexpr const char* kTooDeep =
    "Файл не является таблицей оценок: слишком глубокая вложенность групп.";

// A font table of more fonts than this is hostile; further fonts keep the document's code page.
constexpr std::size_t kMaxFonts = 4096;

enum class Mode {
  kText,       ///< document text
  kFontTable,  ///< \fonttbl: fonts and their character sets, no text
  kSkip,       ///< a destination whose text is not document text
};

struct Group {
  Mode mode = Mode::kText;
  int uc = 1;     ///< characters to skip after \uN
  int font = -1;  ///< current font; -1 = the document's default font
};

// Destinations that carry no document text, sorted for binary search. Everything in a
// {\* ...} group is skipped as well.
// clang-format off
constexpr std::string_view kSkippedDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "author", "bkmkend", "bkmkstart", "buptim",
    "colorschememapping", "colortbl", "comment", "company", "creatim", "datafield", "datastore",
    "doccomm", "falt", "filetbl", "fldinst", "footer", "footerf", "footerl", "footerr", "footnote",
    "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf", "headerl", "headerr", "info",
    "keywords", "latentstyles", "listoverridetable", "listtable", "nonshppict", "objdata", "object",
    "operator", "panose", "pict", "pntext", "pntxta", "pntxtb", "printim", "revtbl", "revtim",
    "rsidtbl", "rxe", "stylesheet", "subject", "tc", "template", "themedata", "title", "txe",
    "userprops", "xe", "xmlnstbl",
};
// clang-format on

// Control words that stand for one character.
struct NamedChar {
  std::string_view word;
  char32_t cp;
};
constexpr NamedChar kNamedChars[] = {
    {"tab", U'\t'},      {"cell", U'\t'},     {"emdash", 0x2014},    {"endash", 0x2013},
    {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},   {"bullet", 0x2022},
    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    {"zwj", 0x200D},     {"zwnj", 0x200C},    {"zwbo", 0x200B},      {"ltrmark", 0x200E},
    {"rtlmark", 0x200F},
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The code page of a font's \fcharset; 0 for "the document's own code page".
int CharsetCodePage(std::int64_t charset) {
  switch (charset) {
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return 0;  // ANSI, default, symbol and unknown sets
  }
}

class Reader {
 public:
  Reader(std::string_view src, std::size_t maxLines, std::size_t maxLineChars)
      : src_(src), maxLines_(maxLines), maxLineChars_(maxLineChars) {}

  RtfLines Run() {
    while (pos_ < src_.size()) {
      const char c = src_[pos_];
      if (c == '{') {
        ++pos_;
        skip_ = 0;
        if (stack_.size() >= static_cast<std::size_t>(kMaxRtfDepth))
          throw DocumentRefused(kTooDeep);
        stack_.push_back(stack_.empty() ? Group{} : stack_.back());
      } else if (c == '}') {
        ++pos_;
        skip_ = 0;
        if (!stack_.empty()) stack_.pop_back();
        // The document ends with its outermost group; whatever follows is not part of it.
        if (stack_.empty()) {
          closed_ = true;
          break;
        }
      } else if (c == '\\') {
        ++pos_;
        ReadControl();
      } else if (c == '\r' || c == '\n') {
        ++pos_;  // line breaks of the RTF source are not text
      } else {
        ++pos_;
        if (stack_.empty()) continue;
        if (skip_ > 0) {
          --skip_;
        } else if (Current().mode == Mode::kText) {
          AddByte(c);
        }
      }
    }
    FlushBytes();
    FlushSurrogate();
    if (!line_.empty()) EndLine();
    return {std::move(lines_), closed_};
  }

 private:
  Group& Current() { return stack_.back(); }

  void ReadControl() {
    if (pos_ >= src_.size()) return;
    const char c = src_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < src_.size() && IsLetter(src_[pos_])) ++pos_;
    const std::string_view word = src_.substr(start, pos_ - start);
    bool hasParam = false;
    std::int64_t param = 0;
    bool negative = false;
    if (pos_ + 1 < src_.size() && src_[pos_] == '-' && IsDigit(src_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < src_.size() && IsDigit(src_[pos_])) {
      hasParam = true;
      // Saturate: a parameter of a hundred digits must not overflow.
      if (param < 100'000'000'000) param = param * 10 + (src_[pos_] - '0');
      ++pos_;
    }
    if (negative) param = -param;
    if (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;  // the delimiting space
    ControlWord(word, hasParam, param);
  }

  void ControlSymbol(char c) {
    if (c == '\'') {
      int value = -1;
      if (pos_ + 1 < src_.size()) {
        const int hi = HexDigitValue(src_[pos_]);
        const int lo = HexDigitValue(src_[pos_ + 1]);
        if (hi >= 0 && lo >= 0) {
          value = hi * 16 + lo;
          pos_ += 2;
        }
      }
      if (stack_.empty()) return;
      if (skip_ > 0) {
        --skip_;
      } else if (value >= 0 && Current().mode == Mode::kText) {
        AddByte(static_cast<char>(value));
      }
      return;
    }
    if (stack_.empty()) return;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (c == '*') {
      Current().mode = Mode::kSkip;
      return;
    }
    if (Current().mode != Mode::kText) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        AddByte(c);
        break;
      case '~':
        AddChar(0x00A0);
        break;
      case '_':
        AddChar(0x2011);
        break;
      case '\r':
      case '\n':
        EndLine();  // a backslash before a line break is a paragraph mark
        break;
      default:
        break;  // \- optional hyphen, \| \: and unknown symbols give no text
    }
  }

  void ControlWord(std::string_view word, bool hasParam, std::int64_t param) {
    if (word == "bin") {
      // Binary data is not RTF: skip it whatever the group is.
      const auto length = static_cast<std::uint64_t>(std::max<std::int64_t>(param, 0));
      pos_ += static_cast<std::size_t>(std::min<std::uint64_t>(length, src_.size() - pos_));
      if (skip_ > 0) --skip_;
      return;
    }
    if (stack_.empty()) return;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    Group& group = Current();
    if (group.mode == Mode::kSkip) return;
    if (group.mode == Mode::kFontTable) {
      FontTableWord(word, hasParam, param);
      return;
    }
    if (word == "par" || word == "line" || word == "row") {
      EndLine();
    } else if (word == "u") {
      if (!hasParam) return;
      // Negative values are the 16-bit two's complement of units above 32767.
      AddUnit(param < 0 ? param + 65536 : param);
      skip_ = group.uc;
    } else if (word == "uc") {
      if (hasParam) group.uc = static_cast<int>(std::clamp<std::int64_t>(param, 0, 65535));
    } else if (word == "f") {
      if (hasParam) group.font = static_cast<int>(std::clamp<std::int64_t>(param, 0, 1 << 20));
    } else if (word == "plain") {
      group.font = -1;
    } else if (word == "fonttbl") {
      group.mode = Mode::kFontTable;
    } else if (word == "ansi") {
      codePage_ = 1252;
    } else if (word == "mac") {
      codePage_ = 10000;
    } else if (word == "pc") {
      codePage_ = 437;
    } else if (word == "pca") {
      codePage_ = 850;
    } else if (word == "ansicpg") {
      if (hasParam && param > 0 && param < 100000) codePage_ = static_cast<int>(param);
    } else if (word == "deff") {
      if (hasParam) defaultFont_ = static_cast<int>(std::clamp<std::int64_t>(param, 0, 1 << 20));
    } else if (std::binary_search(std::begin(kSkippedDestinations), std::end(kSkippedDestinations),
                                  word)) {
      group.mode = Mode::kSkip;
    } else {
      for (const NamedChar& named : kNamedChars) {
        if (named.word == word) {
          AddChar(named.cp);
          break;
        }
      }
    }
  }

  void FontTableWord(std::string_view word, bool hasParam, std::int64_t param) {
    if (!hasParam) return;
    if (word == "f") {
      definedFont_ = static_cast<int>(std::clamp<std::int64_t>(param, 0, 1 << 20));
    } else if (word == "fcharset" || word == "cpg") {
      const int cp = word == "cpg" ? static_cast<int>(std::clamp<std::int64_t>(param, 0, 99999))
                                   : CharsetCodePage(param);
      if (definedFont_ < 0 || cp == 0) return;
      if (fontCodePages_.size() < kMaxFonts || fontCodePages_.count(definedFont_) > 0) {
        fontCodePages_[definedFont_] = cp;
      }
    }
  }

  int CurrentCodePage() const {
    const int font = stack_.back().font >= 0 ? stack_.back().font : defaultFont_;
    const auto it = fontCodePages_.find(font);
    return it != fontCodePages_.end() ? it->second : codePage_;
  }

  // Bytes of the current code page gather until something else comes, so that multi-byte code
  // pages decode whole characters.
  void AddByte(char c) {
    RefuseLongLine();
    const int cp = CurrentCodePage();
    if (!bytes_.empty() && cp != bytesCodePage_) FlushBytes();
    FlushSurrogate();
    bytes_ += c;
    bytesCodePage_ = cp;
  }

  void FlushBytes() {
    if (bytes_.empty()) return;
    AppendDecoded(line_, bytes_, bytesCodePage_);
    bytes_.clear();
  }

  void FlushSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    AppendUtf8(line_, kReplacementChar);
  }

  void AddChar(char32_t cp) {
    RefuseLongLine();
    FlushBytes();
    FlushSurrogate();
    AppendUtf8(line_, cp);
  }

  // A UTF-16 unit of \uN (or a whole code point, from writers that put one there).
  void AddUnit(std::int64_t unit) {
    FlushBytes();
    if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0) {
      const char32_t cp =
          0x10000 + ((highSurrogate_ - 0xD800) << 10) + static_cast<char32_t>(unit - 0xDC00);
      highSurrogate_ = 0;
      AppendUtf8(line_, cp);
      return;
    }
    FlushSurrogate();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = static_cast<char32_t>(unit);
    } else if (unit < 0 || unit > 0x10FFFF) {
      AppendUtf8(line_, kReplacementChar);
    } else {
      AppendUtf8(line_, static_cast<char32_t>(unit));  // a lone low surrogate becomes U+FFFD
    }
  }

  // A character takes at most three bytes of UTF-8 per UTF-16 unit, and a pending byte gives at
  // least a third of a unit: past this size a line is too long for sure, and is refused before
  // the rest of a hostile document is decoded.
  void RefuseLongLine() const {
    if (line_.size() + bytes_.size() > 3 * (maxLineChars_ + 1)) throw DocumentRefused(kTooLongLine);
  }

  void EndLine() {
    FlushBytes();
    FlushSurrogate();
    if (lines_.size() >= maxLines_) throw DocumentRefused(kTooManyLines);
    if (CharCount(line_) > maxLineChars_) throw DocumentRefused(kTooLongLine);
    lines_.push_back(std::move(line_));
    line_.clear();
  }

  std::string_view src_;
  std::size_t maxLines_;
  std::size_t maxLineChars_;
  std::size_t pos_ = 0;
  std::vector<Group> stack_;
  int skip_ = 0;  // characters still to skip after \uN
  int codePage_ = 1252;
  int defaultFont_ = 0;
  int definedFont_ = -1;
  std::map<int, int> fontCodePages_;
  std::string bytes_;
  int bytesCodePage_ = 1252;
  char32_t highSurrogate_ = 0;
  std::string line_;
  std::vector<std::string> lines_;
  bool closed_ = false;
};

}  // namespace

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++count;
    if (b >= 0xF0) ++count;  // beyond U+FFFF: two UTF-16 units, as the window counts it
  }
  return count;
}

std::vector<std::string> ReadRtfLines(std::string_view bytes, std::size_t maxLines) {
  return Reader(bytes, maxLines, kMaxLineChars).Run().lines;
}

RtfLines ReadRtfDocument(std::string_view bytes, std::size_t maxLines, std::size_t maxLineChars) {
  return Reader(bytes, maxLines, maxLineChars).Run();
}

}  // namespace ocenium::rtf
