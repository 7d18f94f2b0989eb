#include "ui/Impcrit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/names.h"
#include "ui/CellEditing.h"
#include "ui/DialogKit.h"
#include "ui/Platform.h"

namespace {
// The criterion names head the columns; the one row holds the coefficients.
constexpr int kCoefficientRow = 0;
constexpr int kGridHeight = 81;
}  // namespace

// Remembers the open cell editor, so that "ОК" can commit it, and turns Enter in it into "ОК".
class TForm3::CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(TForm3* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {
    // A closed editor lingers until deleted later; it must not be committed again.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
      if (editor_ == editor) editor_ = nullptr;
    });
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Spoken as its criterion, as the heading above it reads (#35: it had no name, so the
    // criterion of a coefficient was never heard).
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    editor_ = editor;
    return editor;
  }

  // The view also closes editors by itself (another cell made current): it hides them first.
  QWidget* OpenEditor() const {
    QWidget* editor = editor_.data();
    return editor != nullptr && !editor->isHidden() ? editor : nullptr;
  }

 protected:
  // Enter in an open cell confirms the dialog, as Enter anywhere else in it does; "ОК" commits
  // the cell itself, so the delegate's own deferred commit must not run as well.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        dialog_->Button1->click();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  TForm3* dialog_;
  mutable QPointer<QWidget> editor_;
};

TForm3::TForm3(ocenium::AnalysisState& state, ocenium::EstimatesTable& table, QWidget* parent)
    : OkCancelDialog(parent), state_(state), table_(table) {
  ocenium::ui::SetUpDialog(this, "Form3", QStringLiteral("Ввод коэффициентов важности"),
                           ocenium::ui::TitleButtons::MinimizeAndClose, 11);
}

void TForm3::CreateContents() {
  using ocenium::ui::FormFont;
  using ocenium::ui::NameControl;

  const QFont bold = FormFont(11, /*bold=*/true);
  Label3 = new QLabel(QStringLiteral("Внимание! Сумма введенных коэффициентов должна быть"), this);
  Label4 = new QLabel(QStringLiteral("равна 1 (единице)."), this);
  Label3->setFont(bold);
  Label4->setFont(bold);

  StringGrid1 = new ocenium::ui::ClickToEdit<QTableWidget>(1, 0, this);
  StringGrid1->verticalHeader()->hide();
  // The header row is the grid's fixed row: a screen reader names each cell by its criterion.
  QHeaderView* headings = StringGrid1->horizontalHeader();
  headings->setDefaultSectionSize(90);
  headings->setSectionResizeMode(QHeaderView::Fixed);
  headings->setHighlightSections(false);
  headings->setSectionsClickable(false);
  headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  headings->setFixedHeight(StringGrid1->fontMetrics().height() + 10);
  StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 10);
  StringGrid1->setShowGrid(true);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing, F2 or a double click opens a cell; moving with Tab alone does not.
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers &
                               ~QAbstractItemView::EditTriggers(QAbstractItemView::CurrentChanged));
  StringGrid1->setFixedHeight(kGridHeight);
  delegate_ = new CellDelegate(this);
  StringGrid1->setItemDelegate(delegate_);

  CreateButtons();
  for (QPushButton* button : {Button1, Button2}) button->setFont(bold);

  NameControl(Label3, QStringLiteral("Label3"));
  NameControl(Label4, QStringLiteral("Label4"));
  NameControl(StringGrid1, QStringLiteral("StringGrid1"), QStringLiteral("Коэффициенты важности"));

  auto* caption = new QHBoxLayout;
  caption->setSpacing(4);
  caption->addStretch();
  caption->addWidget(Label3);
  caption->addWidget(Label4);
  caption->addStretch();

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(5, 8, 8, 8);
  root->setSpacing(8);
  root->addLayout(caption);
  root->addWidget(StringGrid1);
  root->addStretch();
  root->addLayout(ButtonRow(160, 117, 155));

  setTabOrder(StringGrid1, Button1);
  setTabOrder(Button1, Button2);

  connect(StringGrid1, &QTableWidget::cellChanged, this, &TForm3::StoreCellText);

  ocenium::ui::FixFromOuterSize(this, 590, 203);
}

void TForm3::PrepareColumns(int criteria) {
  EnsureContents();
  CommitEditor();
  const int columns = qBound(0, criteria, ocenium::kMaxCount);
  StringGrid1->setColumnCount(columns);
  for (int c = 0; c < columns; ++c) {
    StringGrid1->setHorizontalHeaderItem(
        c, new QTableWidgetItem(QString::fromStdString(ocenium::CriterionHeading(c + 1))));
    // Setting the item reports a change of the cell; it only writes back the same text.
    StringGrid1->setItem(kCoefficientRow, c,
                         new QTableWidgetItem(coefficientTexts_[static_cast<std::size_t>(c)]));
  }
  if (columns > 0) StringGrid1->setCurrentCell(kCoefficientRow, 0);
}

// The first coefficient's cell is current and selected: typing opens it with its text replaced.
QWidget* TForm3::FirstField() const { return StringGrid1; }

void TForm3::StoreCellText(int row, int column) {
  if (row != kCoefficientRow || column < 0 || column >= ocenium::kMaxCount) return;
  const QTableWidgetItem* item = StringGrid1->item(row, column);
  coefficientTexts_[static_cast<std::size_t>(column)] = item != nullptr ? item->text() : QString();
}

void TForm3::CommitEditor() {
  QWidget* editor = delegate_->OpenEditor();
  if (editor == nullptr) return;
  // Closing a focused editor moves the focus, and the delegate would answer that focus-out by
  // closing the same editor a second time.
  editor->removeEventFilter(delegate_);
  emit delegate_->commitData(editor);
  emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TForm3::Button1Click() {
  CommitEditor();
  const int criteria = qBound(0, state_.CriterionCount, ocenium::kMaxCount);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(criteria));
  for (int c = 0; c < criteria; ++c) {
    texts.push_back(coefficientTexts_[static_cast<std::size_t>(c)].toStdString());
  }
  ocenium::ui::RunGuarded([this, &texts] {
    const ocenium::CoefficientsOutcome outcome =
        ocenium::AcceptCoefficients(state_, table_, texts, ocenium::ui::DecimalSeparator());
    if (!outcome.warning.empty()) ocenium::ui::ShowWarning(QString::fromStdString(outcome.warning));
    if (outcome.accepted) {
      WeightsDialogCompleted = true;
      accept();
    }
  });
}

void TForm3::Button2Click() {
  CommitEditor();  // what was typed stays for the next opening, as with "ОК"
  WeightsDialogCompleted = false;
  reject();
}
