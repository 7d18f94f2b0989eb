#pragma once
// Qt's own Russian texts (file dialogs, standard buttons, context menus, key names), installed
// when first needed rather than at start-up: the main window shows none of them. They are in
// place before any input reaches a widget, before any window but a main window is shown, and as
// soon as a screen reader is listening.

#include <QAccessible>
#include <QObject>
#include <QTranslator>

namespace ocenium::ui {

class QtTranslations : public QObject, private QAccessible::ActivationObserver {
 public:
  /// Watches the application's events; installs nothing yet unless a screen reader listens.
  QtTranslations();
  ~QtTranslations() override;
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  /// Whether the translations were asked for (whether or not they were found on this system).
  bool Installed() const { return installed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void accessibilityActiveChanged(bool active) override;
  void Install();

  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace ocenium::ui
