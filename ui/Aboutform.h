#pragma once
// The About box "О программе", shown without being modal.

#include "ui/DialogKit.h"

class QLabel;
class QFrame;
class QPushButton;

class TAboutBox : public ocenium::ui::DeferredDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  /// Shows the box, or brings it forward when it is already visible.
  void ShowOrRaise();

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void OKButtonClick();

 private:
  void CreateContents() override;

  // Built when the box is first shown (most runs never show it); null until then.
  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QPushButton* OKButton = nullptr;
};
