#include "ui/ChartControls.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setAccessibleName(title + QLatin1Char(' ') + items[i]);
    group_->addButton(button, i);
  }
  SetItemIndex(0);
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }
void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}
int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }
QAbstractButton* TRadioGroup::Button(int index) const { return group_->button(index); }

namespace ocenium::ui {

namespace {

/// Turns a bar from the keyboard: the arrow keys step it, Home and End go to its ends (a plain
/// scroll bar leaves these keys to the view it would scroll).
class BarKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr || event->type() != QEvent::KeyPress)
      return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
      case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
      case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
      case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

/// Swallows Enter in a list's text field: Qt would pick an entry whose text was typed, and
/// typed text must have no effect.
class IgnoreTypedEntry : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// A list whose drop-down is as wide as its longest entry: Qt makes it as wide as the field,
// which cut the longest ones ("Лексикогр…ий анализ").
//
// Down and Up pick at once. When a pick was refused and the list cleared, the next Down or Up
// goes on from the entry last tried: Qt would start from the top again, and with only the
// gambler run every Down picked the first method and its warning anew (#35).
class WideListBox : public QComboBox {
 public:
  explicit WideListBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) { lastTried_ = index; });
  }

  void showPopup() override {
    QAbstractItemView* entries = view();
    int width = entries->sizeHintForColumn(0) + 2 * entries->frameWidth();
    if (count() > maxVisibleItems()) width += entries->verticalScrollBar()->sizeHint().width();
    entries->setMinimumWidth(width);
    QComboBox::showPopup();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (plain && step != 0 && currentIndex() < 0 && lastTried_ >= 0 && lastTried_ < count()) {
      event->accept();
      // Past either end nothing more is picked, as at Qt's own ends.
      const int next = lastTried_ + step;
      if (next < 0 || next >= count()) return;
      setCurrentIndex(next);
      emit activated(next);
      return;
    }
    QComboBox::keyPressEvent(event);
  }

  void hideEvent(QHideEvent* event) override {
    // A new opening of the window starts from the top again.
    lastTried_ = -1;
    QComboBox::hideEvent(event);
  }

 private:
  int lastTried_ = -1;  ///< the entry picked last, kept while its pick is refused
};

}  // namespace

QScrollBar* AngleOrDepthBar(QWidget* parent, int minimum, int maximum, int position) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setRange(minimum, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setValue(position);
  bar->setFocusPolicy(Qt::StrongFocus);  // reachable by Tab, turned by the arrow keys
  bar->installEventFilter(new BarKeys(bar));
  return bar;
}

QComboBox* ListBox(QWidget* parent, const QString& prompt) {
  auto* box = new WideListBox(parent);
  // An editable field with a drop-down list; only picking an entry does anything.
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setDuplicatesEnabled(true);
  box->setCompleter(nullptr);
  box->lineEdit()->installEventFilter(new IgnoreTypedEntry(box));
  // Nor does leaving the field: Qt would pick the entry whose text was typed there.
  QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
  box->setMaxVisibleItems(21);
  box->setCurrentIndex(-1);
  box->setEditText(prompt);
  // The field and its drop-down take the keyboard too: a screen reader names them by the prompt.
  box->lineEdit()->setAccessibleName(prompt);
  box->view()->setAccessibleName(prompt);
  return box;
}

}  // namespace ocenium::ui
