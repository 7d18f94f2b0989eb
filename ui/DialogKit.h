#pragma once
// Small helpers the windows share: the form fonts, control names for screen readers, client
// sizes taken from each window's outer size (its frame included), placement on the screen or
// over the main window, and the keys of buttons.

#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace ocenium::ui {

/// The system UI face at a pixel height; the forms are laid out for 11 px text and 13 px labels.
QFont FormFont(int pixelSize, bool bold = false);

/// `name` becomes the control's objectName (the designer name the tests use); `spokenName`, when
/// given, is what a screen reader says for it: what a sighted user reads for the control. Without
/// it the control's own visible text (a label's or a button's) is spoken.
void NameControl(QWidget* control, const QString& name, const QString& spokenName = {});

/// The text of a caption as a name: without the access-key marks and the trailing colon.
QString SpokenCaption(const QString& caption);

/// The buttons of a window's title bar. No window of the program has a maximize button: every
/// layout has a fixed size.
enum class TitleButtons {
  MinimizeAndClose,  ///< system menu, minimize and close
  CloseOnly,         ///< system menu and close, and a fixed dialog frame
  MinimizeOnly,      ///< no system menu and so no close box: left through its own buttons
};

/// Sets the window's flags: a dialog's frame for a QDialog, else a top-level window's, with
/// these title-bar buttons.
void SetTitleButtons(QWidget* window, TitleButtons buttons);

/// What every window is given first: its designer name (the tests find it by it), its title and
/// its title-bar buttons.
void SetUpWindow(QWidget* window, const char* name, const QString& title, TitleButtons buttons);

/// SetUpWindow for a dialog, with the form font at this pixel height for all its controls.
void SetUpDialog(QDialog* dialog, const char* name, const QString& title, TitleButtons buttons,
                 int fontPixels);

/// The frame the window manager draws around a window: learned from the first window it frames
/// and reused for every later one, so that a window gets its size and place before it is first
/// shown; until then a usual frame (4 px sides and bottom, 30 px title).
QMargins KnownFrameMargins();

/// The client size of a window with this outer size (frame included), the frame taken off.
QSize ClientSize(int outerWidth, int outerHeight);

/// Fixes the window's client size from its outer size (the frame taken off), grown where the
/// layout needs more room so that no text is clipped with a wider font. Once the window manager
/// reports the real frame, the size follows it, so the outer size is the one given.
void FixFromOuterSize(QWidget* window, int outerWidth, int outerHeight);

/// Ties a window about to be shown to the window it belongs to (`owner`, else the active window,
/// else the main window) where the platform places windows, not the program: a Wayland
/// compositor puts a dialog over the window it is tied to. Under X11 the program places its
/// windows itself and this does nothing. CentreOver and CentreOnScreen call it.
void TieToOwner(QWidget* window, const QWidget* owner = nullptr);

/// Centres the window (its frame included) on the screen it is on; call from showEvent. The
/// title bar always stays on the screen.
void CentreOnScreen(QWidget* window);

/// Centres the window (its frame included) over `owner`'s frame, kept on the screen; over the
/// screen when there is no owner or it is not shown.
void CentreOver(QWidget* window, const QWidget* owner);

/// A dialog that lives from start-up to the end but whose controls many runs never need: they
/// are made just before it is first shown (or first asked for), so that start-up does not pay
/// for them, and kept from then on with all that was typed or chosen in them.
class DeferredDialog : public QDialog {
 public:
  /// Makes the controls if they are not made yet; showing the dialog does it.
  void EnsureContents();
  void setVisible(bool visible) override;

 protected:
  using QDialog::QDialog;

  /// Makes the dialog's controls and lays them out; called once.
  virtual void CreateContents() = 0;

  /// The field every opening starts in, with its whole text selected so that typing replaces
  /// it; nullptr leaves the focus to Qt.
  virtual QWidget* FirstField() const { return nullptr; }

 private:
  bool contentsMade_ = false;
};

/// A dialog of the main window that takes a value with "ОК" (Button1, the default) or leaves it
/// with "Отмена" (Button2); its controls are deferred, and it opens centred over the main
/// window, which owns it.
class OkCancelDialog : public DeferredDialog {
 protected:
  using DeferredDialog::DeferredDialog;

  /// "ОК" confirms what was entered; "Отмена" leaves.
  virtual void Button1Click() = 0;
  virtual void Button2Click() = 0;

  /// Makes Button1 "ОК" and Button2 "Отмена", at least 75 x 25, with their clicks; Enter
  /// presses the focused one. Part of CreateContents.
  void CreateButtons();
  /// "Отмена" left of "ОК", spread by these stretch factors before, between and after them.
  QHBoxLayout* ButtonRow(int before, int between, int after) const;

  void showEvent(QShowEvent* event) override;

  QPushButton* Button1 = nullptr;  ///< "ОК"
  QPushButton* Button2 = nullptr;  ///< "Отмена"
};

/// Enter and keypad Enter press the focused push or tool button, in every window of the
/// application, as Space does. Installs itself once.
void PressFocusedButtonsWithEnter();

/// Gives `field` the focus as Tab would, its whole text selected, also while its window is
/// hidden (the window then opens with it).
void FocusWholeField(QWidget* field);

/// Keys typed while a dialog is opening, before the window manager has given it the keyboard,
/// reach the dialog once it has it, rather than being dropped at the window it blocks. X11
/// only; installs itself once.
void KeysFollowOpeningModals();

/// When a dialog or message box closes, the window it covered (else the main window) is made
/// the active window again, and with it takes back the control that had the focus. Installs
/// itself once.
void ReturnFocusAfterModals();

}  // namespace ocenium::ui
