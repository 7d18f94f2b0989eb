#pragma once
// What the window tests and render tools share about a table: filling one, and numbers written
// the way the program shows them.

#include <QLatin1Char>
#include <QString>
#include <functional>
#include <string>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "ui/Platform.h"

namespace ocenium::ui::testing {

/// A number as the program shows it or a user types it: the tests write them with a comma.
inline QString Local(QString text) {
  return text.replace(QLatin1Char(','), QLatin1Char(ocenium::ui::DecimalSeparator()));
}

/// A table of n alternatives and m criteria, the analyses not run; cell (k, i) holds
/// `cell(k, i)`.
inline void Table(ocenium::AnalysisState& state, ocenium::EstimatesTable& table, int n, int m,
                  const std::function<std::string(int, int)>& cell, bool accepted = true) {
  state = {};
  state.AlternativeCount = n;
  state.CriterionCount = m;
  state.EstimatesAccepted = accepted;
  table.SetColCount(m + 1);
  table.SetRowCount(n + 1);
  for (int k = 1; k <= m; ++k)
    for (int i = 1; i <= n; ++i) table.SetCell(k, i, cell(k, i));
}

}  // namespace ocenium::ui::testing
