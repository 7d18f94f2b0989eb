#pragma once
// The Pareto plot window "Графическое представление множества Парето" (non-modal).

#include <QDialog>

class TGraf : public QDialog {
  Q_OBJECT

 public:
  explicit TGraf(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};
