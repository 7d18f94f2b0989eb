#pragma once
// The program's file dialogs: the main window's Open and Save of the estimates file and the
// charts window's Save come from one factory, so they open at the same size, in the same
// detailed view and with the same sidebar, and they behave the same when run.

#include <QFileDialog>
#include <QString>

class QWidget;

namespace ocenium::ui {

struct FileDialogSpec {
  const char* name;  ///< objectName, the designer name the tests use
  QString title;     ///< window title, also spoken by screen readers
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  QString filter;  ///< one name filter, e.g. "Bitmap Files (*.bmp)"
  QString suffix;  ///< added to a name typed without an extension
};

/// A non-native dialog (the same on every desktop) of the common size within the screen, in the
/// detailed view with its sidebar wide enough for the places' names. Saving asks before an
/// existing file is overwritten.
QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogSpec& spec);

/// Runs the window's kept dialog and returns the chosen file, or an empty string when cancelled.
/// It offers the last chosen name, not one typed before Cancel. Once `kept` has changed folders
/// more than kFileDialogFolderBound times, the opening replaces it with a fresh dialog made like
/// it (the used one is deleted), which opens in its folder with its size, filter and "Look in"
/// list: Qt's dialog never trims its Back list.
QString RunFileDialog(QFileDialog*& kept);

/// The folder changes a kept dialog's Back list may hold before an opening renews it: a
/// session's usual few folders never renew it, a long one rarely.
inline constexpr int kFileDialogFolderBound = 32;

inline constexpr int kFileDialogWidth = 860;
inline constexpr int kFileDialogHeight = 540;
inline constexpr int kFileDialogSidebar = 170;

}  // namespace ocenium::ui
