#pragma once
// The duplicate-alternatives dialog "Ошибка!": lists alternatives no criterion separates.

#include <QDialog>

class QLabel;
class QPushButton;

class TError : public QDialog {
  Q_OBJECT

 public:
  explicit TError(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;  ///< the list, set by the lexicographic command before exec()
  QLabel* Label3 = nullptr;
  QPushButton* Button1 = nullptr;  ///< "ОК"

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitToText();
};
