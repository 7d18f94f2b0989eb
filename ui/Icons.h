#pragma once
// Pictures of the toolbar buttons and the program's icon, drawn as vectors so that they stay
// crisp at any scale.

#include <QIcon>

namespace ocenium::ui {

/// The pictures of the main window's commands. The toolbar stands its buttons in this order
/// (CommandTable.cpp); Help stays last.
enum class Picture {
  NewTable,
  AcceptEstimates,
  OpenFile,
  SaveFile,
  EditEstimates,
  AddCriterion,
  AddAlternative,
  DeleteCriterion,
  DeleteAlternative,
  Lexicographic,
  ParetoSet,
  ParetoPlot,
  Generalized,
  WeightedSum,
  WeightedProduct,
  Gambler,
  Cautious,
  Hurwitz,
  Charts,
  Help,
};
inline constexpr int kPictureCount = static_cast<int>(Picture::Help) + 1;

/// The picture of a command, as its toolbar button shows it.
QIcon ToolbarIcon(Picture picture);

/// The program's own icon (window icons, the About box).
QIcon ApplicationIcon();

}  // namespace ocenium::ui
