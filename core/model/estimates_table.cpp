/*
 * Keeps the cell texts in one fixed row-major store whose size does not follow the visible counts.
 * Changing a count therefore erases no text and moves at most the current cell.
 */
#include "core/model/estimates_table.h"

#include <utility>

namespace ocenium {

// Cell (2, 3) lands at 3 * 21 + 2 = 65.
void EstimatesTable::SetCell(int col, int row, std::string text) {
  if (!InStore(col, row)) return;
  cells_[static_cast<std::size_t>(row * kStoreSize + col)] = std::move(text);
}

// Clears only the rows inside the current row count, so set that count first; hidden rows keep
// their texts.
void EstimatesTable::ReplaceColumnText(int col, std::string heading) {
  for (int row = 0; row < rowCount_; ++row) SetCell(col, row, {});
  SetCell(col, 0, std::move(heading));
}

// Unlike the column version, this clears hidden columns too.
void EstimatesTable::ReplaceRowText(int row, std::string label) {
  for (int col = 0; col < kStoreSize; ++col) SetCell(col, row, {});
  SetCell(0, row, std::move(label));
}

// Like a grid widget, shrinking keeps the current cell inside the grid.
void EstimatesTable::SetColCount(int count) {
  colCount_ = count;
  if (currentCol_ >= count) currentCol_ = count - 1;
}

void EstimatesTable::SetRowCount(int count) {
  rowCount_ = count;
  if (currentRow_ >= count) currentRow_ = count - 1;
}

void EstimatesTable::SetCurrentCell(int col, int row) {
  currentCol_ = col;
  currentRow_ = row;
}

}  // namespace ocenium
