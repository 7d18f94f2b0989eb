#pragma once
// An accepted table for the analysis tests: rows are alternatives, alternative 1 first, each
// row's estimates in criterion order, written into the cells as decimal text.

#include <string>
#include <vector>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "core/model/table_commands.h"

namespace ocenium::test_support {

struct Board {
  AnalysisState state;
  EstimatesTable table;
};

template <typename Estimate>
Board AcceptedBoard(const std::vector<std::vector<Estimate>>& rows) {
  Board b;
  const int n = static_cast<int>(rows.size());
  const int m = static_cast<int>(rows.front().size());
  LayOutTable(b.table, n, m);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      b.table.SetCell(static_cast<int>(k) + 1, static_cast<int>(i) + 1, std::to_string(rows[i][k]));
    }
  }
  b.state.AlternativeCount = n;
  b.state.CriterionCount = m;
  b.state.EstimatesAccepted = true;
  return b;
}

}  // namespace ocenium::test_support
