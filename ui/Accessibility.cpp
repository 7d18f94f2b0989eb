#include "ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace ocenium::ui {

namespace {

const char* const kRole = "ocenium_accessibleRole";

QAccessibleInterface* RoleFromProperty(const QString& /*className*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant role = widget->property(kRole);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
  static const bool installed = [] {
    QAccessible::installFactory(RoleFromProperty);
    return true;
  }();
  (void)installed;
  widget->setProperty(kRole, static_cast<int>(role));
}

SpokenNotice::SpokenNotice(QWidget* parent) : QFrame(parent), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("SpokenNotice"));
  SetAccessibleRole(this, QAccessible::Notification);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // A pixel behind the other controls: shown, so that readers take its text as showing, yet
  // nothing of it is ever seen.
  setGeometry(0, 0, 1, 1);
  text_->setGeometry(0, 0, 1, 1);
  QPalette clear = text_->palette();
  clear.setColor(QPalette::WindowText, Qt::transparent);
  text_->setPalette(clear);
  lower();
}

void SpokenNotice::Say(const QString& text) {
  // Named as it reads: Orca then takes its label for the notice's own and does not read it
  // again among the window's loose labels (a dialog spoke each chart twice, and its last one
  // again on every opening).
  setAccessibleName(text);
  text_->setText(text);
  // Shown again, without being hidden first: a hidden notification would be spoken as well.
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QString SpokenNotice::Text() const { return text_->text(); }

}  // namespace ocenium::ui
