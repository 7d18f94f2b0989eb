/*
 * Checks the lines of a typed report against the program's own answer lines. Both sides go through
 * ParseReportLine, which folds the text, picks the method by its prefix and collects the numbered
 * items, so that the comparison works on parsed values and not on spelling. CheckReport keeps one
 * verdict slot per method, compares each recognised line through FirstDifference, then lists the
 * slots in the order of kAnalysisMethods. ReportPasses reduces that list to a yes or no.
 */
#include "core/report_check.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#include "core/conversions.h"
#include "core/names.h"

namespace ocenium {

namespace {

// The report's text folded so that spacing and letter case do not count: blanks (also the
// no-break space) dropped, ASCII and Cyrillic letters in lower case, an arrow "→" as "->".
std::string Folded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where plain char is signed, a byte such as 0xD0 is negative and would equal none of the
    // constants below, so bytes are compared unsigned.
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == 0xC2 && next == 0xA0) {
      ++i;
      continue;
    }
    if (c == 0xE2 && next == 0x86 && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 2]) == 0x92) {
      out += "->";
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
    // The lower-case forms of these letters sit under the next lead byte: Р is D0 A0 and р is D1
    // 80, so the second byte goes down by 0x20.
    if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
      out += static_cast<char>(0xD1);
      out += static_cast<char>(next - 0x20);
      ++i;
      continue;
    }
    if (c == 0xD0 && next == 0x81) {  // Ё
      out += "\xD1\x91";
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// One row of the table that ParseReportLine scans from the top. `folded` is matched against
// Folded's output, so it must itself be written without blanks and in lower case, or it would
// never match.
struct Prefix {
  std::string_view folded;
  Analysis method;
  ParsedLine::Shape shape;
};

// Folded prefixes; the lexicographic order has none and is told by its first "альт.".
constexpr std::array<Prefix, 11> kPrefixes = {{
    {"вспискенаходятсядублирующиесяальтернативы:", Analysis::Lexicographic,
     ParsedLine::Shape::Duplicates},
    {"множествопарето:", Analysis::Pareto, ParsedLine::Shape::ParetoMembers},
    {"обобщ.критерий:", Analysis::Generalized, ParsedLine::Shape::Order},
    {"взвешаннаясумма:", Analysis::WeightedSum, ParsedLine::Shape::Order},
    {"взвешеннаясумма:", Analysis::WeightedSum, ParsedLine::Shape::Order},
    {"взвешанноепроизведение:", Analysis::WeightedProduct, ParsedLine::Shape::Order},
    {"взвешенноепроизведение:", Analysis::WeightedProduct, ParsedLine::Shape::Order},
    {"азартныйигрок:", Analysis::Gambler, ParsedLine::Shape::Order},
    {"осторожныйигрок:", Analysis::Cautious, ParsedLine::Shape::Order},
    {"критерийгурвица:", Analysis::Hurwitz, ParsedLine::Shape::Order},
    {"альт.", Analysis::Lexicographic, ParsedLine::Shape::Order},
}};

constexpr std::string_view kAlt = "альт.";

// Unlike std::isdigit, this is also defined for the negative char values that Cyrillic bytes have
// where char is signed.
bool Digit(char c) { return c >= '0' && c <= '9'; }

// A number as typed, with either separator, in one form: '.', no trailing zeros after it.
std::string NumberKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c == ',') c = '.';
  }
  // The exponent is set aside first, so that its own zeros survive: "1,50e10" splits into "1.50"
  // and "e10" and ends as "1.5E10".
  const auto exponent = key.find_first_of("eE");
  std::string tail = exponent == std::string::npos ? "" : key.substr(exponent);
  if (exponent != std::string::npos) key.resize(exponent);
  // Zeros are cut only after a decimal point: "72,50" gives "72.5" and "5,0" gives "5", while "70"
  // has no point and keeps its zero.
  if (key.find('.') != std::string::npos) {
    while (!key.empty() && key.back() == '0') key.pop_back();
    if (!key.empty() && key.back() == '.') key.pop_back();
  }
  for (char& c : tail) {
    if (c == 'e') c = 'E';
  }
  return key + tail;
}

