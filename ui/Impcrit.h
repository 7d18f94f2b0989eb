#pragma once
// The importance coefficients dialog "Ввод коэффициентов важности".

#include <QString>
#include <array>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "ui/DialogKit.h"

class QLabel;
class QTableWidget;

class TForm3 : public ocenium::ui::OkCancelDialog {
  Q_OBJECT

 public:
  /// "ОК" writes the coefficients into `state` and the headings of `table`.
  TForm3(ocenium::AnalysisState& state, ocenium::EstimatesTable& table, QWidget* parent = nullptr);

  /// Before each opening: m columns headed "Критерий 1".."Критерий m"; the coefficients' row
  /// keeps what the user typed, by column, also across changes of the column count.
  void PrepareColumns(int criteria);

  // EnsureContents makes the controls if they are not made yet; showing the dialog does it, and
  // so does PrepareColumns.

  /// False exactly when "Отмена" was the last of "Отмена" and a successful "ОК".
  bool WeightsDialogCompleted = true;

 private slots:
  void StoreCellText(int row, int column);

 private:
  class CellDelegate;

  void CreateContents() override;
  QWidget* FirstField() const override;
  void Button1Click() override;
  void Button2Click() override;

  /// Writes an open cell editor's text into its cell and closes the editor.
  void CommitEditor();

  ocenium::AnalysisState& state_;
  ocenium::EstimatesTable& table_;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  CellDelegate* delegate_ = nullptr;
  /// The coefficients' texts by column, also for columns not shown at the moment.
  std::array<QString, ocenium::kMaxCount> coefficientTexts_{};
};
