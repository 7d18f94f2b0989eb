#pragma once
// The new-table dialog "Ввод параметров": the counts of criteria and alternatives.

#include "ui/DialogKit.h"

class QLabel;
class QPushButton;
class QSpinBox;

class TForm2 : public ocenium::ui::DeferredDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  /// The fields' values as OK yields them, always within 2..20 (typed text clamped, text that
  /// does not convert read as 2).
  int CriterionValue() const;
  int AlternativeValue() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void BitBtn2Click();

 private:
  void CreateContents() override;
  QWidget* FirstField() const override;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QSpinBox* CSpinEdit1 = nullptr;  ///< number of criteria, typing allowed
  QSpinBox* CSpinEdit2 = nullptr;  ///< number of alternatives, arrows only
  QPushButton* BitBtn1 = nullptr;  ///< "Отмена"
  QPushButton* BitBtn2 = nullptr;  ///< "ОК"
};
