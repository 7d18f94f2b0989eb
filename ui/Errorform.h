#pragma once
// The duplicate-alternatives dialog "Ошибка!": lists alternatives no criterion separates.

#include "ui/DialogKit.h"

class QLabel;
class QPushButton;

// Its controls are made when it is first shown or given a list (DeferredDialog): their bold faces
// would otherwise be loaded at start-up.
class TError : public ocenium::ui::DeferredDialog {
  Q_OBJECT

 public:
  explicit TError(QWidget* parent = nullptr);

  /// Puts the list of alternatives no criterion separates, "Альт.1 и Альт.2", into the dialog.
  void SetList(const QString& names);
  /// Shows the list modally until the user presses "ОК".
  void ShowList(const QString& names);

 protected:
  void CreateContents() override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitToText();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;  ///< the list
  QLabel* Label3 = nullptr;
  QPushButton* Button1 = nullptr;  ///< "ОК"
};
