#include "ui/EstimatesModel.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include "core/estimates_file.h"

namespace ocenium::ui {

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
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(table_.Cell(index.column() + 1, index.row() + 1));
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

EstimatesDelegate::EstimatesDelegate(QObject* shortcutFilter, QObject* parent)
    : QStyledItemDelegate(parent), shortcutFilter_(shortcutFilter) {}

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
