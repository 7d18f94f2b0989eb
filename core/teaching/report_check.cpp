#include "core/teaching/report_check.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <set>
#include <system_error>
#include <utility>

#include "core/document/document_limits.h"
#include "core/document/document_reader.h"
#include "core/model/conversions.h"
#include "core/model/names.h"

namespace ocenium {

namespace {

// The report's text folded so that spacing, letter case and the choice of dash do not count:
// blanks (also the no-break space) dropped, ASCII and Cyrillic letters in lower case, ё as е,
// an arrow "→" as "->", the en dash, em dash and minus sign as "-", a bullet "•" as "*".
std::string Folded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0U;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == 0xC2 && next == 0xA0) {
      ++i;
      continue;
    }
    if (c == 0xE2 && next == 0x86 && third == 0x92) {
      out += "->";
      i += 2;
      continue;
    }
    if (c == 0xE2 &&
        ((next == 0x80 && (third == 0x93 || third == 0x94)) || (next == 0x88 && third == 0x92))) {
      out += '-';
      i += 2;
      continue;
    }
    if (c == 0xE2 && next == 0x80 && third == 0xA2) {
      out += '*';
      i += 2;
      continue;
    }
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + ('a' - 'A'));
      continue;
    }
    if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А..П
      out += static_cast<char>(0xD0);
      out += static_cast<char>(next + 0x20);
      ++i;
      continue;
    }
    if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
      out += static_cast<char>(0xD1);
      out += static_cast<char>(next - 0x20);
      ++i;
      continue;
    }
    if ((c == 0xD0 && next == 0x81) || (c == 0xD1 && next == 0x91)) {  // Ё, ё
      out += "\xD0\xB5";
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A letter of a folded name: ASCII or a Cyrillic letter's byte.
bool LetterByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || u >= 0x80;
}

constexpr std::string_view kAlt = "альт";
constexpr std::string_view kAlternative = "альтернатив";
constexpr std::string_view kNumberSign = "\xE2\x84\x96";  // №

// Where an item "альт.3" (also "альт3", "альтернатива 3", "альт. №3") starts at `at` of the
// folded text, the position of its digits; npos when none starts there.
std::size_t ItemDigits(std::string_view folded, std::size_t at) {
  if (folded.substr(at, kAlt.size()) != kAlt) return std::string_view::npos;
  std::size_t pos = at + kAlt.size();
  if (folded.substr(at, kAlternative.size()) == kAlternative) {
    pos = at + kAlternative.size();
    while (pos < folded.size() && LetterByte(folded[pos]) &&
           static_cast<unsigned char>(folded[pos]) != 0xE2) {
      ++pos;  // the ending: "альтернатива", "альтернативы"
    }
  }
  if (pos < folded.size() && folded[pos] == '.') ++pos;
  if (folded.substr(pos, kNumberSign.size()) == kNumberSign) pos += kNumberSign.size();
  return pos < folded.size() && Digit(folded[pos]) ? pos : std::string_view::npos;
}

// A number as typed, with either separator, in one form: '.', no trailing zeros after it.
std::string NumberKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c == ',') c = '.';
  }
  const auto exponent = key.find_first_of("eE");
  std::string tail = exponent == std::string::npos ? "" : key.substr(exponent);
  if (exponent != std::string::npos) key.resize(exponent);
  if (key.find('.') != std::string::npos) {
    while (!key.empty() && key.back() == '0') key.pop_back();
    if (!key.empty() && key.back() == '.') key.pop_back();
  }
  for (char& c : tail) {
    if (c == 'e') c = 'E';
  }
  return key + tail;
}

// ---------------------------------------------------------------------------------------------
// The names of the methods.

struct NameRule {
  std::string_view first;          ///< the name starts with this
  std::string_view second;         ///< and holds this further on (empty: nothing more)
  std::optional<Analysis> method;  ///< none: the caption of the window's output areas
  ParsedLine::Shape shape;
};

using Shape = ParsedLine::Shape;

