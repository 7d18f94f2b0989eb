// The lexicographic ordering and the Pareto set convert each cell once per command. Against the
// program's own algorithms, which convert a cell at every use, they must give the same line, the
// same LexRank and, when a cell does not convert, fail at the same cell with the same ranks left
// behind, on many random tables full of ties, duplicates, negative numbers and bad cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/conversions.h"
#include "core/model/table_commands.h"

namespace ocenium {
namespace {

// The plain algorithm, the reference for the ranks and the reads: every comparison converts its
// cells again.
AnalysisOutcome ReferenceLexicographic(AnalysisState& state, const EstimatesTable& table) {
  state.LexRank.fill(-1);
  const int n = state.AlternativeCount;
  const int m = state.CriterionCount;
  int nextRank = 1;
  int criterion = 1;
  bool tieMode = false;
  std::vector<int> tieSet;
  while (criterion <= m) {
    std::vector<int> candidates;
    if (tieMode) {
      candidates = tieSet;
    } else {
      for (int i = 1; i <= n; ++i) {
        if (state.LexRank[static_cast<std::size_t>(i - 1)] < 0) candidates.push_back(i);
      }
    }
    std::int32_t maximum = INT32_MIN;
    for (int i : candidates) maximum = std::max(maximum, CellValue(table, criterion, i));
    std::vector<int> narrowed;
    for (int i : candidates) {
      if (CellValue(table, criterion, i) == maximum) narrowed.push_back(i);
    }
    if (!narrowed.empty()) {
      tieMode = true;
      tieSet = narrowed;
    } else {
      tieSet.clear();
    }
    if (tieSet.size() == 1) {
      state.LexRank[static_cast<std::size_t>(tieSet.front() - 1)] = nextRank++;
      tieMode = false;
      criterion = 1;
    } else {
      ++criterion;
    }
  }
  std::string text;
  if (nextRank == n + 1) {
    for (int r = 1; r <= n; ++r) {
      const auto it = std::find(state.LexRank.begin(), state.LexRank.begin() + n, r);
      text += (r > 1 ? " -> Альт." : "Альт.") + std::to_string(it - state.LexRank.begin() + 1);
    }
    return {AnalysisOutcome::Kind::Line, text};
  }
  for (int i : tieSet) text += (text.empty() ? "Альт." : " и Альт.") + std::to_string(i);
  return {AnalysisOutcome::Kind::Duplicates, text};
}

// Membership only; the line is built from it as the command builds it.
std::vector<int> ReferenceParetoMembers(const AnalysisState& state, const EstimatesTable& table) {
  std::vector<int> members;
  for (int q = 1; q <= state.AlternativeCount; ++q) {
    int score = 0;
    for (int r = 1; r <= state.CriterionCount; ++r) {
      score = 0;
      for (int s = 1; s <= state.AlternativeCount; ++s) {
        if (CellValue(table, r, q) > CellValue(table, r, s)) score += 1;
        if (CellValue(table, r, q) < CellValue(table, r, s)) score = -100;
      }
      if (score >= 1) break;
    }
    if (score > 0) members.push_back(q);
  }
  return members;
}

std::string ParetoLine(const std::vector<int>& members) {
  std::string line = "Множество Парето: ";
  if (members.empty()) {
    return line + "Множество Парето не найдено! Возможно все альтернативы одинаковы!";
  }
  if (members.size() == 1) {
    return line + "Состоит из 1 альтернативы: Альт." + std::to_string(members.front());
  }
  line += "Состоит из " + std::to_string(members.size()) + " альтернатив: ";
  for (int q : members) line += "Альт." + std::to_string(q) + ", ";
  return line;
}

struct Result {
  std::optional<AnalysisOutcome> outcome;
  std::string error;  // the message of the cell that failed; it names the cell's text
  std::array<std::int32_t, kMaxCount> lexRank{};
};

template <typename Analysis>
Result Capture(AnalysisState state, const EstimatesTable& table, Analysis analysis) {
  Result run;
  try {
    run.outcome = analysis(state, table);
  } catch (const ConversionError& e) {
    run.error = e.what();
  }
  run.lexRank = state.LexRank;
  return run;
}

// A random accepted table: few distinct values so that ties and identical rows are common,
// sometimes negative estimates (a file's table) and sometimes cells that do not convert, each
// with its own text so the failing cell can be told apart.
struct RandomBoard {
  AnalysisState state;
  EstimatesTable table;
};

RandomBoard MakeRandomBoard(std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  RandomBoard b;
  const int n = pick(2, kMaxCount);
  const int m = pick(2, kMaxCount);
  LayOutTable(b.table, n, m);
  const int spread = pick(1, 4);
  const bool negatives = pick(0, 4) == 0;
  const int badCells = pick(0, 3) == 0 ? pick(1, 3) : 0;
  // Rows copied from others make duplicate groups at any place of the order.
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(n));
  for (auto& row : rows) {
    if (&row != &rows.front() && pick(0, 2) == 0) {
      row = rows[static_cast<std::size_t>(pick(0, static_cast<int>(&row - rows.data()) - 1))];
      continue;
    }
    for (int k = 0; k < m; ++k) row.push_back(pick(negatives ? -spread : 0, spread) * 25);
  }
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) {
      b.table.SetCell(
          k, i,
          std::to_string(rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)]));
    }
  }
  for (int c = 0; c < badCells; ++c) {
    const int k = pick(1, m);
    const int i = pick(1, n);
    b.table.SetCell(k, i, "bad" + std::to_string(k) + "_" + std::to_string(i));
  }
  b.state.AlternativeCount = n;
  b.state.CriterionCount = m;
  b.state.EstimatesAccepted = true;
  return b;
}

