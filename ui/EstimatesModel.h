#pragma once
// StringGrid1's view of the core's EstimatesTable: data cells (c, r), c, r >= 1, are the model's
// items (c - 1, r - 1); the criterion headings (row 0) and alternative labels (column 0) are the
// view's header sections, so they can never be edited.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "core/model/estimates_table.h"
#include "ui/CellEditing.h"

namespace ocenium::ui {

class EstimatesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  EstimatesModel(EstimatesTable& table, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  /// Shows the table as it is now: a reset when the counts changed, else a repaint of every
  /// cell and heading.
  void Refresh();

 private:
  EstimatesTable& table_;
  int shownCols_ = 0;
  int shownRows_ = 0;
};

/// The cell editor: a line edit whose every keystroke goes into the table at once, so a command
/// always sees what is on screen. That is the one way a cell's text reaches the table (through
/// EstimatesModel::setData); closing the editor adds nothing. `shortcutFilter` watches the editor's
/// keys so that the main window's shortcuts win over the editor's own.
class EstimatesGrid;

class EstimatesDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  /// `grid` is the view whose cells it edits, and its parent.
  EstimatesDelegate(QObject* shortcutFilter, EstimatesGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 protected:
  /// Enter, Tab, Ctrl+Tab and Esc in an open cell are the grid's (EstimatesGrid::EditorKey).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* shortcutFilter_;
  EstimatesGrid* grid_;
};

/// StringGrid1 itself: a table view that can close its open cell editor on request, which a
/// command does before it runs (the text is already in the table). A click on the current cell
/// opens its editor at once, and the grid's tooltip shows over the whole grid.
///
/// The keyboard goes through the data cells in the order of the estimates file, along an
/// alternative's row and then the next row: Tab and Shift+Tab move along it and leave the grid
/// past its ends, Ctrl+Tab leaves it from any cell, and Enter in an open cell commits it and
/// opens the next one, as a spreadsheet does (on the last cell it commits and stays).
class EstimatesGrid : public ClickToEdit<QTableView> {
  Q_OBJECT

 public:
  using ClickToEdit<QTableView>::ClickToEdit;

  void CloseCellEditor();

  /// The data cell after (or before) `index` in the file's order; invalid past either end.
  QModelIndex NeighbourCell(const QModelIndex& index, bool forward) const;

  /// Handles a key pressed in the open cell editor `editor`; false: the editor's own key.
  bool EditorKey(QWidget* editor, const QKeyEvent& key);

  /// Esc in the open cell editor `editor`: the current cell's text goes back to what it held
  /// when the editor opened, and the editor closes.
  void CancelTyping(QWidget* editor);

 protected:
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  /// Tells a reader that the current cell has the focus.
  void SayCurrentCell();
  /// The control after (or before) the grid takes the focus.
  void LeaveGrid(bool forward);
};

}  // namespace ocenium::ui
