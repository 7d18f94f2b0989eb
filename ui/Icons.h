#pragma once
// Pictures of the toolbar buttons and the program's icon, drawn as vectors so that they stay
// crisp at any scale.

#include <QIcon>
#include <optional>
#include <string_view>

namespace ocenium::ui {

/// A picture: its place in the table of drawings (IconArt.cpp), which is also the order the
/// toolbar stands its buttons in (CommandTable.cpp); Help stays last.
enum class Picture : int {};

/// The number of pictures, the program's icon left out.
int PictureCount();
/// The picture of that name ("SaveFile", a method row's picture); none when nothing is drawn
/// under it.
std::optional<Picture> PictureNamed(std::string_view name);

/// The picture of a command, as its toolbar button shows it.
QIcon ToolbarIcon(Picture picture);

/// The program's own icon (window icons, the About box).
QIcon ApplicationIcon();

}  // namespace ocenium::ui
