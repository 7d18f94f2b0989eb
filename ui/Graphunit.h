#pragma once
// The charts window "Графики" (modal): Chart1 draws the estimates of one criterion or of all
// criteria, Chart2 the result of one analysis method, each with its 3D switch and its depth,
// rotation and elevation bars. It only reads the analysis state and the table; the main
// window's charts command (SpeedButton11Click) blanks the charts, rebuilds the criterion list,
// shows the window and clears both lists' selections afterwards.

#include <QString>
#include <array>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "ui/ChartControls.h"
#include "ui/DialogKit.h"

class QComboBox;
class QFileDialog;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace ocenium::chart {
class BarChart;
}
namespace ocenium::ui {
class SpokenNotice;
}

class TGraphForm : public ocenium::ui::DeferredDialog {
  Q_OBJECT

 public:
  TGraphForm(const ocenium::AnalysisState& state, const ocenium::EstimatesTable& table,
             QWidget* parent = nullptr);
  ~TGraphForm() override;

  // EnsureContents makes the charts and controls if they are not made yet; showing the window
  // does it, and so does every step of the charts command.

  // Steps of the charts command around showing the window.
  /// Empties every series of both charts and makes it inactive.
  void BlankCharts();
  /// Refills the criterion list: "Все критерии", then "Критерий 1".."Критерий m".
  void FillCriterionList(int criterionCount);
  /// Clears the selection of the criterion list, then of the method list; a list that had an
  /// entry selected is left with an empty text, one without keeps its text.
  void ClearSelections();

  static const QString kCriterionPrompt;
  static const QString kMethodPrompt;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void ComboBox1Select(int index);
  void ComboBox2Select(int index);
  void CheckBox1Click();
  void CheckBox2Click();
  void ScrollBar1Change();
  void ScrollBar2Change();
  void ScrollBar3Change();
  void ScrollBar4Change();
  void ScrollBar5Change();
  void ScrollBar6Change();
  void BitBtn2Click();  // save
  void BitBtn1Click();  // print

 private:
  void CreateContents() override;
  void CreateCharts();
  void CreateControls();
  void CriterionPicked(int entry);
  void MethodPicked(int entry);
  /// The 3D switch of `chart` toggled: 3D follows the box, the three bars follow the chart.
  static void Switch3D(ocenium::chart::BarChart& chart, const QCheckBox& box,
                       const std::array<QScrollBar*, 3>& bars);
  /// A rotation or elevation bar moved: the chart leaves the orthogonal view for good.
  static void Turn(ocenium::chart::BarChart& chart, const QScrollBar& bar, bool rotation);

  const ocenium::AnalysisState& state_;
  const ocenium::EstimatesTable& table_;
  ocenium::chart::BarChart* chart1_ = nullptr;
  ocenium::chart::BarChart* chart2_ = nullptr;
  QComboBox* ComboBox1 = nullptr;  ///< criterion list
  QCheckBox* CheckBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  ///< depth of Chart1
  QLabel* Label2 = nullptr;
  QScrollBar* ScrollBar2 = nullptr;  ///< rotation of Chart1
  QLabel* Label3 = nullptr;
  QScrollBar* ScrollBar3 = nullptr;    ///< elevation of Chart1
  TRadioGroup* RadioGroup1 = nullptr;  ///< which charts "Сохранить" writes
  QPushButton* BitBtn2 = nullptr;
  TRadioGroup* RadioGroup2 = nullptr;  ///< which charts "Печать" prints
  QPushButton* BitBtn1 = nullptr;
  QComboBox* ComboBox2 = nullptr;  ///< method list
  QCheckBox* CheckBox2 = nullptr;
  QScrollBar* ScrollBar4 = nullptr;  ///< depth of Chart2
  QLabel* Label5 = nullptr;
  QScrollBar* ScrollBar5 = nullptr;  ///< rotation of Chart2
  QLabel* Label6 = nullptr;
  QScrollBar* ScrollBar6 = nullptr;  ///< elevation of Chart2
  /// Speaks a picked chart's content while the focus stays in its list.
  ocenium::ui::SpokenNotice* Notice = nullptr;
  /// "Сохранение графиков", made on the first save and kept for the run.
  QFileDialog* SaveDialog1 = nullptr;
};
