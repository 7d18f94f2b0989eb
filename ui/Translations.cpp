#include "ui/Translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QWidget>

namespace ocenium::ui {

namespace {

// Events after which Qt may show or speak a text of its own: every input that can open a menu,
// a dialog or a context menu, and a tooltip.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

}  // namespace

QtTranslations::QtTranslations() {
  QAccessible::installActivationObserver(this);
  if (QAccessible::isActive()) {
    Install();
    return;
  }
  QCoreApplication::instance()->installEventFilter(this);
}

QtTranslations::~QtTranslations() { QAccessible::removeActivationObserver(this); }

bool QtTranslations::eventFilter(QObject* watched, QEvent* event) {
  // A message box or dialog shown without any input first (a start-up report, say) still speaks
  // Russian; the main window itself needs nothing.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  const bool otherWindowShown = event->type() == QEvent::Show && widget != nullptr &&
                                widget->isWindow() &&
                                qobject_cast<const QMainWindow*>(widget) == nullptr;
  if (IsInput(event->type()) || otherWindowShown) Install();
  return false;
}

void QtTranslations::accessibilityActiveChanged(bool active) {
  if (active) Install();
}

void QtTranslations::Install() {
  if (installed_) return;
  installed_ = true;
  QCoreApplication::instance()->removeEventFilter(this);
  if (translator_.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator_);
  }
}

}  // namespace ocenium::ui
