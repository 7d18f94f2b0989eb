#pragma once
// The Hurwitz coefficient dialog "Ввод коэффициента Гурвица".

#include "core/model/analysis_state.h"
#include "ui/DialogKit.h"

class QLabel;
class QLineEdit;

class TForm4 : public ocenium::ui::OkCancelDialog {
  Q_OBJECT

 public:
  explicit TForm4(ocenium::AnalysisState& state, QWidget* parent = nullptr);

  /// True after an accepted "ОК", false after "Отмена"; the close box leaves it alone.
  bool HurwitzEntered = false;

 private:
  void CreateContents() override;
  QWidget* FirstField() const override;
  void Button1Click() override;
  void Button2Click() override;

  ocenium::AnalysisState& state_;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;  ///< first text "0,5", kept between openings
};
