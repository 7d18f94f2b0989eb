#pragma once
// The model behind the main window's grid: cell texts kept by position (also outside the
// current size, so hidden rows and columns come back with their texts), the grid's counts,
// enabled flag, editing switch and current cell.

#include <string>
#include <vector>

namespace ocenium {

class EstimatesTable {
 public:
  /// Largest column or row index that can ever be shown: 20 data columns/rows + headings.
  static constexpr int kStoreSize = 21;
  static constexpr int kDefaultCount = 5;

  EstimatesTable() : cells_(kStoreSize * kStoreSize) {}

  // Cell (c, r): column c, row r, both from 0. Positions outside the store read as empty
  // and ignore writes.
  const std::string& Cell(int col, int row) const {
    static const std::string empty;
    if (!InStore(col, row)) return empty;
    return cells_[static_cast<std::size_t>(row * kStoreSize + col)];
  }
  void SetCell(int col, int row, std::string text);

  /// Replaces the whole text of column `col`: rows 0..RowCount()-1 become empty, then row 0
  /// receives `heading`.
  void ReplaceColumnText(int col, std::string heading);
  /// Replaces the whole text of row `row`: every stored cell of the row becomes empty, then
  /// column 0 receives `label`.
  void ReplaceRowText(int row, std::string label);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int count);
  void SetRowCount(int count);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  /// The editing switch: while on, data cells can be edited in place.
  bool Editing() const { return editing_; }
  void SetEditing(bool editing) { editing_ = editing; }

  int CurrentCol() const { return currentCol_; }
  int CurrentRow() const { return currentRow_; }
  void SetCurrentCell(int col, int row);

  bool operator==(const EstimatesTable&) const = default;

 private:
  static bool InStore(int col, int row) {
    return col >= 0 && row >= 0 && col < kStoreSize && row < kStoreSize;
  }

  std::vector<std::string> cells_;  // kStoreSize x kStoreSize, row-major
  int colCount_ = kDefaultCount;
  int rowCount_ = kDefaultCount;
  bool enabled_ = false;
  bool editing_ = false;
  int currentCol_ = 1;
  int currentRow_ = 1;
};

}  // namespace ocenium
