#pragma once
// Pictures of the toolbar buttons and the program's icon, drawn as vectors so that they stay
// crisp at any scale.

#include <QIcon>
#include <QString>

namespace ocenium::ui {

/// The picture of the toolbar button with this object name (NewButton, OpenButton,
/// SpeedButton1..SpeedButton14, SaveButton, CutButton, CopyButton, LinkButton). An unknown name
/// gives an empty icon.
QIcon ToolbarIcon(const QString& buttonName);

/// The program's own icon (window icons, the About box).
QIcon ApplicationIcon();

}  // namespace ocenium::ui
