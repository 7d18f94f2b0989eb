#pragma once
// The duplicate-alternatives dialog "Ошибка!": lists alternatives no criterion separates.

#include <QDialog>

class QLabel;
class QPushButton;

class TError : public QDialog {
  Q_OBJECT

 public:
  explicit TError(QWidget* parent = nullptr);

  /// Puts the list of alternatives no criterion separates, "Альт.1 и Альт.2", into the dialog.
  void SetList(const QString& names);
  /// Shows the list modally until the user presses "ОК".
  void ShowList(const QString& names);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitToText();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;  ///< the list
  QLabel* Label3 = nullptr;
  QPushButton* Button1 = nullptr;  ///< "ОК"
};
