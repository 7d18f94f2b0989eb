#pragma once
// The charts window "Графики" (modal).

#include <QDialog>

#include "core/analysis_state.h"
#include "core/estimates_table.h"

class TGraphForm : public QDialog {
  Q_OBJECT

 public:
  TGraphForm(const ocenium::AnalysisState& state, const ocenium::EstimatesTable& table,
             QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ocenium::AnalysisState& state_;
  const ocenium::EstimatesTable& table_;
};