// The vocabulary, folded and without dots: every way of naming a method that a student may use,
// by the start of the name past the words that name no method (kNeutralWords). A name that
// matches none of these is no method's name. The methods' own names come from their rows.
const std::vector<NameRule>& Names() {
  static const std::vector<NameRule> kRules = [] {
    std::vector<NameRule> rules = {
        {"вспискенаходятсядублир", "", Analysis::Lexicographic, Shape::Duplicates},
        {"дублир", "", Analysis::Lexicographic, Shape::Duplicates},
        {"упорядоченныеальтернативы", "", std::nullopt, Shape::Order},
    };
    for (const AnalysisMethod& method : kAnalysisMethods) {
      const Shape shape = method.analysis == Analysis::Pareto ? Shape::ParetoMembers : Shape::Order;
      std::string_view names = method.reportNames;
      while (!names.empty()) {
        const std::string_view name = names.substr(0, names.find('|'));
        names.remove_prefix(std::min(names.size(), name.size() + 1));
        const auto plus = name.find('+');
        rules.push_back(
            {name.substr(0, plus),
             plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1),
             method.analysis, shape});
      }
    }
    return rules;
  }();
  return kRules;
}

// Words before a method's name that name none ("Метод", "Анализ критерием Гурвица").
constexpr auto kNeutralWords =
    std::to_array<std::string_view>({"методом", "метод", "анализ", "критерием", "критерий", "по"});

std::optional<NameRule> MatchName(std::string_view letters) {
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (std::string_view word : kNeutralWords) {
      if (letters.starts_with(word) && letters.size() > word.size()) {
        letters.remove_prefix(word.size());
        stripped = true;
        break;
      }
    }
  }
  for (const NameRule& rule : Names()) {
    if (!letters.starts_with(rule.first)) continue;
    if (!rule.second.empty() &&
        letters.find(rule.second, rule.first.size()) == std::string_view::npos) {
      continue;
    }
    return rule;
  }
  return std::nullopt;
}

// The letters of a name: what stands in parentheses ("Критерий Гурвица (0,5)"), digits, dots and
// other marks ("№") left out.
std::string Letters(std::string_view text) {
  std::string letters;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u == '(') ++depth;
    if (u == ')' && depth > 0) --depth;
    if (depth > 0) continue;
    if (u >= 'a' && u <= 'z') {
      letters += text[i];
    } else if ((u == 0xD0 || u == 0xD1) && i + 1 < text.size()) {
      letters += text.substr(i, 2);
      ++i;
    }
  }
  return letters;
}

// A separator of a name from its answer: ':', '=' or a dash that is no arrow.
bool NameEnd(std::string_view folded, std::size_t at) {
  const char c = folded[at];
  return c == ':' || c == '=' || (c == '-' && (at + 1 >= folded.size() || folded[at + 1] != '>'));
}

// The end of the name that starts at `pos`: the first separator or item outside parentheses.
std::size_t NameRegionEnd(std::string_view folded, std::size_t pos) {
  int depth = 0;
  for (std::size_t at = pos; at < folded.size(); ++at) {
    if (folded[at] == '(') ++depth;
    if (folded[at] == ')' && depth > 0) --depth;
    if (depth > 0) continue;
    if (NameEnd(folded, at) || ItemDigits(folded, at) != std::string_view::npos) return at;
  }
  return folded.size();
}

// A numbering "1." or "2)" or a bullet before the line's text.
std::size_t AfterNumbering(std::string_view folded) {
  std::size_t pos = 0;
  while (pos < folded.size() && (folded[pos] == '*' || folded[pos] == '-') &&
         !folded.substr(pos).starts_with("->")) {
    ++pos;
  }
  std::size_t digits = pos;
  while (digits < folded.size() && Digit(folded[digits])) ++digits;
  if (digits > pos && digits < folded.size() && (folded[digits] == '.' || folded[digits] == ')') &&
      (digits + 1 >= folded.size() || !Digit(folded[digits + 1]))) {
    pos = digits + 1;
  }
  return pos;
}

// ---------------------------------------------------------------------------------------------
// The answer.

