#pragma once
// The Hurwitz coefficient dialog "Ввод коэффициента Гурвица".

#include <QDialog>

#include "core/analysis_state.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(ocenium::AnalysisState& state, QWidget* parent = nullptr);

  /// Makes the controls if they are not made yet; showing the dialog does it.
  void EnsureContents();
  void setVisible(bool visible) override;

  /// True after an accepted "ОК", false after "Отмена"; the close box leaves it alone.
  bool HurwitzEntered = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void Button1Click();
  void Button2Click();

 private:
  ocenium::AnalysisState& state_;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;      ///< first text "0,5", kept between openings
  QPushButton* Button1 = nullptr;  ///< "ОК"
  QPushButton* Button2 = nullptr;  ///< "Отмена"
};
