#pragma once
// Small helpers the secondary windows share: the form fonts, control names for screen readers,
// fixed sizes taken from the original outer sizes, and centring.

#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace ocenium::ui {

/// The system UI face at the pixel height the original forms used (11 px text, 13 px labels).
QFont FormFont(int pixelSize, bool bold = false);

/// objectName and accessible name become the control's name; `description` (the visible text or
/// purpose) is what a screen reader reads after the name.
void NameControl(QWidget* control, const QString& name, const QString& description = {});

/// The client size of a window with this original outer size (frame and title bar taken off).
QSize ClientSize(int outerWidth, int outerHeight);

/// Fixes the window's client size from its original outer size (frame and title bar taken off),
/// grown where the layout needs more room so that no text is clipped with a wider font.
void FixFromOuterSize(QWidget* window, int outerWidth, int outerHeight);

/// Moves the window to the centre of the screen it is on.
void CentreOnScreen(QWidget* window);

}  // namespace ocenium::ui
