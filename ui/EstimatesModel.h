#pragma once
// StringGrid1's view of the core's EstimatesTable: data cells (c, r), c, r >= 1, are the model's
// items (c - 1, r - 1); the criterion headings (row 0) and alternative labels (column 0) are the
// view's header sections, so they can never be edited.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "core/estimates_table.h"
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
class EstimatesDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  EstimatesDelegate(QObject* shortcutFilter, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 private:
  QObject* shortcutFilter_;
};

/// StringGrid1 itself: a table view that can close its open cell editor on request, which a
/// command does before it runs (the text is already in the table). A click on the current cell
/// opens its editor at once, and the grid's tooltip shows over the whole grid.
class EstimatesGrid : public ClickToEdit<QTableView> {
  Q_OBJECT

 public:
  using ClickToEdit<QTableView>::ClickToEdit;

  void CloseCellEditor();

 protected:
  bool viewportEvent(QEvent* event) override;
};

}  // namespace ocenium::ui