TEST(AnalysesConvertOnce, SameResultsAndSameFirstBadCellAsConvertingAtEveryUse) {
  std::mt19937 random(20261216);
  int failures = 0;
  int duplicates = 0;
  for (int round = 0; round < 4000; ++round) {
    const RandomBoard b = MakeRandomBoard(random);
    SCOPED_TRACE("round " + std::to_string(round));

    const Result lex = Capture(b.state, b.table, Lexicographic);
    const Result lexReference = Capture(b.state, b.table, ReferenceLexicographic);
    ASSERT_EQ(lex.error, lexReference.error);
    ASSERT_EQ(lex.lexRank, lexReference.lexRank);
    ASSERT_EQ(lex.outcome.has_value(), lexReference.outcome.has_value());
    if (lex.outcome) {
      ASSERT_EQ(lex.outcome->kind, lexReference.outcome->kind);
      ASSERT_EQ(lex.outcome->text, lexReference.outcome->text);
      duplicates += lex.outcome->kind == AnalysisOutcome::Kind::Duplicates ? 1 : 0;
    }

    const Result pareto = Capture(b.state, b.table, [](AnalysisState& s, const EstimatesTable& t) {
      return ParetoSet(s, t);
    });
    const Result paretoReference =
        Capture(b.state, b.table, [](AnalysisState& s, const EstimatesTable& t) {
          return AnalysisOutcome{AnalysisOutcome::Kind::Line,
                                 ParetoLine(ReferenceParetoMembers(s, t))};
        });
    ASSERT_EQ(pareto.error, paretoReference.error);
    ASSERT_EQ(pareto.outcome.has_value(), paretoReference.outcome.has_value());
    if (pareto.outcome) {
      ASSERT_EQ(pareto.outcome->text, paretoReference.outcome->text);
    }
    failures += lex.error.empty() ? 0 : 1;
  }
  // The random tables reached every road: bad cells and duplicate groups both occurred.
  EXPECT_GT(failures, 100);
  EXPECT_GT(duplicates, 100);
}

}  // namespace
}  // namespace ocenium