struct Answer {
  std::vector<LineItem> items;
  bool open = false;   // ends with an arrow or inside parentheses
  bool comma = false;  // ends with a comma (the program's own Pareto line does)
  bool words = false;  // something besides items and what separates them
};

// The items of the folded answer; what stands between them (arrows, commas, "и", dots) does
// not count.
Answer ReadAnswer(std::string_view folded) {
  Answer answer;
  std::size_t pos = 0;
  bool afterArrow = false;
  while (pos < folded.size()) {
    const std::size_t digits = ItemDigits(folded, pos);
    if (digits != std::string_view::npos) {
      std::size_t end = digits;
      while (end < folded.size() && Digit(folded[end])) ++end;
      LineItem item;
      // A typo of many digits is no alternative of any table, and must not stop the check.
      const std::string_view number = folded.substr(digits, end - digits);
      const auto [last, error] =
          std::from_chars(number.data(), number.data() + number.size(), item.alternative);
      if (error != std::errc() || last != number.data() + number.size()) {
        item.alternative = -1;
        item.digits = std::string(number);
      }
      pos = end;
      if (pos < folded.size() && folded[pos] == '(') {
        const std::size_t close = folded.find(')', pos);
        if (close == std::string_view::npos) {
          answer.open = true;
          item.score = NumberKey(folded.substr(pos + 1));
          answer.items.push_back(std::move(item));
          return answer;
        }
        item.score = NumberKey(folded.substr(pos + 1, close - pos - 1));
        pos = close + 1;
      }
      answer.items.push_back(std::move(item));
      afterArrow = false;
      answer.comma = false;
      continue;
    }
    const std::string_view rest = folded.substr(pos);
    // An arrow, "=>" or "и" (two bytes each) joins two items.
    if (rest.starts_with("->") || rest.starts_with("=>") || rest.starts_with("\xD0\xB8")) {
      pos += 2;
      afterArrow = true;
    } else if (rest[0] == '-' || rest[0] == '>' || rest[0] == ';' || rest[0] == '|' ||
               rest[0] == '/') {
      ++pos;
      afterArrow = true;
    } else if (rest[0] == ',') {
      ++pos;
      answer.comma = true;
    } else if (rest[0] == '.' || rest[0] == '!') {
      ++pos;
    } else {
      answer.words = true;
      return answer;
    }
  }
  answer.open = afterArrow;
  return answer;
}

constexpr std::string_view kConsists = "состоитиз";
constexpr std::string_view kNotFound = "множествопаретоненайдено";

}  // namespace

namespace {

constexpr const char* kAskForText = "; сохраните отчет как текст (TXT) или RTF";

// The kind of a document that is no text, by its first bytes; empty for text.
std::string DocumentKind(std::string_view bytes) {
  if (bytes.starts_with("PK\x03\x04")) {
    const std::string_view head = bytes.substr(0, 4096);
    if (bytes.find("word/") != std::string_view::npos) return "документ Word (DOCX)";
    if (head.find("application/vnd.oasis.opendocument.text") != std::string_view::npos) {
      return "документ OpenDocument (ODT)";
    }
    if (head.find("application/vnd.oasis.opendocument") != std::string_view::npos) {
      return "документ OpenDocument";
    }
    return "архив ZIP";
  }
  struct Magic {
    std::string_view start;
    const char* kind;
  };
  constexpr auto kMagic = std::to_array<Magic>({
      {"%PDF", "документ PDF"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "документ Word 97–2003 (DOC)"},
      {"\x89PNG", "рисунок PNG"},
      {"\xFF\xD8\xFF", "рисунок JPEG"},
      {"GIF8", "рисунок GIF"},
      {std::string_view("II*\0", 4), "рисунок TIFF"},
      {std::string_view("MM\0*", 4), "рисунок TIFF"},
  });
  for (const Magic& magic : kMagic) {
    if (bytes.starts_with(magic.start)) return magic.kind;
  }
  if (bytes.size() > 12 && bytes.substr(8, 4) == "WEBP") return "рисунок WebP";
  return {};
}

// Whether the bytes hold a zero byte outside text in UTF-16 or UTF-32 (which start with their
// byte-order mark): such a file is no text.
bool Binary(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return false;
  }
  return bytes.substr(0, 8192).find('\0') != std::string_view::npos;
}

}  // namespace

