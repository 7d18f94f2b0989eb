#include "ui/EstimatesModel.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

#include "core/model/estimates_file.h"

namespace ocenium::ui {

namespace {
const char* const kTextBeforeEditing = "ocenium_textBeforeEditing";
}  // namespace

EstimatesModel::EstimatesModel(EstimatesTable& table, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      shownCols_(table.ColCount()),
      shownRows_(table.RowCount()) {}

int EstimatesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_ - 1;
}

int EstimatesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownCols_ - 1;
}

QVariant EstimatesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const QString text = QString::fromStdString(table_.Cell(index.column() + 1, index.row() + 1));
  if (role == Qt::DisplayRole || role == Qt::EditRole) return text;
  if (role == Qt::AccessibleTextRole) {
    // A reader says the cell with its place wherever it lands (arrows, Home, End, back from a
    // box, the bad cell after Accept); reading a whole row it does not say the row's label.
    const QString place = headerData(index.row(), Qt::Vertical, Qt::DisplayRole).toString() +
                          QStringLiteral(", ") +
                          headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    return text.isEmpty() ? place : place + QStringLiteral(": ") + text;
  }
  return {};
}

QVariant EstimatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  const std::string& text =
      orientation == Qt::Horizontal ? table_.Cell(section + 1, 0) : table_.Cell(0, section + 1);
  return QString::fromStdString(text);
}

Qt::ItemFlags EstimatesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (table_.Editing()) result |= Qt::ItemIsEditable;
  return result;
}

bool EstimatesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !table_.Editing()) return false;
  table_.SetCell(index.column() + 1, index.row() + 1, value.toString().toStdString());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void EstimatesModel::Refresh() {
  if (shownCols_ != table_.ColCount() || shownRows_ != table_.RowCount()) {
    beginResetModel();
    shownCols_ = table_.ColCount();
    shownRows_ = table_.RowCount();
    endResetModel();
    return;
  }
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

EstimatesDelegate::EstimatesDelegate(QObject* shortcutFilter, EstimatesGrid* grid)
    : QStyledItemDelegate(grid), shortcutFilter_(shortcutFilter), grid_(grid) {}

bool EstimatesDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::KeyPress && editor != nullptr &&
      grid_->EditorKey(editor, *static_cast<QKeyEvent*>(event)))
    return true;
  return QStyledItemDelegate::eventFilter(watched, event);
}

QWidget* EstimatesDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setObjectName(QStringLiteral("CellEditor"));
  // Spoken as the cell a sighted user sees it in: its row label and column heading.
  editor->setAccessibleName(index.model()->headerData(index.row(), Qt::Vertical).toString() +
                            QStringLiteral(", ") +
                            index.model()->headerData(index.column(), Qt::Horizontal).toString());
  // No cell may hold more than the estimates file takes back: what Save writes, Open reads.
  editor->setMaxLength(static_cast<int>(ocenium::kMaxLineChars));
  // What Esc puts back: every keystroke is in the table already, so closing alone keeps it.
  editor->setProperty(kTextBeforeEditing, index.data(Qt::EditRole));
  editor->installEventFilter(shortcutFilter_);
  // Each keystroke goes into the table: commands read the cell as it is on screen.
  connect(editor, &QLineEdit::textEdited, this,
          [this, editor] { emit const_cast<EstimatesDelegate*>(this)->commitData(editor); });
  return editor;
}

void EstimatesDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The view hands every change of the cell back to its open editor; writing the same text
  // again would throw the caret to the end while the user types in the middle.
  auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line != nullptr && line->text() == text) return;
  if (line != nullptr) {
    line->setText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void EstimatesGrid::CloseCellEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  // Nothing to commit: the delegate's keystroke path has put every change into the table.
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EstimatesGrid::CancelTyping(QWidget* editor) {
  // The cell gets back the text it held when the editor opened, and the editor closes, as the
  // manual says (#35: the typed text stayed in the table and Accept took it).
  const QVariant before = editor->property(kTextBeforeEditing);
  const QModelIndex cell = currentIndex();
  if (before.isValid() && cell.isValid()) model()->setData(cell, before, Qt::EditRole);
  emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QModelIndex EstimatesGrid::NeighbourCell(const QModelIndex& index, bool forward) const {
  const QAbstractItemModel* cells = model();
  if (cells == nullptr || !index.isValid()) return {};
  const int columns = cells->columnCount();
  const int place = index.row() * columns + index.column() + (forward ? 1 : -1);
  if (place < 0 || place >= cells->rowCount() * columns) return {};
  return cells->index(place / columns, place % columns);
}

bool EstimatesGrid::EditorKey(QWidget* editor, const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
    CancelTyping(editor);
    return true;
  }
  const bool enter =
      (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
  const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
  if (!enter && !tab) return false;
  const bool forward = key.key() != Qt::Key_Backtab && !(modifiers & Qt::ShiftModifier);
  const QModelIndex cell = currentIndex();
  // The keystrokes are in the table already; committing again writes the same text.
  emit itemDelegate()->commitData(editor);
  emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (tab && (modifiers & Qt::ControlModifier)) {
    LeaveGrid(forward);
    return true;
  }
  const QModelIndex next = NeighbourCell(cell, forward);
  if (next.isValid()) {
    // Open for typing at once: the next keystroke already goes into the next cell.
    setCurrentIndex(next);
    edit(next);
  } else if (tab) {
    LeaveGrid(forward);
  }
  // Enter on the last cell: committed, and it stays the current cell.
  return true;
}

bool EstimatesGrid::focusNextPrevChild(bool next) {
  const QModelIndex target = NeighbourCell(currentIndex(), next);
  if (tabKeyNavigation() && target.isValid()) {
    setCurrentIndex(target);
    return true;
  }
  // Past the last cell (or before the first) Tab goes on to the next control: the view's own
  // step would go round the cells again, so it is passed over.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  return QTableView::QAbstractScrollArea::focusNextPrevChild(next);
}

void EstimatesGrid::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Tab and Ctrl+Shift+Tab leave the grid from any cell; Qt would move to the next cell.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
      (event->modifiers() & Qt::ControlModifier)) {
    LeaveGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  ClickToEdit<QTableView>::keyPressEvent(event);
}

void EstimatesGrid::LeaveGrid(bool forward) {
  // QWidget's own step along the focus chain, from the grid (an open editor was closed first).
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): past the view's cell-by-cell step
  QTableView::QAbstractScrollArea::focusNextPrevChild(forward);
}

void EstimatesGrid::focusInEvent(QFocusEvent* event) {
  ClickToEdit<QTableView>::focusInEvent(event);
  // Qt tells a reader of the current cell only when it changes: coming back from a box or a
  // dialog the grid was spoken as a table, and the cell under the cursor went unsaid. Told
  // after Qt's own news of the focused grid, which follows this handler.
  if (QAccessible::isActive()) QTimer::singleShot(0, this, &EstimatesGrid::SayCurrentCell);
}

void EstimatesGrid::SayCurrentCell() {
  const QModelIndex cell = currentIndex();
  if (!hasFocus() || !cell.isValid() || state() == QAbstractItemView::EditingState) return;
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
  QAccessibleTableInterface* table = grid != nullptr ? grid->tableInterface() : nullptr;
  QAccessibleInterface* current =
      table != nullptr ? table->cellAt(cell.row(), cell.column()) : nullptr;
  if (current == nullptr) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(grid->indexOfChild(current));
  QAccessible::updateAccessibility(&focus);
}

bool EstimatesGrid::viewportEvent(QEvent* event) {
  // The view hands a tooltip over the cells to their (empty) tooltip texts, and so hid the
  // grid's own hint everywhere but over the headings: it belongs to the whole grid.
  if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), viewport());
    return true;
  }
  return ClickToEdit<QTableView>::viewportEvent(event);
}

}  // namespace ocenium::ui
