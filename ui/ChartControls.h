#pragma once
// The small controls of the charts window: its radio groups, the depth and angle bars that the
// keyboard turns, and the lists whose typed text does nothing.

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QScrollBar;
class QWidget;

/// A titled group of radio buttons with one item chosen, addressed by position.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);
  int Count() const;
  QAbstractButton* Button(int index) const;

 private:
  QButtonGroup* group_;
};

namespace ocenium::ui {

/// A horizontal bar from `minimum` to `maximum` at `position`, stepped by one, reachable by Tab
/// and turned by the arrow keys, Home and End.
QScrollBar* AngleOrDepthBar(QWidget* parent, int minimum, int maximum, int position);

/// An editable list showing `prompt`, whose drop-down is as wide as its longest entry; only
/// picking an entry does anything.
QComboBox* ListBox(QWidget* parent, const QString& prompt);

}  // namespace ocenium::ui