std::vector<std::string> ReadReportLines(std::string_view bytes) {
  if (const std::string kind = DocumentKind(bytes); !kind.empty()) {
    throw ReportRefused("отчет — " + kind + ", а не текст" + kAskForText);
  }
  if (Binary(bytes)) throw ReportRefused(std::string("отчет — не текстовый файл") + kAskForText);
  try {
    return ReadDocument(bytes, kMaxReportLineChars).lines;
  } catch (const DocumentRefused& refused) {
    const std::string_view why = refused.what();
    if (why == kTooLongLine) {
      throw ReportRefused("в отчете есть строка длиннее " + IntToStr(kMaxReportLineChars) +
                          " знаков" + kAskForText);
    }
    if (why == kTooLarge) {
      throw ReportRefused("отчет больше " + IntToStr(kMaxDocumentBytes / (1024 * 1024)) + " МБ");
    }
    if (why == kTooManyLines) {
      throw ReportRefused("в отчете больше " + IntToStr(kMaxDocumentLines) + " строк");
    }
    throw ReportRefused("отчет не прочитан: " + std::string(why));
  }
}

std::string ItemText(const LineItem& item, char separator) {
  std::string text =
      item.alternative < 0 ? "Альт." + item.digits : AlternativeName(item.alternative);
  if (item.score) {
    std::string score = *item.score;
    for (char& c : score) {
      if (c == '.') c = separator;
    }
    text += "(" + score + ")";
  }
  return text;
}

std::optional<ParsedLine> ParseReportLine(std::string_view line) {
  const std::string folded = Folded(line);
  ParsedLine parsed;
  if (folded.find(kNotFound) != std::string::npos) {
    parsed.method = Analysis::Pareto;
    parsed.named = true;
    parsed.shape = Shape::ParetoNone;
    return parsed;
  }
  std::size_t pos = AfterNumbering(folded);
  // The names before the answer: a caption, then the method's name, perhaps twice over.
  while (pos < folded.size()) {
    const std::size_t end = NameRegionEnd(folded, pos);
    const std::string letters = Letters(std::string_view(folded).substr(pos, end - pos));
    if (letters.empty() && end == pos && NameEnd(folded, pos)) {
      ++pos;
      continue;
    }
    const std::optional<NameRule> name = MatchName(letters);
    if (!name) break;
    if (!name->method) {
      // The caption of the window's output areas names no method by itself.
    } else if (parsed.named && (*parsed.method != *name->method || parsed.shape != name->shape)) {
      return std::nullopt;  // two methods on one line: no one answer
    } else {
      parsed.method = name->method;
      parsed.shape = name->shape;
      parsed.named = true;
    }
    pos = end;
    while (pos < folded.size() && NameEnd(folded, pos)) ++pos;
  }
  std::string_view rest = std::string_view(folded).substr(pos);
  if (parsed.named && parsed.method == Analysis::Pareto) {
    // "Состоит из 3 альтернатив: ..." states the size before the list.
    if (rest.starts_with(kConsists)) {
      rest.remove_prefix(kConsists.size());
      std::size_t digits = 0;
      while (digits < rest.size() && Digit(rest[digits])) ++digits;
      if (digits > 0 && digits <= 3) {
        parsed.count = std::stoi(std::string(rest.substr(0, digits)));
      }
      rest.remove_prefix(digits);
      if (rest.starts_with(kAlternative)) rest.remove_prefix(kAlternative.size());
      while (!rest.empty() && LetterByte(rest.front()) && rest.front() != '\xE2' &&
             !rest.starts_with(kAlt)) {
        rest.remove_prefix(1);  // the ending of "альтернатив(ы)"
      }
      while (!rest.empty() && (rest.front() == ':' || rest.front() == '-')) rest.remove_prefix(1);
    }
  }
  Answer answer = ReadAnswer(rest);
  parsed.items = std::move(answer.items);
  parsed.open = answer.open || (answer.comma && parsed.method != Analysis::Pareto);
  if (!parsed.named) {
    // Alternatives alone: the lexicographic order, or a score line of no named method; a
    // sentence that mentions an alternative is no answer.
    if (parsed.items.empty() || answer.words) return std::nullopt;
    const bool scores = std::any_of(parsed.items.begin(), parsed.items.end(),
                                    [](const LineItem& item) { return item.score.has_value(); });
    if (!scores) parsed.method = Analysis::Lexicographic;
    return parsed;
  }
  parsed.extraWords = answer.words;
  parsed.heading = parsed.items.empty() && !parsed.count && !answer.words;
  return parsed;
}

