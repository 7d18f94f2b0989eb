#pragma once
// The record of the current table's counts, analysis results and flags. Plain data:
// the commands (table_commands.h, estimates_file.h, analyses.h) read and write it directly.

#include <array>
#include <cstdint>

namespace ocenium {

/// The fixed limit of both counts and the size of every array of the state.
inline constexpr int kMaxCount = 20;
inline constexpr int kMinCount = 2;

/// Room for the methods that keep a vector for the charts window. The methods are the rows of
/// kAnalysisMethods (analyses.h), which this layer does not see; analyses.h fails to compile
/// when its rows outgrow this room, so a new method needs no change here.
inline constexpr int kMethodCapacity = 16;

/// A method's slot in Scores and MethodDone: its place among the rows of kAnalysisMethods that
/// have a charts vector (analyses.h gives each row its slot and checks these names against
/// them). Named here are the slots that code and tests read by name; a later method's slot has
/// no name of its own.
enum MethodIndex : int {
  miLexicographic = 0,    ///< lexicographic ordering, LexRank
  miGeneralized = 1,      ///< mean estimate
  miWeightedSum = 2,      ///< sum of estimate x coefficient
  miWeightedProduct = 3,  ///< product of estimate ^ coefficient
  miGambler = 4,          ///< row maximum
  miCautious = 5,         ///< row minimum
  miHurwitz = 6,          ///< blend of row minimum and maximum
};

/// The plain part of the state: copied and compared as a whole.
struct AnalysisData {
  std::int32_t AlternativeCount = 0;              ///< n: 0 before the first table, then 2..20
  std::int32_t CriterionCount = 0;                ///< m: 0 before the first table, then 2..20
  std::array<std::int32_t, kMaxCount> LexRank{};  ///< place of alternative i+1; -1 = unranked
  std::array<double, kMaxCount> Weights{};        ///< importance coefficient of criterion k+1
  double HurwitzCoefficient = 0.0;
  /// The score vectors, one for each MethodIndex; the lexicographic ordering's slot stays
  /// empty (its vector is LexRank), and so do the slots beyond the last method.
  std::array<std::array<double, kMaxCount>, kMethodCapacity> Scores{};
  bool WeightsEntered = false;
  bool EstimatesAccepted = false;
  std::array<bool, kMethodCapacity> MethodDone{};

  void ClearMethodDone() { MethodDone.fill(false); }
  bool operator==(const AnalysisData&) const = default;
};

/// The state with each score vector also under its own name, for the code and the tests that
/// read one method's vector. The names refer into Scores of this very object: a copy takes the
/// data and keeps its own names.
struct AnalysisState : AnalysisData {
  std::array<double, kMaxCount>& GeneralizedScores = Scores[miGeneralized];
  std::array<double, kMaxCount>& WeightedSumScores = Scores[miWeightedSum];
  std::array<double, kMaxCount>& WeightedProductScores = Scores[miWeightedProduct];
  std::array<double, kMaxCount>& GamblerScores = Scores[miGambler];
  std::array<double, kMaxCount>& CautiousScores = Scores[miCautious];
  std::array<double, kMaxCount>& HurwitzScores = Scores[miHurwitz];

  AnalysisState() = default;
  AnalysisState(const AnalysisState& other) : AnalysisData(other) {}
  AnalysisState& operator=(const AnalysisState& other) {
    AnalysisData::operator=(other);
    return *this;
  }
  ~AnalysisState() = default;
  bool operator==(const AnalysisState& other) const { return AnalysisData::operator==(other); }
};

}  // namespace ocenium