// Every "альт.N" of the folded text, each with the "(number)" right after it if there is one;
// what stands between them (arrows, commas, "и") does not count.
std::vector<LineItem> Items(std::string_view folded) {
  std::vector<LineItem> items;
  std::size_t at = folded.find(kAlt);
  while (at != std::string_view::npos) {
    std::size_t pos = at + kAlt.size();
    std::size_t digits = pos;
    while (digits < folded.size() && Digit(folded[digits])) ++digits;
    if (digits > pos) {
      LineItem item;
      // A typo of many digits is no alternative of any table, and must not stop the check.
      const std::string_view number = folded.substr(pos, digits - pos);
      const auto [end, error] =
          std::from_chars(number.data(), number.data() + number.size(), item.alternative);
      // On overflow from_chars stores no number, so -1 marks the item and the digits are kept.
      // They take part in LineItem's comparison, so two different oversized numbers still differ.
      if (error != std::errc() || end != number.data() + number.size()) {
        item.alternative = -1;
        item.digits = std::string(number);
      }
      pos = digits;
      if (pos < folded.size() && folded[pos] == '(') {
        const std::size_t close = folded.find(')', pos);
        // With no closing parenthesis the item goes without a score and the search resumes right
        // after its digits.
        if (close != std::string_view::npos) {
          item.score = NumberKey(folded.substr(pos + 1, close - pos - 1));
          pos = close + 1;
        }
      }
      items.push_back(std::move(item));
    }
    at = folded.find(kAlt, pos);
  }
  return items;
}

std::string ShapeText(ParsedLine::Shape shape) {
  switch (shape) {
    case ParsedLine::Shape::Order:
      return "порядок альтернатив";
    case ParsedLine::Shape::Duplicates:
      return "список дублирующихся альтернатив";
    case ParsedLine::Shape::ParetoMembers:
      return "состав множества";
    case ParsedLine::Shape::ParetoNone:
      return "сообщение, что множество не найдено";
  }
  return "";
}