namespace {

std::string ShapeText(Shape shape) {
  switch (shape) {
    case Shape::Order:
      return "порядок альтернатив";
    case Shape::Duplicates:
      return "список дублирующихся альтернатив";
    case Shape::ParetoMembers:
      return "состав множества";
    case Shape::ParetoNone:
      return "сообщение, что множество не найдено";
  }
  return "";
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// A set has no order: the members that are missing or extra, and a size stated wrongly.
std::string SetDifference(const ParsedLine& typed, const ParsedLine& expected, char separator) {
  std::vector<std::string> faults;
  std::set<int> typedSet;
  std::set<int> expectedSet;
  for (const LineItem& item : expected.items) expectedSet.insert(item.alternative);
  for (const LineItem& item : typed.items) {
    if (!typedSet.insert(item.alternative).second) {
      faults.push_back(ItemText(item, separator) + " дважды");
    }
  }
  for (const LineItem& item : expected.items) {
    if (!typedSet.contains(item.alternative)) faults.push_back("нет " + ItemText(item, separator));
  }
  std::set<int> extraShown;
  for (const LineItem& item : typed.items) {
    if (!expectedSet.contains(item.alternative) && extraShown.insert(item.alternative).second) {
      faults.push_back("лишняя " + ItemText(item, separator));
    }
  }
  if (faults.empty() && typed.count && *typed.count != std::ssize(expected.items)) {
    faults.push_back("указано альтернатив " + IntToStr(*typed.count) + ", а в множестве их " +
                     IntToStr(std::ssize(expected.items)));
  }
  return Joined(faults);
}

// The first difference of `typed` from `expected`, in words; empty when there is none.
std::string FirstDifference(const ParsedLine& typed, const ParsedLine& expected, char separator) {
  if (typed.shape != expected.shape) {
    return "в отчете " + ShapeText(typed.shape) + ", а должен быть " + ShapeText(expected.shape);
  }
  if (typed.shape == Shape::ParetoMembers || typed.shape == Shape::Duplicates) {
    return SetDifference(typed, expected, separator);
  }
  const auto quoted = [separator](const LineItem& item) {
    return "«" + ItemText(item, separator) + "»";
  };
  const std::size_t common = std::min(typed.items.size(), expected.items.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (typed.items[i] != expected.items[i]) {
      return "позиция " + IntToStr(static_cast<std::int64_t>(i) + 1) + ": " +
             quoted(typed.items[i]) + " вместо " + quoted(expected.items[i]);
    }
  }
  if (typed.items.size() < expected.items.size()) {
    return "позиция " + IntToStr(static_cast<std::int64_t>(common) + 1) + ": нет " +
           quoted(expected.items[common]);
  }
  if (typed.items.size() > expected.items.size()) {
    return "позиция " + IntToStr(static_cast<std::int64_t>(common) + 1) + ": лишняя " +
           quoted(typed.items[common]);
  }
  return {};
}

// One method's answer as the report gives it: one line, or a heading and the line under it, or
// a line and its wrapped continuation.
struct Claim {
  std::string source;  // the lines joined, as read again
  std::string typed;   // the same, for the messages
  int lineNumber = 0;
  int lastLine = 0;
  ParsedLine parsed;
};

std::string Trimmed(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(start, end - start + 1));
}

constexpr int kMaxWrappedLines = 20;

// Whether `next` (a line that names no method) carries on the answer of `claim` that an editor
// wrapped: the claim stops inside its answer, or it lists fewer alternatives than it must and
// the next line lists the rest, in the same kind (with scores or without).
bool Continues(const Claim& claim, const std::optional<ParsedLine>& next, int alternatives) {
  // An editor wraps a line of at most 20 alternatives into a few; a report of endless arrows is
  // not read again and again as one line.
  if (claim.lastLine - claim.lineNumber >= kMaxWrappedLines) return false;
  if (claim.parsed.open) return true;
  if (!next || claim.parsed.items.empty() || next->items.empty()) return false;
  const std::size_t limit = claim.parsed.method == Analysis::Pareto
                                ? static_cast<std::size_t>(claim.parsed.count.value_or(0))
                                : static_cast<std::size_t>(std::max(alternatives, 0));
  const std::size_t have = claim.parsed.items.size();
  return have < limit && have + next->items.size() <= limit &&
         claim.parsed.items.back().score.has_value() == next->items.front().score.has_value();
}

std::string Ordinal(std::size_t index) {
  constexpr auto kWords = std::to_array<std::string_view>({"первая", "вторая", "третья"});
  return index < kWords.size() ? std::string(kWords[index])
                               : IntToStr(static_cast<std::int64_t>(index) + 1) + "-я";
}

std::string LinesText(std::size_t count) {
  if (count == 2) return "две строки";
  if (count == 3) return "три строки";
  if (count == 4) return "четыре строки";
  return IntToStr(static_cast<std::int64_t>(count)) + " строк";
}

std::string UncheckedReason(Analysis method, const MethodAnswer* answer) {
  if (answer != nullptr) return answer->error;
  switch (MethodOf(method).needs) {
    case AnalysisInput::Weights:
      return "метод не выполнялся: нужен --weights";
    case AnalysisInput::HurwitzCoefficient:
      return "метод не выполнялся: нужен --hurwitz";
    case AnalysisInput::None:
      break;
  }
  return "метод не выбран (--method)";
}

}  // namespace

