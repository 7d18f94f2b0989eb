#pragma once
// The Pareto plot window "Графическое представление множества Парето" (non-modal): a fixed
// 520 x 520 picture on which the main window's plot command draws the alternatives' numbers.

#include <QDialog>
#include <QStringList>
#include <cstdint>

namespace ocenium::ui {
class Canvas;
class PictureBox;
}  // namespace ocenium::ui

class TGraf : public QDialog {
  Q_OBJECT

 public:
  explicit TGraf(QWidget* parent = nullptr);

  /// Clears the whole picture and draws both axes with their ticks.
  void DrawEmptyPlot();
  /// The number of `alternative` with its top-left corner where its estimates put it: five
  /// pixels per unit, estimate 0 at x = 5 and y = 504.
  void DrawLabel(int alternative, std::int32_t estimate1, std::int32_t estimate2);
  /// The plot as text for screen readers (the picture's accessible description): its title,
  /// then a line per placed alternative with its two estimates ("Альт.1: 10; 40").
  QString TextEquivalent() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static void DrawEmptyPlotOn(ocenium::ui::Canvas& canvas);

  ocenium::ui::PictureBox* Image1 = nullptr;
  QStringList placed_;  ///< the lines of the placed alternatives, in drawing order
};
