#pragma once
// The new-table dialog "Ввод параметров": the counts of criteria and alternatives.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  /// The fields' values as OK yields them, always within 2..20 (typed text clamped, text that
  /// does not convert read as 2).
  int CriterionValue() const;
  int AlternativeValue() const;

  /// Makes the labels, fields and buttons if they are not made yet; showing the dialog does it.
  void EnsureContents();
  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void BitBtn2Click();

 private:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QSpinBox* CSpinEdit1 = nullptr;  ///< number of criteria, typing allowed
  QSpinBox* CSpinEdit2 = nullptr;  ///< number of alternatives, arrows only
  QPushButton* BitBtn1 = nullptr;  ///< "Отмена"
  QPushButton* BitBtn2 = nullptr;  ///< "ОК"
};
