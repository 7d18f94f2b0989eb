#pragma once
// The grids' click-to-edit: a click on the current cell opens its editor at once.

#include <QAbstractItemView>

namespace ocenium::ui {

/// A view whose click on the current cell opens the cell editor at once. Qt waits a double-click
/// interval first, and the keys typed meanwhile went to the view's keyboard search: a student
/// who clicked and typed at once lost the first characters (#10).
template <class View>
class ClickToEdit : public View {
 public:
  using View::edit;
  using View::View;

 protected:
  bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
            QEvent* event) override {
    if (trigger == QAbstractItemView::SelectedClicked &&
        (this->editTriggers() & QAbstractItemView::SelectedClicked)) {
      // Forced editing, without the delay; the cell was current and editing is on.
      trigger = QAbstractItemView::AllEditTriggers;
    }
    return View::edit(index, trigger, event);
  }
};

}  // namespace ocenium::ui
