#pragma once
// Tables of estimates for a class: one distinct variant per student, each with results that
// leave no room for doubt, drawn from a seed so that the same seed gives the same tables on
// every machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ocenium {

/// A count that is fixed (low == high) or drawn for each variant from low..high.
struct CountRange {
  int low = 0;
  int high = 0;
  bool operator==(const CountRange&) const = default;
};

/// "5" or "4-6" (also with blanks around the dash). Returns the Russian message for a text
/// that is neither, or a range outside 2..20 or upside down.
std::variant<CountRange, std::string> ParseCountRange(std::string_view text, std::string_view what);

/// A small, fixed generator (xoshiro256** seeded by splitmix64): the standard library's
/// distributions differ between implementations, this does not.
class VariantRandom {
 public:
  explicit VariantRandom(std::uint64_t seed);
  std::uint64_t Next();
  /// Uniform in low..high, both included, without the bias of a modulus.
  int Between(int low, int high);

 private:
  std::uint64_t s_[4];
};

struct VariantRequest {
  int count = 0;
  CountRange alternatives{5, 5};
  CountRange criteria{4, 4};
  std::uint64_t seed = 0;
  std::vector<double> weights;    ///< empty: the weighted methods are not part of the variant
  std::optional<double> hurwitz;  ///< none: the Hurwitz criterion is not part of it
};

/// One variant: estimates[i][k] of alternative i + 1 on criterion k + 1, each 0..100.
struct Variant {
  std::vector<std::vector<int>> estimates;
  bool operator==(const Variant&) const = default;
  bool operator<(const Variant& other) const { return estimates < other.estimates; }
};

/// The lines of an estimates file of `variant`, as Save writes them.
std::vector<std::string> VariantLines(const Variant& variant);

/// Whether the table leaves no room for doubt: the lexicographic ordering completes, no two
/// alternatives share a score in any score method that runs with the request's coefficients,
/// and the Pareto set has at least 2 and at most n - 1 members. Empty when it does, else why not.
std::string VariantDoubt(const Variant& variant, const VariantRequest& request);

/// `request.count` distinct variants, or the Russian message why they cannot be made. Nothing
/// is written anywhere: a refusal comes before any file exists.
std::variant<std::vector<Variant>, std::string> GenerateVariants(const VariantRequest& request);

/// Most variants one request may ask for.
inline constexpr int kMaxVariants = 999;

}  // namespace ocenium