std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator,
                                       const std::array<bool, kAnalysisCount>& required) {
  // The claims of the report, in its order.
  std::vector<std::pair<Analysis, Claim>> claims;
  std::optional<std::pair<std::string, int>> heading;
  for (std::size_t index = 0; index < reportLines.size(); ++index) {
    const std::string& raw = reportLines[index];
    const int number = static_cast<int>(index) + 1;
    if (Folded(raw).empty()) continue;
    std::optional<ParsedLine> parsed = ParseReportLine(raw);
    const bool named = parsed && parsed->named;
    if (!claims.empty() && claims.back().second.lastLine == number - 1 && !named &&
        Continues(claims.back().second, parsed, answers.alternatives)) {
      Claim& claim = claims.back().second;
      claim.source += " " + raw;
      claim.typed += " " + Trimmed(raw);
      claim.lastLine = number;
      if (std::optional<ParsedLine> joined = ParseReportLine(claim.source)) {
        claim.parsed = std::move(*joined);
      }
      continue;
    }
    if (parsed && parsed->heading) {
      heading = std::pair{raw, number};
      continue;
    }
    Claim claim;
    claim.source = raw;
    claim.typed = Trimmed(raw);
    claim.lineNumber = number;
    claim.lastLine = number;
    // The line under a heading is read as the heading's answer ("Состоит из 2 альтернатив: …").
    if (!named && heading) {
      claim.source = heading->first + " " + raw;
      claim.typed = Trimmed(heading->first) + " " + claim.typed;
      claim.lineNumber = heading->second;
      parsed = ParseReportLine(claim.source);
      // A sentence under a heading is no answer to it.
      if (parsed && parsed->extraWords) parsed.reset();
    }
    heading.reset();
    if (!parsed || !parsed->method) continue;
    claim.parsed = std::move(*parsed);
    const Analysis method = *claim.parsed.method;
    claims.emplace_back(method, std::move(claim));
  }

  std::array<const MethodAnswer*, kAnalysisCount> program{};
  for (const MethodAnswer& answer : answers.methods) {
    program[static_cast<std::size_t>(answer.method)] = &answer;
  }
  std::vector<MethodVerdict> result;
  for (const AnalysisMethod& method : kAnalysisMethods) {
    const auto at = static_cast<std::size_t>(method.analysis);
    if (!required[at]) continue;
    std::vector<const Claim*> mine;
    for (const auto& [claimed, claim] : claims) {
      if (claimed == method.analysis) mine.push_back(&claim);
    }
    MethodVerdict verdict;
    verdict.method = method.analysis;
    const MethodAnswer* answer = program[at];
    if (answer == nullptr || !answer->error.empty()) {
      verdict.verdict = Verdict::Unchecked;
      verdict.difference = UncheckedReason(method.analysis, answer);
      if (!mine.empty()) {
        verdict.typed = mine.front()->typed;
        verdict.lineNumber = mine.front()->lineNumber;
      }
      result.push_back(std::move(verdict));
      continue;
    }
    verdict.expected = answer->line;
    if (mine.empty()) {
      verdict.verdict = Verdict::Missing;
      result.push_back(std::move(verdict));
      continue;
    }
    const std::optional<ParsedLine> expected = ParseReportLine(answer->line);
    std::vector<std::string> differences;
    for (const Claim* claim : mine) {
      std::string difference;
      if (claim->parsed.extraWords) {
        difference = "в строке, кроме ответа, есть другие слова";
      } else if (expected) {
        difference = FirstDifference(claim->parsed, *expected, separator);
      }
      differences.push_back(std::move(difference));
    }
    const auto wrong = std::find_if(differences.begin(), differences.end(),
                                    [](const std::string& d) { return !d.empty(); });
    const auto right = std::find(differences.begin(), differences.end(), std::string());
    if (wrong == differences.end()) {
      verdict.verdict = Verdict::Right;
      verdict.typed = mine.front()->typed;
      verdict.lineNumber = mine.front()->lineNumber;
      result.push_back(std::move(verdict));
      continue;
    }
    const auto wrongAt = static_cast<std::size_t>(wrong - differences.begin());
    verdict.verdict = Verdict::Wrong;
    verdict.typed = mine[wrongAt]->typed;
    verdict.lineNumber = mine[wrongAt]->lineNumber;
    verdict.difference = *wrong;
    if (right != differences.end()) {
      // Two answers that disagree: the teacher sees both, not just the wrong one.
      const auto rightAt = static_cast<std::size_t>(right - differences.begin());
      verdict.difference = LinesText(mine.size()) + " метода, верна " + Ordinal(rightAt) +
                           " (строка " + IntToStr(mine[rightAt]->lineNumber) + "); строка " +
                           IntToStr(mine[wrongAt]->lineNumber) + ": " + *wrong;
    }
    result.push_back(std::move(verdict));
  }
  return result;
}

std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator) {
  std::array<bool, kAnalysisCount> required{};
  for (const MethodAnswer& answer : answers.methods) {
    required[static_cast<std::size_t>(answer.method)] = true;
  }
  return CheckReport(reportLines, answers, separator, required);
}

ReportOutcome OutcomeOf(const std::vector<MethodVerdict>& verdicts) {
  if (verdicts.empty()) return ReportOutcome::Failed;
  bool unchecked = false;
  for (const MethodVerdict& verdict : verdicts) {
    if (verdict.verdict == Verdict::Wrong || verdict.verdict == Verdict::Missing) {
      return ReportOutcome::Failed;
    }
    unchecked = unchecked || verdict.verdict == Verdict::Unchecked;
  }
  return unchecked ? ReportOutcome::Incomplete : ReportOutcome::Passed;
}

bool ReportPasses(const std::vector<MethodVerdict>& verdicts) {
  return OutcomeOf(verdicts) == ReportOutcome::Passed;
}

}  // namespace ocenium