// The first difference of `typed` from `expected`, in words; empty when there is none.
std::string FirstDifference(const ParsedLine& typed, const ParsedLine& expected, char separator) {
  // Shape comes first, since items of different shapes mean different things: a duplicates list
  // typed in place of an order is reported as a whole, not item by item.
  if (typed.shape != expected.shape) {
    return "в отчете " + ShapeText(typed.shape) + ", а должен быть " + ShapeText(expected.shape);
  }
  if (typed.count != expected.count) {
    return "число альтернатив в множестве " +
           (typed.count ? IntToStr(*typed.count) : "не указано") + ", а должно быть " +
           (expected.count ? IntToStr(*expected.count) : "не указано");
  }
  const auto quoted = [separator](const LineItem& item) {
    return "«" + ItemText(item, separator) + "»";
  };
  const std::size_t common = std::min(typed.items.size(), expected.items.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Equality covers number, score and digits, so a score left out where the program shows one is
    // a difference. Typed 1, 3, 2 against 1, 2, 3 stops at i = 1 and reports position 2.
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

}  // namespace

std::string ItemText(const LineItem& item, char separator) {
  // A negative number is the mark Items leaves for too many digits; the typed digits are shown
  // instead.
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
  for (const Prefix& prefix : kPrefixes) {
    if (!folded.starts_with(prefix.folded)) continue;
    ParsedLine parsed;
    parsed.method = prefix.method;
    parsed.shape = prefix.shape;
    // The lexicographic order's "альт." is its first item, not a prefix.
    std::string_view rest(folded);
    // The duplicates line is Lexicographic too, so the shape has to be tested as well; its prefix
    // is dropped like the others.
    if (prefix.method != Analysis::Lexicographic || prefix.shape != ParsedLine::Shape::Order) {
      rest.remove_prefix(prefix.folded.size());
    }
    if (prefix.method == Analysis::Pareto) {
      // Returned without count or items, so two such lines compare equal whatever else they say.
      if (rest.find("ненайдено") != std::string_view::npos) {
        parsed.shape = ParsedLine::Shape::ParetoNone;
        return parsed;
      }
      // "Состоит из 3 альтернатив: ..." states the size before the list.
      const std::size_t colon = rest.find(':');
      const std::string_view head = rest.substr(0, colon);
      std::size_t digit = 0;
      while (digit < head.size() && !Digit(head[digit])) ++digit;
      std::size_t end = digit;
      while (end < head.size() && Digit(head[end]) && end - digit < 3) ++end;
      // Folded, the head reads "состоитиз3альтернатив" and gives 3. At most three digits are
      // taken, which keeps std::stoi within the range of int.
      if (end > digit) parsed.count = std::stoi(std::string(head.substr(digit, end - digit)));
      if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
    }
    parsed.items = Items(rest);
    return parsed;
  }
  return std::nullopt;
}

std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator) {
  std::array<std::optional<MethodVerdict>, kAnalysisCount> verdicts;
  // Indexed by the Analysis value, like `verdicts`; the pointers borrow from `answers`, and a
  // method without an answer stays null.
  std::array<const MethodAnswer*, kAnalysisCount> program{};
  for (const MethodAnswer& answer : answers.methods) {
    program[static_cast<std::size_t>(answer.method)] = &answer;
  }
  for (std::size_t number = 0; number < reportLines.size(); ++number) {
    const std::optional<ParsedLine> typed = ParseReportLine(reportLines[number]);
    if (!typed) continue;
    const auto at = static_cast<std::size_t>(typed->method);
    std::optional<MethodVerdict>& verdict = verdicts[at];
    // Of several lines of one method, the first wrong one is what the student must see.
    if (verdict && verdict->verdict != Verdict::Right) continue;
    MethodVerdict next;
    next.method = typed->method;
    next.typed = reportLines[number];
    next.lineNumber = static_cast<int>(number) + 1;
    const MethodAnswer* answer = program[at];
    // With no answer or a failed one there is nothing to compare with; the difference carries the
    // reason and `expected` stays empty.
    if (answer == nullptr || !answer->error.empty()) {
      next.verdict = Verdict::Unchecked;
      next.difference =
          answer == nullptr
              ? std::string(MethodOf(typed->method).needs == AnalysisInput::Weights
                                ? "метод не выполнялся: нужен --weights"
                            : MethodOf(typed->method).needs == AnalysisInput::HurwitzCoefficient
                                ? "метод не выполнялся: нужен --hurwitz"
                                : "метод не выбран (--method)")
              : answer->error;
      verdict = std::move(next);
      continue;
    }
    next.expected = answer->line;
    const std::optional<ParsedLine> expected = ParseReportLine(answer->line);
    next.difference = expected ? FirstDifference(*typed, *expected, separator) : "";
    next.verdict = next.difference.empty() ? Verdict::Right : Verdict::Wrong;
    // A Right verdict gives way only to a Wrong one: for lines right, wrong, wrong the second line
    // is kept, and for right, right the first.
    if (!verdict || next.verdict == Verdict::Wrong) verdict = std::move(next);
  }
  std::vector<MethodVerdict> result;
  // Walking the method table fixes the output order whatever the order of the report's lines. A
  // method that the report does not mention and that has no answer, or a failed one, gets no
  // entry.
  for (const AnalysisMethod& method : kAnalysisMethods) {
    const auto at = static_cast<std::size_t>(method.analysis);
    if (verdicts[at]) {
      result.push_back(std::move(*verdicts[at]));
    } else if (program[at] != nullptr && program[at]->error.empty()) {
      MethodVerdict missing;
      missing.method = method.analysis;
      missing.verdict = Verdict::Missing;
      missing.expected = program[at]->line;
      result.push_back(std::move(missing));
    }
  }
  return result;
}

bool ReportPasses(const std::vector<MethodVerdict>& verdicts) {
  bool any = false;
  for (const MethodVerdict& verdict : verdicts) {
    // A missing line does not fail the report, but an unchecked one does. A list with nothing but
    // missing lines leaves `any` false and does not pass.
    if (verdict.verdict == Verdict::Missing) continue;
    if (verdict.verdict != Verdict::Right) return false;
    any = true;
  }
  return any;
}

}  // namespace ocenium
