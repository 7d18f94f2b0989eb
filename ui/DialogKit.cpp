#include "ui/DialogKit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace ocenium::ui {

namespace {
// The original outer sizes include a sizing frame of 4 px a side and a title bar; the window
// manager adds its own, so only the client part is ours to set.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;
}  // namespace

QFont FormFont(int pixelSize, bool bold) {
  QFont font = QApplication::font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void NameControl(QWidget* control, const QString& name, const QString& description) {
  control->setObjectName(name);
  control->setAccessibleName(name);
  if (!description.isEmpty()) control->setAccessibleDescription(description);
}

QSize ClientSize(int outerWidth, int outerHeight) {
  return {outerWidth - kFrameWidth, outerHeight - kFrameHeight};
}

void FixFromOuterSize(QWidget* window, int outerWidth, int outerHeight) {
  window->setFixedSize(ClientSize(outerWidth, outerHeight).expandedTo(window->minimumSizeHint()));
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace ocenium::ui
