/*
 * Draws random tables of integer estimates from a seed and keeps those whose results are
 * unambiguous. GenerateVariants checks the request, then repeatedly draws a size, has DrawTable
 * fill a table, drops repeats and passes the rest to VariantDoubt. That check writes the table out
 * as file lines, opens them again and runs the analyses on the result. One VariantRandom serves
 * the whole run, and rejected attempts advance it too, so the number and order of draws are part
 * of what a seed means: changing either changes the tables.
 */
#include "core/teaching/variant_generator.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <set>

#include "core/analyses/analyses.h"
#include "core/document/visible_text.h"
#include "core/model/analysis_state.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "core/teaching/file_answers.h"
#include "core/teaching/report_check.h"

namespace ocenium {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts text only if the whole of it, apart from outer spaces and tabs, is one integer that fits
// an int. "5x" fails because parsing stops before the end, and a number too large fails through
// the error code. A minus sign is accepted, so callers must check the range.
std::optional<int> Whole(std::string_view text) {
  text = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::uint64_t SplitMix(std::uint64_t& state) {
  // Advances the caller's state, so successive calls give different words.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// k must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Distinct values of low..high, `count` of them, in the order drawn.
std::vector<int> DistinctValues(VariantRandom& random, int count, int low, int high) {
  // The size of the pool limits the request: count must not exceed high - low + 1.
  std::vector<int> pool(static_cast<std::size_t>(high - low + 1));
  std::iota(pool.begin(), pool.end(), low);
  // A partial shuffle: step i swaps a random entry from the not yet chosen tail into place i, so
  // no value can be taken twice and only count draws are spent.
  for (int i = 0; i < count; ++i) {
    const int j = random.Between(i, static_cast<int>(pool.size()) - 1);
    std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
  }
  pool.resize(static_cast<std::size_t>(count));
  return pool;
}

// Every alternative gets its own row maximum and its own row minimum, so that the gambler and
// the cautious player never tie and no two rows are equal; the other estimates lie between.
std::optional<Variant> DrawTable(VariantRandom& random, int n, int m) {
  // Both ranges hold 66 values and overlap in 35..65, so a row can receive a minimum that is not
  // below its maximum; the loop then gives up the whole table.
  const std::vector<int> maxima = DistinctValues(random, n, 35, 100);
  const std::vector<int> minima = DistinctValues(random, n, 0, 65);
  Variant variant;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    if (minima[i] >= maxima[i]) return std::nullopt;
    std::vector<int> row(static_cast<std::size_t>(m));
    const int high = random.Between(0, m - 1);
    // Picks a column other than high with one draw: low comes from m - 1 values and is shifted
    // past high. With m = 4 and high = 1, draws 0, 1, 2 become columns 0, 2, 3. Needs m of at
    // least 2.
    int low = random.Between(0, m - 2);
    if (low >= high) ++low;
    for (int k = 0; k < m; ++k) {
      row[static_cast<std::size_t>(k)] = k == high  ? maxima[i]
                                         : k == low ? minima[i]
                                                    : random.Between(minima[i], maxima[i]);
    }
    variant.estimates.push_back(std::move(row));
  }
  return variant;
}

// Tries per variant before the request is called impossible: a table that passes is found in a
// few tries for every size, so running out means the coefficients themselves force a tie.
constexpr int kAttempts = 5000;

std::string RangeText(const CountRange& range) {
  return range.low == range.high ? IntToStr(range.low)
                                 : IntToStr(range.low) + "-" + IntToStr(range.high);
}

}  // namespace

std::variant<CountRange, std::string> ParseCountRange(std::string_view text,
                                                      std::string_view what) {
  const std::string refusal = std::string(what) +
                              " — число от 2 до 20 или диапазон вроде 4-6, а не «" +
                              QuotedStart(text) + "»";
  CountRange range;
  // A dash at the very start is not a range separator, so "-5" is read as a number and refused by
  // the bounds below. "4-" and "4-6-8" fail because the part after the first dash is not a whole
  // number.
  if (const auto dash = text.find('-'); dash != std::string_view::npos && dash > 0) {
    const auto low = Whole(text.substr(0, dash));
    const auto high = Whole(text.substr(dash + 1));
    if (!low || !high) return refusal;
    range = {*low, *high};
  } else if (const auto value = Whole(text)) {
    range = {*value, *value};
  } else {
    return refusal;
  }
  if (range.low < kMinCount || range.high > kMaxCount || range.low > range.high) return refusal;
  return range;
}

VariantRandom::VariantRandom(std::uint64_t seed) {
  // SplitMix maps distinct states to distinct words, so the four words differ and can't all be
  // zero, a state this generator would never leave.
  for (std::uint64_t& word : s_) word = SplitMix(seed);
}

std::uint64_t VariantRandom::Next() {
  const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  // Taken before s_[1] is overwritten below; the order of the following steps matters as well,
  // since each uses words already changed.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

int VariantRandom::Between(int low, int high) {
  // low must not exceed high: with high = low - 1 the span would be 0 and the remainder below a
  // division by zero.
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  // The largest multiple of span that fits: draws above it would favour the small values.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // Even a span of 1 uses up a draw, so a fixed count advances the generator just as a range does.
  std::uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return low + static_cast<int>(draw % span);
}

std::vector<std::string> VariantLines(const Variant& variant) {
  std::vector<std::string> lines;
  lines.push_back(IntToStr(std::ssize(variant.estimates)));
  lines.push_back(IntToStr(variant.estimates.empty() ? 0 : std::ssize(variant.estimates[0])));
  for (const auto& row : variant.estimates) {
    for (int value : row) lines.push_back(IntToStr(value));
  }
  return lines;
}

std::string VariantDoubt(const Variant& variant, const VariantRequest& request) {
  AnalysisState state;
  EstimatesTable table;
  if (std::string refusal = OpenEstimatesLines(state, table, VariantLines(variant));
      !refusal.empty()) {
    return refusal;
  }
  AnswerSettings settings;
  // Weighted methods and the Hurwitz criterion are judged only when the request gives their
  // coefficients.
  settings.selected = MethodsThatRun(!request.weights.empty(), request.hurwitz.has_value());
  settings.weights = request.weights;
  settings.hurwitz = request.hurwitz;
  const FileAnswers answers = AnswersOfTable(state, table, settings);
  if (!answers.error.empty()) return answers.error;
  const int n = answers.alternatives;
  for (const MethodAnswer& answer : answers.methods) {
    const std::string title(MethodOf(answer.method).title);
    if (!answer.error.empty()) return title + ": " + answer.error;
    if (!answer.duplicates.empty()) return title + ": одинаковые альтернативы";
    if (answer.method == Analysis::Pareto) {
      // For n = 5 a set of 2 to 4 members passes. The scores check below is skipped for this
      // method.
      const auto members = std::ssize(answer.order);
      if (members < 2 || members > n - 1) {
        return title + ": " + IntToStr(members) + " из " + IntToStr(n) + " альтернатив";
      }
      continue;
    }
    // Scores that differ only past the fifteenth digit would look equal in the line.
    std::vector<std::string> shown;
    for (double score : answer.scores) shown.push_back(FloatToStr(score, ','));
    // Sorting brings equal texts together, since adjacent_find compares neighbours only.
    std::sort(shown.begin(), shown.end());
    if (std::adjacent_find(shown.begin(), shown.end()) != shown.end()) {
      return title + ": равные оценки";
    }
  }
  return {};
}

std::variant<std::vector<Variant>, std::string> GenerateVariants(const VariantRequest& request) {
  if (request.count < 1 || request.count > kMaxVariants) {
    return "число вариантов должно быть от 1 до " + IntToStr(kMaxVariants) + ", а задано " +
           IntToStr(request.count);
  }
  // Checking the low end is enough, because every size drawn is at least that.
  if (request.alternatives.low < 3) {
    return "альтернатив должно быть не меньше 3: при " + IntToStr(request.alternatives.low) +
           " альтернативах множество Парето не может состоять из не менее чем 2 и не более "
           "чем n − 1 альтернатив";
  }
  CountRange criteria = request.criteria;
  if (!request.weights.empty()) {
    const auto count = static_cast<int>(request.weights.size());
    if (count < criteria.low || count > criteria.high) {
      return "коэффициентов важности " + IntToStr(count) + ", а критериев задано " +
             RangeText(criteria) +
             ": у каждого варианта критериев столько же, сколько "
             "коэффициентов";
    }
    // Four coefficients with criteria 3-5 narrow the range to 4-4, so each table has one column
    // per coefficient.
    criteria = {count, count};
  }
  VariantRandom random(request.seed);
  std::set<Variant> made;
  std::vector<Variant> variants;
  // The count only ends this loop, so raising it from 25 to 30 with the rest of the request
  // unchanged keeps the first 25 variants.
  for (int v = 0; v < request.count; ++v) {
    bool found = false;
    for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
      const int n = random.Between(request.alternatives.low, request.alternatives.high);
      const int m = random.Between(criteria.low, criteria.high);
      std::optional<Variant> variant = DrawTable(random, n, m);
      // The cheap tests come first; the full analysis runs only for a new, complete table.
      if (!variant || made.contains(*variant) || !VariantDoubt(*variant, request).empty()) {
        continue;
      }
      // Copied into the set before the move below, which would leave nothing to remember.
      made.insert(*variant);
      variants.push_back(std::move(*variant));
      found = true;
    }
    if (!found) {
      // One variant that can't be found discards those already made; v is their number.
      return "не удалось составить " + IntToStr(request.count) +
             " разных вариантов без совпадений и ничьих (составлено " + IntToStr(v) +
             "): при таких коэффициентах ничьи, видимо, неизбежны; измените --weights или "
             "--hurwitz, число альтернатив или критериев";
    }
  }
  return variants;
}

}  // namespace ocenium
